// The hair-style window's offer: loading a ticket, stepping with wrap,
// the request it sends, and the portrait eye by character type.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameScopes.h"
#include "actors/ActorManager.h"
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "RecordingRenderInterface.h"
#include "ResourceTestSupport.h"
#include "WindowTestSupport.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "npc/KOrvanAppearanceDlgs.h"
#include "pawn/KPlayerBase.h"

namespace {

// The test of the sent request spells this id out as bytes: 500 is 0x01F4, so a change here has to
// be carried over to the 0xF4, 0x01 there.
constexpr uint32_t kTicket = 500;       // styles 5, 7 and 9
constexpr uint32_t kEmptyTicket = 501;  // no styles

// Holds an item table with two tickets and three hair items, a main player of character type 2 and
// one hair-style window. The tests vary the player's hair and the ticket, then read the window's
// state or the recorded messages. The constructor cannot use ASSERT macros, which return from the
// function, so each test using m_pDlg checks it for null first.
class CoiffureOfferTest : public GameTestFixture {
protected:
    CoiffureOfferTest() {
        UI();
        auto* items = Singletons().Fresh<CItemManager>();
        // Ids index this table directly, so it has to reach past 501. The slots not filled below
        // matter too: ticket 0 falls on one of them, while 999 lies beyond the end.
        items->m_arrpItemAttr.resize(600);
        auto add = [&](uint32_t id, uint8_t function, std::vector<int32_t> args) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->wClassify = 300;
            attr->byFunction = function;
            attr->pnArgument = std::move(args);
            items->m_arrpItemAttr[id] = std::move(attr);
        };
        // The first argument is the number of styles and the rest are the styles: {3, 5, 7, 9}
        // offers three, {0} offers none. For this player the styles 5, 7 and 9 come out as hair
        // items 205, 207 and 209.
        add(kTicket, 13, {3, 5, 7, 9});
        add(kEmptyTicket, 13, {0});
        // Item 203 is left out on purpose of no style: the case "own hair not offered" wears it,
        // and the ticket does not lead to it.
        for (uint32_t hair : {205u, 207u, 209u}) add(hair, 90, {});
        m_Main.m_byCharType = 2;
        m_MainScope.Set(&m_Main);
        m_pDlg = static_cast<KOrvanCoiffureDlg*>(UI().Manager()->CreateKDialog(u"KOrvanCoiffureDlg", 0, 0, 300, 300, 2, 0, 0));
    }

    // The order of these members matters. m_Main is bound by dereferencing m_pMain, so the pointer
    // comes first, and m_MainScope comes last so that it ends while the player still exists.
    std::unique_ptr<KPlayerBase> m_pMain = std::make_unique<KPlayerBase>();
    KPlayerBase& m_Main = *m_pMain;
    MainPlayerScope m_MainScope;
    KOrvanCoiffureDlg* m_pDlg = nullptr;
};

TEST_F(CoiffureOfferTest, OfferStartsAtTheOwnHairAndStepsWithWrap) {
    ASSERT_NE(m_pDlg, nullptr);
    struct Case {
        const char* name;
        uint32_t ownHair;
        std::vector<char> steps;  // 'L' previous, 'R' next
        int32_t index;
        uint32_t hairItem;
    };
    // The last row traced: 207 starts at index 1, three steps left go to 0, wrap to 2 and reach 1,
    // and one step right ends at 2, which is hair item 209.
    const std::vector<Case> cases = {
        {"own hair found", 207, {}, 1, 207},
        {"own hair not offered", 203, {}, 0, 205},
        {"next", 205, {'R'}, 1, 207},
        {"next wraps to the first", 209, {'R'}, 0, 205},
        {"previous wraps to the last", 205, {'L'}, 2, 209},
        {"round trip", 207, {'L', 'L', 'L', 'R'}, 2, 209},
    };
    for (const Case& c : cases) {
        // The hair has to be set before the ticket is loaded, because the loading picks the
        // starting index from it. All cases share one window, so this loading also has to undo the
        // index the previous case ended on.
        m_Main.m_unHairItemID = c.ownHair;
        m_pDlg->SetCoiffureItemID(kTicket, 64);
        EXPECT_EQ(m_pDlg->GetStyleCount(), 3) << c.name;
        for (char step : c.steps) step == 'L' ? m_pDlg->OnChooseHairStyleL() : m_pDlg->OnChooseHairStyleR();
        EXPECT_EQ(m_pDlg->GetStyleIndex(), c.index) << c.name;
        EXPECT_EQ(m_pDlg->CurrentHairItemID(), c.hairItem) << c.name;
    }
}

TEST_F(CoiffureOfferTest, OkSendsTheChoiceWithUnsetBytesZero) {
    ASSERT_NE(m_pDlg, nullptr);
    m_Main.m_unHairItemID = 207;
    m_pDlg->SetCoiffureItemID(kTicket, 65);
    // Hair 207 starts at index 1, so this step selects index 2, the last of the three styles.
    m_pDlg->OnChooseHairStyleR();
    // Drops whatever was recorded so far, because the whole list is compared below and one
    // additional message would fail the test.
    Sent().Clear();
    m_pDlg->OnOK();
    // Payload byte 2 is the 65 given to SetCoiffureItemID. Bytes 4 and 5 are the ticket, low byte
    // first: 0xF4 + 0x01 * 256 = 244 + 256 = 500.
    const SSentGameMessage expected{3, 50, 2, {0, 0, 65, 3, 0xF4, 0x01, 0, 0}};
    EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{expected});
}

TEST_F(CoiffureOfferTest, WithoutAnOfferNothingStepsOrIsSent) {
    ASSERT_NE(m_pDlg, nullptr);
    // Three ways to have no offer: an empty slot inside the table, an id past its 600 slots, and a
    // known ticket whose style count is 0.
    for (uint32_t ticket : {0u, 999u, kEmptyTicket}) {
        // Made anew for each ticket, so a line logged for one cannot satisfy the check for the
        // next.
        KLogCapture log;
        m_pDlg->SetCoiffureItemID(ticket, 66);
        EXPECT_FALSE(m_pDlg->HasOffer()) << ticket;
        Sent().Clear();
        // With zero styles there is no index to wrap to, so both steps have to leave the index at
        // 0.
        m_pDlg->OnChooseHairStyleL();
        m_pDlg->OnChooseHairStyleR();
        m_pDlg->OnOK();
        EXPECT_EQ(m_pDlg->GetStyleIndex(), 0) << ticket;
        EXPECT_EQ(m_pDlg->CurrentHairItemID(), 0u) << ticket;
        EXPECT_TRUE(Sent().Sent().empty()) << ticket;
        // The ticket without styles is a known item, so the log line is demanded only for the two
        // ids that have no item.
        if (ticket != kEmptyTicket) EXPECT_TRUE(log.Contains(u"unknown hair-style item")) << log.Dump();
    }
}

TEST(CoiffurePortraitEyeTest, EyeByCharacterType) {
    struct Case {
        int32_t type;
        bool known;
        float x, y, height;
    };
    // Types 0 to 9 have an eye of their own. The rows 10 and -1 stand just outside that range and
    // expect 1.0 throughout, the values the variables start with, so an unknown type must leave
    // its outputs untouched.
    const std::vector<Case> cases = {{0, true, -8.8f, 2.0f, 14.2f},   {1, true, -8.965f, 3.1f, 13.5f},
                                     {2, true, -10.1f, 2.5f, 19.0f},  {3, true, -9.0f, 2.25f, 16.0f},
                                     {4, true, -8.25f, 2.25f, 4.5f},  {5, true, -8.25f, 2.25f, 4.005f},
                                     {6, true, -9.75f, 2.8f, 16.94f}, {7, true, -9.75f, 2.8f, 15.785f},
                                     {8, true, -8.8f, 2.8f, 11.19f},  {9, true, -8.25f, 2.6f, 10.86f},
                                     {10, false, 1.0f, 1.0f, 1.0f},   {-1, false, 1.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        float x = 1.0f, y = 1.0f, h = 1.0f;
        EXPECT_EQ(KOrvanCoiffureDlg::PortraitEye(c.type, x, y, h), c.known) << c.type;
        EXPECT_FLOAT_EQ(x, c.x) << c.type;
        EXPECT_FLOAT_EQ(y, c.y) << c.type;
        EXPECT_FLOAT_EQ(h, c.height) << c.type;
    }
}

}  // namespace

namespace {

class CoiffurePortraitTest : public CoiffureOfferTest {};

// The player has a hair item id but no hair mesh. Stepping still moves the selection from 205 to
// 207, while the doll's hair slot, 9, stays empty and the log says why.
TEST_F(CoiffurePortraitTest, APlayerWithoutHairKeepsThePortraitsHair) {
    // With this state set the player counts as loaded, which lets LoadingPlayerDoll return 1
    // below.
    m_Main.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    m_Main.m_unHairItemID = 205;
    auto* dlg = static_cast<KOrvanCoiffureDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanCoiffureDlg", 0, 0, 214, 300, 2, 1, 1));
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->m_Preview.m_pDoll, nullptr);
    // Starts before the reload, so the message is caught whether the reload or the later step logs
    // it.
    KLogCapture log;
    dlg->UpdatePlayerDoll();
    EXPECT_EQ(dlg->LoadingPlayerDoll(), 1);
    dlg->SetCoiffureItemID(kTicket, 64);
    dlg->OnChooseHairStyleR();
    EXPECT_EQ(dlg->CurrentHairItemID(), 207u);
    EXPECT_EQ(dlg->m_Preview.m_pDoll->m_apAttachment[9], nullptr);
    EXPECT_TRUE(log.Contains(u"the main player has no hair mesh")) << log.Dump();
    // The portrait texture is the named material "HEADSHOT"."003".
    EXPECT_EQ(dlg->m_Preview.m_nTextureWidth, 256);
    EXPECT_EQ(dlg->m_Preview.m_nTextureHeight, 256);
}

TEST_F(CoiffurePortraitTest, ThePortraitsHeadDrawsWithoutTheBlendColour) {
    m_Main.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    auto* dlg = static_cast<KOrvanCoiffureDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanCoiffureDlg", 0, 0, 214, 300, 2, 0, 1));
    ASSERT_NE(dlg, nullptr);
    KSkeletalMeshActor* doll = dlg->m_Preview.m_pDoll;
    ASSERT_NE(doll, nullptr);
    // The reload is done before the slots are filled, since a reload drops head parts that the
    // player does not wear.
    EXPECT_EQ(dlg->LoadingPlayerDoll(), 1);
    for (int32_t slot = 0; slot < 10; ++slot) {
        // The old part is destroyed before its pointer is overwritten, and one already destroyed
        // is not destroyed twice.
        if (doll->m_apAttachment[slot] && !doll->m_apAttachment[slot]->IsDestroyed()) doll->m_apAttachment[slot]->Destroy();
        doll->m_apAttachment[slot] = static_cast<KActor*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshActor)));
        ASSERT_NE(doll->m_apAttachment[slot], nullptr);
        // Every part starts with the flag on, so a 0 after the drawing can only come from the
        // drawing.
        doll->m_apAttachment[slot]->m_bEnableBlendColor = 1;
    }
    RecordingRenderInterface renderer;
    dlg->RenderWindow(KPoint{0, 0}, 0);
    // Head gear, face and hair lose it; the cape and the rest keep theirs.
    for (int32_t slot = 0; slot < 10; ++slot) {
        // Slots 0, 1, 2, 8 and 9 count as the head and end at 0; slots 3 to 7 keep 1.
        const bool head = slot <= 2 || slot == 8 || slot == 9;
        EXPECT_EQ(doll->m_apAttachment[slot]->m_bEnableBlendColor, head ? 0 : 1) << slot;
    }
}

}  // namespace

#include "actors/KSkeletalMeshSection.h"
#include "resources/KTexture.h"
#include "skills/TurnManager.h"

namespace {

class CoiffureReloadTest : public CoiffureOfferTest {};

// The portrait's reload by the player's transformation: a finished one (a
// model of kind other than 1, 2 or 3) leaves the portrait waiting; one still
// going on (kind 1 or 2) follows the worn parts but keeps the portrait's
// body; without one (or kind 3) the portrait takes the player's first body
// section and his animation.
TEST_F(CoiffureReloadTest, ATransformationDecidesWhetherThePortraitTakesTheBody) {
    m_Main.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    m_Main.AddSection(KBasicString(u"ABODY.U01"), KBasicString(u"CHARSKIN.ATLAS"));
    // A second section makes the count of 1 below meaningful: it shows that only the first,
    // ABODY.U01, is taken over.
    m_Main.AddSection(KBasicString(u"ABODY.L01"), KBasicString(u"CHARSKIN.ATLAS"));
    auto* dlg = static_cast<KOrvanCoiffureDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanCoiffureDlg", 0, 0, 214, 300, 2, 1, 1));
    ASSERT_NE(dlg, nullptr);
    KSkeletalMeshActor* doll = dlg->m_Preview.m_pDoll;
    ASSERT_NE(doll, nullptr);
    struct Case {
        int32_t kind;  // -1: no transformation
        int32_t loaded;
        const char16_t* firstSection;  // what the portrait wears after
    };
    const Case cases[] = {{4, 0, u"OWN.BODY"}, {0, 0, u"OWN.BODY"}, {1, 1, u"OWN.BODY"},
                          {2, 1, u"OWN.BODY"}, {3, 1, u"ABODY.U01"}, {-1, 1, u"ABODY.U01"}};
    // The player keeps a pointer to this local, so it is declared outside the loop and the pointer
    // is cleared before the test ends.
    STurnData turn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case starts from a doll wearing only OWN.BODY; otherwise a body taken over in one
        // case would still be there in the next.
        for (KSkeletalMeshSection* section : doll->m_vecpMeshSection)
            if (section && !section->IsDestroyed()) section->Destroy();
        doll->m_vecpMeshSection.Resize(0);
        doll->AddSection(KBasicString(u"OWN.BODY"), KBasicString(u"NONE"));
        // Kind -1 is stored as 0 but not read as a kind, because the pointer set next is null in
        // that case.
        turn.byTurnType = uint8_t(c.kind < 0 ? 0 : c.kind);
        m_Main.m_pNowTurnAttr = c.kind < 0 ? nullptr : &turn;
        dlg->UpdatePlayerDoll();
        EXPECT_EQ(dlg->m_bReloadDoll, c.loaded ? 0 : 1);
        // Stops the test on an empty list, since the check of the count alone would go on to read
        // element 0.
        ASSERT_GE(doll->m_vecpMeshSection.Count(), 1);
        EXPECT_EQ(doll->m_vecpMeshSection.Count(), 1) << "one body section";
        EXPECT_EQ(doll->m_vecpMeshSection[0]->m_strSkelMeshResname, c.firstSection);
    }
    m_Main.m_pNowTurnAttr = nullptr;
}

// Each reload brings the portrait's head parts to what the player shows
// now: a part the player changed is made again from his mesh, one he took
// off goes, one only he wears is made. A player who changes or takes off
// his hat sees it on the portrait at the next reload, which leaves the
// portrait holding its resources.
TEST_F(CoiffureReloadTest, TheHeadPartsFollowThePlayerAtEachReload) {
    // Declared inside the test, this ends before the fixture's player does, which is why the
    // meshes are destroyed by hand at the end.
    ResourceTestEnvironment resources(false);
    resources.WritePackage(eResKind_StaticMesh, "HEADG", 5000,
                           {{u"HAT1", ResourceTestRecord(u"HEADG", u"HAT1", 64, u"mesh")},
                            {u"HAT2", ResourceTestRecord(u"HEADG", u"HAT2", 64, u"mesh")}});
    m_Main.m_pResourceState = CSkelMeshActorStateRoutineWork::Instance();
    auto* dlg = static_cast<KOrvanCoiffureDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanCoiffureDlg", 0, 0, 214, 300, 2, 1, 1));
    ASSERT_NE(dlg, nullptr);
    KSkeletalMeshActor* doll = dlg->m_Preview.m_pDoll;
    ASSERT_NE(doll, nullptr);
    // Works on a reference to the player's slot, so the old part is destroyed and the new one
    // stored in place. A failing ASSERT in here leaves only the lambda, not the test.
    auto wear = [&](int32_t slot, const char16_t* mesh) {
        KActor*& worn = m_Main.m_apAttachment[slot];
        if (worn && !worn->IsDestroyed()) worn->Destroy();
        worn = mesh ? m_Main.CreatAttachment(KBasicString(mesh), KBasicString(u"NONE"), slot, 0) : nullptr;
        if (mesh) ASSERT_NE(worn, nullptr) << KBasicStringToUtf8(KBasicString(mesh));
    };
    // Gives an empty string for an empty slot, a destroyed part or one that is not a KMeshActor,
    // so "nothing shown" compares equal to "nothing worn".
    auto shown = [&](int32_t slot) -> std::u16string {
        auto* part = dynamic_cast<KMeshActor*>(doll->m_apAttachment[slot]);
        return part && !part->IsDestroyed() ? std::u16string(part->m_strMeshResProp.c_str()) : std::u16string();
    };
    struct Step {
        const char* name;
        const char16_t* hat;   // slot 0, null: none
        const char16_t* mask;  // slot 1
    };
    // The steps build on each other, as the doll is not reset between them. In the third,
    // HEADG.HAT2 has to leave slot 0 while HEADG.HAT1 appears in slot 1.
    const Step steps[] = {
        {"a hat only the player wears is made", u"HEADG.HAT1", nullptr},
        {"a changed hat is made again", u"HEADG.HAT2", nullptr},
        {"a hat taken off goes, a new mask comes", nullptr, u"HEADG.HAT1"},
        {"nothing worn, nothing shown", nullptr, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        wear(0, s.hat);
        wear(1, s.mask);
        // Cleared before each reload, so the 1 checked afterwards has to be earned again and is
        // not left over from the step before.
        doll->m_bPossessResource = 0;
        dlg->UpdatePlayerDoll();
        EXPECT_EQ(dlg->m_bReloadDoll, 0);
        EXPECT_EQ(doll->PossessResource(), 1) << "held, so it is drawn at once";
        EXPECT_EQ(shown(0), s.hat ? std::u16string(s.hat) : std::u16string());
        EXPECT_EQ(shown(1), s.mask ? std::u16string(s.mask) : std::u16string());
    }
    // The meshes hold the environment's resources: they end first.
    for (int32_t slot : {0, 1}) {
        // Goes through the addresses of the slots, so that the slots themselves become null and no
        // destroyed part stays reachable from the doll or the player.
        for (KActor** actor : {&doll->m_apAttachment[slot], &m_Main.m_apAttachment[slot]}) {
            if (*actor && !(*actor)->IsDestroyed()) (*actor)->Destroy();
            *actor = nullptr;
        }
    }
}

// The portrait is drawn whenever the player's model is loaded, also while
// its reload waits on a finished transformation (as it last stood); without
// the model it is not drawn and the rest of the window still is.
TEST_F(CoiffureReloadTest, ThePortraitIsDrawnWhileItsReloadWaits) {
    auto* dlg = static_cast<KOrvanCoiffureDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanCoiffureDlg", 0, 0, 214, 300, 2, 0, 1));
    ASSERT_NE(dlg, nullptr);
    // The draws are counted by comparing with this texture; were it null, draws without an object
    // would be counted as portraits.
    ASSERT_NE(dlg->m_Preview.m_pTexture, nullptr);
    struct Case {
        const char* name;
        bool modelLoaded;
        int32_t turnKind;  // -1: no transformation
        size_t portraits;
        int32_t reloadWaits;
    };
    const std::vector<Case> cases = {
        {"no transformation", true, -1, 1, 0},
        {"a finished transformation", true, 4, 1, 1},
        {"the model not loaded", false, -1, 0, 1},
    };
    STurnData turn;
    for (const Case& c : cases) {
        m_Main.m_pResourceState = c.modelLoaded ? CSkelMeshActorStateRoutineWork::Instance() : nullptr;
        turn.byTurnType = uint8_t(c.turnKind < 0 ? 0 : c.turnKind);
        m_Main.m_pNowTurnAttr = c.turnKind < 0 ? nullptr : &turn;
        dlg->UpdatePlayerDoll();
        // A new renderer for each case, so only this case's single frame is counted.
        EngineTestRenderer renderer;
        dlg->RenderWindow(KPoint{0, 0}, 0);
        size_t portraits = 0;
        for (const auto& call : renderer.Calls("DrawTileTexture"))
            portraits += call.object == static_cast<KTexture*>(dlg->m_Preview.m_pTexture);
        EXPECT_EQ(portraits, c.portraits) << c.name;
        // The first case ends at 0, so the 1 in the second shows that the request was raised anew
        // and outlasts the drawing of the portrait.
        EXPECT_EQ(dlg->m_bReloadDoll, c.reloadWaits) << c.name;
    }
    m_Main.m_pNowTurnAttr = nullptr;
}

}  // namespace
