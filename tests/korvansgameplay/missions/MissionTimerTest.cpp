#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "GameMessageTestSupport.h"
#include "MessageReader.h"
#include "MissionTestSupport.h"
#include "WindowTestSupport.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "base/FunctionBarHooks.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "hud/KOrvanFunctionDlg.h"
#include "missions/KOrvanNPCTalkDlg.h"
#include "missions/MissionMessages.h"
#include "missions/PlayerMissionState.h"
#include "pawn/KNPCBase.h"

namespace {

class MissionTimerTest : public MissionFilesTest {
protected:
    MissionTimerTest()
        : m_Countdown(KPlayerBase::s_dRefreshMissionUICountdown, 1.0), m_Talk(KOrvanNPCTalkDlg::s_pTalkDlg, &m_TalkDlg) {
        // 80 is timed (flag 0x01) with a bonus (0x02) in the fixed lists.
        WriteAttr({MissionAttrRow(80, 0x03), MissionAttrRow(81)});
        m_pMissions = Singletons().Fresh<CMissionManager>();
        EXPECT_EQ(m_pMissions->LoadMissionAttrData(), 0);
        SQuestBonus bonus;
        bonus.nTimerMaxMinute = 10;
        bonus.nTimerParagraph = 5;
        bonus.fTimerRewardPercent = 0.1f;
        CMissionMsgManager* quests = Singletons().Fresh<CMissionMsgManager>();
        quests->SetQuestMsg(80, 1, KBasicString(u"Race"), 1, 30, bonus, SQuestMonsterKey(), KBasicString());
        quests->SetQuestMsg(81, 1, KBasicString(u"Walk"), 0, 0, SQuestBonus(), SQuestMonsterKey(), KBasicString());
        CNPCClientQuestManager* clientQuests = Singletons().Fresh<CNPCClientQuestManager>();
        SNPCClientQuest timed;
        timed.wNpcID = 3;
        timed.wQuestID = 80;
        timed.byType = ECQCT_TIMER_USABLE;
        clientQuests->AddQuest(timed);
        KPlayerBase& player = StartPlayer(30);
        player.m_bMainPlayer = 1;
        player.GetMissionData(0)->wMissionID[4] = 80;
        Sent().Clear();  // the bridge records what the player sends
    }
    int DueDate(uint8_t type, uint8_t timer, uint16_t seconds) {
        const uint8_t bytes[4] = {type, timer, uint8_t(seconds), uint8_t(seconds >> 8)};
        CMessageReader message(bytes, sizeof bytes);
        return m_pPlayer->S2CSetDueDate(message);
    }
    std::vector<SSentGameMessage> TimeOuts() const {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : const_cast<MissionTimerTest*>(this)->Sent().Sent())
            if (m.mainType == eMainFuncType_Mission && m.byCmdType == 2) out.push_back(m);
        return out;
    }

    ValueScope<double> m_Countdown;
    // (A window's destructor may throw: the fixture holds it by pointer.)
    std::unique_ptr<KOrvanNPCTalkDlg> m_pTalkDlgOwner = std::make_unique<KOrvanNPCTalkDlg>();
    KOrvanNPCTalkDlg& m_TalkDlg = *m_pTalkDlgOwner;
    ValueScope<KOrvanNPCTalkDlg*> m_Talk;
    CMissionManager* m_pMissions = nullptr;
};

// A long timed mission asks for a refresh every second: the dialog keeps
// the last 64 requests, not one per second of the whole session.
TEST_F(MissionTimerTest, TheTalkDialogKeepsTheLastTimerRefreshesOnly) {
    for (uint16_t k = 0; k < 100; ++k) m_TalkDlg.UpdateTimer(uint16_t(1000 + k));
    ASSERT_EQ(m_TalkDlg.m_vecTimerUpdates.size(), KOrvanNPCTalkDlg::kTimerUpdatesKept);
    EXPECT_EQ(m_TalkDlg.m_vecTimerUpdates.front(), 1036);
    EXPECT_EQ(m_TalkDlg.m_vecTimerUpdates.back(), 1099);
}

// A 3 s due date counted down in quarter seconds: the talk dialog's timer
// is refreshed once a second, the time-out goes once, byte for byte.
TEST_F(MissionTimerTest, ADueDateTimesOutOnceAndRefreshesTheTalkTimer) {
    ASSERT_EQ(DueDate(0, 1, 3), 0);
    EXPECT_EQ(m_pPlayer->MissionState().m_afMissionTimer[0], 3.0f);
    for (int i = 0; i < 20; ++i) m_pPlayer->TickMissionTimer(0.25);
    EXPECT_EQ(m_TalkDlg.m_vecTimerUpdates, (std::vector<uint16_t>{80, 80}));
    EXPECT_EQ(m_pPlayer->MissionState().m_afMissionTimer[0], 0.0f);
    const std::vector<uint8_t> expected{0, eMISSION_TimeOut, 0, 0, 0, 0, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(TimeOuts().size(), 1u);
    EXPECT_EQ(TimeOuts()[0].payload, expected);
    EXPECT_EQ(TimeOuts()[0].route, 3);
}

// The refresh reaches the talk window of the layout (no window set by hand).
TEST_F(MissionTimerTest, TheTimerRefreshReachesTheLayoutsTalkWindow) {
    ValueScope<KOrvanNPCTalkDlg*> noneSet(KOrvanNPCTalkDlg::s_pTalkDlg, nullptr);
    UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 16, 8, 0}});
    auto* talk = dynamic_cast<KOrvanNPCTalkDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanNPCTalkDlg", 0, 0, 420, 480, 2, 1, 1));
    ASSERT_NE(talk, nullptr);
    ASSERT_EQ(DueDate(0, 1, 3), 0);
    for (int i = 0; i < 6; ++i) m_pPlayer->TickMissionTimer(0.25);
    EXPECT_EQ(talk->m_vecTimerUpdates, (std::vector<uint16_t>{80}));
    EXPECT_TRUE(m_TalkDlg.m_vecTimerUpdates.empty());
}

// Either timer counts down alone while the other stays unset: the step
// reads the records only while a timer is set, and must not stop at the
// unset first one.
TEST_F(MissionTimerTest, EachTimerCountsDownWhileTheOtherIsUnset) {
    struct SCase {
        uint8_t type;
        float left0, left1;
    };
    const SCase cases[] = {{0, 2.5f, 0.0f}, {2, 0.0f, 2.5f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.type));
        m_pPlayer->MissionState().m_afMissionTimer = {};
        ASSERT_NE(m_pPlayer->AddUnfixMissionData(0), nullptr);
        ASSERT_EQ(DueDate(c.type, 1, 3), 0);
        m_pPlayer->TickMissionTimer(0.5);
        EXPECT_EQ(m_pPlayer->MissionState().m_afMissionTimer[0], c.left0);
        EXPECT_EQ(m_pPlayer->MissionState().m_afMissionTimer[1], c.left1);
        EXPECT_TRUE(TimeOuts().empty());
    }
}

// A tick longer than the time left stops at 0; without string 7013 the
// time-out still goes.
TEST_F(MissionTimerTest, ALongTickEndsAtZeroAndSendsWithoutTheText) {
    ASSERT_EQ(DueDate(0, 1, 2), 0);
    m_pPlayer->TickMissionTimer(10.0);
    EXPECT_EQ(m_pPlayer->MissionState().m_afMissionTimer[0], 0.0f);
    EXPECT_EQ(TimeOuts().size(), 1u);
}

// A due date of 0 seconds ends the timed mission at once and sends nothing.
TEST_F(MissionTimerTest, AZeroDueDateEndsAtOnceWithoutARequest) {
    ASSERT_EQ(DueDate(0, 1, 0), 0);
    for (int i = 0; i < 8; ++i) m_pPlayer->TickMissionTimer(0.5);
    EXPECT_TRUE(TimeOuts().empty());
    EXPECT_TRUE(m_TalkDlg.m_vecTimerUpdates.empty());
    EXPECT_EQ(m_pPlayer->MissionState().m_FixMissionDataExt.byTimerRunning, 1);
    KLogCapture log;
    const uint8_t cut[3] = {0, 1, 0};
    CMessageReader shortMessage(cut, sizeof cut);
    EXPECT_EQ(m_pPlayer->S2CSetDueDate(shortMessage), -1);
    EXPECT_EQ(m_pPlayer->MissionState().m_FixMissionDataExt.byTimerRunning, 1) << "a short message changes nothing";
}

// TimerMissionMaxMinute 30, TimerBonusMaxMinute 10 in 5 steps, 0.1 a step:
// with 25 minutes left 3 steps remain and 1000 becomes 1300; with 15 left
// the window has passed.
TEST_F(MissionTimerTest, TheBonusRaisesARewardByTheStepsLeft) {
    m_pPlayer->MissionState().m_wCurrentQuestID = 80;
    m_pPlayer->MissionState().m_FixMissionDataExt.wBonusQuestID = 80;
    m_pPlayer->MissionState().m_FixMissionDataExt.byTimerRunning = 1;
    const struct {
        float left;
        int64_t steps;
        uint32_t reward;
    } cases[] = {{25 * 60.0f, 3, 1300}, {15 * 60.0f, 0, 1000}, {30 * 60.0f, 5, 1500}, {28 * 60.0f + 30, 5, 1500}};
    for (const auto& c : cases) {
        m_pPlayer->MissionState().m_afMissionTimer[0] = c.left;
        EXPECT_EQ(m_pPlayer->GetMissionBonusInterval(), c.steps) << c.left;
        EXPECT_EQ(m_pPlayer->GetMissionBonus(1000), c.reward) << c.left;
    }
    m_pPlayer->MissionState().m_afMissionTimer[0] = 25 * 60.0f;
    m_pPlayer->MissionState().m_FixMissionDataExt.wBonusQuestID = 81;
    EXPECT_EQ(m_pPlayer->GetMissionBonus(1000), 1000u) << "not the bonus quest: unchanged";
    m_pPlayer->MissionState().m_wCurrentQuestID = 999;
    EXPECT_EQ(m_pPlayer->GetMissionBonus(1000), 0u) << "no attributes: nothing";
}

TEST_F(MissionTimerTest, BonusMessagesWriteTheListExtension) {
    const uint8_t count[7] = {0, 0, 0, 0, 4, 0, 2};
    CMessageReader countMessage(count, sizeof count);
    EXPECT_EQ(m_pPlayer->S2CSetBonusCount(countMessage), 0);
    const uint8_t quest[4] = {1, 0, 80, 0};
    CMessageReader questMessage(quest, sizeof quest);
    EXPECT_EQ(m_pPlayer->S2CSetBonusQuestID(questMessage), 0);
    EXPECT_EQ(m_pPlayer->MissionState().m_FixMissionDataExt.byBonusCount, 4);
    EXPECT_EQ(m_pPlayer->MissionState().m_FixMissionDataExt.byBonusRounds, 2);
    EXPECT_EQ(m_pPlayer->MissionState().m_FixMissionDataExt.wBonusQuestID, 80);
    m_pPlayer->MissionState().m_wCurrentQuestID = 80;
    EXPECT_EQ(m_pPlayer->GetBonusCount(), 4);
    EXPECT_EQ(m_pPlayer->GetBonusRounds(), 2);
    const uint8_t unfixed[7] = {2, 0, 0, 0, 9, 0, 9};
    CMessageReader unfixedMessage(unfixed, sizeof unfixed);
    EXPECT_EQ(m_pPlayer->S2CSetBonusCount(unfixedMessage), 0) << "no unfixed list: nothing written";
    EXPECT_EQ(m_pPlayer->MissionState().m_FixMissionDataExt.byBonusCount, 4);
}

// ---- the server's group data ----------------------------------------------------

void PutLe(std::vector<uint8_t>& m, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) m.push_back(uint8_t(v >> (8 * i)));
}

// 56/15: by its result the message's string is shown alone or with the
// name of the item or NPC the message names; a missing item or NPC shows
// nothing, and an unknown result shows nothing and is refused.
TEST_F(MissionTimerTest, AMissionMessageShowsItsStringWithTheNamedThing) {
    ValueScope<int32_t> language(KSystemConfig::Instance()->m_nNowLanguage, 0);
    GameTextTables tables;
    tables.Set(GameTextTables::kBase, "#id\tnote\ttype\tcentre\n1\tx\t0\t0\n900\tx\t0\t0\n901\tx\t0\t0\n"
                                      "902\tx\t0\t0\n");
    tables.Set(GameTextTables::kHome, "#id\ttext\n1\tHello\n900\tWell done\n901\tGot %s\n902\tMet %s\n");
    tables.Write(m_Tree);
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 40, 0}});
    ValueScope<KOrvanChannelSetDlg*> chat(KOrvansWindowManager::s_pChannelSetDlg,
                                          static_cast<KOrvanChannelSetDlg*>(UI().Manager()->CreateKDialog(
                                              u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1)));
    ASSERT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    AddItem(5).strItemName = KBasicString(u"Rope");
    AddNpcs({7});
    CNPCManager::Instance()->m_vecNPCData[7]->m_strName = KBasicString(u"Gord");
    struct SCase {
        uint16_t result, key;
        uint32_t item, text;
        int answer;
        const char16_t* shown;  // the new chat line, or null for none
    };
    const SCase cases[] = {
        {0, 0, 0, 900, 0, u"Well done"}, {8, 0, 5, 901, 0, u"Got Rope"}, {8, 0, 6, 901, 0, nullptr},
        {10, 7, 0, 902, 0, u"Met Gord"}, {10, 8, 0, 902, 0, nullptr},   {3, 7, 5, 900, -1, nullptr},
        {11, 7, 5, 900, -1, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.result));
        std::vector<uint8_t> bytes;
        PutLe(bytes, c.result, 4);
        PutLe(bytes, c.key, 4);
        PutLe(bytes, c.item, 4);
        PutLe(bytes, c.text, 4);
        const size_t before = KOrvansWindowManager::s_pChannelSetDlg->Lines().size();
        CMessageReader message(bytes.data(), bytes.size());
        EXPECT_EQ(m_pPlayer->S2CShowMissionMessage(message), c.answer);
        const auto lines = KOrvansWindowManager::s_pChannelSetDlg->Lines();
        if (!c.shown) {
            EXPECT_EQ(lines.size(), before);
            continue;
        }
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(std::u16string(lines.back().m_strText.View()), c.shown);
    }
}

// 56/14 marks the failed timer of the fixed lists (list types 0 and 1) or of
// the unfixed list and refreshes the timer views; the current quest's list
// answers whether its timer runs.
TEST_F(MissionTimerTest, FailMarksAndTimerChecksFollowTheQuestsList) {
    struct SCase {
        uint8_t type, failed;
        std::array<int32_t, 2> marks;
    };
    const SCase cases[] = {{1, 3, {3, 0}}, {2, 4, {3, 4}}, {0, 0, {0, 4}}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(int(c.type));
        const uint8_t bytes[2] = {c.type, c.failed};
        CMessageReader message(bytes, sizeof bytes);
        EXPECT_EQ(m_pPlayer->S2CSetFailTimerMission(message), 0);
        EXPECT_EQ(m_pPlayer->MissionState().m_anTimerMissionFailed, c.marks);
    }
    m_pPlayer->MissionState().m_wCurrentQuestID = 80;
    EXPECT_EQ(m_pPlayer->CheckEmptyTime(), 1);
    EXPECT_EQ(m_pPlayer->CheckTimer(), 0);
    ASSERT_EQ(DueDate(0, 1, 30), 0);
    EXPECT_EQ(m_pPlayer->CheckEmptyTime(), 0);
    EXPECT_EQ(m_pPlayer->CheckTimer(), 1);
    // The timed mission leaves its slot: the timer byte still runs, but no
    // timed mission is held.
    m_pPlayer->GetMissionData(0)->wMissionID[4] = 0;
    EXPECT_EQ(m_pPlayer->CheckTimer(), 0);
    m_pPlayer->MissionState().m_wCurrentQuestID = 999;
    EXPECT_EQ(m_pPlayer->CheckEmptyTime(), 0) << "no attributes: 0";
}

std::vector<uint8_t> RankRecord(uint8_t group, std::vector<uint32_t> values, uint16_t a, uint32_t b, bool padded) {
    std::vector<uint8_t> r{group, uint8_t(values.size())};
    PutLe(r, a, 2);
    PutLe(r, b, 4);
    for (uint32_t v : values) PutLe(r, v, 4);
    if (padded) r.resize(88, 0);
    return r;
}

// 56/28: a record of group 100 or of 30 values is skipped, the others apply.
TEST_F(MissionTimerTest, GroupRecordsOutsideTheLimitsAreSkipped) {
    std::vector<uint8_t> all{4, 0, 0, 0};
    for (const auto& r : {RankRecord(3, {7, 8}, 1, 5, true), RankRecord(100, {1}, 2, 2, true),
                          RankRecord(9, std::vector<uint32_t>(20, 4), 3, 6, true)})
        all.insert(all.end(), r.begin(), r.end());
    std::vector<uint8_t> tooMany = RankRecord(11, std::vector<uint32_t>(30, 1), 9, 9, false);
    tooMany.resize(88);
    all.insert(all.end(), tooMany.begin(), tooMany.end());
    CMessageReader message(all.data(), all.size());
    KLogCapture log;
    EXPECT_EQ(m_pPlayer->S2CUpdateMissionRankDataAll(message), 0);
    EXPECT_EQ(m_pPlayer->MissionState().m_arrMissionRankData[3], (SMissionRankData{1, 5, {7, 8}}));
    EXPECT_EQ(m_pPlayer->MissionState().m_arrMissionRankData[9].vecValue.size(), 20u)
        << "twenty values fill the record";
    EXPECT_EQ(m_pPlayer->MissionState().m_arrMissionRankData[11], SMissionRankData{}) << "thirty values: dropped";
    EXPECT_TRUE(log.Contains(u"S2CUpdateMissionRankDataAll group 11"));

    const std::vector<uint8_t> cut(all.begin(), all.end() - 1);
    CMessageReader shortMessage(cut.data(), cut.size());
    m_pPlayer->MissionState().m_arrMissionRankData[3] = SMissionRankData{};
    EXPECT_EQ(m_pPlayer->S2CUpdateMissionRankDataAll(shortMessage), -1);
    EXPECT_EQ(m_pPlayer->MissionState().m_arrMissionRankData[3], SMissionRankData{})
        << "a short message writes nothing";

    const struct {
        std::vector<uint8_t> bytes;
        int result;
        int group;
    } groups[] = {
        {RankRecord(5, {1, 2, 3}, 4, 7, false), 0, 5},
        {RankRecord(100, {1}, 4, 7, false), -1, -1},
        {RankRecord(6, std::vector<uint32_t>(21, 1), 4, 7, false), -1, -1},
        {RankRecord(6, {1, 2}, 4, 7, false), -1, -1},  // cut below
    };
    for (size_t i = 0; i < std::size(groups); ++i) {
        std::vector<uint8_t> bytes = groups[i].bytes;
        if (i == 3) bytes.pop_back();
        CMessageReader one(bytes.data(), bytes.size());
        EXPECT_EQ(m_pPlayer->S2CUpdateMissionRankDataGroup(one), groups[i].result) << i;
        if (groups[i].group >= 0)
            EXPECT_EQ(m_pPlayer->MissionState().m_arrMissionRankData[size_t(groups[i].group)],
                      (SMissionRankData{4, 7, {1, 2, 3}}));
    }
    EXPECT_EQ(m_pPlayer->MissionState().m_arrMissionRankData[6], SMissionRankData{});
}

TEST_F(MissionTimerTest, FollowBattlegroundAndRepeatMessagesReplaceTheirRecords) {
    m_pPlayer->MissionState().SetFollowMissionState(99, 1);
    const uint8_t follow[12] = {2, 0, 0, 0, 80, 0, 3, 0, 81, 0, 1, 0};
    CMessageReader followMessage(follow, sizeof follow);
    EXPECT_EQ(m_pPlayer->S2CSetFollowMissionState(followMessage), 0);
    EXPECT_EQ(m_pPlayer->MissionState().m_vecFollowMissionState, (std::vector<SFollowMissionState>{{80, 3}, {81, 1}}));
    CMessageReader shortFollow(follow, 11);
    EXPECT_EQ(m_pPlayer->S2CSetFollowMissionState(shortFollow), -1);
    EXPECT_EQ(m_pPlayer->MissionState().m_vecFollowMissionState.size(), 2u);

    const uint8_t bg[10] = {1, 0, 80, 0, 3, 0, 5, 2, 7, 0};
    CMessageReader bgMessage(bg, sizeof bg);
    EXPECT_EQ(m_pPlayer->S2CUpdateMissionBGData(bgMessage), 0);
    EXPECT_EQ(m_pPlayer->MissionState().m_vecMissionBGData, (std::vector<SMissionBGData>{{80, 3, 5, 2, 7}}));
    EXPECT_EQ(m_pPlayer->GetPlayerMissionBGData(80, 3, 5, 2), 7);

    std::vector<uint8_t> repeat(6 * 204, 0);
    repeat[0] = 1, repeat[1] = 2, repeat[2] = 1, repeat[4] = 80, repeat[6] = 9;
    repeat[4 * 204 + 2] = 51;  // too many entries: dropped
    CMessageReader repeatMessage(repeat.data(), repeat.size());
    KLogCapture log;
    EXPECT_EQ(m_pPlayer->S2CUpdateRepeatMissionData(repeatMessage), 0);
    EXPECT_EQ(m_pPlayer->MissionState().m_arrRepeatMissionData[0][0], (SRepeatMissionData{1, 2, {80u | (9u << 16)}}));
    EXPECT_EQ(m_pPlayer->MissionState().m_arrRepeatMissionData[1][1], SRepeatMissionData{});
    EXPECT_TRUE(log.Contains(u"group 4: 51 entries"));
}

// 56/17 names the failed escort to the quest log; a message too short for
// its mission id is dropped with a line.
// 56/17 without a quest log is taken and changes nothing; a short one is
// dropped with its line (the quest log's side: QuestLogTest).
TEST_F(MissionTimerTest, AFailedEscortWithoutAQuestLogIsTakenAndAShortOneDropped) {
    std::vector<uint8_t> failed(12, 0);
    failed[10] = 80;
    KLogCapture log;
    CMessageWriter payload;
    payload.WriteBytes(failed.data(), failed.size());
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 17, payload), 0);
    CMessageWriter cut;
    cut.WriteBytes(failed.data(), 11);
    EXPECT_EQ(Dispatch(eMainFuncType_Mission, 17, cut), -1);
    EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CSetFailFollowMission")) << log.Dump();
}

// 56/22 needs the new mission tips, the function bar and the quest log:
// without the log nothing reaches the bar (with it: QuestLogTest); a count
// past the ids is dropped first.
TEST_F(MissionTimerTest, ServerMissionTipsWithoutAQuestLogLeaveTheFunctionBar) {
    static KOrvanFunctionDlg* s_pBar = nullptr;
    KOrvanFunctionDlg bar;
    ValueScope<KOrvanFunctionDlg*> barScope(s_pBar, &bar);
    ValueScope<KDialogBase* (*)()> hook(SFunctionBarHooks::s_pfnFunctionBar, [] { return static_cast<KDialogBase*>(s_pBar); });
    Switches().Set(FO_ENABLENEWMISSIONTIP, 1);
    const struct {
        std::vector<uint8_t> payload;
        int result;
    } cases[] = {{{1, 0, 80, 0}, 0}, {{3, 0, 80, 0, 81, 0}, -1}};
    for (const auto& c : cases) {
        KLogCapture log;
        CMessageWriter payload;
        payload.WriteBytes(c.payload.data(), c.payload.size());
        EXPECT_EQ(Dispatch(eMainFuncType_Mission, 22, payload), c.result);
        EXPECT_EQ(bar.m_nMissionTipRefreshes, 0);
        EXPECT_EQ(bar.m_nMissionTipPanelResets, 0);
        if (c.result != 0) EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CSetMissionTip")) << log.Dump();
    }
}

// 36/4 type 26: a set flag makes the object the player's escort target; a
// clear flag tells the NPC of that id which player it follows, and then it
// is the main player's following escort while his follow flag is 0 and no
// tutorial runs.
TEST_F(MissionTimerTest, TheFollowTargetUpdateMarksTheEscortThatFollowsThePlayer) {
    constexpr uint64_t kPlayerId = 0x0102030405060708ull;
    constexpr uint64_t kNpcId = 0x3000000000000014ull;
    constexpr uint64_t kOtherId = 0x1112131415161718ull;
    KGamePlayEngine engine;
    ValueScope<KEngine*> running(g_pKEngine, &engine);
    m_pPlayer->m_nObjectID = int64_t(kPlayerId);
    auto* npc = new KNPCBase;
    KPlayerBase other;
    // Live while the test holds them, as the bridge's look-ups want.
    for (KObject* live : std::initializer_list<KObject*>{m_pPlayer.get(), npc, &other}) live->m_bDestroyed = 0;
    Bridge().BindKActor(uint32_t(kPlayerId), uint32_t(kPlayerId >> 32), m_pPlayer.get());
    Bridge().BindKActor(uint32_t(kNpcId), uint32_t(kNpcId >> 32), npc);
    Bridge().BindKActor(uint32_t(kOtherId), uint32_t(kOtherId >> 32), &other);
    auto update = [&](uint8_t flag, uint64_t target, size_t size = 20) {
        std::vector<uint8_t> bytes(20, 0);
        for (int i = 0; i < 8; ++i) bytes[size_t(i)] = uint8_t(kPlayerId >> (8 * i));
        bytes[8] = 26;
        bytes[9] = flag;
        for (int i = 0; i < 8; ++i) bytes[size_t(12 + i)] = uint8_t(target >> (8 * i));
        CMessageWriter w;
        w.WriteBytes(bytes.data(), size);
        return Dispatch(eMainFuncType_UpdateInfo, 4, w);
    };
    KLogCapture log;
    update(1, kOtherId);
    EXPECT_EQ(m_pPlayer->MissionState().m_qwFollowMissionTarget, kOtherId);
    EXPECT_EQ(npc->m_nFollowPlayerID, 0u);
    EXPECT_FALSE(npc->IsFollowMissionNPC());
    update(0, kOtherId);  // a player, not an NPC
    update(0, 0x7777777777777777ull);  // nobody
    EXPECT_EQ(npc->m_nFollowPlayerID, 0u);
    update(0, kNpcId);
    EXPECT_EQ(npc->m_nFollowPlayerID, kPlayerId);
    EXPECT_EQ(m_pPlayer->MissionState().m_qwFollowMissionTarget, kOtherId) << "the player's own target stays";
    EXPECT_TRUE(npc->IsFollowMissionNPC());
    update(0, kNpcId, 19);
    EXPECT_TRUE(log.Contains(u"KPlayerBase::S2CUpdateFollowMissionTarget")) << log.Dump();
    EXPECT_FALSE(log.Contains(u"not built yet")) << log.Dump();

    m_pPlayer->m_byFollowMission = 1;
    EXPECT_FALSE(npc->IsFollowMissionNPC()) << "the follow flag set";
    m_pPlayer->m_byFollowMission = 0;
    engine.SetCurrentState(GameState_Tutorial::Instance());
    EXPECT_FALSE(npc->IsFollowMissionNPC()) << "never in the tutorial";
    engine.SetCurrentState(nullptr);
    npc->m_nFollowPlayerID = kOtherId;
    EXPECT_FALSE(npc->IsFollowMissionNPC()) << "following another player";
    Bridge().UnBindAllKActor();
    for (KObject* gone : std::initializer_list<KObject*>{m_pPlayer.get(), npc, &other}) gone->m_bDestroyed = 1;
    delete npc;
}

}  // namespace

