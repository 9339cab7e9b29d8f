// The mission managers start from the sample tree in start order (quest
// messages, missions, mission messages, client quests) without an error
// line, in the plain, regional and packed forms, and answer from it: the
// command file, the scripts of NPCs 30 and 31 and of the four missions, and
// their messages. A mission file at another version stops the start with
// its line.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameTreeWriter.h"
#include "KLogCapture.h"
#include "SampleTreeTestSupport.h"
#include "base/StringInfoManager.h"
#include "character/CareerManager.h"
#include "deity/DeityKeyManager.h"
#include "items/ItemManager.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/NPCClientQuestManager.h"
#include "missions/QuestMsgManager.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "world/NPCManager.h"

namespace {

// Each test runs once per tree form and begins with StartToMissions, which brings up the tables
// the mission managers depend on. The mission managers are left to the tests, so a test can change
// a file between the two stages.
class MissionSampleTree : public SampleTreeTest {
protected:
    // The tables the mission files are checked against, in start order.
    ::testing::AssertionResult StartToMissions(KLogCapture& log) {
        // A failed base load is passed on as it is, keeping its own message.
        if (auto loaded = LoadSampleBase(log); !loaded) return loaded;
        // Captures the log by reference, so the dump is taken at the moment of failure and holds
        // the lines of the manager that stopped.
        const auto fail = [&] { return ::testing::AssertionFailure() << log.Dump(); };
        // The chain ends at the first Init that does not return 0. Later managers are then never
        // created, and the end of the log belongs to the one that failed.
        if (m_Singletons.Fresh<CStringInfoManager>()->Init() != 0) return fail();
        if (m_Singletons.Fresh<CCareerManager>()->Init() != 0) return fail();
        if (m_Singletons.Fresh<CStateManager>()->Init() != 0) return fail();
        if (m_Singletons.Fresh<CTalentManager>()->Init() != 0) return fail();
        if (m_Singletons.Fresh<CSkillManager>()->Init() != 0) return fail();
        if (m_Singletons.Fresh<CItemManager>()->Init() != 0) return fail();
        if (m_Singletons.Fresh<CNPCManager>()->Init() != 0) return fail();
        if (m_Singletons.Fresh<CDeityKeyManager>()->Init() != 0) return fail();
        return ::testing::AssertionSuccess();
    }
};

TEST_P(MissionSampleTree, TheManagersStartInOrderAndAnswer) {
    KLogCapture log;
    ASSERT_TRUE(StartToMissions(log));
    // Drops the lines of the earlier managers, so the error and warning counts below cover the
    // four mission managers alone.
    log.Clear();
    // ASSERT is used for the four starts because the queries further down go through these
    // instances and mean nothing if one is not ready.
    ASSERT_EQ(m_Singletons.Fresh<CQuestMsgManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CMissionManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CMissionMsgManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CNPCClientQuestManager>()->Init(), 0) << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_WARNING), 0u) << log.Dump();

    const CQuestMsgManager* questMessages = CQuestMsgManager::Instance();
    // The same number is expected from the mission manager's export version below. The files must
    // come from one export, and the version test further down shows a start refused when they do
    // not.
    EXPECT_EQ(questMessages->GetVersion(), 1207);
    KBasicString text;
    for (uint32_t id = 1; id <= 6; ++id) EXPECT_EQ(questMessages->GetMsg(id, text), 0) << id;

    CMissionManager* missions = CMissionManager::Instance();
    EXPECT_EQ(missions->m_vecTalkMissionNpc, (std::vector<uint16_t>{30, 31}));
    // The flags are the type bits asked of CheckMissionType: 103 carries 0x04, the follow bit, and
    // 104 carries 0x80 together with category 3. Mission 101 is the plain case with neither.
    const struct {
        int id, flags, category;
    } kinds[] = {{101, 0, 0}, {102, 0x01, 0}, {103, 0x04, 0}, {104, 0x80, 3}};
    for (const auto& k : kinds) {
        EXPECT_EQ(missions->IsMissionEnable(k.id), 1) << k.id;
        EXPECT_EQ(missions->CheckMissionType(k.id, k.flags), 1) << k.id;
        EXPECT_EQ(missions->GetMissionCategory(k.id), k.category) << k.id;
    }

    EXPECT_EQ(missions->GetExportVersion(), 1207);
    const MissionScriptList* list = nullptr;
    // An NPC script key starts with the NPC id times 10000, so 300000 belongs to NPC 30. NPC 31
    // has two scripts, told apart by the hundreds. Just the return code is checked; the list
    // pointer is overwritten by the next call.
    for (int key : {300000, 310000, 310100}) EXPECT_EQ(missions->GetScript4Npc(key, list), 0) << key;
    const CMissionMsgManager* messages = CMissionMsgManager::Instance();
    // Actions 2 and 3 must have a script in all four missions, unlike actions 8 to 11 below, which
    // are asked of mission 104 alone.
    for (int id : {101, 102, 103, 104}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(missions->GetScript4Quest(CMissionManager::ComposeQuestKey(uint16_t(id), 2), list), 0);
        EXPECT_EQ(missions->GetScript4Quest(CMissionManager::ComposeQuestKey(uint16_t(id), 3), list), 0);
        KBasicString name;
        EXPECT_EQ(messages->GetQuestMsg(uint32_t(id), name), 0);
        EXPECT_FALSE(name.IsEmpty());
    }
    // These keys are written out as quest times 100 plus action, so they run from 10408 to 10411.
    for (int action = 8; action <= 11; ++action)
        EXPECT_EQ(missions->GetScript4Quest(10400 + action, list), 0) << action;
    const SQuestMsgData* timed = nullptr;
    // Asserted because the pointer is read on the next line and would still be null after a failed
    // lookup.
    ASSERT_EQ(messages->GetQuestData(102, timed), 0);
    EXPECT_EQ(timed->nTimerEnable, 1);
    EXPECT_EQ(messages->IsMonsterCollectMission(104), 1);
    const SMISSIONATTR* monsterKey = nullptr;
    ASSERT_EQ(CMissionManager::GetMissionAttrByID(104, monsterKey), 0);
    EXPECT_EQ(monsterKey->nGeneratedIndex, 0);

    const CNPCClientQuestManager* quests = CNPCClientQuestManager::Instance();
    // The client quests must agree with the quest messages, where mission 102 has its timer
    // enabled.
    EXPECT_EQ(quests->IsTimerMission(102), 1);
    std::vector<SNPCClientQuest> follow;
    ASSERT_EQ(quests->GetNPCClientQuestByQuestID(103, follow), 0);
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // returned.
    ASSERT_FALSE(follow.empty());
    // Mission 103 is the one with the follow bit, and its last client quest has to be the
    // follow-state step.
    EXPECT_EQ(follow.back().byType, ECQCT_FOLLOWSTATE);
    EXPECT_EQ(quests->IsNPCHaveSpecificQuest(31, 104), 1);
    EXPECT_EQ(missions->m_setFollowMissionNpc, (std::unordered_set<uint16_t>{31}));
    const SNPCQuestScript* script = nullptr;
    EXPECT_EQ(quests->GetNPCClientScriptByMsgID(1, script), 0);
}

TEST_P(MissionSampleTree, AClientFileAtAnotherVersionStopsTheStartWithItsLine) {
    // The remaining steps replace one file of the tree, which works only where the files lie loose
    // on disk.
    if (GetParam().pack) GTEST_SKIP() << "the packed tree's files are not rewritten";
    KLogCapture log;
    ASSERT_TRUE(StartToMissions(log));
    // The file is replaced after the base tables have started and before the client quest manager
    // reads it. Its first line says v1206 while the rest of the sample is at 1207.
    const std::filesystem::path quests = m_Tree.Path("RiriData/ClientSide2/Mission/NPCClientQuest.dat");
    ASSERT_TRUE(GameTreeWriter::WriteFileBytes(quests, GameTreeWriter::Utf16TextFromUtf8("v1206\n30\t101\t0\t1\t10\t101\t0\t0\n")));
    // These three must still start, which pins the refusal on the client quest file.
    ASSERT_EQ(m_Singletons.Fresh<CQuestMsgManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CMissionManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CMissionMsgManager>()->Init(), 0) << log.Dump();
    EXPECT_EQ(m_Singletons.Fresh<CNPCClientQuestManager>()->Init(), -1);
    // The whole line is compared, including its newline, so a change to the message's wording has
    // to be made here too.
    EXPECT_TRUE(log.Contains(
        u"CNPCClientQuestManager::InitQuestData() Project setting Error!! Mission File Version NO MATCH\n"));
}

// The tutorial's three practice missions (its quest log lists them): each
// enabled, a level-1 quest of the practice class with its name, text and
// goal in every region's table.
TEST_P(MissionSampleTree, TheTutorialsPracticeMissionsCarryTheirTexts) {
    KLogCapture log;
    ASSERT_TRUE(StartToMissions(log));
    ASSERT_EQ(m_Singletons.Fresh<CQuestMsgManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CMissionManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CMissionMsgManager>()->Init(), 0) << log.Dump();
    // The expected names are the same literals for all forms, so a region table with a different
    // name for one of these missions fails the test.
    const struct {
        uint32_t id;
        const char16_t* name;
    } missions[] = {{10001, u"First steps"}, {10002, u"Practice strike"}, {10003, u"A potion in the pack"}};
    for (const auto& m : missions) {
        SCOPED_TRACE(m.id);
        EXPECT_EQ(CMissionManager::Instance()->IsMissionEnable(int32_t(m.id)), 1);
        EXPECT_EQ(CMissionManager::Instance()->GetMissionAccepType(int32_t(m.id)), 0);
        const SQuestMsgData* quest = nullptr;
        // Stops this test if the quest is missing, since the pointer would stay null and the
        // checks below read through it.
        ASSERT_EQ(CMissionMsgManager::Instance()->GetQuestData(m.id, quest), 0);
        EXPECT_EQ(quest->strName.View(), m.name);
        EXPECT_EQ(quest->strClass.View(), u"Practice");
        EXPECT_EQ(quest->nLevel, 1);
        EXPECT_FALSE(quest->strObjective.IsEmpty());
        // The practice missions carry an objective text but no conditions, so no requirement
        // entries stand behind that text.
        EXPECT_TRUE(quest->vecRequest.Count() == 0);
    }
}

// The regions whose string tables the sample carries (region 3 has none of
// its own).
INSTANTIATE_TEST_SUITE_P(Forms, MissionSampleTree,
                         ::testing::Values(SSampleTreeForm{"Plain", 0, false}, SSampleTreeForm{"Region1", 1, false},
                                           SSampleTreeForm{"Region2", 2, false}, SSampleTreeForm{"Region6", 6, false},
                                           SSampleTreeForm{"DataPack", 0, true}),
                         SampleTreeFormName);

}  // namespace
