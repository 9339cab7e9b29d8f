// The sample map as a new user's tree holds it: a patrol path with three
// nodes, a monster master under its editor's name and an NPC. Offline they
// stay, inert; a client connected to a server drops them right after
// reading them. Neither way logs a load error.
#include <gtest/gtest.h>

#include "EngineScopes.h"
#include "EngineTestTree.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "LevelWriter.h"
#include "ValueScope.h"
#include "engine/KEngine.h"
#include "files/KSystemConfig.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"
#include "world/KMonsterMaster.h"
#include "world/KNPCPath.h"
#include "world/KPathNode.h"

namespace {

// Load errors other than the sky's (this test runs without a resource
// manager, so the sky's meshes are not read).
size_t WorldRecordMapLoadErrors(const KLogCapture& log) {
    size_t n = 0;
    for (const KLogCaptureEntry& e : log.Entries())
        if (e.level <= LOG_ERROR && e.message.rfind(u"KSkyBox", 0) != 0) ++n;
    return n;
}

class WorldRecordMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Singletons.Fresh<CTerrainMaterialRiri>();
        std::string error;
        ASSERT_TRUE(LevelWriter::WriteSampleLevel(m_Tree.Root(), &error)) << error;
        ASSERT_EQ(KSystemConfig::Instance()->Init(), 0);
    }
    KLevel* Load(int32_t connected, KLogCapture& log) {
        g_bConnectToServer = connected;
        auto* level = static_cast<KLevel*>(KObject::CreateObject(KRUNTIME_CLASS(KLevel)));
        g_pActiveLevel = level;
        EXPECT_EQ(level->LoadMap(KBasicString(LevelWriter::kSampleLevelName)), 0) << log.Dump();
        level->ReOrganizeRemainKActor();
        return level;
    }

    EngineTestTree m_Tree;
    KObjectSystemScope m_Objects{true};
    KSingletonScope m_Singletons;
    ActiveLevelScope m_ActiveLevel;
    ValueScope<int32_t> m_Connect{g_bConnectToServer, 0};
};

TEST_F(WorldRecordMapTest, OfflineTheRecordsStayInert) {
    KLogCapture log;
    KLevel* level = Load(0, log);
    auto* path = dynamic_cast<KNPCPath*>(level->FindKActorByName(KBasicString(LevelWriter::kSamplePathName)));
    auto* master = dynamic_cast<KMonsterMaster*>(level->FindKActorByName(KBasicString(LevelWriter::kSampleMasterName)));
    KActor* npc = level->FindKActorByName(KBasicString(LevelWriter::kSampleNPCName));
    ASSERT_NE(path, nullptr) << log.Dump();
    ASSERT_NE(master, nullptr);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(path->m_nPathID, LevelWriter::kSamplePathID);
    ASSERT_EQ(path->m_vecpPathNode.Count(), 3);
    EXPECT_EQ(path->m_vecpPathNode[2]->m_vPathNode,
              (KVector3{LevelWriter::kSamplePathX + 40.0f, LevelWriter::kSamplePathY + 20.0f, 0.0f}));
    EXPECT_EQ(path->m_pLevel, level);
    EXPECT_EQ(master->m_pLevel, level);

    // The client's frames do nothing with them: no markers, no distances.
    const int32_t actors = level->GetActorList().Count();
    for (int i = 0; i < 3; ++i) {
        path->Tick(0.5);
        master->Tick(0.5);
    }
    for (KPathNode* node : path->m_vecpPathNode) {
        EXPECT_EQ(node->m_nDistance, 0);
        EXPECT_EQ(node->m_pNodeActor, nullptr);
    }
    EXPECT_EQ(level->GetActorList().Count(), actors);
    EXPECT_EQ(WorldRecordMapLoadErrors(log), 0u) << log.Dump();
    level->Destroy();
}

TEST_F(WorldRecordMapTest, ConnectedTheyAreRemovedAfterReading) {
    KLogCapture log;
    KLevel* level = Load(1, log);
    for (const char16_t* name :
         {LevelWriter::kSamplePathName, LevelWriter::kSampleMasterName, LevelWriter::kSampleNPCName}) {
        KActor* actor = level->FindKActorByName(KBasicString(name));
        EXPECT_TRUE(actor == nullptr || actor->IsDestroyed());
    }
    for (KActor* actor : level->GetActorList()) {
        EXPECT_EQ(dynamic_cast<KNPCPath*>(actor), nullptr);
        EXPECT_EQ(dynamic_cast<KNPCBase*>(actor), nullptr);
    }
    // The map's own actors are all there.
    EXPECT_NE(level->FindKActorByName(KBasicString(LevelWriter::kSampleBoxName)), nullptr);
    EXPECT_EQ(WorldRecordMapLoadErrors(log), 0u) << log.Dump();
    level->Destroy();
}

}  // namespace
