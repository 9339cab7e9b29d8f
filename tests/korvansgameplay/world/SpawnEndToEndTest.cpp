// The world's objects from the local test server: a connected start without
// login plays on the main player's spawn (7/0); other players, NPCs, pets,
// interactive actors and crystals appear on 7/1-7/5, bound by id and name;
// they move (35/1), fight (43/x), update (36/x) and vanish (8/0); the server
// hears 73/1 once the main player is set up.
#include <gtest/gtest.h>

#include <vector>

#include "GameEngineTestBase.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "LevelWriter.h"
#include "MaterialTestSupport.h"
#include "NetTestSupport.h"
#include "TestServer.h"
#include "ValueScope.h"
#include "WorldMessages.h"
#include "audio/KAudioManager.h"
#include "base/MainPlayerHooks.h"
#include "bridge/GameClientBridge.h"
#include "core/FrameTimer.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "pawn/ControllerCmd.h"
#include "pawn/KNPCBase.h"
#include "pawn/KOrvansController.h"
#include "base/KPlayerFace.h"
#include "pawn/KPet.h"
#include "base/PetAttrInfo.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "team/TeamManager.h"
#include "world/KCrystal.h"
#include "world/KInteractiveActor.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"

namespace {

constexpr uint64_t kMainId = 0x1000000000000001ull;
constexpr uint64_t kOtherId = 0x2000000000000002ull;
constexpr uint64_t kNPCId = 0x3000000000000003ull;
constexpr uint64_t kPetId = 0x4000000000000004ull;
constexpr uint64_t kGatherId = 0x5000000000000005ull;
constexpr uint64_t kCrystalId = 0x6000000000000006ull;

class SpawnEndToEndTest : public GameEngineTestBase {};

TEST_F(SpawnEndToEndTest, TheWorldComesFromTheServer) {
    WriteLevels();
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    ASSERT_NO_FATAL_FAILURE(StartConnected(engine, started));
    testserver::Server& server = *started;

    // 7/0: the main player on map 0 (server point 272, 224 is world 16, -32).
    SSPAWNLOGINPLAYERINFO login = LoginRecord(0, 272.0f, 224.0f);
    login.byMusicRule = 1;  // the level's music plays next
    m_Singletons.Fresh<KAudioManager>();
    KPlayerBase* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(SpawnMain(engine, server, kMainId, login, main));
    ASSERT_NE(main, nullptr);
    const KPlayerFace face(main);
    KPawnBase* pawn = face.AsPawn();
    EXPECT_EQ(Find(engine, kMainId), face.AsActor());
    EXPECT_EQ(pawn->m_nObjectID, int64_t(kMainId));
    // The server id the requests, tips and menus read is the spawned one.
    EXPECT_EQ(face.GetObjectId(), kMainId);
    EXPECT_EQ(SMainPlayerHooks::ServerObjectId(), kMainId);
    EXPECT_EQ(SMainPlayerHooks::PawnObjectId(), kMainId);
    // The map manager's current map, the level's view range from the map
    // record (squared) and the next music program.
    ASSERT_NE(face.GetNowMapData(), nullptr);
    EXPECT_EQ(CMapManager::Instance()->GetCurrentMapID(), 0u);
    ASSERT_NE(pawn->m_pLevel, nullptr);
    EXPECT_EQ(pawn->m_pLevel->m_nPlayerDistSq, face.GetNowMapData()->m_nViewDistance * face.GetNowMapData()->m_nViewDistance);
    EXPECT_EQ(std::u16string(KAudioManager::Instance()->m_strCurrentProgram.View()), std::u16string(pawn->m_pLevel->m_strLevelName.View()));

    // 7/1-7/5: another player, an NPC, a pet, a gathering point, a crystal.
    SSPAWNOTHERPAWNINFO other;
    other.wX = 280;
    other.wY = 230;
    SSPAWNKNPCMONSTERINFO npc;
    npc.fX = 290.0f;
    npc.fY = 240.0f;
    npc.wNPCID = 10;
    npc.byHostilityRule = 1;
    npc.nFightValue = 7;
    npc.qwOwnerID = 99;
    SSPAWNKPETINFO pet = npc;
    pet.wNPCID = 30;
    pet.qwOwnerID = kMainId;
    SSPAWNINTERACTIVEACTORINFO gather;
    gather.fX = 300.0f;
    gather.fY = 250.0f;
    gather.wNPCID = 2;
    gather.byUpdateRule = 1;
    gather.nValue = 5;
    SSPAWNINTERACTIVEACTORINFO crystal = gather;
    crystal.wNPCID = 5;
    crystal.byInteractiveKind = 1;
    crystal.fX = 260.0f;
    Deliver(engine, server,
            {testserver::SpawnOtherPawn(kOtherId, other), testserver::SpawnNPC(kNPCId, npc), testserver::SpawnPet(kPetId, pet),
             testserver::SpawnInteractive(kGatherId, gather), testserver::SpawnInteractive(kCrystalId, crystal)});
    const KPlayerFace otherPlayer = KPlayerFace::Of(Find(engine, kOtherId));
    auto* npcPawn = dynamic_cast<KNPCBase*>(Find(engine, kNPCId));
    auto* petPawn = dynamic_cast<KPet*>(Find(engine, kPetId));
    auto* gatherActor = dynamic_cast<KInteractiveActor*>(Find(engine, kGatherId));
    auto* crystalActor = dynamic_cast<KCrystal*>(Find(engine, kCrystalId));
    ASSERT_NE(otherPlayer.Get(), nullptr) << m_Log.Dump();
    ASSERT_NE(npcPawn, nullptr) << m_Log.Dump();
    ASSERT_NE(petPawn, nullptr) << m_Log.Dump();
    ASSERT_NE(gatherActor, nullptr) << m_Log.Dump();
    ASSERT_NE(crystalActor, nullptr) << m_Log.Dump();
    EXPECT_EQ(otherPlayer.GetObjectId(), kOtherId);
    EXPECT_EQ(otherPlayer.GetObjectID(), kOtherId);
    EXPECT_EQ(SMainPlayerHooks::ServerObjectId(), kMainId);  // another player's spawn leaves the main id
    EXPECT_EQ(npcPawn->m_nNPCID, 10);
    EXPECT_EQ(npcPawn->m_qwOwnerID, 99u);
    EXPECT_EQ(npcPawn->m_nFightMask, 7u);
    EXPECT_EQ(petPawn->GetActorKind(), KPawnBase::kPetActorKind);
    EXPECT_EQ(petPawn->m_qwOwnerID, kMainId);
    // A pet spawns from its NPC record: its record's kind is the NPC id, it
    // is a server spawn and it stands in the level's octree.
    EXPECT_EQ(petPawn->m_nNPCID, 30);
    ASSERT_NE(petPawn->GetPetAttr(), nullptr);
    EXPECT_EQ(petPawn->GetPetAttr()->wKindID, 30);
    EXPECT_TRUE(petPawn->m_bNetworkSpawn);
    EXPECT_EQ(petPawn->m_pLevel, engine.GetActiveKLevel());
    EXPECT_EQ(gatherActor->m_nFightID, 5);
    EXPECT_NE(gatherActor->m_pTriggerActor, nullptr);  // the area trigger of interactive id 2
    EXPECT_EQ(crystalActor->GetActorKind(), KCrystal::kCrystalActorKind);
    // Bound by name too: pawns by their own, interactive actors by their record's.
    KActor* named = nullptr;
    EXPECT_EQ(engine.m_pBridge->FindKActor(npcPawn->m_ActorName, &named), 1);
    EXPECT_EQ(named, npcPawn);
    EXPECT_EQ(engine.m_pBridge->FindKActor(petPawn->m_ActorName, &named), 1);
    EXPECT_EQ(named, petPawn);
    ASSERT_NE(gatherActor->m_pInterActiveNPCData, nullptr);
    EXPECT_EQ(engine.m_pBridge->FindKActor(gatherActor->m_pInterActiveNPCData->m_strName, &named), 1);
    EXPECT_EQ(named, gatherActor);
    // A second spawn of the NPC's id creates nothing, only updates it.
    npc.nFightValue = 8;
    Deliver(engine, server, {testserver::SpawnNPC(kNPCId, npc)});
    EXPECT_EQ(Find(engine, kNPCId), npcPawn);
    EXPECT_EQ(npcPawn->m_nFightMask, 8u);

    // 35/1 moves the NPC; 43/1 and 43/2 queue its attack.
    KOrvansController* controller = npcPawn->GetController();
    ASSERT_NE(controller, nullptr);
    const int32_t queued = controller->GetCmdQueue().Count();
    Deliver(engine, server, {testserver::Move(kNPCId, 0, 290 * 8, 240 * 8, 300 * 8, 250 * 8)});
    EXPECT_GT(controller->GetCmdQueue().Count() + (npcPawn->m_vDestPos.x != 0.0f ? 1 : 0), queued) << m_Log.Dump();
    Deliver(engine, server, {testserver::StartAttack(kNPCId, 290, 240, kMainId)});
    bool attackQueued = controller->m_bAttacking != 0;
    for (ControllerCmdBase* command : controller->GetCmdQueue())
        attackQueued = attackQueued || command->GetType() == eCtrlCmd_Motion;
    EXPECT_TRUE(attackQueued) << m_Log.Dump();
    Deliver(engine, server, {testserver::StopAttack(kNPCId)});

    // 55/1 and 55/3 (no object id): the exchange's end and the limited goods.
    Deliver(engine, server, {testserver::NpcExchangeResult(1), testserver::NpcLimitTrade(77, 0, {{500, 1, 3}})});
    // (The exchange window, which 55/1 empties, is not in this layout.)

    // 36/4 on the gathering point, 36/3 on the crystal: a side takes it,
    // then holds it (the same side: the finished capture still applies).
    Deliver(engine, server, {testserver::UpdatePawnInfo(kGatherId, 15, 0)});
    EXPECT_EQ(gatherActor->m_nCampMask, 0);
    EXPECT_EQ(gatherActor->m_bUseFightID, 1);
    Deliver(engine, server, {testserver::InteractiveState(kCrystalId, 3, 1, 0, 1, 2)});
    EXPECT_EQ(crystalActor->m_abyStatePair[0], 1);
    EXPECT_EQ(crystalActor->m_abyStatePair[1], 2);
    Deliver(engine, server, {testserver::InteractiveState(kCrystalId, 3, 0, 0, 1, 2)});
    EXPECT_EQ(crystalActor->m_abyStatePair[0], 0);
    EXPECT_EQ(crystalActor->m_abyStatePair[1], 2);

    // 8/0: the NPC and the crystal vanish from the registry and the level.
    Deliver(engine, server, {testserver::DestroyActor(kNPCId), testserver::DestroyActor(kCrystalId)});
    EXPECT_EQ(Find(engine, kNPCId), nullptr);
    EXPECT_EQ(Find(engine, kCrystalId), nullptr);
    EXPECT_TRUE(npcPawn->IsDestroyed());

    // The team's loot-rule request names the spawned main player (the
    // engine's own team manager: the engine destroys it at its end).
    ASSERT_TRUE(CTeamManager::Exists());
    ASSERT_EQ(CTeamManager::Instance()->SetPickupType(2), 0);

    // The server heard 73/1 once the main player was set up.
    engine.m_pBridge->FlushMessage();
    EXPECT_TRUE(nettest::WaitFor(
        [&] {
            for (const testserver::Message& m : server.Received())
                if (m.mainType() == eMainFuncType_System && m.subCommand() == 1) return true;
            return false;
        },
        10000));
    std::vector<uint8_t> pickup;
    EXPECT_TRUE(nettest::WaitFor(
        [&] {
            for (const testserver::Message& m : server.Received())
                if (m.mainType() == 22 && m.subCommand() == 60) pickup = m.payload();
            return !pickup.empty();
        },
        10000));
    ASSERT_EQ(pickup.size(), 12u);
    EXPECT_EQ(pickup[0], 2);
    uint64_t pickupId = 0;
    for (int i = 0; i < 8; ++i) pickupId |= uint64_t(pickup[4 + i]) << (8 * i);
    EXPECT_EQ(pickupId, kMainId);
    EXPECT_EQ(m_Log.Count(u"message dropped"), 0u) << m_Log.Dump();
    server.Stop();
    engine.Destroy();
}

// Entering the map: the camera stops looking at a fixed point and follows
// the main player from behind (the spawn's facing turned half about, tilted
// down, 90 units back), so the movement keys walk where the player looks.
TEST_F(SpawnEndToEndTest, TheEnteredMainPlayersCameraChasesItFromBehind) {
    WriteLevels();
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    ASSERT_NO_FATAL_FAILURE(StartConnected(engine, started));
    auto* camera = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
    ASSERT_NE(camera, nullptr);
    ValueScope<KViewport*> active(g_pActiveViewport, camera);
    camera->SetCamera(KVector3{0.0f, 0.0f, 0.0f}, KRotation{0, -2500, 8192}, 600.0f);  // a fixed point
    SSPAWNLOGINPLAYERINFO login = LoginRecord(0, 106.0f, 106.0f);
    login.nYaw = 0x4000;
    KPlayerBase* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(SpawnMain(engine, *started, kMainId, login, main));
    EXPECT_EQ(camera->GetChaseActor(), KPlayerFace(main).AsActor());
    EXPECT_EQ(camera->m_nCameraMode, 1);
    EXPECT_EQ(camera->m_nLookMode, 1);
    EXPECT_EQ(camera->m_Rot.yaw, KPlayerFace(main).AsActor()->m_Rot.yaw + 0x8000);
    EXPECT_EQ(camera->m_Rot.pitch, -3900);
    started->Stop();
    camera->Destroy();
    engine.Destroy();
}

}  // namespace
