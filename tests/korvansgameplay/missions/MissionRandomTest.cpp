#include <gtest/gtest.h>

#include "MessageReader.h"
#include "GameScopes.h"
#include "MissionTestSupport.h"
#include "missions/KMissionDetail.h"
#include "missions/KMissionReward.h"
#include "ui/KItemPicture.h"
#include "WindowTestSupport.h"
#include "missions/PlayerMissionState.h"

#include <memory>

namespace {

// One row of MissionRandom.KDat: 22 columns, lists "NONE", cycle 60 minutes.
struct RandomRow {
    std::vector<std::string> cols = std::vector<std::string>(22, "0");
    RandomRow(int console, int group, int report) {
        cols[0] = std::to_string(console);
        cols[1] = std::to_string(group);
        for (int c : {3, 4, 6, 7, 8, 9}) cols[size_t(c)] = "NONE";
        cols[12] = "60";
        cols[13] = std::to_string(report);
        cols[17] = "0";
    }
    RandomRow& Set(int c, const std::string& v) {
        cols[size_t(c)] = v;
        return *this;
    }
    std::vector<KBasicString> Cells() const {
        std::vector<KBasicString> out;
        for (const std::string& c : cols) out.emplace_back(std::u16string(c.begin(), c.end()));
        return out;
    }
};

std::vector<uint8_t> PickMessage(uint16_t group, std::initializer_list<int32_t> missions, int32_t cycle) {
    std::vector<uint8_t> m{uint8_t(group), uint8_t(group >> 8), uint8_t(missions.size()), 0};
    auto put = [&](int32_t v) {
        for (int i = 0; i < 4; ++i) m.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    };
    put(cycle);
    for (int32_t id : missions) put(id);
    return m;
}

class MissionRandomTest : public MissionFilesTest {
protected:
    MissionRandomTest() {
        Switches().Set(FO_ENABLENEWRANDOMMISSION, 1);
        std::vector<MissionAttrRow> rows;
        for (int id : {10, 11, 12, 20, 21, 30, 40, 501}) rows.emplace_back(id);
        WriteAttr(rows);
        m_pMissions = Singletons().Fresh<CMissionManager>();
        EXPECT_EQ(m_pMissions->LoadMissionAttrData(), 0);
        StartPlayer(30);
    }
    int32_t Group(int group, const std::string& missions) {
        const std::string g = std::to_string(group);
        const KBasicString cells[2] = {KBasicString(std::u16string(g.begin(), g.end())),
                                       KBasicString(std::u16string(missions.begin(), missions.end()))};
        return m_pMissions->ReadMissionRandomGroupRow(cells, 2);
    }
    int32_t Row(const RandomRow& row) {
        const std::vector<KBasicString> cells = row.Cells();
        return m_pMissions->ReadMissionRandomRow(cells.data(), int32_t(cells.size()));
    }
    int Pick(uint16_t group, std::initializer_list<int32_t> missions, int32_t cycle) {
        const std::vector<uint8_t> bytes = PickMessage(group, missions, cycle);
        CMessageReader message(bytes.data(), bytes.size());
        return m_pMissions->S2CUpdateRandomMissionForGroup(message);
    }
    void Record(int group, uint32_t reports, uint32_t cycle) {
        m_pPlayer->MissionState().m_arrMissionRankData[size_t(group)].dwValueA = reports;
        m_pPlayer->MissionState().m_arrMissionRankData[size_t(group)].dwValueB = cycle;
    }
    CMissionManager* m_pMissions = nullptr;
};

TEST_F(MissionRandomTest, TheCycleColumnReadsMinutesHoursAndDays) {
    const struct {
        const char16_t* cell;
        int32_t seconds;
    } cases[] = {{u"90", 5400}, {u"1,30", 5400}, {u"1,0,30", 88200}, {u"1,2,3,4", -1}, {u"0", 0},
                   // the seconds field's bounds: no negative cycle, none past 32 bits
                   {u"-5", -1}, {u"0,-1", -1}, {u"24855,0,0", 2147472000}, {u"24856,0,0", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CMissionManager::ParseRandomCycleSeconds(KBasicString(c.cell)), c.seconds)
            << std::u16string_view(c.cell).size();
}

TEST_F(MissionRandomTest, GroupRowsListTheirMissions) {
    EXPECT_EQ(Group(1, "10,11,12"), 0);
    EXPECT_EQ(m_pMissions->GetRandomGroupCandidates(1), (std::vector<uint16_t>{10, 11, 12}));
    EXPECT_EQ(m_pMissions->IsRandomGroupMission(11), 1);
    EXPECT_EQ(m_pMissions->IsRandomGroupMission(20), 0);
    EXPECT_EQ(m_pMissions->GetRandomMissionGroup(12), 1);
    KLogCapture log;
    EXPECT_EQ(Group(100, "20"), -1) << "groups end at 99";
    EXPECT_EQ(Group(2, "20,999"), -1) << "a mission without attributes fails the load";
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 2u);
    // A list holds at most 200 missions: the 201st (here one without
    // attributes, which would fail the row) is not read.
    std::string many;
    for (int i = 0; i < 200; ++i) many += "21,";
    EXPECT_EQ(Group(3, many + "999"), 0);
    EXPECT_EQ(m_pMissions->GetRandomGroupCandidates(3).size(), 200u);
}

// A console takes its columns 3 to 5 from its first row; a repeated group
// and report fails; reward items must exist and have their counts.
TEST_F(MissionRandomTest, RewardRowsBuildRecordsAndConsoles) {
    AddItem(501);
    ASSERT_EQ(Group(1, "10,11,12"), 0);
    EXPECT_EQ(Row(RandomRow(7, 1, 1).Set(3, "2,3").Set(5, "1").Set(17, "501").Set(18, "4").Set(12, "1,30")), 0);
    EXPECT_EQ(Row(RandomRow(7, 2, 1).Set(3, "9").Set(4, "8").Set(5, "0")), 0);
    EXPECT_EQ(Row(RandomRow(7, 1, 3)), 0);
    const CMissionManager::SRandomMissionConsole* console = m_pMissions->FindRandomConsoleOfGroup(2);
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->vecGroup, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(console->vecAnyActive, (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(console->vecBlocking.empty());
    EXPECT_EQ(console->nExclusive, 1);
    const CMissionManager::SRandomMissionInfo* info = nullptr;
    ASSERT_EQ(m_pMissions->GetRandomMissionInfo(100001, info), 0);
    EXPECT_EQ(info->nCycleSeconds, 5400);
    EXPECT_EQ(info->vecCandidate, (std::vector<uint16_t>{10, 11, 12}));
    EXPECT_EQ(info->vecRewardItem, (std::vector<std::pair<uint32_t, int32_t>>{{501, 4}}));
    EXPECT_EQ(m_pMissions->GetRandomGroupMaxReport(1), 3);

    const struct {
        RandomRow row;
        const char16_t* line;
    } bad[] = {
        {RandomRow(7, 1, 1), u"有重複[1]"},
        {RandomRow(7, 100, 1), u"主控臺群組=100"},
        {RandomRow(7, 3, 1).Set(12, "1,2,3,4"), u"設定循環時間格式錯誤"},
        {RandomRow(7, 3, 1).Set(17, "777"), u"獎賞道具不存在[777]"},
        {RandomRow(7, 3, 1).Set(17, "501").Set(18, "1,2"), u"獎賞道具數量[1] != 堆疊數量[2]"},
        // a report number past the key's room for one group would be
        // another group's record (group 2 + 100,001 is group 3's first)
        {RandomRow(7, 2, 100001), u"report number 100001 outside 0 to 99999"},
        {RandomRow(7, 4, -99999), u"report number -99999 outside 0 to 99999"},
    };
    for (const auto& c : bad) {
        KLogCapture log;
        EXPECT_EQ(Row(c.row), -1);
        EXPECT_TRUE(log.Contains(c.line)) << std::u16string_view(c.line).size();
    }
    EXPECT_EQ(m_pMissions->GetRandomMissionInfo(300001, info), -1) << "a failed row enters nothing";
}

// The quest log's detail hands the random-mission bonus to its reward
// view, only with the switch on: the group's next round and its limit.
TEST_F(MissionRandomTest, TheDetailFillsTheRandomBonusOnlyWithTheSwitch) {
    ASSERT_EQ(Group(1, "10,11,12"), 0);
    ASSERT_EQ(Row(RandomRow(1, 1, 1)), 0);
    ASSERT_EQ(Row(RandomRow(1, 1, 2)), 0);
    ASSERT_EQ(Pick(1, {10, 11}, 7), 0);
    Record(1, 1, 7);
    std::unique_ptr<KMissionReward> reward = std::make_unique<KMissionReward>();
    std::unique_ptr<KMissionDetail> detail = std::make_unique<KMissionDetail>();
    detail->m_pReward = reward.get();
    Switches().Set(FO_ENABLENEWRANDOMMISSION, 0);
    detail->SetMissionRandomBonusReward(1, 10);
    EXPECT_EQ(reward->m_nRandomRound, 0) << "switch off";
    Switches().Set(FO_ENABLENEWRANDOMMISSION, 1);
    detail->SetMissionRandomBonusReward(1, 10);
    EXPECT_EQ(reward->m_nRandomRound, 2) << "one report of the cycle: the second round";
    EXPECT_EQ(reward->m_nRandomRoundLimit, 2);
    detail->m_pReward = nullptr;
}

// The round's extra items show their count whenever it is not 0: a single
// item reads "1" on its icon (the usual display shows no count below 2).
TEST_F(MissionRandomTest, TheRoundsExtraItemsShowEveryCount) {
    AddItem(501);
    ASSERT_EQ(Group(1, "10,11,12"), 0);
    ASSERT_EQ(Row(RandomRow(1, 1, 1).Set(17, "501").Set(18, "1")), 0);
    ASSERT_EQ(Pick(1, {10, 11}, 7), 0);
    Record(1, 0, 7);
    KTestDialog* log = UI().Dialog(0x406, 0, 0, 400, 300, 2);
    auto* reward = static_cast<KMissionReward*>(log->AddClientWindow(u"KMissionReward", 0, 0, 300, 260, 0, 1));
    ASSERT_NE(reward, nullptr);
    reward->SetRandomMissionExBonusByMission(1, 0);
    ASSERT_EQ(reward->m_vecRandomItem.Count(), 1);
    KItemPicture* picture = reward->m_vecRandomItem[0]->pPicture;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->m_wCount, 1);
    EXPECT_EQ(KItemPicture::CountText(picture->m_nCountStyle, picture->m_wCount, 0, 0).View(), u"1");
    reward->ClearReward();
}

// The debug line of a round item's tip counts it on from the choices: the
// first round item after one choice stands at position 1 of the choice
// list's length 1.
TEST_F(MissionRandomTest, ARoundItemsTipCountsOnFromTheChoices) {
    AddItem(501).wClassify = 200;  // goods with a tip
    AddItem(20).wClassify = 200;
    ASSERT_EQ(Group(1, "10,11,12"), 0);
    ASSERT_EQ(Row(RandomRow(1, 1, 1).Set(17, "501").Set(18, "1")), 0);
    ASSERT_EQ(Pick(1, {10, 11}, 7), 0);
    Record(1, 0, 7);
    KTestDialog* log = UI().Dialog(0x406, 0, 0, 400, 300, 2);
    auto* reward = static_cast<KMissionReward*>(log->AddClientWindow(u"KMissionReward", 0, 0, 300, 260, 0, 1));
    ASSERT_NE(reward, nullptr);
    reward->AddSelectGetItem(20, 1, 0, 0, 0);
    reward->SetRandomMissionExBonusByMission(1, 0);
    ASSERT_EQ(reward->m_vecRandomItem.Count(), 1);
    DebugMessageLevelScope debug(kDebugMessageLevelOn);
    KFormattedTextData* data = nullptr;
    int32_t kind = 0, flag = 0;
    ASSERT_EQ(reward->QueryTipData(reward, &data, &kind, &flag, KMissionReward::kRandomIndexBase), 0);
    ASSERT_NE(data, nullptr);
    ASSERT_GT(data->m_vecItems.Count(), 0);
    const SFormattedTextItem* last = data->m_vecItems[data->m_vecItems.Count() - 1];
    EXPECT_EQ(std::u16string(last->m_strText.View()), u"501 1 1");
    reward->ClearReward();
}

// The position rule: with picks (10, 11, 12) of cycle 7 a player who
// reported once in cycle 7 may take 11; one of cycle 6 may take 10.
TEST_F(MissionRandomTest, ThePickListDecidesWhichMissionIsNext) {
    ASSERT_EQ(Group(1, "10,11,12,20"), 0);
    ASSERT_EQ(Row(RandomRow(1, 1, 1)), 0);
    ASSERT_EQ(Pick(1, {10, 11, 12}, 7), 0);
    const struct {
        uint32_t reports, cycle;
        int32_t mission, answer;
    } cases[] = {
        {1, 7, 11, 1}, {1, 7, 10, 0}, {1, 7, 12, 0}, {1, 6, 10, 1}, {1, 6, 11, 0}, {0, 0, 10, 1}, {2, 7, 12, 1},
        {0, 0, 20, 0},  // not picked
    };
    for (const auto& c : cases) {
        Record(1, c.reports, c.cycle);
        EXPECT_EQ(m_pMissions->CheckIsNowCanAcceptRandomMission(c.mission), c.answer)
            << c.reports << " " << c.cycle << " " << c.mission;
    }
    // A held mission of the group stops the others; an empty pick list
    // stops every mission.
    Record(1, 1, 7);
    m_pPlayer->GetMissionData(0)->wMissionID[3] = 10;
    EXPECT_EQ(m_pMissions->CheckIsNowCanAcceptRandomMission(11), 0);
    m_pPlayer->GetMissionData(0)->wMissionID[3] = 0;
    EXPECT_EQ(m_pMissions->CheckIsNowCanAcceptRandomMission(11), 1);
    ASSERT_EQ(Pick(1, {}, 7), 0);
    EXPECT_EQ(m_pMissions->CheckIsNowCanAcceptRandomMission(11), 0);
}

// Missions 1-99 are not refused for an unrelated group of their number.
TEST_F(MissionRandomTest, ASmallMissionIdIsNotReadAsAGroup) {
    std::vector<MissionAttrRow> rows{MissionAttrRow(5), MissionAttrRow(30)};
    WriteAttr(rows);
    ASSERT_EQ(m_pMissions->LoadMissionAttrData(), 0);
    ASSERT_EQ(Group(2, "5"), 0);
    ASSERT_EQ(Group(5, "30"), 0);
    ASSERT_EQ(Row(RandomRow(1, 2, 1)), 0);
    ASSERT_EQ(Pick(2, {5}, 3), 0);
    m_pPlayer->GetMissionData(0)->wMissionID[0] = 30;  // group 5 runs
    EXPECT_EQ(m_pMissions->CheckIsNowCanAcceptRandomMission(5), 1);
}

// The prerequisites of the group's first reward record and of its console,
// step by step.
TEST_F(MissionRandomTest, PrerequisitesOfRecordAndConsoleRefuse) {
    const struct {
        const char* what;
        int list;  // column of the first record or -1 for the console's exclusive switch
        std::string groups;
        bool twoDone;   // group 2's cycle done
        bool threeRun;  // a mission of group 3 held
        int32_t answer;
    } cases[] = {
        {"all-done met", 6, "2", true, false, 1},
        {"all-done unmet", 6, "2", false, false, 0},
        {"any-done met", 7, "2,3", true, false, 1},
        {"any-done unmet", 7, "2,3", false, false, 0},
        {"not-all: one group idle", 8, "2,3", true, false, 1},
        {"not-all: every group active", 8, "2,3", true, true, 0},
        {"none met", 9, "2,3", false, false, 1},
        {"none: a group running", 9, "2,3", false, true, 0},
        {"none: a group done", 9, "2", true, false, 0},
        {"exclusive: another group active", -1, "", false, true, 0},
        {"exclusive: the others idle", -1, "", false, false, 1},
        {"console any-active unmet", 3, "2", false, false, 0},
        {"console any-active met by a group done this cycle", 3, "2", true, false, 1},
        // Running passes the first console test; the cycle check wants the
        // group done in this cycle.
        {"console any-active: a group only running", 3, "3", false, true, 0},
        {"console blocking", 4, "2", true, false, 0},
    };
    for (const auto& c : cases) {
        m_pMissions = Singletons().Fresh<CMissionManager>();
        ASSERT_EQ(m_pMissions->LoadMissionAttrData(), 0);
        ASSERT_EQ(Group(1, "10"), 0);
        ASSERT_EQ(Group(2, "20"), 0);
        ASSERT_EQ(Group(3, "30"), 0);
        ASSERT_EQ(Pick(1, {10}, 4), 0);
        ASSERT_EQ(Pick(2, {20}, 5), 0);
        ASSERT_EQ(Pick(3, {30}, 6), 0);
        RandomRow row(1, 1, 1);
        if (c.list >= 0)
            row.Set(c.list, c.groups);
        else
            row.Set(5, "1");
        ASSERT_EQ(Row(row), 0) << c.what;
        ASSERT_EQ(Row(RandomRow(1, 3, 1)), 0) << c.what;  // group 3 on the same console
        Record(1, 0, 0);
        Record(2, 0, c.twoDone ? 5 : 0);
        m_pPlayer->GetMissionData(0)->wMissionID[0] = c.threeRun ? 30 : 0;
        EXPECT_EQ(m_pMissions->CheckIsNowCanAcceptRandomMission(10), c.answer) << c.what;
    }
}

// Bad pick messages change nothing.
TEST_F(MissionRandomTest, BadPickMessagesKeepTheList) {
    ASSERT_EQ(Group(1, "10,11"), 0);
    ASSERT_EQ(Pick(1, {10, 11}, 7), 0);
    KLogCapture log;
    EXPECT_EQ(Pick(100, {10}, 7), -1);
    EXPECT_EQ(Pick(0, {10}, 7), -1);
    std::vector<uint8_t> cut = PickMessage(1, {12, 13}, 8);
    cut.pop_back();
    CMessageReader shortMessage(cut.data(), cut.size());
    EXPECT_EQ(m_pMissions->S2CUpdateRandomMissionForGroup(shortMessage), -1);
    std::vector<const CMissionManager::SRandomMissionPick*> picks;
    ASSERT_EQ(m_pMissions->GetRandomMissionForGroup(1, picks), 0);
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[1]->nMissionID, 11);
    EXPECT_EQ(picks[1]->nCycle, 7);
    // The caller's list becomes the pick list, whatever it held before.
    ASSERT_EQ(m_pMissions->GetRandomMissionForGroup(1, picks), 0);
    EXPECT_EQ(picks.size(), 2u);
    EXPECT_EQ(m_pMissions->GetRandomMissionForGroup(100, picks), -1);
    Switches().Set(FO_ENABLENEWRANDOMMISSION, 0);
    EXPECT_EQ(Pick(1, {}, 7), -1) << "the switch off ignores the list";
    EXPECT_EQ(m_pMissions->CheckIsNowCanAcceptRandomMission(10), 0);
}

}  // namespace
