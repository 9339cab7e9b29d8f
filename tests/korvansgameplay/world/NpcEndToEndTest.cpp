// NPCs as a new player meets them, from the local test server: monsters
// spawned by 7/2 share their kind's template, which goes when the player
// leaves the map; a buff added by 42/4 scales the pawn, 42/5 resyncs the
// list, a state's transformation is shown and ends with it, and 43/4
// makes the attacker the pawn's enemy.
#include <gtest/gtest.h>

#include "GameEngineTestBase.h"
#include "KLogCapture.h"
#include "TestServer.h"
#include "WorldMessages.h"
#include "actors/KSkeletalMeshSection.h"
#include "bridge/GameClientBridge.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "skills/TurnManager.h"
#include "world/KStateBase.h"
#include "world/NPCManager.h"

namespace {

constexpr uint64_t kNpcE2EMainId = 0x1000000000000001ull;
constexpr uint64_t kNpcE2EWolfA = 0x3000000000000003ull;
constexpr uint64_t kNpcE2EWolfB = 0x3000000000000004ull;
constexpr uint64_t kNpcE2EStranger = 0x3000000000000005ull;

class NpcEndToEndTest : public GameEngineTestBase {
protected:
    static KActor* Find(KGamePlayEngine& engine, uint64_t id) {
        KActor* actor = nullptr;
        return engine.m_pBridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) == 1 ? actor : nullptr;
    }
};

TEST_F(NpcEndToEndTest, MonstersBuffsTransformationsAndFights) {
    WriteLevels();
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    ASSERT_NO_FATAL_FAILURE(StartConnected(engine, started));
    testserver::Server& server = *started;
    SSPAWNLOGINPLAYERINFO login;
    login.dwMapID = 0;
    login.fX = 272.0f;
    login.fY = 224.0f;
    Deliver(engine, server, {testserver::SpawnLoginPlayer(kNpcE2EMainId, login)});
    ASSERT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();

    // Two wolves (NPC 10, a monster) and an NPC id the table lacks.
    SSPAWNKNPCMONSTERINFO wolf;
    wolf.fX = 290.0f;
    wolf.fY = 240.0f;
    wolf.wNPCID = 10;
    SSPAWNKNPCMONSTERINFO second = wolf;
    second.fX = 295.0f;
    SSPAWNKNPCMONSTERINFO stranger = wolf;
    stranger.wNPCID = 4321;
    Deliver(engine, server,
            {testserver::SpawnNPC(kNpcE2EWolfA, wolf), testserver::SpawnNPC(kNpcE2EWolfB, second), testserver::SpawnNPC(kNpcE2EStranger, stranger)});
    auto* a = dynamic_cast<KNPCBase*>(Find(engine, kNpcE2EWolfA));
    auto* b = dynamic_cast<KNPCBase*>(Find(engine, kNpcE2EWolfB));
    ASSERT_NE(a, nullptr) << m_Log.Dump();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Find(engine, kNpcE2EStranger), nullptr) << "no pawn for an unknown NPC id";
    EXPECT_TRUE(a->IsMonster());
    SNPCData* record = nullptr;
    ASSERT_EQ(CNPCManager::Instance()->GetNPCData(10, record), 0);
    ASSERT_NE(record->m_pResourceTemplate, nullptr);
    ASSERT_EQ(record->m_pResourceTemplate->m_vecpMeshSection.Count(), 1);
    EXPECT_EQ(record->m_pResourceTemplate->m_vecpMeshSection[0]->m_vecpSectionMaterialProp.Count(), 1)
        << "the second material is NONE";
    ASSERT_FALSE(a->m_vecpMeshSection.IsEmpty());
    EXPECT_EQ(a->m_vecpMeshSection[0], b->m_vecpMeshSection[0]) << "one template for the kind";

    // A buff (state 4: size 150 %) scales the pawn; 42/5 brings the list back in step.
    Deliver(engine, server, {testserver::SkillState(kNpcE2EWolfA, 0, 0, 0, 4, 60)});
    ASSERT_EQ(a->m_vecpSkillState.Count(), 1);
    EXPECT_FLOAT_EQ(a->m_vScaleSize.x, 1.5f);
    Deliver(engine, server, {testserver::SkillStateList(kNpcE2EWolfA, {{5, 30}, {4, 20}})});
    ASSERT_EQ(a->m_vecpSkillState.Count(), 2);
    EXPECT_EQ(a->m_vecpSkillState[0]->GetStateID(), 5);
    EXPECT_EQ(a->m_vecpSkillState[1]->m_dwRemainTime, 20u);
    EXPECT_EQ(a->CanMove(), 0) << "state 5 roots the wolf";

    // State 2 turns the wolf (transformation 1); its end turns it back.
    Deliver(engine, server, {testserver::SkillState(kNpcE2EWolfB, 0, 0, 0, 2, 60)});
    ASSERT_NE(b->m_pNowTurnAttr, nullptr) << m_Log.Dump();
    EXPECT_EQ(b->m_pNowTurnAttr->wTurnID, 1);
    Deliver(engine, server, {testserver::SkillState(kNpcE2EWolfB, 1, 2, 0, 0, 0)});
    EXPECT_EQ(b->m_pNowTurnAttr, nullptr);
    EXPECT_TRUE(b->m_vecpSkillState.IsEmpty());

    // 43/4: the main player attacks wolf B.
    Deliver(engine, server, {testserver::FightState(kNpcE2EWolfB, 1, 290, 240, kNpcE2EMainId)});
    EXPECT_EQ(b->GetEnemyPawn(), static_cast<KPawnBase*>(KPlayerBase::s_pMainPlayer));

    // Leaving the map releases the kind's template; the next wolf builds a new one.
    KSkeletalMeshActor* first = record->m_pResourceTemplate;
    CNPCManager::Instance()->ReleaseAllNpcResource();
    EXPECT_EQ(record->m_pResourceTemplate, nullptr);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_EQ(m_Log.Count(u"message dropped"), 0u) << m_Log.Dump();
    server.Stop();
    engine.Destroy();
}

}  // namespace
