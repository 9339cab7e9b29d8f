// The sample map as a new user's tree holds it: a patrol path with three
// nodes, a monster master under its editor's name and an NPC. Offline they
// stay, inert; a client connected to a server drops them right after
// reading them. Neither way logs a load error.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "EngineTestTree.h"
#include "GameMessageTestSupport.h"
#include "GameEngineTestBase.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "LevelWriter.h"
#include "MaterialTestSupport.h"
#include "NetTestSupport.h"
#include "TestServer.h"
#include "ValueScope.h"
#include "bridge/GameClientBridge.h"
#include "core/FrameTimer.h"
#include "engine/GameStates.h"
#include "engine/KEngine.h"
#include "engine/KGamePlayEngine.h"
#include "pawn/KNPCBase.h"
#include "base/KPlayerFace.h"
#include "render/TransitionManager.h"
#include "files/KSystemConfig.h"
#include "scene/KLevel.h"
#include "scene/TerrainMaterialRiri.h"
#include "pawn/KMonsterMaster.h"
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

// A new user's client with the local test server: the server spawns the
// main player on the sample map; the loader dropped the map's path, master
// and NPC after reading them, and nothing logged a load error.
class WorldRecordServerTest : public GameEngineTestBase {};

TEST_F(WorldRecordServerTest, ConnectedToTheTestServerTheRecordsAreDroppedAfterReading) {
    WriteLevels();
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    ASSERT_NO_FATAL_FAILURE(StartConnected(engine, started));
    testserver::Server& server = *started;
    Deliver(engine, server, {nettest::GameMessage(9, eMainFuncType_Spawn, 0, MainPlayerSpawnPayload(0, 16.0f, -32.0f, 0))});
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    KLevel* level = engine.GetActiveKLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->m_strLevelName, u"S000R000");
    // All 25 of the map's actors were read, the three records among them.
    EXPECT_TRUE(m_Log.Contains(u"KLevelBase::LoadMap S000R000: key 5000, 27 actors")) << m_Log.Dump();
    Frame(engine, 20);
    level->ReOrganizeRemainKActor();
    for (KActor* actor : level->GetActorList()) {
        EXPECT_EQ(dynamic_cast<KNPCPath*>(actor), nullptr);
        EXPECT_FALSE(actor->IsKindOf(KRUNTIME_CLASS(KNPCBase)) && !KPlayerFace::IsMainPlayer(actor) &&
                     actor->m_ActorName == KBasicString(LevelWriter::kSampleNPCName));
        EXPECT_NE(actor->m_ActorName, KBasicString(LevelWriter::kSampleMasterName));
    }
    EXPECT_NE(level->FindKActorByName(KBasicString(LevelWriter::kSampleBoxName)), nullptr);
    for (const KLogCaptureEntry& e : m_Log.Entries()) {
        if (e.level > LOG_ERROR) continue;
        EXPECT_EQ(e.message.find(u"LoadMap"), std::u16string::npos) << m_Log.Dump();
        EXPECT_EQ(e.message.find(u"KNPCPath"), std::u16string::npos) << m_Log.Dump();
        EXPECT_EQ(e.message.find(u"MONSTER ERROR"), std::u16string::npos) << m_Log.Dump();
    }
    server.Stop();
    engine.Destroy();
}

}  // namespace
