// The mission managers start from the sample tree in start order (quest
// messages, missions, mission messages, client quests) and answer from it;
// a mission file at another version stops the start with its line.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "SampleTreeTestSupport.h"
#include "base/StringInfoManager.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/NPCClientQuestManager.h"
#include "missions/QuestMsgManager.h"
#include "world/NPCManager.h"

namespace {

class MissionSampleTree : public SampleTreeTest {
protected:
    ::testing::AssertionResult StartToMissions(KLogCapture& log) {
        if (auto loaded = LoadSampleBase(log); !loaded) return loaded;
        if (CStringInfoManager::Instance()->Init() != 0) return ::testing::AssertionFailure() << log.Dump();
        if (CNPCManager::Instance()->Init() != 0) return ::testing::AssertionFailure() << log.Dump();
        return ::testing::AssertionSuccess();
    }
};

TEST_P(MissionSampleTree, TheManagersStartInOrderAndAnswer) {
    KLogCapture log;
    ASSERT_TRUE(StartToMissions(log));
    ASSERT_EQ(CQuestMsgManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CMissionManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CMissionMsgManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CNPCClientQuestManager::Instance()->Init(), 0) << log.Dump();

    const CQuestMsgManager* messages = CQuestMsgManager::Instance();
    EXPECT_EQ(messages->GetVersion(), 1207);
    KBasicString text;
    for (uint32_t id = 1; id <= 6; ++id) EXPECT_EQ(messages->GetMsg(id, text), 0) << id;

    const CMissionManager* missions = CMissionManager::Instance();
    EXPECT_EQ(missions->m_vecTalkMissionNpc, (std::vector<uint16_t>{30, 31}));
    const struct {
        int id, flags, category;
    } kinds[] = {{101, 0, 0}, {102, 0x01, 0}, {103, 0x04, 0}, {104, 0x80, 3}};
    for (const auto& k : kinds) {
        EXPECT_EQ(missions->IsMissionEnable(k.id), 1) << k.id;
        EXPECT_EQ(missions->CheckMissionType(k.id, k.flags), 1) << k.id;
        EXPECT_EQ(missions->GetMissionCategory(k.id), k.category) << k.id;
    }

    const CNPCClientQuestManager* quests = CNPCClientQuestManager::Instance();
    EXPECT_EQ(quests->IsTimerMission(102), 1);
    std::vector<SNPCClientQuest> follow;
    ASSERT_EQ(quests->GetNPCClientQuestByQuestID(103, follow), 0);
    ASSERT_FALSE(follow.empty());
    EXPECT_EQ(follow.back().byType, ECQCT_FOLLOWSTATE);
    EXPECT_EQ(quests->IsNPCHaveSpecificQuest(31, 104), 1);
    EXPECT_EQ(missions->m_setFollowMissionNpc, (std::unordered_set<uint16_t>{31}));
    const SNPCQuestScript* script = nullptr;
    EXPECT_EQ(quests->GetNPCClientScriptByMsgID(1, script), 0);
}

TEST_P(MissionSampleTree, AClientFileAtAnotherVersionStopsTheStartWithItsLine) {
    if (GetParam().pack) GTEST_SKIP() << "the packed tree's files are not rewritten";
    KLogCapture log;
    ASSERT_TRUE(StartToMissions(log));
    const std::filesystem::path quests = m_Tree.Path("RiriData/ClientSide2/Mission/NPCClientQuest.dat");
    ASSERT_TRUE(GameTreeWriter::WriteFileBytes(quests, GameTreeWriter::Utf16TextFromUtf8("v1206\n30\t101\t0\t1\t10\t101\t0\t0\n")));
    ASSERT_EQ(CQuestMsgManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CMissionManager::Instance()->Init(), 0) << log.Dump();
    ASSERT_EQ(CMissionMsgManager::Instance()->Init(), 0) << log.Dump();
    EXPECT_EQ(CNPCClientQuestManager::Instance()->Init(), -1);
    EXPECT_TRUE(log.Contains(
        u"CNPCClientQuestManager::InitQuestData() Project setting Error!! Mission File Version NO MATCH\n"));
}

// The regions whose string tables the sample carries (region 3 has none of
// its own).
INSTANTIATE_TEST_SUITE_P(Forms, MissionSampleTree,
                         ::testing::Values(SSampleTreeForm{"Plain", 0, false}, SSampleTreeForm{"Region1", 1, false},
                                           SSampleTreeForm{"Region2", 2, false}, SSampleTreeForm{"Region6", 6, false},
                                           SSampleTreeForm{"DataPack", 0, true}),
                         SampleTreeFormName);

}  // namespace
