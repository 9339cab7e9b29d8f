// The sample tree's mission files load in the start order without an error
// line, in the plain and the packed form: the command file, the scripts of
// NPC 30 and of the four missions, and their messages.
#include <gtest/gtest.h>

#include "KLogCapture.h"
#include "SampleTreeTestSupport.h"
#include "base/StringInfoManager.h"
#include "character/CareerManager.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TalentManager.h"
#include "deity/DeityKeyManager.h"
#include "items/ItemManager.h"
#include "missions/MissionManager.h"
#include "missions/MissionMsgManager.h"
#include "missions/QuestMsgManager.h"
#include "world/NPCManager.h"

namespace {

class MissionSampleTree : public SampleTreeTest {};

TEST_P(MissionSampleTree, TheMissionFilesLoadInTheStartOrder) {
    KLogCapture log;
    ASSERT_TRUE(LoadSampleBase(log));
    ASSERT_EQ(m_Singletons.Fresh<CStringInfoManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CCareerManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CStateManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CTalentManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CSkillManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CItemManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CNPCManager>()->Init(), 0) << log.Dump();
    ASSERT_EQ(m_Singletons.Fresh<CDeityKeyManager>()->Init(), 0) << log.Dump();
    log.Clear();
    ASSERT_EQ(m_Singletons.Fresh<CQuestMsgManager>()->Init(), 0) << log.Dump();
    CMissionManager* missions = m_Singletons.Fresh<CMissionManager>();
    // The four missions with their records: their scripts and messages are
    // then checked, and 1004 (a monster-key mission) gets its commands.
    for (int id : {1001, 1002, 1003, 1004}) {
        SMissionAttr attr;
        attr.m_wMissionID = uint16_t(id);
        attr.m_nFlag = id == 1004 ? 0x80 : 0;
        missions->m_vecMissionAttr.push_back(attr);
    }
    ASSERT_EQ(missions->Init(), 0) << log.Dump();
    CMissionMsgManager* messages = m_Singletons.Fresh<CMissionMsgManager>();
    ASSERT_EQ(messages->Init(), 0) << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_ERROR), 0u) << log.Dump();
    EXPECT_EQ(log.CountAtLevel(LOG_WARNING), 0u) << log.Dump();

    EXPECT_EQ(missions->GetExportVersion(), 1);
    const MissionScriptList* list = nullptr;
    EXPECT_EQ(missions->GetScript4Npc(300000, list), 0);
    for (int id : {1001, 1002, 1003, 1004}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(missions->GetScript4Quest(CMissionManager::ComposeQuestKey(uint16_t(id), 2), list), 0);
        EXPECT_EQ(missions->GetScript4Quest(CMissionManager::ComposeQuestKey(uint16_t(id), 3), list), 0);
        KBasicString name;
        EXPECT_EQ(messages->GetQuestMsg(uint32_t(id), name), 0);
        EXPECT_FALSE(name.IsEmpty());
    }
    for (int action = 8; action <= 11; ++action)
        EXPECT_EQ(missions->GetScript4Quest(100400 + action, list), 0) << action;
    const SQuestMsgData* timed = nullptr;
    ASSERT_EQ(messages->GetQuestData(1002, timed), 0);
    EXPECT_EQ(timed->nTimerEnable, 1);
    EXPECT_EQ(messages->IsMonsterCollectMission(1004), 1);
    EXPECT_EQ(missions->m_vecMissionAttr[3].m_nGeneratedIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, MissionSampleTree,
                         ::testing::Values(SSampleTreeForm{"Plain", 0, false}, SSampleTreeForm{"DataPack", 0, true}),
                         SampleTreeFormName);

}  // namespace
