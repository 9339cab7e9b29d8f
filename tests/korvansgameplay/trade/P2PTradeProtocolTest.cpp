// Trade between players on the player's side: the answers to an invitation
// (black list by name, busy, the box's buttons), the steps and states the
// results set, the partner's confirm and commit, going back after an own
// commit, and invitations or results whose names run past the message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../pawn/WalkFixture.h"
#include "GameMessageTestSupport.h"
#include "KLogCapture.h"
#include "base/SysFunctionManager.h"
#include "ValueScope.h"
#include "engine/KGamePlayEngine.h"
#include "mall/IBShopManager.h"
#include "mall/KOrvanIBShopDlg.h"
#include "chat/BlacksManager.h"
#include "minigames/PlayerMiniGameState.h"
#include "trade/PlayerTradeState.h"
#include "trade/KOrvanP2PTradeDlg.h"
#include "trade/TradeMessages.h"
#include "WindowTestSupport.h"

namespace {

constexpr uint64_t kPartnerId = 0x2000000000000077ull;

// Plays the server's side by hand: Apply feeds a message to the client's handlers, and Sent()
// holds what the client sends back. Tests compare that list whole, so an unexpected extra message
// fails them too.
class P2PTradeProtocolTest : public WalkFixture {
protected:
    void SetUp() override {
        WalkFixture::SetUp();
        m_pPartner = MakePlayer(kPartnerId, KVector3{-120.0f, -150.0f, 0.0f}, false);
        // Drops whatever setting up the players may have sent, so that a test sees its own
        // messages only.
        Sent().Clear();
    }
    static std::vector<uint8_t> Bytes(const auto&... records) {
        // The fold over the comma operator writes the records from left to right, so their order
        // in the call is their order in the bytes.
        CMessageWriter w;
        (records.Write(w), ...);
        return w.Bytes();
    }
    // Returns what the handler returned: 0 for a message it took, -1 for one it refused. Taking
    // raw bytes lets a test pass a payload that was cut short.
    int Apply(uint8_t sub, const std::vector<uint8_t>& payload) {
        CMessageWriter w;
        w.WriteBytes(payload.data(), payload.size());
        return Dispatch(eMainFuncType_P2PTrade, sub, w);
    }
    // The expected 41/2 message, which carries the inviter's id followed by the answer.
    static SSentGameMessage Answer(uint8_t answer) {
        return {3, 41, 2, Bytes(SPCTOPCTradeAnswerRecord{kPartnerId, answer})};
    }
    int32_t State(KPlayerBase* player) { return player->GetPlayerController()->GetCurrentStateID(); }
    KPlayerBase* m_pPartner = nullptr;
};

TEST_F(P2PTradeProtocolTest, InvitationsAreAnsweredByTheRulesBeforeAnyBox) {
    CBlacksManager* blacks = Singletons().Fresh<CBlacksManager>();
    // The entry has id 0x99 while the invitation comes from kPartnerId, so only the name can
    // match.
    blacks->AddBlack(0x99, KBasicString(u"Pest"));
    struct Case {
        const char* name;
        const char16_t* inviter;
        int32_t littleGame, boxOpen;
        uint8_t answer;
    } const cases[] = {
        {"black-listed name", u"Pest", 0, 0, ePCTOPCTradeAnswer_Refuse},
        {"a mini-game is on", u"Trader", 1, 0, ePCTOPCTradeAnswer_Busy},
        {"another box is open", u"Trader", 0, 1, ePCTOPCTradeAnswer_Busy},
    };
    for (const Case& c : cases) {
        Sent().Clear();
        m_pMain->MiniGameState().m_bLittleGameBusy = c.littleGame;
        m_pMain->m_bConfirmBoxOpen = c.boxOpen;
        EXPECT_EQ(Apply(1, Bytes(SPCTOPCTradeInviteRecord{kMainId, kPartnerId, c.inviter})), 0) << c.name;
        EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{Answer(c.answer)}) << c.name;
        // The flag must be as it was before: an automatic answer neither opens a box nor clears
        // the one already waiting.
        EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, c.boxOpen) << c.name;
    }
}

// The user option that refuses invitations answers 2, an open mall window
// 3, both before any box; with neither, the box asks and the answer waits.
TEST_F(P2PTradeProtocolTest, TheNoTradeOptionAndAnOpenMallAnswerBeforeTheBox) {
    // Declared before the scope that points g_pKEngine at it. Locals are destroyed in reverse
    // order, so the pointer's scope ends while the engine still exists.
    KGamePlayEngine engine;
    ValueScope<KEngine*> running(g_pKEngine, &engine);
    Switches().Set(FO_ENABLEIBSHOP, 1);
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* mall = static_cast<KOrvanIBShopDlg*>(UI().Manager()->CreateKDialog(u"KOrvanIBShopDlg", 0, 0, 300, 300, 2, 1, 1));
    ASSERT_NE(mall, nullptr);
    ASSERT_EQ(KOrvanIBShopDlg::FindKind(768), mall);
    struct Case {
        const char* what;
        int32_t noTrade;
        bool mallShown;
        std::vector<SSentGameMessage> sent;
        int32_t pending;
    } const cases[] = {
        {"trade invitations refused", 1, false, {Answer(ePCTOPCTradeAnswer_Refuse)}, 0},
        {"the mall is open", 0, true, {Answer(ePCTOPCTradeAnswer_Busy)}, 0},
        {"the option wins over the mall", 1, true, {Answer(ePCTOPCTradeAnswer_Refuse)}, 0},
        {"neither: the box asks", 0, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sent().Clear();
        // A box left open would itself be answered with Busy and hide the rule under test.
        m_pMain->m_bConfirmBoxOpen = 0;
        engine.m_aInterfaceOptions[KGamePlayEngine::eIO_NoP2PTrade] = c.noTrade;
        mall->m_bHidden = c.mallShown ? 0 : 1;  // on show or not, without its opening steps
        // Checks the setup before the invitation arrives: the rule depends on this answer, and
        // setting m_bHidden directly must be enough to change it.
        ASSERT_EQ(CIBShopManager::IsHideIBShopDlg(), !c.mallShown);
        EXPECT_EQ(Apply(1, Bytes(SPCTOPCTradeInviteRecord{kMainId, kPartnerId, u"Trader"})), 0);
        EXPECT_EQ(Sent().Sent(), c.sent);
        EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, c.pending);
    }
    mall->m_bHidden = 1;
    m_pMain->m_bConfirmBoxOpen = 0;
}

// Inviting: only standing or sitting, never a black-listed player; 41/0
// carries the invited player's id.
TEST_F(P2PTradeProtocolTest, AnInvitationGoesOutOnlyStandingOrSittingAndNeverToTheBlackList) {
    CBlacksManager* blacks = Singletons().Fresh<CBlacksManager>();
    constexpr uint64_t kPest = 0x2000000000000099ull;
    // An outgoing invitation names its target by id only, so this entry must carry the real id,
    // unlike the incoming case, which is matched by name.
    blacks->AddBlack(kPest, KBasicString(u"Pest"));
    CMessageWriter id;
    id.WriteU64(kPartnerId);
    struct Case {
        const char* what;
        int32_t state;
        uint64_t target;
        int result;
        std::vector<SSentGameMessage> sent;
    } const cases[] = {
        {"standing", 2, kPartnerId, 0, {{3, 41, 0, id.Bytes()}}},
        {"sitting", 8, kPartnerId, 0, {{3, 41, 0, id.Bytes()}}},
        {"walking", 3, kPartnerId, -1, {}},
        {"trading", 5, kPartnerId, -1, {}},
        {"a black-listed player", 2, kPest, -1, {}},
    };
    // The loop writes the state id directly, without going through the state controller, so the
    // old value is kept here and put back at the end.
    const int32_t before = m_pMain->m_nPlayerStateId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sent().Clear();
        m_pMain->m_nPlayerStateId = c.state;
        // A refused invitation returns -1 and must also send nothing, which the next check
        // verifies.
        EXPECT_EQ(m_pMain->execC2SInvitePCTOPCTrade(c.target), c.result);
        EXPECT_EQ(Sent().Sent(), c.sent);
    }
    m_pMain->m_nPlayerStateId = before;
}

TEST_F(P2PTradeProtocolTest, TheInvitationBoxAnswersByItsButtonAndTag) {
    // The callback receives the inviter as plain bytes with a length. The id in the expected
    // answers comes from here, as no invitation message is applied in this test.
    uint64_t inviter = kPartnerId;
    // Button 8 accepts with answer 0 and button 16 refuses with answer 2. Button 4 sends nothing
    // but still ends the waiting, while a tag other than 1 leaves the flag at 1, as if the call
    // had not happened.
    struct Case {
        int32_t button;
        uint16_t tag;
        std::vector<SSentGameMessage> sent;
        int32_t pendingAfter;
    } const cases[] = {
        {8, 1, {Answer(0)}, 0},
        {16, 1, {Answer(2)}, 0},
        {4, 1, {}, 0},   // another button: nothing sent
        {8, 0, {}, 1},   // another tag changes nothing
    };
    for (const Case& c : cases) {
        Sent().Clear();
        // Set to 1 before each case, so that a 0 afterwards can only come from the callback.
        m_pMain->m_bConfirmBoxOpen = 1;
        KPlayerBase::MessageDlgCallBack_PCTOPCTrade(m_pMain, c.button, c.tag, &inviter, int32_t(sizeof(inviter)));
        EXPECT_EQ(Sent().Sent(), c.sent) << c.button << "/" << c.tag;
        EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, c.pendingAfter) << c.button << "/" << c.tag;
    }
}

// The cases build on each other. A result 0 comes before each of the ending results 6, 11 and 7,
// so that every one of them has an open trade to bring back from step 101 to step 100.
TEST_F(P2PTradeProtocolTest, ResultsSetStepsAndStatesOfBothPlayers) {
    struct Case {
        uint8_t result;
        int32_t steps;   // both sides afterwards
        int32_t state;   // both players afterwards
    } const cases[] = {
        {0, 101, EPS_Trade}, {1, 101, EPS_Trade}, {5, 101, EPS_Trade}, {6, 100, EPS_Stand},
        {0, 101, EPS_Trade}, {11, 100, EPS_Stand}, {0, 101, EPS_Trade}, {7, 100, EPS_Stand},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Apply(3, Bytes(SPCTOPCTradeResultRecord{kMainId, kPartnerId, c.result, 1, u"Trader"})), 0);
        EXPECT_EQ(m_pMain->GetMyPCTOPCTradeStep(), c.steps) << int(c.result);
        EXPECT_EQ(m_pMain->GetOtherPCTOPCTradeStep(), c.steps) << int(c.result);
        EXPECT_EQ(State(m_pMain), c.state) << int(c.result);
        EXPECT_EQ(State(m_pPartner), c.state) << int(c.result);
    }
    // Results run from 0 to 11. The next number, 12, is refused with -1.
    EXPECT_EQ(Apply(3, Bytes(SPCTOPCTradeResultRecord{kMainId, kPartnerId, 12, 1, u"Trader"})), -1);
}

// The trade window follows the results: 0 shows it with the partner's name,
// id and the left-column flag; 1-5 only show their text; 6-11 hide it.
TEST_F(P2PTradeProtocolTest, TheTradeWindowOpensOnResultZeroAndClosesOnTheEndingResults) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* trade = static_cast<KOrvanP2PTradeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanP2PTradeDlg", 0, 0, 400, 400, 2, 1, 1));
    ASSERT_NE(trade, nullptr);
    trade->InitWindow();
    // Starts hidden, so the first case shows that result 0 itself brings the window up.
    trade->m_bHidden = 1;
    // Order matters here. Results 1 and 5 find the window open and leave it so; result 2 comes
    // after 6 has closed it and must not open it again.
    struct Case {
        uint8_t result;
        bool shown;
    } const cases[] = {{0, true}, {1, true}, {5, true}, {6, false}, {2, false}, {0, true}, {9, false},
                       {0, true}, {11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.result));
        EXPECT_EQ(Apply(3, Bytes(SPCTOPCTradeResultRecord{kMainId, kPartnerId, c.result, 0, u"Trader"})), 0);
        EXPECT_EQ(!trade->IsHidden(), c.shown);
        if (c.result == 0) {
            EXPECT_EQ(trade->m_strOtherName, KBasicString(u"Trader"));
            EXPECT_EQ(trade->m_qwOtherID, kPartnerId);
            // The record's fourth field is 0 in this test, and the window takes it over as the
            // left-column flag.
            EXPECT_EQ(trade->m_bOwnOnLeft, 0);
        }
    }
}

TEST_F(P2PTradeProtocolTest, ConfirmCommitAndGoingBackFollowTheSteps) {
    // Result 0 opens the trade and puts both sides at step 101, where the sequence below begins.
    Apply(3, Bytes(SPCTOPCTradeResultRecord{kMainId, kPartnerId, 0, 1, u"Trader"}));
    // The partner commits while the own step is 101: ignored.
    EXPECT_EQ(Apply(30, Bytes(SPCTOPCTradeCountDownRecord{kMainId, 5})), 0);
    EXPECT_EQ(m_pMain->GetOtherPCTOPCTradeStep(), 101);
    // The partner's confirm, 41/11, moves only the partner's step from 101 to 102.
    EXPECT_EQ(Apply(11, Bytes(SPCTOPCTradeIdRecord{kMainId})), 0);
    EXPECT_EQ(m_pMain->GetOtherPCTOPCTradeStep(), 102);
    // The own step is set by hand, since no message in this test brings it to 103. With it there,
    // the same 41/30 that was ignored before now takes the partner from 102 to 103.
    m_pMain->TradeState().SetMyPCTOPCTradeStep(103);
    EXPECT_EQ(Apply(30, Bytes(SPCTOPCTradeCountDownRecord{kMainId, 5})), 0);
    EXPECT_EQ(m_pMain->GetOtherPCTOPCTradeStep(), 103);
    // Back after the own commit: the client sends 41/12 itself.
    Sent().Clear();
    EXPECT_EQ(Apply(12, Bytes(SPCTOPCTradeIdRecord{kMainId})), 0);
    // The id in the client's own 41/12 is left at zero, hence eight zero bytes.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 41, 12, std::vector<uint8_t>(8, 0)}}));
    // Both sides return to 101 and not to 100: going back undoes the confirm and commit but keeps
    // the trade open.
    EXPECT_EQ(m_pMain->GetMyPCTOPCTradeStep(), 101);
    EXPECT_EQ(m_pMain->GetOtherPCTOPCTradeStep(), 101);
    // The commit request carries 16 entries: 772 bytes with the header.
    Sent().Clear();
    SPCTOPCTradeCommitRecord list;
    // One entry is filled, yet all 16 are sent, so the size does not depend on how many items are
    // offered.
    list.aItems[0].unItemID = 300;
    EXPECT_EQ(m_pMain->execC2SPCTOPCTradeCommit(list), 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    // 772 less the 4 header bytes leaves 768 bytes, which is 48 for each of the 16 entries.
    EXPECT_EQ(Sent().Sent()[0].payload.size() + 4, 772u);
}

TEST_F(P2PTradeProtocolTest, NamesRunningPastTheMessageAreDroppedWithALogLine) {
    std::vector<uint8_t> invite = Bytes(SPCTOPCTradeInviteRecord{kMainId, kPartnerId, u"Trader"});
    invite.resize(invite.size() - 2);  // no end unit
    std::vector<uint8_t> result = Bytes(SPCTOPCTradeResultRecord{kMainId, kPartnerId, 0, 1, u"Trader"});
    // Three bytes take away the end unit and half of the last letter, so the name also ends in the
    // middle of a 16-bit unit.
    result.resize(result.size() - 3);
    for (auto& [sub, payload] : std::vector<std::pair<uint8_t, std::vector<uint8_t>>>{{1, invite}, {3, result}}) {
        KLogCapture log;
        Sent().Clear();
        EXPECT_EQ(Apply(sub, payload), -1) << int(sub);
        EXPECT_GE(log.Size(), 1u) << int(sub);
        EXPECT_TRUE(Sent().Sent().empty());
    }
    // The cut message carried result 0, which would have set the step to 101. Still being at 100
    // shows that it was dropped before it changed anything.
    EXPECT_EQ(m_pMain->GetMyPCTOPCTradeStep(), 100);
}

}  // namespace
