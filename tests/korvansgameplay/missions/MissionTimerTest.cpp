#include <gtest/gtest.h>

#include "GameMessageTestSupport.h"
#include "MessageReader.h"
#include "MissionTestSupport.h"
#include "missions/KOrvanNPCTalkDlg.h"
#include "missions/MissionMessages.h"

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
    KOrvanNPCTalkDlg m_TalkDlg;
    ValueScope<KOrvanNPCTalkDlg*> m_Talk;
    CMissionManager* m_pMissions = nullptr;
};

// A 3 s due date counted down in quarter seconds: the talk dialog's timer
// is refreshed once a second, the time-out goes once, byte for byte.
TEST_F(MissionTimerTest, ADueDateTimesOutOnceAndRefreshesTheTalkTimer) {
    ASSERT_EQ(DueDate(0, 1, 3), 0);
    EXPECT_EQ(m_pPlayer->m_afMissionTimer[0], 3.0f);
    for (int i = 0; i < 20; ++i) m_pPlayer->TickMissionTimer(0.25);
    EXPECT_EQ(m_TalkDlg.m_vecTimerUpdates, (std::vector<uint16_t>{80, 80}));
    EXPECT_EQ(m_pPlayer->m_afMissionTimer[0], 0.0f);
    const std::vector<uint8_t> expected{0, eMISSION_TimeOut, 0, 0, 0, 0, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(TimeOuts().size(), 1u);
    EXPECT_EQ(TimeOuts()[0].payload, expected);
    EXPECT_EQ(TimeOuts()[0].route, 3);
}

// A tick longer than the time left stops at 0; without string 7013 the
// time-out still goes.
TEST_F(MissionTimerTest, ALongTickEndsAtZeroAndSendsWithoutTheText) {
    ASSERT_EQ(DueDate(0, 1, 2), 0);
    m_pPlayer->TickMissionTimer(10.0);
    EXPECT_EQ(m_pPlayer->m_afMissionTimer[0], 0.0f);
    EXPECT_EQ(TimeOuts().size(), 1u);
}

// A due date of 0 seconds ends the timed mission at once and sends nothing.
TEST_F(MissionTimerTest, AZeroDueDateEndsAtOnceWithoutARequest) {
    ASSERT_EQ(DueDate(0, 1, 0), 0);
    for (int i = 0; i < 8; ++i) m_pPlayer->TickMissionTimer(0.5);
    EXPECT_TRUE(TimeOuts().empty());
    EXPECT_TRUE(m_TalkDlg.m_vecTimerUpdates.empty());
    EXPECT_EQ(m_pPlayer->m_FixMissionDataExt.byTimerRunning, 1);
    KLogCapture log;
    const uint8_t cut[3] = {0, 1, 0};
    CMessageReader shortMessage(cut, sizeof cut);
    EXPECT_EQ(m_pPlayer->S2CSetDueDate(shortMessage), -1);
    EXPECT_EQ(m_pPlayer->m_FixMissionDataExt.byTimerRunning, 1) << "a short message changes nothing";
}

// TimerMissionMaxMinute 30, TimerBonusMaxMinute 10 in 5 steps, 0.1 a step:
// with 25 minutes left 3 steps remain and 1000 becomes 1300; with 15 left
// the window has passed.
TEST_F(MissionTimerTest, TheBonusRaisesARewardByTheStepsLeft) {
    m_pPlayer->m_wCurrentQuestID = 80;
    m_pPlayer->m_FixMissionDataExt.wBonusQuestID = 80;
    m_pPlayer->m_FixMissionDataExt.byTimerRunning = 1;
    const struct {
        float left;
        int64_t steps;
        uint32_t reward;
    } cases[] = {{25 * 60.0f, 3, 1300}, {15 * 60.0f, 0, 1000}, {30 * 60.0f, 5, 1500}, {28 * 60.0f + 30, 5, 1500}};
    for (const auto& c : cases) {
        m_pPlayer->m_afMissionTimer[0] = c.left;
        EXPECT_EQ(m_pPlayer->GetMissionBonusInterval(), c.steps) << c.left;
        EXPECT_EQ(m_pPlayer->GetMissionBonus(1000), c.reward) << c.left;
    }
    m_pPlayer->m_afMissionTimer[0] = 25 * 60.0f;
    m_pPlayer->m_FixMissionDataExt.wBonusQuestID = 81;
    EXPECT_EQ(m_pPlayer->GetMissionBonus(1000), 1000u) << "not the bonus quest: unchanged";
    m_pPlayer->m_wCurrentQuestID = 999;
    EXPECT_EQ(m_pPlayer->GetMissionBonus(1000), 0u) << "no attributes: nothing";
}

TEST_F(MissionTimerTest, BonusMessagesWriteTheListExtension) {
    const uint8_t count[7] = {0, 0, 0, 0, 4, 0, 2};
    CMessageReader countMessage(count, sizeof count);
    EXPECT_EQ(m_pPlayer->S2CSetBonusCount(countMessage), 0);
    const uint8_t quest[4] = {1, 0, 80, 0};
    CMessageReader questMessage(quest, sizeof quest);
    EXPECT_EQ(m_pPlayer->S2CSetBonusQuestID(questMessage), 0);
    EXPECT_EQ(m_pPlayer->m_FixMissionDataExt.byBonusCount, 4);
    EXPECT_EQ(m_pPlayer->m_FixMissionDataExt.byBonusRounds, 2);
    EXPECT_EQ(m_pPlayer->m_FixMissionDataExt.wBonusQuestID, 80);
    m_pPlayer->m_wCurrentQuestID = 80;
    EXPECT_EQ(m_pPlayer->GetBonusCount(), 4);
    EXPECT_EQ(m_pPlayer->GetBonusRounds(), 2);
    const uint8_t unfixed[7] = {2, 0, 0, 0, 9, 0, 9};
    CMessageReader unfixedMessage(unfixed, sizeof unfixed);
    EXPECT_EQ(m_pPlayer->S2CSetBonusCount(unfixedMessage), 0) << "no unfixed list: nothing written";
    EXPECT_EQ(m_pPlayer->m_FixMissionDataExt.byBonusCount, 4);
}

}  // namespace
