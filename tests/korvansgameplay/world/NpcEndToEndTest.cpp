// NPCs as a new player meets them, from the local test server: monsters
// spawned by 7/2 share their kind's template, which goes when the player
// leaves the map; a buff added by 42/4 scales the pawn, 42/5 resyncs the
// list, a state tints and turns a wolf into another body and back, 43/4
// makes the attacker the pawn's enemy, the main player mounts and
// dismounts, and a function NPC shows its link attachment.
#include <gtest/gtest.h>

#include "GameEngineTestBase.h"
#include "KLogCapture.h"
#include "TestServer.h"
#include "WorldMessages.h"
#include "actors/KSkeletalMeshSection.h"
#include "base/KPlayerFace.h"
#include "bridge/GameClientBridge.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerController.h"
#include "skills/TurnManager.h"
#include "pawn/KStateBase.h"
#include "world/NPCManager.h"

namespace {

constexpr uint64_t kNpcE2EMainId = 0x1000000000000001ull;
constexpr uint64_t kNpcE2EWolfA = 0x3000000000000003ull;
constexpr uint64_t kNpcE2EWolfB = 0x3000000000000004ull;
constexpr uint64_t kNpcE2EStranger = 0x3000000000000005ull;
constexpr uint64_t kNpcE2EGuide = 0x3000000000000006ull;
constexpr int32_t kNpcE2EMountItem = 5001;  // the sample tree's mount (class 501)

class NpcEndToEndTest : public GameEngineTestBase {};

TEST_F(NpcEndToEndTest, MonstersBuffsTransformationsAndFights) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    KPlayerBase* entered = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWith(engine, started, kNpcE2EMainId, LoginRecord(0, 272.0f, 224.0f), entered));
    testserver::Server& server = *started;

    // Two wolves (NPC 10, a monster) and an NPC id the table lacks.
    SSPAWNKNPCMONSTERINFO wolf;
    wolf.fX = 290.0f;
    wolf.fY = 240.0f;
    wolf.wNPCID = 10;
    SSPAWNKNPCMONSTERINFO second = wolf;
    second.fX = 295.0f;
    SSPAWNKNPCMONSTERINFO stranger = wolf;
    stranger.wNPCID = 4321;
    // And the guide (NPC 20): a function NPC with its describe, holding its
    // link attachment (NPCLink.KDat) once its body is built.
    SSPAWNKNPCMONSTERINFO guide = wolf;
    guide.fX = 280.0f;
    guide.wNPCID = 20;
    Deliver(engine, server,
            {testserver::SpawnNPC(kNpcE2EWolfA, wolf), testserver::SpawnNPC(kNpcE2EWolfB, second),
             testserver::SpawnNPC(kNpcE2EStranger, stranger), testserver::SpawnNPC(kNpcE2EGuide, guide)});
    auto* a = dynamic_cast<KNPCBase*>(Find(engine, kNpcE2EWolfA));
    auto* b = dynamic_cast<KNPCBase*>(Find(engine, kNpcE2EWolfB));
    auto* g = dynamic_cast<KNPCBase*>(Find(engine, kNpcE2EGuide));
    ASSERT_NE(a, nullptr) << m_Log.Dump();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Find(engine, kNpcE2EStranger), nullptr) << "no pawn for an unknown NPC id";
    EXPECT_TRUE(a->IsMonster());
    EXPECT_TRUE(g->IsFunctionNPC());
    EXPECT_FALSE(g->IsMonster());
    EXPECT_NE(g->m_pNPCDescribe, nullptr);
    // (The headless engine has no camera that brings bodies in: the guide's
    // is built at once.)
    g->DirectQueryResource();
    ASSERT_EQ(g->m_vecpStaticMeshAttachment.Count(), 1) << "the guide's sword";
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
    EXPECT_EQ(a->m_vecpSkillState[1]->m_nRemainSec, 20u);
    EXPECT_EQ(a->CanMove(), 0) << "state 5 roots the wolf";

    // State 2 tints the wolf (its state materials) and turns it
    // (transformation 1: the turn's body replaces the kind's); its end turns
    // it back to the kind's body, untinted.
    KSkeletalMeshSection* own = b->m_vecpMeshSection[0];
    Deliver(engine, server, {testserver::SkillState(kNpcE2EWolfB, 0, 0, 0, 2, 60)});
    ASSERT_NE(b->m_pNowTurnAttr, nullptr) << m_Log.Dump();
    EXPECT_EQ(b->m_pNowTurnAttr->wTurnID, 1);
    EXPECT_EQ(b->IsTurnModel(), 1);
    EXPECT_EQ(b->m_bMaterialOverride, 1);
    ASSERT_FALSE(b->m_vecpMeshSection.IsEmpty());
    EXPECT_NE(b->m_vecpMeshSection[0], own) << "the turn's body is worn";
    Deliver(engine, server, {testserver::SkillState(kNpcE2EWolfB, 1, 2, 0, 0, 0)});
    EXPECT_EQ(b->m_pNowTurnAttr, nullptr);
    EXPECT_TRUE(b->m_vecpSkillState.IsEmpty());
    EXPECT_EQ(b->m_bMaterialOverride, 0);
    ASSERT_FALSE(b->m_vecpMeshSection.IsEmpty());
    EXPECT_EQ(b->m_vecpMeshSection[0], own) << "the kind's body again";

    // 43/4: the main player attacks wolf B.
    Deliver(engine, server, {testserver::FightState(kNpcE2EWolfB, 1, 290, 240, kNpcE2EMainId)});
    EXPECT_EQ(b->GetEnemyPawn(), KPlayerFace::MainPlayer().AsPawn());

    // The main player mounts the sample mount (36/4 type 6) and gets off again.
    const KPlayerFace face = KPlayerFace::MainPlayer();
    KPawnBase* main = face.AsPawn();
    ASSERT_NE(main, nullptr);
    Deliver(engine, server, {testserver::RidingInfo(kNpcE2EMainId, kNpcE2EMountItem, 5)});
    ASSERT_EQ(main->IsRiding(), 1) << m_Log.Dump();
    ASSERT_NE(main->GetMount(), nullptr);
    KSkeletalMeshActor* mount = main->GetMount();
    ASSERT_FALSE(mount->m_vecpMeshSection.IsEmpty());
    EXPECT_EQ(mount->m_vecpMeshSection[0]->m_strSkelMeshResname, u"NPCMESH.WOLF");
    EXPECT_FLOAT_EQ(main->GetRideSpeed(), 125.0f);
    EXPECT_EQ(face.GetPlayerController()->GetCurrentStateID(), 2) << "a player stands to mount";
    for (int i = 0; i < 3; ++i) Frame(engine, 100);
    EXPECT_EQ(mount->m_Pos.x, main->m_Pos.x) << "the mount goes where its rider goes";
    Deliver(engine, server, {testserver::RidingInfo(kNpcE2EMainId, 0, 0)});
    EXPECT_EQ(main->IsRiding(), 0);
    EXPECT_EQ(main->m_pMountActor, nullptr);
    EXPECT_TRUE(mount->IsDestroyed());

    // A map's level loading releases the kinds' templates, but not one that
    // the wolves standing on the level still wear (a load of the same map
    // leaves them there).
    KSkeletalMeshActor* first = record->m_pResourceTemplate;
    KBasicString scene(u"S000R000");
    ASSERT_EQ(engine.LoadLevel(scene, nullptr, 0, 1), 0) << m_Log.Dump();
    EXPECT_EQ(record->m_pResourceTemplate, first);
    EXPECT_FALSE(first->IsDestroyed());
    ASSERT_FALSE(a->m_vecpMeshSection.IsEmpty());
    EXPECT_FALSE(a->m_vecpMeshSection[0]->IsDestroyed());
    // Once the wolves are gone, the next load releases it; the next wolf
    // builds a new one.
    Deliver(engine, server, {testserver::DestroyActor(kNpcE2EWolfA), testserver::DestroyActor(kNpcE2EWolfB)});
    ASSERT_EQ(Find(engine, kNpcE2EWolfA), nullptr);
    ASSERT_EQ(engine.LoadLevel(scene, nullptr, 0, 1), 0) << m_Log.Dump();
    EXPECT_EQ(record->m_pResourceTemplate, nullptr);
    EXPECT_TRUE(first->IsDestroyed());
    ASSERT_EQ(CNPCManager::Instance()->InitNpcResource(10), 0);
    EXPECT_NE(record->m_pResourceTemplate, nullptr);
    EXPECT_NE(record->m_pResourceTemplate, first);
    // Only the stranger's spawn was dropped: its NPC id has no record, so
    // the factory made nothing and the check reported it.
    EXPECT_EQ(m_Log.Count(u"message dropped"), 1u) << m_Log.Dump();
    EXPECT_EQ(m_Log.Count(u"(src\\GameClientBridge:1119) m_pmbRecv->length() == sizeof(SSPAWNKNPCMONSTERINFO)!! "
                          u"pMonsterInitVar->wNPCID Error!!"),
              1u);
    server.Stop();
    engine.Destroy();
}

}  // namespace
