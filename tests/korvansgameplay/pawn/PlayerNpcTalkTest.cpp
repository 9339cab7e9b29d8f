// The server's NPC talk answers on the main player: the error results (which
// end the talk and which keep it), a function's start by its code (the
// common menu, the forfeit and marriage questions, the furniture requests),
// the function's and the talk's end, and the ghost NPCs' talk events.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "KLogCapture.h"
#include "base/StringInfoManager.h"
#include "MessageWriter.h"
#include "WalkFixture.h"
#include "WindowTestSupport.h"
#include "guild/GuildManager.h"
#include "mail/MarriageManager.h"
#include "npc/KOrvanCommonMenuDlg.h"
#include "npc/KOrvanNpcMenuDlg.h"
#include "pawn/KNPCBase.h"
#include "pawn/PlayerPawnState.h"

namespace {

// The id has bits in both 32-bit halves, 0x20000000 high and 7 low. Code that carried just the low
// half would look up a different pawn and the tests would notice.
constexpr uint64_t kNpcId = 0x2000000000000007ull;

class PlayerNpcTalkTest : public WalkFixture {
public:
    ~PlayerNpcTalkTest() noexcept override {}

protected:
    // WalkFixture::SetUp() has to come first, because the NPC is placed in the m_pLevel and beside
    // the m_pMain it provides. The layout is handed to the UI before the two dialogs are created.
    void SetUp() override {
        WalkFixture::SetUp();
        UI().Layouts({{8, 24, 24, 16, 8, 0, 40, 8, 8, 0}});  // 0x0402 the menu, 0x0407 the common menu
        m_pMenu = static_cast<KOrvanNpcMenuDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 200, 2, 1, 1));
        m_pCommon =
            static_cast<KOrvanCommonMenuDlg*>(UI().Manager()->CreateKDialog(u"KOrvanCommonMenuDlg", 0, 0, 200, 200, 2, 1, 1));
        ASSERT_NE(m_pMenu, nullptr);
        ASSERT_NE(m_pCommon, nullptr);
        // ShowWindow(1, 0) hides the window. The tests repeat this call before sending an answer,
        // so a later IsVisible() shows that the answer opened it.
        m_pCommon->ShowWindow(1, 0);
        // The talking NPC: an NPC pawn beside the main player.
        m_pNpc = new KNPCBase;
        // The pawn comes from a plain new, so its live flag, properties, level, position and
        // object id are set by hand here before it is bound under its id.
        m_pNpc->m_bDestroyed = 0;
        m_pNpc->SetupProperties();
        m_pNpc->m_pLevel = m_pLevel;
        m_pNpc->m_Pos = KVector3{-140.0f, -150.0f, 0.0f};
        m_pNpc->m_nObjectID = int64_t(kNpcId);
        // The id is split as low half, then high half. TearDown() must pass the same order to
        // UnBind() or the binding stays behind.
        Bridge().BindKActor(uint32_t(kNpcId), uint32_t(kNpcId >> 32), m_pNpc);
        m_pMain->CreateUnfixDBData();
        // Proves the set-up before a test relies on it: Find() gives this menu, and the bound id
        // resolves to this pawn. The id then goes back to 0, so a test starts without a talking
        // NPC and sets one itself if it needs one.
        ASSERT_EQ(KOrvanNpcMenuDlg::Find(), m_pMenu);
        m_pMenu->SetTalkNpcID(kNpcId);
        ASSERT_EQ(m_pMenu->GetTalkNpcPawn(), m_pNpc);
        m_pMenu->SetTalkNpcID(0);
    }
    // The order matters. The id is unbound first so that it no longer leads to the pawn, the main
    // player's target is dropped if it is this NPC, and the pawn is taken out of the level,
    // destroyed and freed. The base clean-up runs last because m_pMain is still needed here.
    void TearDown() override {
        Bridge().UnBind(uint32_t(kNpcId), uint32_t(kNpcId >> 32));
        if (m_pMain && m_pMain->GetTargetPawn() == m_pNpc) m_pMain->SetTargetPawn(nullptr);
        m_pNpc->m_pLevel = nullptr;
        m_pNpc->Destroy();
        delete m_pNpc;
        m_pNpc = nullptr;
        WalkFixture::TearDown();
    }
    // Sends message 54/sub with a 12-byte payload: function at offset 0, result at 1, two zero
    // bytes, then the NPC id at 4 to 11. Result 0 starts or ends something, other values are
    // errors. The return value is Dispatch()'s: 0 for a handled message, -1 for a dropped one.
    int Talk(uint8_t sub, uint8_t function, uint8_t result, uint64_t npc = kNpcId) {
        CMessageWriter w;
        w.WriteU8(function);
        w.WriteU8(result);
        w.WriteZeros(2);
        w.WriteU64(npc);
        return Dispatch(54, sub, w);
    }
    // The NPC function views the player asked to close (life flag 2) and
    // whether it asked to end the talk (life flag 3, function 112).
    std::vector<int32_t> Closed() const {
        // Order and duplicates are kept, so comparing with {21} demands exactly one close request,
        // for function 21.
        std::vector<int32_t> out;
        for (const auto& r : m_pMain->m_vecNpcFuncViewRequest)
            if (r.nMode == 2) out.push_back(r.nKind);
        return out;
    }
    bool TalkEnded() const {
        for (const auto& r : m_pMain->m_vecNpcFuncViewRequest)
            if (r.nMode == 3 && r.nKind == 112 && r.nValue == 0) return true;
        return false;
    }
    // Clears what an answer leaves behind, so that the cases of a loop don't see each other's
    // requests or boxes. The talking NPC's id, the gold and the marriage state stay as they are; a
    // test sets those itself.
    void Reset() {
        m_pMain->m_vecNpcFuncViewRequest.Resize(0);
        m_pMain->PawnState().m_nLastNpcFuncBox = 0;
        m_pMain->m_bConfirmBoxOpen = 0;
        Sent().Clear();
    }

    KOrvanNpcMenuDlg* m_pMenu = nullptr;
    KOrvanCommonMenuDlg* m_pCommon = nullptr;
    KNPCBase* m_pNpc = nullptr;
};

// A talk NPC that is not in view gives no pawn and, with the debug texts
// on, its notice.
TEST_F(PlayerNpcTalkTest, AnUnknownTalkNpcGivesNoPawnAndItsNotice) {
    if (!CStringInfoManager::Exists()) Singletons().Fresh<CStringInfoManager>();
    DebugLevel().Show(true);
    KLogCapture log;
    // The id is not 0 but nothing is bound under it, so the lookup gets past the "no NPC" case and
    // fails on the missing pawn.
    m_pMenu->SetTalkNpcID(0x2000000000000099ull);
    EXPECT_EQ(m_pMenu->GetTalkNpcPawn(), nullptr);
    EXPECT_TRUE(log.Contains(u"ShowGameMessage Debug: KOrvanNpcMenuDlg::GetTalkNpcPawn()2 NULL")) << log.Dump();
    m_pMenu->SetTalkNpcID(0);
}

TEST_F(PlayerNpcTalkTest, ErrorResultsEndTheTalkOrKeepIt) {
    m_pMenu->SetTalkNpcID(kNpcId);
    struct Case {
        uint8_t result;
        bool ends;
    } const cases[] = {{1, true}, {2, true}, {3, true}, {4, false}, {5, false}, {6, true},
                       {7, true}, {8, true}, {9, false}, {10, false}, {255, false}};
    // Five answers times eleven results. Function 24 would open the common menu with result 0, so
    // the unchanged function field below shows that the error was handled before the function
    // could start.
    for (uint8_t sub : {0, 1, 2, 3, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "54/" << int(sub) << " result " << int(c.result));
            Reset();
            // -1 cannot come from the message, whose function is an unsigned byte, so it marks "no
            // function was started".
            m_pMain->PawnState().m_nLastNpcFunction = -1;
            EXPECT_EQ(Talk(sub, 24, c.result), 0);
            EXPECT_EQ(TalkEnded(), c.ends);
            EXPECT_EQ(m_pMain->PawnState().m_nLastNpcTalkError, c.result);
            EXPECT_EQ(m_pMain->PawnState().m_nLastNpcFunction, -1) << "an error does nothing else";
            // Even a result that ends the talk just queues the request. The menu's NPC id stays
            // until 54/3 or 54/4 clears it.
            EXPECT_EQ(m_pMenu->GetTalkNpcID(), kNpcId);
        }
    }
    // Result 6 without a talking NPC does nothing.
    m_pMenu->SetTalkNpcID(0);
    // Result 6 ended the talk in the loop above, so the missing NPC id is the one thing that makes
    // the difference here.
    Reset();
    EXPECT_EQ(Talk(1, 24, 6), 0);
    EXPECT_FALSE(TalkEnded());
}

TEST_F(PlayerNpcTalkTest, TheTalkBeginsOnTheNpcAndEndsStandingWithoutIt) {
    // SetUp() left the menu's id at 0. The id and the target found afterwards therefore come from
    // the message itself.
    EXPECT_EQ(Talk(0, 0, 0), 0);
    EXPECT_EQ(m_pMain->GetTargetPawn(), m_pNpc);
    EXPECT_EQ(m_pMenu->GetTalkNpcID(), kNpcId);
    EXPECT_EQ(Main()->GetCurrentStateID(), 7) << "talking";
    EXPECT_EQ(Talk(3, 0, 0), 0);
    EXPECT_EQ(Main()->GetCurrentStateID(), 2) << "standing";
    EXPECT_EQ(m_pMenu->GetTalkNpcID(), 0u);
    // 54/4 ends the same way; without a talking NPC nothing happens.
    EXPECT_EQ(Talk(4, 0, 0), 0);
    EXPECT_EQ(Main()->GetCurrentStateID(), 2);
    // A short message is dropped.
    CMessageWriter shortTalk;
    shortTalk.WriteU8(0);
    // One byte holds the function but not the result.
    EXPECT_EQ(Dispatch(54, 3, shortTalk), -1);
    CMessageWriter noNpc;
    // Six bytes cover function, result and padding, but just two of the id's eight bytes.
    noNpc.WriteZeros(6);
    EXPECT_EQ(Dispatch(54, 0, noNpc), -1) << "54/0 needs the NPC's id";
}

TEST_F(PlayerNpcTalkTest, FunctionsOpenTheirWindowOrAskFirst) {
    m_pMenu->SetTalkNpcID(kNpcId);
    Singletons().Fresh<CMarriageManager>();
    // A refused function has its own view closed and shows no box, so "closed" and "box" are never
    // both filled. The pairs pin the limits: the forfeit accepts exactly 5000 gold, while register
    // needs more than 800000 and divorce more than 2000000. "pending" is the confirm box already
    // open when the answer comes.
    struct Case {
        const char* name;
        uint8_t function;
        int64_t gold;
        int32_t marriage;
        int32_t pending;
        std::vector<int32_t> closed;
        uint16_t box;
    } const cases[] = {
        {"forfeit asked", 21, 5000, 0, 0, {}, 17},
        {"forfeit too poor", 21, 4999, 0, 0, {21}, 0},
        {"forfeit while a box is open", 21, 9000, 0, 1, {21}, 0},
        {"register", 74, 800001, 1, 0, {}, 64},
        {"register with 800000 gold", 74, 800000, 1, 0, {74}, 0},
        {"register when not single", 74, 900000, 3, 0, {74}, 0},
        {"remove engaged", 75, 900000, 2, 0, {}, 65},
        {"remove married", 75, 900000, 3, 0, {75}, 0},
        {"divorce", 76, 2000001, 3, 0, {}, 66},
        {"divorce too poor", 76, 2000000, 3, 0, {76}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // Must follow Reset(), which sets the same flag to 0.
        m_pMain->m_bConfirmBoxOpen = c.pending;
        m_pMain->m_nGold = c.gold;
        CMarriageManager::Instance()->m_nMarriageState = c.marriage;
        EXPECT_EQ(Talk(1, c.function, 0), 0);
        EXPECT_EQ(Closed(), c.closed);
        EXPECT_EQ(m_pMain->PawnState().m_nLastNpcFuncBox, c.box);
        if (c.function == 21 && c.box) EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1) << "the box is open";
    }
}

TEST_F(PlayerNpcTalkTest, CommonMenuFunctionsOpenItForTheNpc) {
    m_pMenu->SetTalkNpcID(kNpcId);
    for (uint8_t function : {24, 30, 34, 35, 45, 46, 54}) {
        SCOPED_TRACE(int(function));
        // Hidden again for each function, or the window opened by the one before would satisfy the
        // check.
        m_pCommon->ShowWindow(1, 0);
        EXPECT_EQ(Talk(1, function, 0), 0);
        EXPECT_TRUE(m_pCommon->IsVisible());
        EXPECT_EQ(m_pCommon->GetNPCFunc(), function);
        EXPECT_EQ(m_pCommon->GetNPCID(), kNpcId);
    }
    // Pet training only with its switch.
    m_pCommon->ShowWindow(1, 0);
    EXPECT_EQ(Talk(1, 63, 0), 0);
    EXPECT_FALSE(m_pCommon->IsVisible());
    // The same message that did nothing a moment ago now opens the menu, so the switch alone
    // decides.
    Switches().Set(FO_ENABLEPETTRAINING, 1);
    EXPECT_EQ(Talk(1, 63, 0), 0);
    EXPECT_TRUE(m_pCommon->IsVisible());
    // Without a talking NPC no function opens.
    m_pCommon->ShowWindow(1, 0);
    m_pMenu->SetTalkNpcID(0);
    // A function without a talking NPC still counts as handled, so the result is 0 and not -1.
    EXPECT_EQ(Talk(1, 24, 0), 0);
    EXPECT_FALSE(m_pCommon->IsVisible());
}

TEST_F(PlayerNpcTalkTest, FurnitureFunctionsSendTheGuildHouseRequests) {
    m_pMenu->SetTalkNpcID(kNpcId);
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    // Four different bytes, so a wrong byte order would show: 0x01020304 goes out as 4, 3, 2, 1.
    guild->m_dwGuildHouseValue = 0x01020304;
    m_pMain->m_qwGuildID = 0x55;
    const std::vector<uint8_t> value = {4, 3, 2, 1};
    // Builds the expected 16-byte request: action at 0, three zero bytes, the guild house value at
    // 4 to 7 and the id at 8 to 15, lowest byte first. For 0x55 the id bytes are 0x55 and seven
    // zeros.
    auto furniture = [&](uint8_t action, uint64_t uid) {
        std::vector<uint8_t> p = {action, 0, 0, 0};
        p.insert(p.end(), value.begin(), value.end());
        for (int i = 0; i < 8; ++i) p.push_back(uint8_t(uid >> (8 * i)));
        return SSentGameMessage{3, 26, 80, p};
    };
    Reset();
    EXPECT_EQ(Talk(1, 49, 0), 0);
    EXPECT_EQ(Talk(1, 50, 0), 0);
    EXPECT_EQ(Talk(1, 51, 0), 0);
    // Functions 49, 50 and 51 map to actions 0, 1 and 2. Without a guild house the guild's id 0x55
    // is sent, and function 51 puts the centre request ahead of its own.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{furniture(0, 0x55), furniture(1, 0x55),
                                                             {2, 26, 62, {82, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                                             furniture(2, 0x55)}));
    // With a guild house: its id, and no centre request.
    guild->m_dwHostIdLow = 9;
    Reset();
    EXPECT_EQ(Talk(1, 51, 0), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{furniture(2, 9)}));
}

TEST_F(PlayerNpcTalkTest, TheFunctionEndShowsTheMenuAgain) {
    m_pMenu->SetTalkNpcID(kNpcId);
    // Hidden first, so a visible menu can only be the work of 54/2.
    m_pMenu->ShowWindow(1, 0);
    EXPECT_EQ(Talk(2, 24, 0), 0);
    EXPECT_TRUE(m_pMenu->IsVisible());
}

TEST_F(PlayerNpcTalkTest, GhostTalkRunsTriggersAndScriptStates) {
    // Payload of 36/4: the player's object id at 0 to 7, update type 18 at 8, the event code at 9
    // and the event's value from 10. The value may be empty, which the last case uses.
    auto ghost = [&](KPlayerBase* to, uint8_t code, std::vector<uint8_t> value) {
        CMessageWriter w;
        w.WriteU64(uint64_t(to->m_nObjectID));
        w.WriteU8(18);
        w.WriteU8(code);
        w.WriteBytes(value.data(), value.size());
        return Dispatch(36, 4, w);
    };
    EXPECT_EQ(ghost(m_pMain, 102, {12, 0}), 0);
    EXPECT_EQ(m_pMain->m_strScriptName.View(), std::u16string_view(u"12_Trigger"));
    KPlayerBase* other = MakePlayer(kNpcId + 1, KVector3{-140.0f, -140.0f, 0.0f}, false);
    EXPECT_EQ(ghost(other, 102, {13, 0}), 0);
    EXPECT_EQ(other->m_strScriptName.View(), std::u16string_view(u"")) << "only the main player";
    EXPECT_EQ(ghost(other, 187, {0x01, 0x7F}), 0);
    EXPECT_EQ(other->m_byScriptState, 1) << "any player; the low byte";
    EXPECT_EQ(ghost(m_pMain, 102, {}), 0) << "no trigger number: nothing";
    EXPECT_EQ(m_pMain->m_strScriptName.View(), std::u16string_view(u"12_Trigger"));
}

}  // namespace

// The functions that open a window by dialog id: which window shows, and
// which switch or player flag holds it back.
TEST_F(PlayerNpcTalkTest, FunctionWindowsOpenBehindTheirSwitchesAndFlags) {
    // The talking NPC is needed for the functions to start at all.
    m_pMenu->SetTalkNpcID(kNpcId);
    std::map<uint16_t, KDialogBase*> windows;
    for (uint16_t kind : {773, 1028, 1557, 265}) {
        // The kind has to be set before the dialog is created, since the window made next is the
        // one that stands for that dialog id in the map.
        KTestDialog::s_wNextKind = kind;
        windows[kind] = UI().Manager()->CreateKDialog(u"KTestDialog", 0, 0, 100, 100, 2, 1, 1);
        ASSERT_NE(windows[kind], nullptr) << kind;
    }
    struct Case {
        const char* what;
        uint8_t function;
        bool guide, deityFlag;
        uint16_t window;  // 0: none opens
    } const cases[] = {
        {"herb refining", 13, false, false, 773}, {"cooking", 20, false, false, 773},
        {"DNA view", 23, false, false, 1028},     {"guide list", 59, true, false, 1557},
        {"guides off", 59, false, false, 0},      {"key repair", 27, false, true, 265},
        {"key repair without the flag", 27, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four windows are hidden and both conditions are written anew, also when they are
        // off, so no case inherits an open window or a flag.
        for (auto& [kind, window] : windows) window->ShowWindow(1, 0);
        Switches().Set(FO_ENABLEGUIDE, c.guide);
        m_pMain->SetGameFunctionFlag(6, 0, c.deityFlag ? 1 : 0);
        EXPECT_EQ(Talk(1, c.function, 0), 0);
        // Checks the other windows too, so one opening by mistake fails the case. Window 0 matches
        // no key, which means all four must stay hidden.
        for (auto& [kind, window] : windows) EXPECT_EQ(window->IsVisible(), kind == c.window) << kind;
    }
    // Without the deity-key flag the compose functions bring the NPC menu back.
    for (uint8_t function : {25, 26, 27}) {
        SCOPED_TRACE(int(function));
        // The deity-key flag is still off from the last case of the table above. A case added
        // after it with the flag on would change what this loop tests.
        m_pMenu->ShowWindow(1, 0);
        EXPECT_EQ(Talk(1, function, 0), 0);
        EXPECT_TRUE(m_pMenu->IsVisible());
    }
}
