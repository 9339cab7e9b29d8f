// The fitting room as a window: where it opens, the dialogs that close it,
// the camera and background by character type, the doll it dresses and a
// player whose model is not loaded yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameFolderTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "ResourceTestSupport.h"
#include "WindowTestSupport.h"
#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "character/CharacterMotionManager.h"
#include "character/KOrvanDressUpDlg.h"
#include "npc/KOrvanAppearanceDlgs.h"
#include "character/PlayerAttrManager.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "pawn/KPlayerBase.h"
#include "resources/KMaterial.h"

namespace {

using K = KOrvanDressUpDlg;

TEST(FittingRoomPlacementTest, BesideTheCallersDialog) {
    struct Case {
        const char* name;
        K::SRect root;
        bool mall;
        bool hasLast;
        K::SRect last;
        int32_t x, y;
    };
    // The room is 354 x 474 on a 1024-wide screen.
    const std::vector<Case> cases = {
        {"inside the mall's right edge, centred", {100, 50, 700, 600}, true, false, {}, 446, 113},
        {"mall placing ignores the last dialog", {100, 50, 700, 600}, true, true, {0, 0, 100, 100}, 446, 113},
        {"right of the root", {100, 80, 260, 340}, false, false, {}, 360, 80},
        {"root's right edge just fits", {300, 80, 370, 340}, false, false, {}, 670, 80},
        {"left of the root", {700, 160, 260, 340}, false, false, {}, 346, 160},
        {"screen edge when neither fits", {200, 40, 700, 300}, false, false, {}, 670, 40},
        {"the last dialog with room on its right", {700, 160, 260, 340}, false, true, {20, 30, 300, 200}, 320, 30},
        {"the last dialog without room stays unused", {100, 80, 260, 340}, false, true, {600, 10, 300, 200}, 360, 80},
    };
    for (const Case& c : cases) {
        const KPoint at = K::SetPosByDialog(c.root, c.mall, c.hasLast ? &c.last : nullptr, 354, 474, 1024);
        EXPECT_EQ(at.x, c.x) << c.name;
        EXPECT_EQ(at.y, c.y) << c.name;
    }
}

TEST(FittingRoomClosingListsTest, KindsByRegionAndSwitches) {
    struct Case {
        bool english, newMall, newMail, newMerge;
        std::vector<uint16_t> a, b;
    };
    const std::vector<Case> cases = {
        {false, false, false, false, {260, 1794, 2053, 2054, 263},
         {768, 2052, 1024, 1026, 1283, 1797, 1798, 770, 1280, 1281, 769, 773}},
        {true, true, true, true, {260, 1794, 2053, 2054, 287},
         {811, 2087, 1024, 1026, 1283, 1805, 1806, 818, 1280, 1281, 819, 773}},
        {false, true, false, true, {260, 1794, 2053, 2054, 263},
         {811, 2052, 1024, 1026, 1283, 1797, 1798, 770, 1280, 1281, 815, 773}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(K::ClosingListA(c.english), c.a) << c.english;
        EXPECT_EQ(K::ClosingListB(c.english, c.newMall, c.newMail, c.newMerge), c.b) << c.english << c.newMerge;
    }
}

TEST(FittingRoomCameraTest, HeadFactorAndBackgroundByCharacterType) {
    struct Case {
        int32_t type;
        bool known;
        float factor;
        const char16_t* background;
    };
    const std::vector<Case> cases = {
        {0, true, 9.8f, u"FITROOM.FITBG000"},  {1, true, 9.0f, u"FITROOM.FITBG000"}, {2, true, 8.85f, u"FITROOM.FITBG001"},
        {3, true, 7.1f, u"FITROOM.FITBG001"},  {4, true, 10.6f, u"FITROOM.FITBG002"}, {5, true, 10.85f, u"FITROOM.FITBG002"},
        {6, true, 7.8f, u"FITROOM.FITBG003"},  {7, true, 7.6f, u"FITROOM.FITBG003"}, {8, true, 8.75f, u"FITROOM.FITBG000"},
        {9, true, 8.65f, u"FITROOM.FITBG000"}, {10, false, -1.0f, u""},              {-1, false, -1.0f, u""},
    };
    for (const Case& c : cases) {
        float factor = -1.0f;
        EXPECT_EQ(K::HeadCameraFactor(c.type, factor), c.known) << c.type;
        EXPECT_FLOAT_EQ(factor, c.factor) << c.type;
        EXPECT_EQ(std::u16string(K::BackgroundPicture(c.type).c_str()), std::u16string(c.background)) << c.type;
    }
}

enum : uint32_t {
    kRoomSword = 10,    // class 0, mesh SWORD.S1
    kRoomShield = 20,   // class 113, second mesh SHIELD.S1
    kRoomHat = 30,      // class 100
    kRoomBare = 40,     // class 0 without a mesh name
};

class FittingRoomWindowTest : public GameTestFixture {
protected:
    FittingRoomWindowTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        auto* items = Singletons().Fresh<CItemManager>();
        items->m_arrpItemAttr.resize(100);
        auto add = [&](uint32_t id, uint16_t itemClass, const char16_t* mesh, const char16_t* second) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->wClassify = itemClass;
            attr->byFunction = 90;
            if (mesh) attr->vecstrStatMesh1PkName = {KBasicString(mesh)};
            if (second) attr->vecstrStatMesh2PkName = {KBasicString(second)};
            items->m_arrpItemAttr[id] = std::move(attr);
        };
        add(kRoomSword, 0, u"SWORD.S1", nullptr);
        add(kRoomShield, 113, nullptr, u"SHIELD.S1");
        add(kRoomHat, 100, u"HAT.H1", nullptr);
        add(kRoomBare, 0, nullptr, nullptr);
        m_Main.m_byCharType = 1;
        const uint16_t box[4] = {200, 20, 20, 0};  // 20 units high
        m_Main.SetupCollectionData(box);
        m_Main.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
        m_MainScope.Set(&m_Main);
        m_pRoom = static_cast<K*>(UI().Manager()->CreateKDialog(u"KOrvanDressUpDlg", 0, 0, 354, 474, 2, 1, 1));
    }

    KSkeletalMeshActor* Doll() { return m_pRoom->m_Preview.m_pDoll; }

    std::unique_ptr<KPlayerBase> m_pMain = std::make_unique<KPlayerBase>();
    KPlayerBase& m_Main = *m_pMain;
    MainPlayerScope m_MainScope;
    K* m_pRoom = nullptr;
};

TEST_F(FittingRoomWindowTest, TriedPiecesAskForTheirAttachments) {
    ASSERT_NE(m_pRoom, nullptr);
    ASSERT_NE(Doll(), nullptr);
    // The sample's meshes are not loaded here: every attachment the doll
    // asks for is refused, with a log line naming the item, the slot and
    // the mesh, and the doll stays bare (never the fatal report).
    struct Case {
        const char* name;
        std::vector<uint32_t> tries;
        std::vector<std::u16string> lines;
    };
    const std::vector<Case> cases = {
        {"the sword in the right hand", {kRoomSword}, {u"item 10 has no attachment 7 from SWORD.S1"}},
        {"a second try takes it off", {kRoomSword, kRoomSword}, {}},
        {"sword and shield", {kRoomSword, kRoomShield},
         {u"item 20 has no attachment 6 from SHIELD.S1", u"item 10 has no attachment 7 from SWORD.S1"}},
        {"a hat on the head", {kRoomHat}, {u"item 30 has no attachment 0 from"}},
        {"a piece without a mesh", {kRoomBare}, {u"item 40 has no attachment 7 from NONE"}},
    };
    for (const Case& c : cases) {
        m_pRoom->OnRecoverDoll();
        ASSERT_EQ(m_pRoom->LoadingPlayerDoll(), 1) << c.name;
        m_pRoom->ShowWindow(eShow_Hide, 0);
        KLogCapture log;
        for (uint32_t item : c.tries) EXPECT_EQ(m_pRoom->DressUp(item, nullptr, 0, nullptr), 1) << c.name;
        // The last try-on's attachments only.
        size_t asked = log.Count(u"has no attachment");
        for (const std::u16string& line : c.lines) EXPECT_TRUE(log.Contains(line)) << c.name << "\n" << log.Dump();
        EXPECT_GE(asked, c.lines.size()) << c.name;
        if (c.lines.empty()) {
            KLogCapture after;
            m_pRoom->UpdatePlayerDoll();
            EXPECT_EQ(after.Count(u"has no attachment"), 0u) << c.name;
        }
        for (int32_t slot = 0; slot <= 7; ++slot) EXPECT_EQ(Doll()->m_apAttachment[slot], nullptr) << c.name << slot;
        EXPECT_FALSE(m_pRoom->IsHidden()) << c.name;
    }
}

// A reload copies the bare build: the hair is the player's hair mesh in the
// mesh's own materials (the tint colours it), never the material the
// player's hair item gave it, and every body section after the first two
// wears the look record's lower body.
TEST_F(FittingRoomWindowTest, TheReloadDressesTheBareBuild) {
    ASSERT_NE(m_pRoom, nullptr);
    ResourceTestEnvironment resources(false);
    resources.WritePackage(eResKind_StaticMesh, "AHAIR", 5000,
                             {{u"HAIR01A", ResourceTestRecord(u"AHAIR", u"HAIR01A", 64, u"mesh")}});
    CItemManager* items = CItemManager::Instance();
    for (const auto& [id, mesh] : {std::pair<uint32_t, const char16_t*>{81, u"BODY.UP"}, {82, u"BODY.LOW"}}) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = id == 81 ? 109 : 110;
        attr->strResourceName1 = KBasicString(mesh);
        attr->strResourceName2 = KBasicString(u"NONE");
        items->m_arrpItemAttr[id] = std::move(attr);
    }
    SPCAttrData look;
    look.m_unUpperBodyItemID = 81;
    look.m_unLowBodyItemID = 82;
    ASSERT_EQ(Singletons().Fresh<CPlayerAttrManager>()->SetSkelMeshData(1, look), 0);
    for (const char16_t* section : {u"PMAN.UP", u"PMAN.LOW", u"PMAN.THIRD"})
        ASSERT_NE(m_Main.AddSection(KBasicString(section), KBasicString(u"NONE")), nullptr);
    m_Main.m_apAttachment[9] = m_Main.CreatAttachment(KBasicString(u"AHAIR.HAIR01A"), KBasicString(u"HAIRDYE.RED"), 9, 0);
    auto* worn = dynamic_cast<KMeshActor*>(m_Main.m_apAttachment[9]);
    ASSERT_NE(worn, nullptr);
    ASSERT_GE(worn->m_vecpMeshMaterialProp.Count(), 1);
    ASSERT_EQ(worn->m_vecpMeshMaterialProp[0]->GetFullName(), u"HAIRDYE.RED");

    m_pRoom->OnRecoverDoll();
    ASSERT_EQ(m_pRoom->LoadingPlayerDoll(), 1);
    auto* hair = dynamic_cast<KMeshActor*>(Doll()->m_apAttachment[9]);
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->m_strMeshResProp, u"AHAIR.HAIR01A");
    for (KMaterialProperity* material : hair->m_vecpMeshMaterialProp)
        EXPECT_NE(material ? material->GetFullName() : KBasicString(), u"HAIRDYE.RED");
    EXPECT_EQ(hair->m_nSectionColorMode, 8);
    ASSERT_EQ(Doll()->m_vecpMeshSection.Count(), 3);
    const KBasicString lower = Doll()->m_vecpMeshSection[1]->m_strSkelMeshResname;
    EXPECT_NE(lower, u"PMAN.LOW");
    EXPECT_NE(Doll()->m_vecpMeshSection[0]->m_strSkelMeshResname, u"PMAN.UP");
    EXPECT_EQ(Doll()->m_vecpMeshSection[2]->m_strSkelMeshResname, lower);

    // The hair meshes hold the environment's resources: they end first.
    hair->Destroy();
    Doll()->m_apAttachment[9] = nullptr;
    worn->Destroy();
    m_Main.m_apAttachment[9] = nullptr;
    for (KSkeletalMeshSection* section : m_Main.m_vecpMeshSection)
        if (section) section->Destroy();
    m_Main.m_vecpMeshSection.Resize(0);
}

// The bare build's head is bare: a player whose hat presses his hair down
// (the "B" form of his hair mesh) still gets a doll with its hair as it
// falls ("A") at every reload, and the reloaded doll holds its resources,
// so it is drawn at once.
TEST_F(FittingRoomWindowTest, TheReloadGivesTheBareHeadsHairAndHoldsTheDoll) {
    ASSERT_NE(m_pRoom, nullptr);
    ResourceTestEnvironment resources(false);
    resources.WritePackage(eResKind_StaticMesh, "AHAIR", 5000,
                           {{u"HAIR01A", ResourceTestRecord(u"AHAIR", u"HAIR01A", 64, u"mesh")},
                            {u"HAIR01B", ResourceTestRecord(u"AHAIR", u"HAIR01B", 64, u"mesh")}});
    m_Main.m_apAttachment[9] = m_Main.CreatAttachment(KBasicString(u"AHAIR.HAIR01B"), KBasicString(u"NONE"), 9, 0);
    ASSERT_NE(m_Main.m_apAttachment[9], nullptr);
    for (int32_t reload = 0; reload < 2; ++reload) {
        SCOPED_TRACE(reload);
        Doll()->m_bPossessResource = 0;
        m_pRoom->OnRecoverDoll();
        ASSERT_EQ(m_pRoom->LoadingPlayerDoll(), 1);
        auto* hair = dynamic_cast<KMeshActor*>(Doll()->m_apAttachment[9]);
        ASSERT_NE(hair, nullptr);
        ASSERT_NE(hair->m_pMeshProp, nullptr);
        EXPECT_EQ(hair->m_pMeshProp->GetObjName(), u"HAIR01A");
        EXPECT_EQ(Doll()->PossessResource(), 1);
    }
    // The hair meshes hold the environment's resources: they end first.
    for (KActor** actor : {&Doll()->m_apAttachment[9], &m_Main.m_apAttachment[9]}) {
        if (*actor && !(*actor)->IsDestroyed()) (*actor)->Destroy();
        *actor = nullptr;
    }
}

TEST_F(FittingRoomWindowTest, RecoverDropsEverythingAndFacesForward) {
    ASSERT_NE(m_pRoom, nullptr);
    m_pRoom->DressUp(kRoomSword, nullptr, 0, nullptr);
    m_pRoom->m_Preview.m_nYaw = 5120;
    m_pRoom->m_adwTried[K::eTried_Riding] = 1;
    m_pRoom->OnRecoverDoll();
    EXPECT_EQ(m_pRoom->m_Preview.m_nYaw, 0);
    EXPECT_EQ(m_pRoom->m_adwTried[K::eTried_Riding], 0u);
    EXPECT_EQ(m_pRoom->m_bReloadDoll, 1);
    EXPECT_EQ(m_pRoom->LoadingPlayerDoll(), 1);
    using Slots = std::array<uint32_t, K::eTried_Count>;
    EXPECT_EQ(m_pRoom->m_adwTried, Slots{});
    EXPECT_EQ(m_pRoom->m_bReloadDoll, 0);
}

TEST_F(FittingRoomWindowTest, TheDollAndTheMountStartAQuarterTurnAboutTheVertical) {
    ASSERT_NE(m_pRoom, nullptr);
    struct Case {
        const char* name;
        KActor* actor;
    } const cases[] = {{"the doll", Doll()}, {"the mount under it", m_pRoom->m_pRideActor}};
    for (const Case& c : cases) {
        ASSERT_NE(c.actor, nullptr) << c.name;
        // Turned about z only: a quarter turn in the pitch would lay it on
        // its side.
        EXPECT_EQ(c.actor->m_Rot.yaw, 16384) << c.name;
        EXPECT_EQ(c.actor->m_Rot.pitch, 0) << c.name;
        EXPECT_EQ(c.actor->m_Rot.roll, 0) << c.name;
        EXPECT_EQ(c.actor->m_Pos, (KVector3{0.0f, 0.0f, 0.0f})) << c.name;
    }
}

TEST_F(FittingRoomWindowTest, TheStanceFollowsTheTriedWeapon) {
    ASSERT_NE(m_pRoom, nullptr);
    // Motion record 0: key type * 10000 + (weapon set + 1) * 100 + motion;
    // 105 is entry 5 of a set's list: set 0 the bare hands, set 1 a sword.
    ScratchGameTree tree("fittingroom");
    ASSERT_TRUE(GameTreeWriter::WriteFileBytes(
        tree.Path("RiriData/ClientSide1/CharacterMotion.KDat"),
        GameTreeWriter::Utf16TextFromUtf8("0\tstand\tW0ID01\tW0ID01\t0\t0\t-\n"
                                          "105\tidle\tN0ID02\tN0ID02\t0\t0\t-\n"
                                          "205\tidle sword\tW1ID02\tW1ID02\t0\t0\t-\n",
                                          true)));
    ASSERT_EQ(Singletons().Fresh<CCharacterMotionManager>()->Init(), 0);
    struct Step {
        const char* name;
        uint32_t item;  // 0: the recover button and a reload
        const char16_t* idle;
    };
    const std::vector<Step> steps = {
        {"a reload takes the bare hands' stance", 0, u"N0ID02"},
        {"a tried sword takes its weapon's stance", kRoomSword, u"W1ID02"},
        {"a hat leaves the stance as it is", kRoomHat, u"W1ID02"},
        {"the sword taken off again gives the bare hands'", kRoomSword, u"N0ID02"},
        {"tried again", kRoomSword, u"W1ID02"},
        {"the recover button's reload", 0, u"N0ID02"},
    };
    for (const Step& step : steps) {
        if (step.item) {
            EXPECT_EQ(m_pRoom->DressUp(step.item, nullptr, 0, nullptr), 1) << step.name;
        } else {
            m_pRoom->OnRecoverDoll();
            ASSERT_EQ(m_pRoom->LoadingPlayerDoll(), 1) << step.name;
        }
        EXPECT_EQ(std::u16string(Doll()->m_strDefaultMotion.c_str()), std::u16string(step.idle)) << step.name;
        EXPECT_EQ(std::u16string(Doll()->m_strPlayMotion.c_str()), std::u16string(step.idle)) << step.name;
    }
}

TEST_F(FittingRoomWindowTest, NoTryOnBeforeThePlayersModelIsLoaded) {
    ASSERT_NE(m_pRoom, nullptr);
    m_Main.m_pResourceState = nullptr;
    m_pRoom->OnRecoverDoll();
    KLogCapture log;
    EXPECT_EQ(m_pRoom->DressUp(kRoomSword, nullptr, 0, nullptr), 0);
    EXPECT_TRUE(m_pRoom->IsHidden());
    EXPECT_EQ(m_pRoom->m_unRefusalMessage, 0u);
    EXPECT_EQ(m_pRoom->m_adwTried[K::eTried_MainHand], 0u);
    // Once it is, the same try-on shows the room.
    m_Main.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    EXPECT_EQ(m_pRoom->DressUp(kRoomSword, nullptr, 0, nullptr), 1);
    EXPECT_FALSE(m_pRoom->IsHidden());
}

TEST_F(FittingRoomWindowTest, CamerasFrameThePlayersCollisionBox) {
    ASSERT_NE(m_pRoom, nullptr);
    // Each character type's look record gives its own box (height, width,
    // depth, raise); the pawn's height (20 here) must not count.
    auto* attrs = Singletons().Fresh<CPlayerAttrManager>();
    struct Case {
        int32_t type;
        SBoundingBoxData box;
        float headFactor;
    };
    const std::vector<Case> cases = {
        {0, {100, 20, 100, 0}, 9.8f},  {1, {120, 30, 80, 5}, 9.0f},   {2, {90, 20, 60, 0}, 8.85f},
        {3, {140, 40, 120, 0}, 7.1f},  {4, {160, 20, 100, 0}, 10.6f}, {5, {150, 20, 90, 0}, 10.85f},
        {6, {110, 20, 100, 0}, 7.8f},  {7, {104, 20, 96, 0}, 7.6f},   {8, {70, 20, 50, 0}, 8.75f},
        {9, {66, 20, 44, 0}, 8.65f},
    };
    for (const Case& c : cases) {
        SPCAttrData look;
        look.m_oBoxData = c.box;
        ASSERT_EQ(attrs->SetSkelMeshData(c.type, look), 0);
    }
    for (const Case& c : cases) {
        m_Main.m_byCharType = uint8_t(c.type);
        m_pRoom->OnRecoverDoll();
        ASSERT_EQ(m_pRoom->LoadingPlayerDoll(), 1) << c.type;
        const float h = float(c.box.wHeight) / 20.0f;
        // The doll holds the player's box: half sizes over 20, raised by
        // the raise over 10 plus the half height.
        EXPECT_FLOAT_EQ(Doll()->m_OBB.m_vExtent.z, h) << c.type;
        EXPECT_FLOAT_EQ(Doll()->m_OBB.m_vExtent.x, float(c.box.wValue3) / 20.0f) << c.type;
        EXPECT_FLOAT_EQ(Doll()->m_OBB.m_vLocalCenter.z, float(c.box.wValue4) / 10.0f + h) << c.type;
        // Body framing: 1.6 x H above the ground, 0.866 x H x aspect x 5.5
        // back along x.
        EXPECT_FLOAT_EQ(m_pRoom->m_vEye.z, 1.6f * h) << c.type;
        EXPECT_FLOAT_EQ(m_pRoom->m_vEye.x, -0.866f * h * (1024.0f / 768.0f) * 5.5f) << c.type;
        // Head framing: the box's x extent times the type's factor back.
        EXPECT_FLOAT_EQ(m_pRoom->m_fHeadEyeX, -(float(c.box.wValue3) / 20.0f) * c.headFactor) << c.type;
        m_pRoom->SetZoomInCamera(1);
        EXPECT_FLOAT_EQ(m_pRoom->m_vEye.x, m_pRoom->m_fHeadEyeX) << c.type;
        EXPECT_FLOAT_EQ(m_pRoom->m_vEye.z, m_pRoom->m_fHeadEyeHeight) << c.type;
        m_pRoom->SetZoomInCamera(0);
        EXPECT_FLOAT_EQ(m_pRoom->m_vEye.z, 1.6f * h) << c.type;
    }
    // A type above 9 has no head factor: it keeps the last head distance.
    const float lastHead = m_pRoom->m_fHeadEyeX;
    SPCAttrData tall;
    tall.m_oBoxData = SBoundingBoxData{200, 20, 100, 0};
    ASSERT_EQ(attrs->SetSkelMeshData(9, tall), 0);
    m_pRoom->OnRecoverDoll();
    m_Main.m_byCharType = 12;
    {
        KLogCapture log;
        // No look record for type 12: a log line, the doll keeps its box.
        ASSERT_EQ(m_pRoom->LoadingPlayerDoll(), 1);
        EXPECT_TRUE(log.Contains(u"no look record of character type 12")) << log.Dump();
    }
    EXPECT_FLOAT_EQ(m_pRoom->m_fHeadEyeX, lastHead);
    EXPECT_FLOAT_EQ(m_pRoom->m_vEye.z, 1.6f * 66.0f / 20.0f);
}

TEST_F(FittingRoomWindowTest, TheSideSwingFollowsTheTurn) {
    ASSERT_NE(m_pRoom, nullptr);
    ASSERT_EQ(m_pRoom->LoadingPlayerDoll(), 1);
    m_pRoom->SetZoomInCamera(1);
    struct Case {
        int32_t yaw;
        float side;  // against the front view
    };
    const std::vector<Case> cases = {{0, 0.0f}, {16384, 1.5f}, {32768, 0.0f}, {49152, -1.5f}, {8192, 1.06066f}};
    m_pRoom->m_Preview.m_nYaw = 0;
    m_pRoom->DynamicZoomInOut();
    const float front = m_pRoom->m_vEye.y;
    for (const Case& c : cases) {
        m_pRoom->m_Preview.m_nYaw = c.yaw;
        m_pRoom->DynamicZoomInOut();
        EXPECT_NEAR(m_pRoom->m_vEye.y - front, c.side, 1e-3f) << c.yaw;
        EXPECT_FLOAT_EQ(m_pRoom->m_vEye.x, m_pRoom->m_fHeadEyeX) << c.yaw;
    }
}

TEST_F(FittingRoomWindowTest, ClosingRulesOnEveryFrame) {
    ASSERT_NE(m_pRoom, nullptr);
    KTestDialog::s_wNextKind = 260;  // the skill tree's kind
    auto* tree = static_cast<KDialogBase*>(UI().Manager()->CreateKDialog(u"KTestDialog", 0, 0, 10, 10, 2, 1, 1));
    KTestDialog::s_wNextKind = 1024;  // the NPC talk's kind
    auto* talk = static_cast<KDialogBase*>(UI().Manager()->CreateKDialog(u"KTestDialog", 0, 0, 10, 10, 2, 1, 1));
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(talk, nullptr);
    struct Case {
        const char* name;
        bool talkShownAtOpen;
        bool showTree;
        bool talkShownLater;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"nothing changes", false, false, false, false},
        {"the skill tree opens", false, true, false, true},
        {"an NPC talk opens", false, false, true, true},
        {"the NPC talk that was open closes", true, false, false, true},
        {"the NPC talk stays open", true, false, true, false},
    };
    for (const Case& c : cases) {
        tree->ShowWindow(eShow_Hide, 0);
        talk->ShowWindow(c.talkShownAtOpen ? eShow_Show : eShow_Hide, 0);
        m_pRoom->ShowWindow(eShow_Hide, 0);
        m_pRoom->ShowWindow(eShow_Show, 0);
        if (c.showTree) tree->ShowWindow(eShow_Show, 0);
        talk->ShowWindow(c.talkShownLater ? eShow_Show : eShow_Hide, 0);
        m_pRoom->RenderWindow(KPoint{0, 0}, 0);
        EXPECT_EQ(m_pRoom->IsHidden() != 0, c.closes) << c.name;
    }
}

// Each appearance window turns its doll while a turn button is held down
// as a player holds it (the cursor on it, the left button pressed there):
// the tick that finds it held starts the turn, every later tick turns 1024
// (forward up, backward down, wrapping within 0-65535), and the click that
// releases the button stops it, also a release with the cursor slid off
// the button.
// The three appearance windows made from layouts, for a main player of
// character type 1 whose model is loaded.
class AppearanceTurnTest : public GameTestFixture {
protected:
    AppearanceTurnTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        Singletons().Fresh<CItemManager>()->m_arrpItemAttr.resize(1000);
        m_Main.m_byCharType = 1;
        const uint16_t box[4] = {200, 20, 20, 0};
        m_Main.SetupCollectionData(box);
        m_Main.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
        m_MainScope.Set(&m_Main);
    }

    std::unique_ptr<KPlayerBase> m_pMain = std::make_unique<KPlayerBase>();
    KPlayerBase& m_Main = *m_pMain;
    MainPlayerScope m_MainScope;
};

TEST_F(AppearanceTurnTest, APressedTurnButtonTurnsEachAppearanceWindowsDoll) {
    // A layout of 'count' buttons in a row, 24 apart, with edit boxes at
    // the places given.
    auto layout = [](const char* window, int32_t count, std::vector<int32_t> edits) {
        std::string text = std::string("<Layout><Dialog Class=\"") + window +
                           R"(" X="100" Y="50" Width="480" Height="474">)";
        for (int32_t i = 0; i < count; ++i)
            text += std::string("<Child Kind=\"") +
                    (std::find(edits.begin(), edits.end(), i) != edits.end() ? "KEdit" : "KButton") +
                    "\" X=\"" + std::to_string(10 + 24 * i) + R"(" Y="10" Width="20" Height="20"/>)";
        return text + "</Dialog></Layout>";
    };
    struct SWindow {
        const char* name;
        std::string layout;
        int32_t forward, backward;  // child places of the turn buttons
    };
    const SWindow windows[] = {
        {"fitting room", layout("KOrvanDressUpDlg", 4, {}), 2, 3},
        {"hair-style window", layout("KOrvanCoiffureDlg", 8, {4}), 6, 7},
        {"gender-change window", layout("KOrvanSexTransformDlg", 15, {5, 8}), 13, 14},
    };
    struct SCase {
        bool forward;
        int32_t from;
        std::vector<int32_t> yaws;  // after each tick while held
        bool releaseOutside;        // the cursor slid off the button before the release
    };
    const SCase cases[] = {{true, 63488, {63488, 64512, 0, 1024}, false},
                           {false, 1024, {1024, 0, 64512, 63488}, false},
                           {true, 63488, {63488, 64512, 0, 1024}, true},
                           {false, 1024, {1024, 0, 64512, 63488}, true}};
    for (const SWindow& w : windows) {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), w.layout);
        ASSERT_EQ(made.size(), 1u) << w.name;
        KDialogBase* window = made[0];
        window->m_bHidden = 0;
        KPlayerDollPreview* preview = nullptr;
        if (auto* room = dynamic_cast<KOrvanDressUpDlg*>(window)) preview = &room->m_Preview;
        if (auto* hair = dynamic_cast<KOrvanCoiffureDlg*>(window)) preview = &hair->m_Preview;
        if (auto* gender = dynamic_cast<KOrvanSexTransformDlg*>(window)) preview = &gender->m_Preview;
        ASSERT_NE(preview, nullptr) << w.name;
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(w.name) + (c.forward ? ", forward" : ", backward") +
                         (c.releaseOutside ? ", released outside" : ""));
            auto* button = dynamic_cast<KButtonBase*>(window->m_vecChild[c.forward ? w.forward : w.backward]);
            ASSERT_NE(button, nullptr);
            preview->m_nYaw = c.from;
            window->TickWindow(nullptr, 0.05);
            EXPECT_EQ(preview->m_nYaw, c.from) << "nothing held, nothing turns";
            const KPoint at = HoldButton(button);
            EXPECT_EQ(button->m_nButtonState, 0) << "a press leaves the lasting state";
            for (int32_t yaw : c.yaws) {
                window->TickWindow(nullptr, 0.05);
                EXPECT_EQ(preview->m_nYaw, yaw);
            }
            // Outside: just below the button, on no other child.
            ReleaseButton(button, c.releaseOutside ? KPoint{at.x, at.y + button->m_nHeight} : at);
            EXPECT_EQ(preview->m_nTurnState, KPlayerDollPreview::eTurn_None);
            window->TickWindow(nullptr, 0.05);
            EXPECT_EQ(preview->m_nYaw, c.yaws.back()) << "the release stopped the turn";
        }
    }
}

// The back picture and the children go into the cached picture; the doll
// is drawn over it and the recover and turn-forward buttons, which lie over
// the doll, are drawn again live every frame, the others only from the
// cache.
class FittingRoomDrawingTest : public GameTestFixture {};

TEST_F(FittingRoomDrawingTest, TheRecoverAndTurnForwardButtonsAreDrawnLiveOverTheDoll) {
    UI();
    std::string layout = R"(<Layout><Dialog Class="KOrvanDressUpDlg" X="100" Y="50" Width="354" Height="474">)";
    for (const char* name : {"T.CLOSE", "T.RECOVER", "T.FORWARD", "T.BACKWARD"})
        layout += std::string(R"(<Child Kind="KButton" X="10" Y="10" Width="20" Height="20" CutPicSet=")") + name +
                  R"(" CutPicWidth="20" CutPicHeight="20"/>)";
    layout += "</Dialog></Layout>";
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout);
    ASSERT_EQ(made.size(), 1u);
    auto* room = dynamic_cast<K*>(made[0]);
    ASSERT_NE(room, nullptr);
    ASSERT_NE(room->m_pTurnBackward, nullptr);
    room->ShowWindow(eShow_Show, 0);
    EngineTestRenderer renderer;
    using Names = std::vector<std::u16string>;
    auto frame = [&] {
        renderer.ClearCalls();
        room->RenderWindow(KPoint{0, 0}, 0);
        Names out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text.rfind(u"T.", 0) == 0) out.push_back(call.text);
        return out;
    };
    EXPECT_EQ(frame(), (Names{u"T.CLOSE", u"T.RECOVER", u"T.FORWARD", u"T.BACKWARD", u"T.RECOVER", u"T.FORWARD"}));
    EXPECT_EQ(frame(), (Names{u"T.RECOVER", u"T.FORWARD"}));
}

}  // namespace
