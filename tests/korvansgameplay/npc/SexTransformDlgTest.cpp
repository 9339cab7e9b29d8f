// The gender-change window: the other gender's start hair and face, the
// stepping with wrap, the random choice, the zoom pictures, the camera's
// glide and the request it sends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameFolderTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "GameTreeWriter.h"
#include "resources/KMaterial.h"
#include "ResourceTestSupport.h"
#include "MeshActorTestSupport.h"
#include "KLogCapture.h"
#include "PlatformClock.h"
#include "WindowTestSupport.h"
#include "actors/ActorManager.h"
#include "actors/KCloakMeshActor.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "character/CharacterMotionManager.h"
#include "crafting/KOrvanPaletteDlg.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "npc/KOrvanAppearanceDlgs.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"

namespace {

using G = KOrvanSexTransformDlg;

class SexTransformDlgTest : public GameTestFixture {
protected:
    SexTransformDlgTest() {
        UI();
        auto* items = Singletons().Fresh<CItemManager>();
        items->m_arrpItemAttr.resize(1000);
        // Hair 301-305 and faces 311-318 of type 3, hair 203 of type 2 (the
        // player's own); 304 has no model names.
        auto add = [&](uint32_t id, bool named) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->wClassify = 601;
            attr->strItemName = KBasicString(u"look");
            if (named) {
                attr->vecstrStatMesh1PkName = {KBasicString(u"HEAD.H")};
                attr->strStatMeshMaterial1PkName = {KBasicString(u"SKIN.S")};
            }
            items->m_arrpItemAttr[id] = std::move(attr);
        };
        for (uint32_t id = 301; id <= 305; ++id) add(id, id != 304);
        for (uint32_t id = 311; id <= 318; ++id) add(id, true);
        add(203, true);
        m_Main.m_byCharType = 2;
        m_Main.m_unHairItemID = 203;
        m_Main.m_unFaceItemID = 213;
        m_MainScope.Set(&m_Main);
        m_pDlg = static_cast<G*>(UI().Manager()->CreateKDialog(u"KOrvanSexTransformDlg", 0, 0, 260, 470, 2, 1, 0));
    }

    std::unique_ptr<KPlayerBase> m_pMain = std::make_unique<KPlayerBase>();
    KPlayerBase& m_Main = *m_pMain;
    MainPlayerScope m_MainScope;
    G* m_pDlg = nullptr;
};

TEST_F(SexTransformDlgTest, OtherGenderItemsAndStepping) {
    ASSERT_NE(m_pDlg, nullptr);
    EXPECT_EQ(G::OtherGenderItem(203, 2), 303u);
    EXPECT_EQ(G::OtherGenderItem(303, 3), 203u);
    for (int32_t type : {0, 1, 2, 7}) EXPECT_EQ(G::FaceCount(type), 8) << type;
    for (int32_t type : {8, 9}) EXPECT_EQ(G::FaceCount(type), 5) << type;
    struct Case {
        const char* name;
        std::vector<char> steps;  // h / H hair back / on, f / F face back / on
        int32_t hair, face;
        uint32_t chosenHair;
    };
    const std::vector<Case> cases = {
        {"start from the own hair and face", {}, 2, 2, 303},
        {"hair on", {'H'}, 3, 2, 303},  // 304 has no model: the choice stays 303
        {"hair on twice", {'H', 'H'}, 4, 2, 305},
        {"hair wraps on", {'H', 'H', 'H'}, 0, 2, 301},
        {"hair wraps back", {'h', 'h', 'h'}, 4, 2, 305},
        {"face wraps on after the eighth", {'F', 'F', 'F', 'F', 'F', 'F'}, 2, 0, 303},
        {"face wraps back", {'f', 'f', 'f'}, 2, 7, 303},
    };
    for (const Case& c : cases) {
        m_pDlg->SetItemIndex(70);
        for (char s : c.steps) {
            if (s == 'h') m_pDlg->OnChooseHairStyleL();
            if (s == 'H') m_pDlg->OnChooseHairStyleR();
            if (s == 'f') m_pDlg->OnChooseFaceTypeL();
            if (s == 'F') m_pDlg->OnChooseFaceTypeR();
        }
        EXPECT_EQ(m_pDlg->m_nHairIndex, c.hair) << c.name;
        EXPECT_EQ(m_pDlg->m_nFaceIndex, c.face) << c.name;
        ASSERT_NE(m_pDlg->m_pChosenHair, nullptr) << c.name;
        EXPECT_EQ(m_pDlg->m_pChosenHair->unItemID, c.chosenHair) << c.name;
        EXPECT_EQ(m_pDlg->m_bZoom, c.steps.empty() ? 0 : 1) << c.name;
        m_pDlg->m_bZoom = 0;
    }
}

TEST_F(SexTransformDlgTest, ConfirmSendsTheChoiceWithUnsetBytesZero) {
    ASSERT_NE(m_pDlg, nullptr);
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->SetItemIndex(70);
    m_pDlg->OnChooseHairStyleR();  // index 3
    m_pDlg->OnChooseFaceTypeL();   // index 1
    const uint8_t colour[4] = {255, 10, 20, 30};
    for (int32_t i = 0; i < 4; ++i) m_pDlg->m_abyColour[i] = colour[i];
    Sent().Clear();
    m_pDlg->OnConfirmOK();
    // 100034 little-endian, the slot, red, green, blue, hair 4, face 2, two zeros.
    const SSentGameMessage expected{3, 50, 19, {0xC2, 0x86, 0x01, 0x00, 70, 10, 20, 30, 4, 2, 0, 0}};
    EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{expected});
    EXPECT_FALSE(m_pDlg->IsHidden());
}

TEST_F(SexTransformDlgTest, ThePaletteOpensOnTheHairColourAsALockDialog) {
    // Layouts in which both windows take their places (groups 1 and 2).
    UI().Layouts({{8, 16, 16, 16, 8, 0, 40, 8, 8, 0}});
    auto* dlg = static_cast<G*>(UI().Manager()->CreateKDialog(u"KOrvanSexTransformDlg", 0, 0, 260, 470, 2, 1, 0));
    auto* palette =
        static_cast<KOrvanPaletteDlg*>(UI().Manager()->CreateKDialog(u"KOrvanPaletteDlg", 300, 0, 200, 230, 2, 1, 0));
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(KWindowManager::Find<KOrvanPaletteDlg>(KOrvanPaletteDlg::kKind), palette);
    palette->ShowWindow(eShow_Hide, 0);
    const uint8_t hair[4] = {255, 10, 20, 30};
    for (int32_t i = 0; i < 4; ++i) m_Main.m_abyHairColor[i] = hair[i];
    const uint32_t word = 255u | 10u << 8 | 20u << 16 | 30u << 24;
    dlg->OnPalette();
    EXPECT_FALSE(palette->IsHidden());
    EXPECT_EQ(palette->GetOriginalColor(), word);
    EXPECT_EQ(palette->m_dwCurrentColor, word);
    KWindowManager::LayerManager* layout = UI().Manager()->GetCurrentLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetLockDialog(), palette);
    // A second press closes it.
    dlg->OnPalette();
    EXPECT_TRUE(palette->IsHidden());
}

TEST_F(SexTransformDlgTest, TheDollTakesThePlayersFadeWhenDrawn) {
    m_Main.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    auto* dlg = static_cast<G*>(UI().Manager()->CreateKDialog(u"KOrvanSexTransformDlg", 0, 0, 260, 470, 2, 1, 1));
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->m_Preview.m_pDoll, nullptr);
    dlg->ShowWindow(eShow_Show, 0);
    dlg->TickWindow(nullptr, 0.0);  // the doll is loaded
    ASSERT_EQ(dlg->m_bReloadDoll, 0);
    for (const uint8_t alpha : {uint8_t(100), uint8_t(255)}) {
        m_Main.m_byAlphaLevel = alpha;
        EngineTestRenderer renderer;
        dlg->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(dlg->m_Preview.m_pDoll->m_byAlphaLevel, alpha);
    }
}

TEST_F(SexTransformDlgTest, TheDollsCapeTakesTheWornCapesDyes) {
    m_Main.CreateUnfixDBData_NonLogin();
    CCompItemData* worn = nullptr;
    ASSERT_EQ(m_Main.GetDollEquip(12, worn), 101);  // the position exists, empty
    auto* doll = static_cast<KSkeletalMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshActor)));
    ASSERT_NE(doll, nullptr);
    struct Case {
        const char* name;
        bool playerCape;
        uint32_t item;
        int32_t dyed;
        uint8_t r, g, b;
    };
    const std::vector<Case> cases = {
        {"a worn cape's dyes", true, 301, 1, 10, 20, 30},
        {"no cape item worn", true, 0, 0, 0, 0, 0},
        {"the player shows no cape", false, 301, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto* cape = static_cast<KMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KCloakMeshActor)));
        ASSERT_NE(cape, nullptr);
        doll->m_apAttachment[3] = cape;
        KActor* own = c.playerCape ? static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KCloakMeshActor))) : nullptr;
        m_Main.m_apAttachment[3] = own;
        worn->SetItemID(c.item);
        worn->SetDyeColor(10, 20, 30);
        G::DressCape(m_Main, *doll);
        EXPECT_EQ(cape->m_bUseSectionColor, c.dyed) << c.name;
        if (c.dyed) {
            EXPECT_EQ(cape->m_SectionColor.a, 255) << c.name;
            EXPECT_EQ(cape->m_SectionColor.r, c.r) << c.name;
            EXPECT_EQ(cape->m_SectionColor.g, c.g) << c.name;
            EXPECT_EQ(cape->m_SectionColor.b, c.b) << c.name;
        }
        m_Main.m_apAttachment[3] = nullptr;
        if (own) own->Destroy();
        cape->Destroy();
        doll->m_apAttachment[3] = nullptr;
    }
    doll->Destroy();
}

TEST_F(SexTransformDlgTest, RandomChoiceFollowsTheGenerator) {
    ASSERT_NE(m_pDlg, nullptr);
    m_pDlg->SetItemIndex(70);
    for (uint32_t seed : {1u, 7u, 12345u}) {
        Platform::SRand(seed);
        const int32_t hair = Platform::Rand() % 5;
        const int32_t face = Platform::Rand() % 8;
        Platform::SRand(seed);
        m_pDlg->m_bZoom = 0;
        m_pDlg->OnRandomSelect();
        EXPECT_EQ(m_pDlg->m_nHairIndex, hair) << seed;
        EXPECT_EQ(m_pDlg->m_nFaceIndex, face) << seed;
        EXPECT_EQ(m_pDlg->m_bZoom, 0) << seed;
    }
}

// The back picture and the children go into the cached picture; the doll
// is drawn over it and the zoom button and both turn buttons, which lie
// over the doll, are drawn again live every frame, the others only from
// the cache.
class SexTransformDrawingTest : public GameTestFixture {};

TEST_F(SexTransformDrawingTest, TheZoomAndTurnButtonsAreDrawnLiveOverTheDoll) {
    UI();
    std::string layout = R"(<Layout><Dialog Class="KOrvanSexTransformDlg" X="100" Y="50" Width="260" Height="470">)";
    for (int i = 0; i < 15; ++i)
        layout += R"(<Child Kind="KButton" X="10" Y="10" Width="20" Height="20" CutPicSet="T.B)" + std::to_string(i) +
                  R"(" CutPicWidth="20" CutPicHeight="20"/>)";
    layout += "</Dialog></Layout>";
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(made.size(), 1u);
    auto* dlg = dynamic_cast<G*>(made[0]);
    ASSERT_NE(dlg, nullptr);
    dlg->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    using Names = std::vector<std::u16string>;
    auto frame = [&] {
        renderer.ClearCalls();
        dlg->RenderWindow(KPoint{0, 0}, 0);
        Names out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text.rfind(u"T.B", 0) == 0 || call.text == u"NCHOICE.ROL011") out.push_back(call.text);
        return out;
    };
    Names first;
    // The zoom button (child 12) wears the whole-body zoom picture.
    for (int i = 0; i < 15; ++i) {
        const std::string digits = std::to_string(i);
        first.push_back(i == 12 ? u"NCHOICE.ROL011" : u"T.B" + std::u16string(digits.begin(), digits.end()));
    }
    first.insert(first.end(), {u"NCHOICE.ROL011", u"T.B13", u"T.B14"});
    EXPECT_EQ(frame(), first);
    EXPECT_EQ(frame(), (Names{u"NCHOICE.ROL011", u"T.B13", u"T.B14"}));
}

TEST(SexTransformCameraTest, DistancesPicturesAndGlide) {
    struct Distance {
        int32_t type;
        float zoomed, body;
    };
    for (const Distance& d : std::vector<Distance>{{0, 23, 83}, {1, 18, 81}, {2, 24, 103}, {3, 22, 97}, {4, 25, 45},
                                                   {5, 25, 45}, {6, 19, 98}, {7, 18, 94}, {8, 19, 69}, {9, 18, 69},
                                                   {10, 0, 0}}) {
        EXPECT_FLOAT_EQ(G::EyeDistance(d.type, true), d.zoomed) << d.type;
        EXPECT_FLOAT_EQ(G::EyeDistance(d.type, false), d.body) << d.type;
    }
    EXPECT_EQ(std::u16string(G::ZoomPicture(true, 0).c_str()), u"NCHOICE.ROL008");
    EXPECT_EQ(std::u16string(G::ZoomPicture(true, 3).c_str()), u"NCHOICE.ROL008L");
    EXPECT_EQ(std::u16string(G::ZoomPicture(false, 1).c_str()), u"NCHOICE.ROL011P");
    EXPECT_EQ(std::u16string(G::ZoomPicture(false, 2).c_str()), u"NCHOICE.ROL011D");
    // The first frame jumps; a far change of the wanted x glides over 20
    // frames; y follows at once.
    G::SGlide glide;
    G::StepGlide(glide, KVector3{-100.0f, 1.0f, 10.0f});
    EXPECT_FLOAT_EQ(glide.eye.x, -100.0f);
    G::StepGlide(glide, KVector3{-20.0f, 2.0f, 30.0f});
    EXPECT_FLOAT_EQ(glide.eye.x, -96.0f);
    EXPECT_FLOAT_EQ(glide.eye.z, 11.0f);
    EXPECT_FLOAT_EQ(glide.eye.y, 2.0f);
    for (int32_t frame = 2; frame <= 20; ++frame) G::StepGlide(glide, KVector3{-20.0f, 3.0f, 30.0f});
    EXPECT_FLOAT_EQ(glide.eye.x, -20.0f);
    EXPECT_FLOAT_EQ(glide.eye.z, 30.0f);
    // A small change keeps the step it had.
    G::StepGlide(glide, KVector3{-25.0f, 3.0f, 30.0f});
    EXPECT_FLOAT_EQ(glide.eye.x, -24.0f);
}

}  // namespace

namespace {

TEST_F(SexTransformDlgTest, WornHeadGearIsRechosenForTheOtherType) {
    // The player's head gear is named for the player's type; the doll of
    // the other gender wears the same item in its own type's models, in
    // the place of its class.
    struct Case {
        uint16_t itemClass;
        uint8_t type;
        uint32_t useFlag;
        int32_t slot;
        const char16_t* mesh;
        const char16_t* material;
    };
    const std::vector<Case> cases = {
        {100, 3, 0, 0, u"DHAT01.H1", u"DHAT01.M1"},
        {103, 2, 0, 0, u"CHAT01.H1", u"CHAT01.M1"},
        {105, 1, 0, 0, u"BHAT01.H1", u"BHAT01.M1"},
        {101, 9, 0, 1, u"KHAT01.H1", u"KHAT01.M1"},
        {104, 0, 0, 1, u"AHAT01.H1", u"AHAT01.M1"},
        {102, 5, 0, 2, u"FHAT01.H1", u"FHAT01.M1"},
        // Bound to race and gender: the item's own mesh, the material still
        // the type's.
        {100, 3, EIUF_Race | EIUF_Gender, 0, u"CHAT01.H1", u"DHAT01.M1"},
        // Not head gear: no head place.
        {109, 3, 0, -1, nullptr, nullptr},
        {0, 3, 0, -1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SITEMATTR row;
        row.unItemID = 400;
        row.wClassify = c.itemClass;
        row.dwItemUseFlag = c.useFlag;
        row.vecstrStatMesh1PkName = {KBasicString(u"CHAT01.H1")};
        row.strStatMeshMaterial1PkName = {KBasicString(u"CHAT01.M1")};
        EXPECT_EQ(G::HeadGearSlot(c.itemClass), c.slot) << c.itemClass;
        if (c.slot < 0) continue;
        KBasicString mesh, material;
        G::HeadGearNames(row, c.type, mesh, material);
        EXPECT_EQ(mesh, KBasicString(c.mesh)) << c.itemClass << " " << int(c.type);
        EXPECT_EQ(material, KBasicString(c.material)) << c.itemClass << " " << int(c.type);
    }
    // Nothing worn: no row, whatever the position.
    for (int32_t position : {0, 1, 2, 4, 6, 8, 9, 10}) EXPECT_EQ(G::WornUsableRow(m_Main, position), nullptr) << position;
}

}  // namespace

namespace {

TEST_F(SexTransformDlgTest, TheIdleMotionFollowsTheMainHandWeapon) {
    // Motion record 0: key type * 10000 + (weapon set + 1) * 100 + motion,
    // motion 105 being entry 5 of the set's list.
    ScratchGameTree tree("appearance");
    ASSERT_TRUE(GameTreeWriter::WriteFileBytes(
        tree.Path("RiriData/ClientSide1/CharacterMotion.KDat"),
        GameTreeWriter::Utf16TextFromUtf8("0\tstand\tW0ID01\tW0ID01\t0\t0\t-\n"
                                          "105\tidle\tN0ID02\tN0ID02\t0\t0\t-\n"
                                          "205\tidle sword\tW1ID02\tW1ID02\t0\t0\t-\n"
                                          "405\tidle great sword\tW3ID02\tW3ID02\t0\t0\t-\n"
                                          "1305\tidle staff\tW12ID02\tW12ID02\t0\t0\t-\n"
                                          "10105\tidle other record\tX0ID02\tX0ID02\t0\t0\t-\n",
                                          true)));
    ASSERT_EQ(Singletons().Fresh<CCharacterMotionManager>()->Init(), 0);
    CItemManager* items = CItemManager::Instance();
    // Weapons by class: 0 one sword (set 1), 3 both hands (set 3), 9 staff
    // (set 12), 1 dagger (set 10, no row), 8 (no weapon set).
    const std::vector<std::pair<uint32_t, uint16_t>> weapons = {
        {500, 0}, {503, 3}, {509, 9}, {501, 1}, {508, 8}};
    for (const auto& [id, cls] : weapons) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = cls;
        items->m_arrpItemAttr[id] = std::move(attr);
    }
    m_Main.CreateUnfixDBData_NonLogin();
    CCompItemData* mainHand = nullptr;
    ASSERT_EQ(m_Main.GetDollEquip(6, mainHand), 101);
    struct Case {
        const char* name;
        uint32_t weapon;
        const char16_t* idle;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"nothing in the main hand", 0, u"W0ID01", false},
        {"a one-handed sword", 500, u"W1ID02", false},
        {"a two-handed sword", 503, u"W3ID02", false},
        {"a staff", 509, u"W12ID02", false},
        {"a dagger whose set names no idle", 501, u"W0ID01", true},
        {"a class without a weapon set", 508, u"W0ID01", true},
        {"an item the table lacks takes the first set", 990, u"N0ID02", false},
    };
    for (const Case& c : cases) {
        mainHand->SetItemID(c.weapon);
        KLogCapture log;
        EXPECT_EQ(std::u16string(G::IdleMotionOf(m_Main).c_str()), std::u16string(c.idle)) << c.name;
        EXPECT_EQ(log.Contains(u"no idle motion for weapon"), c.logged) << c.name << log.Dump();
    }
    // The pawn's own form: numbers below 100 are its own entries, 140 and
    // up have none, another record index reads that record.
    KBasicString name(u"kept");
    mainHand->SetItemID(500);
    EXPECT_EQ(m_Main.GetMotionName(name, 500, 140, 0), 0);
    EXPECT_EQ(std::u16string(name.c_str()), u"kept");
    EXPECT_EQ(m_Main.GetMotionName(name, 990, 105, 1), 1);
    EXPECT_EQ(std::u16string(name.c_str()), u"X0ID02");
    EXPECT_EQ(m_Main.GetMotionName(name, 990, 105, 7), 0);

    // The doll takes it at its next reload while the window is shown.
    m_Main.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    // A window with its scene.
    m_pDlg = static_cast<G*>(UI().Manager()->CreateKDialog(u"KOrvanSexTransformDlg", 0, 0, 260, 470, 2, 1, 1));
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_NE(m_pDlg->m_Preview.m_pDoll, nullptr);
    for (const Case& c : {cases[2], cases[0]}) {
        mainHand->SetItemID(c.weapon);
        m_pDlg->ShowWindow(eShow_Show, 0);
        m_pDlg->TickWindow(nullptr, 0.0);
        EXPECT_EQ(std::u16string(m_pDlg->m_Preview.m_pDoll->m_strDefaultMotion.c_str()), std::u16string(c.idle)) << c.name;
        m_pDlg->ShowWindow(eShow_Hide, 0);
    }
}

}  // namespace

namespace {

// A doll of the other gender, dressed by its reload while the window is
// shown: the player (type 2) wears items whose models are named for the
// character type, the doll being of type 3.
class SexTransformDressTest : public SexTransformDlgTest {
protected:
    SexTransformDressTest() {
        m_Main.CreateUnfixDBData_NonLogin();
        m_Main.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    }

    // A window with its scene, made after the test's resources.
    void MakeWindow() {
        m_pDlg = static_cast<G*>(UI().Manager()->CreateKDialog(u"KOrvanSexTransformDlg", 0, 0, 260, 470, 2, 1, 1));
    }

    // An item row of the class with its model names, usable by every career.
    SITEMATTR& AddItem(uint32_t id, uint16_t itemClass, const char16_t* mesh) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = itemClass;
        attr->pbCareer[0] = 1;
        attr->vecstrStatMesh1PkName = {KBasicString(mesh)};
        attr->strStatMeshMaterial1PkName = {KBasicString(u"NONE")};
        SITEMATTR& row = *attr;
        CItemManager::Instance()->m_arrpItemAttr[id] = std::move(attr);
        return row;
    }

    // The player wears the item at the equipment position.
    void Wear(int32_t position, uint32_t itemId) {
        CCompItemData* worn = nullptr;
        m_Main.GetDollEquip(position, worn);
        ASSERT_NE(worn, nullptr) << position;
        worn->SetItemID(itemId);
    }

    KActor* Reloaded(int32_t slot) {
        m_pDlg->ShowWindow(eShow_Show, 0);
        m_pDlg->TickWindow(nullptr, 0.0);
        EXPECT_EQ(m_pDlg->m_bReloadDoll, 0);
        KActor* part = m_pDlg->m_Preview.m_pDoll->m_apAttachment[slot];
        m_pDlg->ShowWindow(eShow_Hide, 0);
        return part;
    }
};

// Worn head gear of the first place carries the one emitter its creation
// spawns, never a second one.
TEST_F(SexTransformDressTest, WornHeadGearCarriesItsMeshEmitterOnce) {
    ResourceTestEnvironment env;
    InstallEmitterMeshReader(env.Manager());
    MakeWindow();
    ASSERT_NE(m_pDlg, nullptr);
    env.WritePackage(eResKind_StaticMesh, "DHT", 5000, {{u"H1", ResourceTestRecord(u"DHT", u"H1", 64, u"FX.GEAR")}});
    RecordingEmitterSpawn spawns;
    AddItem(600, 100, u"AHT.H1");
    Wear(0, 600);
    auto* gear = dynamic_cast<KMeshActor*>(Reloaded(0));
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(std::u16string(gear->m_strMeshResProp.c_str()), u"DHT.H1");
    // Spawned on the head gear once (the tick then ends an emitter that has
    // nothing to emit).
    size_t named = 0;
    for (const auto& spawn : spawns.Spawns()) named += spawn.name == u"FX.GEAR" ? 1 : 0;
    EXPECT_EQ(named, 1u);
}

// The doll's cape is the player's worn cape item in the doll's own type's
// model, not the player's cape mesh; without a worn cape item, or while the
// player shows no cape, the doll wears none.
TEST_F(SexTransformDressTest, TheCapeIsTheWornCapeItemInTheDollsModel) {
    ResourceTestEnvironment env;
    MakeWindow();
    ASSERT_NE(m_pDlg, nullptr);
    for (const char* package : {"CEQ", "DEQ"})
        env.WritePackage(eResKind_SkeletalMesh, package, 5000,
                           {{u"MA2", ResourceTestRecord(std::u16string(package, package + 3), u"MA2", 64, u"cape")}});
    AddItem(610, 114, u"AEQ.MA2");
    struct Case {
        const char* name;
        bool playerCape;
        uint32_t item;
        const char16_t* mesh;  // null: no cape on the doll
    };
    const Case cases[] = {
        {"the worn cape in the doll's model", true, 610, u"DEQ.MA2"},
        {"no cape item worn", true, 0, nullptr},
        {"the player shows no cape", false, 610, nullptr},
    };
    for (const Case& c : cases) {
        KCloakMeshActor* own = nullptr;
        if (c.playerCape) {
            own = static_cast<KCloakMeshActor*>(KObject::CreateObject(KRUNTIME_CLASS(KCloakMeshActor)));
            own->m_strMeshResProp = KBasicString(u"CEQ.MA2");
        }
        m_Main.m_apAttachment[3] = own;
        Wear(12, c.item);
        KActor* cape = Reloaded(3);
        if (c.mesh) {
            auto* made = dynamic_cast<KCloakMeshActor*>(cape);
            ASSERT_NE(made, nullptr) << c.name;
            EXPECT_EQ(std::u16string(made->m_strMeshResProp.c_str()), std::u16string(c.mesh)) << c.name;
        } else {
            EXPECT_EQ(cape, nullptr) << c.name;
        }
        m_Main.m_apAttachment[3] = nullptr;
        if (own) own->Destroy();
    }
}

// The copy of the player keeps only what he can use now: a weapon model he
// shows without wearing a usable weapon comes off the doll at the reload,
// and each reload leaves the doll holding its resources, so it draws at once.
TEST_F(SexTransformDressTest, AWeaponThePlayerDoesNotUseComesOffTheDoll) {
    ResourceTestEnvironment env;
    MakeWindow();
    ASSERT_NE(m_pDlg, nullptr);
    KSkeletalMeshActor* doll = m_pDlg->m_Preview.m_pDoll;
    ASSERT_NE(doll, nullptr);
    env.WritePackage(eResKind_StaticMesh, "WPN", 5000, {{u"SW1", ResourceTestRecord(u"WPN", u"SW1", 64, u"mesh")}});
    AddItem(620, 0, u"WPN.SW1");
    m_Main.m_apAttachment[7] = m_Main.CreatAttachment(KBasicString(u"WPN.SW1"), KBasicString(u"NONE"), 7, 0);
    ASSERT_NE(m_Main.m_apAttachment[7], nullptr);
    struct Case {
        const char* name;
        uint32_t worn;  // main hand, position 6
        bool shown;
    };
    const Case cases[] = {
        {"a usable sword in the hand", 620, true},
        {"the model without a worn weapon", 0, false},
        {"worn again", 620, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wear(6, c.worn);
        doll->m_bPossessResource = 0;
        KActor* hand = Reloaded(7);
        if (c.shown) {
            auto* sword = dynamic_cast<KMeshActor*>(hand);
            ASSERT_NE(sword, nullptr);
            EXPECT_EQ(std::u16string(sword->m_strMeshResProp.c_str()), u"WPN.SW1");
        } else {
            EXPECT_EQ(hand, nullptr);
        }
        EXPECT_EQ(doll->PossessResource(), 1);
    }
    // The meshes hold the environment's resources: they end first.
    for (KActor** actor : {&doll->m_apAttachment[7], &m_Main.m_apAttachment[7]}) {
        if (*actor && !(*actor)->IsDestroyed()) (*actor)->Destroy();
        *actor = nullptr;
    }
}

// Showing the window takes the materials off the doll's hair, which then
// wears its mesh's own tinted with the player's hair colour.
TEST_F(SexTransformDressTest, ShowingDropsTheHairsMaterials) {
    MakeWindow();
    ASSERT_NE(m_pDlg, nullptr);
    KSkeletalMeshActor* doll = m_pDlg->m_Preview.m_pDoll;
    ASSERT_NE(doll, nullptr);
    m_Main.m_unHairItemID = 0;  // no start hair: nothing dresses the hair again
    const uint8_t colour[4] = {255, 40, 50, 60};
    for (int32_t i = 0; i < 4; ++i) m_Main.m_abyHairColor[i] = colour[i];
    auto* hair = MakeSetUpActor<KStaticMeshActor>();
    auto* material = static_cast<KMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KMaterialProperity)));
    material->SetFullPkgName(u"HAIR.OLD");
    hair->m_vecpMeshMaterialProp.PushBack(material);
    doll->m_apAttachment[9] = hair;
    m_pDlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(hair->m_vecpMeshMaterialProp.Count(), 0);
    EXPECT_TRUE(material->IsDestroyed());
    EXPECT_EQ(hair->m_bUseSectionColor, 1);
    EXPECT_EQ(hair->m_nSectionColorMode, 8);
    EXPECT_EQ(hair->m_SectionColor.g, 50);
    EXPECT_EQ(hair->m_SectionColor.b, 60);
    m_pDlg->ShowWindow(eShow_Hide, 0);
}

}  // namespace
