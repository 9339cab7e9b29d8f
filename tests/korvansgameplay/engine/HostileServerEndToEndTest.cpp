// A server that sends what a good one never would, against the local test
// server: a second login spawn (7/0) under another id or the same one while
// the player stands on the map, warps (34/33) whose facing is any 32-bit value, the
// logout's answer (3/0, kind 6) with more messages behind it in the same
// block, a flood after the logout, and ten map changes in one block. The
// client keeps every body it draws, wraps its angles, leaves what follows
// a change of game state to the new state, closes the game link at the
// logout and answers Escape after the warps. A shortcut list (51/0) and an
// add reply with a backpack link of item id 0: the link is dropped with a
// log line and the player plays on.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameEngineTestBase.h"
#include "SessionWorld.h"
#include "TestServer.h"
#include "ValueScope.h"
#include "WorldMessages.h"
#include "actors/KSkeletalMeshSection.h"
#include "bridge/ObjectMessages.h"
#include "engine/GameStates.h"
#include "engine/KOrvanSystemDlg.h"
#include "input/InputManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "pawn/PlayerPawnState.h"
#include "pawn/WarpMessages.h"
#include "items/ItemAreaMain.h"
#include "skills/PlayerShortcut.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "skills/ShortcutMessages.h"
#include "scene/KViewport.h"
#include "script/KOrvanMovieDlg.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"
#include "pawn/KGhostManager.h"
#include "pawn/KGhostNPC.h"
#include "world/MapManager.h"
#include "world/NPCManager.h"
#include "base/SysFunctionManager.h"
#include "tutorial/KTutorialPlayer.h"

namespace {

constexpr uint64_t kHostileMainId = 0x1000000000000001ull;
constexpr uint64_t kHostileSecondId = 0x1000000000000077ull;
constexpr uint64_t kHostileNpcId = 0x3000000000000003ull;

class HostileServerEndToEndTest : public GameEngineTestBase {
protected:
    // A chase camera as the active viewport, until End.
    void UseCamera() {
        m_pCamera = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
        ASSERT_NE(m_pCamera, nullptr);
        m_Active.emplace(g_pActiveViewport, m_pCamera);
    }
    void End(KGamePlayEngine& engine, testserver::Server& server) {
        m_Active.reset();
        EndConnected(engine, server, m_pCamera);
    }
    // Connected, the main player on `mapId` at world (-150, -150).
    void Enter(KGamePlayEngine& engine, std::unique_ptr<testserver::Server>& server, uint32_t mapId) {
        KMainPlayerController* controller = nullptr;
        ASSERT_NO_FATAL_FAILURE(EnterConnected(engine, server, kHostileMainId, mapId, m_pMain, controller));
    }
    // An NPC of kind 10 beside the entered player.
    static SSPAWNKNPCMONSTERINFO NpcNearThePlayer() {
        SSPAWNKNPCMONSTERINFO record;
        record.fX = 290.0f;
        record.fY = 240.0f;
        record.wNPCID = 10;
        return record;
    }
    // The server's destroy order (8/0) for `id`.
    static std::vector<uint8_t> DestroyOrder(uint64_t id) {
        SObjectIdRecord gone;
        gone.qwObjectID = id;
        return testserver::RecordMessage(8, 0, gone);
    }
    // The entering black board goes as a server's movie would end it: the
    // movie window is no longer the lock dialog.
    void EndEnteringBoard(KGamePlayEngine& engine) {
        auto* movie = static_cast<KOrvanMovieDlg*>(KWindowManager::Instance()->GetDialog(KOrvanMovieDlg::kKind));
        if (movie && KWindowManager::Instance()->GetCurrentLayout()) {
            KWindowManager::Instance()->GetCurrentLayout()->UnLockDialog(movie, 1);
            movie->SetBlack(0);
        }
        for (int i = 0; i < 5; ++i) Frame(engine);
    }
    // Frames until no warp runs and no board is left that a warp waits
    // for (at most 200 frames of 100 ms).
    void SettleWarps(KGamePlayEngine& engine) {
        for (int i = 0; i < 200; ++i) {
            KPlayerBase* main = KPlayerBase::s_pMainPlayer;
            if (main && !main->PawnState().m_bWarping && !engine.m_pBridge->IsRestrictedMode() && CInputManager::Instance()->IsLock() == 0)
                break;
            Frame(engine, 100);
            if (m_pCamera) CTransitionManager::Instance()->TopLevelRender(m_pCamera);
        }
        for (int i = 0; i < 20; ++i) {
            Frame(engine, 100);
            if (m_pCamera) CTransitionManager::Instance()->TopLevelRender(m_pCamera);
        }
    }
    // The 34/33 order: map `mapId` at world (-150, -120), facing `yaw`.
    static std::vector<uint8_t> MapChange(uint32_t mapId, int32_t yaw, uint64_t playerId = kHostileMainId) {
        SOtherMapWarpInfo order;
        order.qwObjectID = playerId;
        order.dwMapID = mapId;
        order.fX = -150.0f;
        order.fY = -120.0f;
        order.nYaw = yaw;
        return testserver::RecordMessage(34, 33, order);
    }
    // The keyboard's Escape, as the game window hands it over.
    void Escape(KGamePlayEngine& engine) {
        CInputManager::Instance()->Process(0.2);
        CInputManager::Instance()->m_KeyboardReceiver.KeyDown(KMainPlayerController::kEscapeKey);
        CInputManager::Instance()->Process(0.02);
        CInputManager::Instance()->m_KeyboardReceiver.KeyUp(KMainPlayerController::kEscapeKey);
        CInputManager::Instance()->Process(0.02);
        Frame(engine);
    }
    static KDialogBase* SystemMenu() {
        return KWindowManager::Exists() ? KWindowManager::Instance()->GetDialog(KOrvanSystemDlg::kKind) : nullptr;
    }
    // Whether the body the actor wears is still its template's, alive.
    static ::testing::AssertionResult WearsLiveTemplate(KSkeletalMeshActor* actor, SNPCData* npc) {
        if (!npc || !npc->m_pResourceTemplate) return ::testing::AssertionFailure() << "the template is gone";
        KSkeletalMeshActor* t = npc->m_pResourceTemplate;
        if (t->IsDestroyed()) return ::testing::AssertionFailure() << "the template was destroyed";
        if (actor->m_pAnimResName != t->m_pAnimResName)
            return ::testing::AssertionFailure() << "the animation is not the template's";
        if (actor->m_vecpMeshSection.Count() != t->m_vecpMeshSection.Count())
            return ::testing::AssertionFailure() << "the sections are not the template's";
        for (int32_t i = 0; i < t->m_vecpMeshSection.Count(); ++i)
            if (actor->m_vecpMeshSection[i] != t->m_vecpMeshSection[i] || t->m_vecpMeshSection[i]->IsDestroyed())
                return ::testing::AssertionFailure() << "section " << i << " is gone";
        return ::testing::AssertionSuccess();
    }

    void SecondLoginSpawn(uint64_t secondId);

    KPlayerBase* m_pMain = nullptr;
    KViewport* m_pCamera = nullptr;
    std::optional<ValueScope<KViewport*>> m_Active;
};

// The entry's 7/0 again while an NPC and the map's ghosts stand on map 0,
// under `secondId`: another id spawns a main player anew and loads the map
// again; the player's own id puts it at the record's place. The frames tick
// and draw every body (the sanitizer build sees a freed one), then the
// player leaves for map 10000 (a warp order, or its own 7/0 there) and the
// templates nobody wears go.
void HostileServerEndToEndTest::SecondLoginSpawn(uint64_t secondId) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server, 0));
    SSPAWNKNPCMONSTERINFO record;
    record.fX = 290.0f;
    record.fY = 240.0f;
    record.wNPCID = 10;
    Deliver(engine, *server, {testserver::SpawnNPC(kHostileNpcId, record)});
    auto* npc = dynamic_cast<KNPCBase*>(Find(engine, kHostileNpcId));
    ASSERT_NE(npc, nullptr) << m_Log.Dump();
    ASSERT_TRUE(WearsLiveTemplate(npc, npc->m_pNPCData));
    KGhostManager* ghosts = KGhostManager::Instance();
    ASSERT_FALSE(ghosts->m_vecGhost.IsEmpty()) << "the sample map places ghosts";
    const int32_t ghostCount = ghosts->m_vecGhost.Count();
    const std::set<KGhostNPC*> firstGhosts(ghosts->m_vecGhost.begin(), ghosts->m_vecGhost.end());
    const bool sameId = secondId == kHostileMainId;

    Deliver(engine, *server, {testserver::SpawnLoginPlayer(secondId, LoginRecord(0, 120.0f, 130.0f))});
    for (int i = 0; i < 5; ++i) {
        Frame(engine, 100);
        KObject::RoutineWork(3600.0);
    }
    ASSERT_EQ(Find(engine, kHostileNpcId), npc);
    EXPECT_FALSE(npc->IsDestroyed());
    EXPECT_TRUE(WearsLiveTemplate(npc, npc->m_pNPCData));
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Find(engine, secondId), main);
    if (sameId) {
        // The same body, moved on the map it stands on (a map of 512:
        // world = record - 256).
        EXPECT_EQ(main, m_pMain);
        EXPECT_FLOAT_EQ(main->m_Pos.x, 120.0f - 256.0f);
        EXPECT_FLOAT_EQ(main->m_Pos.y, 130.0f - 256.0f);
    }
    // Another id loads the map's ghosts once more, replacing the first ones;
    // the same id keeps them.
    EXPECT_EQ(ghosts->m_vecGhost.Count(), ghostCount);
    for (KGhostNPC* ghost : ghosts->m_vecGhost) {
        ASSERT_NE(ghost, nullptr);
        if (sameId) EXPECT_EQ(firstGhosts.count(ghost), 1u);
        EXPECT_FALSE(ghost->IsDestroyed());
        if (ghost->m_pNPCData && !ghost->m_vecpMeshSection.IsEmpty())
            EXPECT_TRUE(WearsLiveTemplate(ghost, ghost->m_pNPCData)) << ghost->m_strNickName.View().size();
    }
    // Away to map 10000: no one wears the templates, they go.
    Deliver(engine, *server,
            {sameId ? testserver::SpawnLoginPlayer(secondId, LoginRecord(10000, 106.0f, 106.0f))
                    : MapChange(10000, 0, secondId)});
    SettleWarps(engine);
    ASSERT_NE(KPlayerBase::s_pMainPlayer, nullptr);
    ASSERT_NE(KPlayerBase::s_pMainPlayer->m_pNowMapData, nullptr);
    EXPECT_EQ(KPlayerBase::s_pMainPlayer->m_pNowMapData->m_dwMapID, 10000u) << m_Log.Dump();
    SNPCData* data = nullptr;
    ASSERT_EQ(CNPCManager::Instance()->GetNPCData(10, data), 0);
    EXPECT_EQ(data->m_pResourceTemplate, nullptr);
    End(engine, *server);
}

TEST_F(HostileServerEndToEndTest, ASecondLoginSpawnUnderAnotherIdLeavesEveryBodyOnTheMapWhole) {
    SecondLoginSpawn(kHostileSecondId);
}

TEST_F(HostileServerEndToEndTest, ASecondLoginSpawnUnderTheSameIdMovesThePlayerAndLeavesEveryBodyWhole) {
    SecondLoginSpawn(kHostileMainId);
}

TEST_F(HostileServerEndToEndTest, AMapChangesFacingFromTheWireWrapsWithinOneTurn) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server, 10000));
    ASSERT_NO_FATAL_FAILURE(UseCamera());
    struct Case {
        int32_t wire;
        int32_t facing;  // the player's facing after the change
        int32_t camera;  // the chase camera's: half a turn on
    };
    const Case cases[] = {
        {0x7FFFFFFF, 0xFFFF, 0x17FFF},
        {int32_t(0x80000000u), 0, 0x8000},
        {-1, 0xFFFF, 0x17FFF},
        {0x1234, 0x1234, 0x9234},
        {0x12345, 0x2345, 0xA345},
    };
    uint32_t map = 20000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        Deliver(engine, *server, {MapChange(map, c.wire)});
        SettleWarps(engine);
        KPlayerBase* main = KPlayerBase::s_pMainPlayer;
        ASSERT_NE(main, nullptr);
        ASSERT_NE(main->m_pNowMapData, nullptr);
        ASSERT_EQ(main->m_pNowMapData->m_dwMapID, map) << m_Log.Dump();
        EXPECT_EQ(main->m_Rot.yaw, c.facing);
        EXPECT_EQ(m_pCamera->m_Rot.yaw, c.camera);
        map = map == 20000 ? 10000 : 20000;
    }
    End(engine, *server);
}

TEST_F(HostileServerEndToEndTest, WhatFollowsTheLogoutsAnswerInItsBlockIsNeverDispatched) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server, 10000));
    KLevel* mapLevel = dynamic_cast<KLevel*>(m_pMain->m_pLevel);
    ASSERT_NE(mapLevel, nullptr);
    const int32_t levels = engine.GetKLevelCount();
    // One block: the answer "to the login screen", then a spawn of a main
    // player on another map and an NPC.
    SSPAWNKNPCMONSTERINFO npc;
    npc.fX = 290.0f;
    npc.fY = 240.0f;
    npc.wNPCID = 10;
    const std::vector<std::vector<uint8_t>> block{
        testserver::RecordMessage(3, 0, SLogoutAnswerRecord{0, 1, 6}),
        testserver::SpawnLoginPlayer(kHostileSecondId, LoginRecord(20000, 106.0f, 106.0f)),
        testserver::SpawnNPC(kHostileNpcId, npc),
    };
    Deliver(engine, *server, block);
    EXPECT_EQ(engine.GetState(), GameState_Login::Instance()) << m_Log.Dump();
    for (int i = 0; i < 5; ++i) Frame(engine);
    EXPECT_EQ(engine.GetState(), GameState_Login::Instance()) << m_Log.Dump();
    // No map was loaded under the login screens, nobody was spawned.
    EXPECT_EQ(KPlayerBase::s_pMainPlayer, nullptr);
    EXPECT_EQ(Find(engine, kHostileSecondId), nullptr);
    EXPECT_EQ(Find(engine, kHostileNpcId), nullptr);
    EXPECT_EQ(engine.GetKLevelNoby(KBasicString(u"S002R000")), -1);
    EXPECT_LE(engine.GetKLevelCount(), levels);
    End(engine, *server);
}

TEST_F(HostileServerEndToEndTest, TheLogoutClosesTheGameLinkSoAFloodAfterItIsNeverQueued) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server, 10000));
    CMessageService& service = engine.m_pBridge->GetMessageService();
    ASSERT_EQ(service.GetActiveCount(), 1);
    Deliver(engine, *server, {testserver::RecordMessage(3, 0, SLogoutAnswerRecord{0, 1, 6})});
    ASSERT_EQ(engine.GetState(), GameState_Login::Instance()) << m_Log.Dump();
    EXPECT_EQ(engine.m_pBridge->GetConnection(), nullptr);
    // The network thread lets the connection go at its next round (on the
    // injected clock, which the frames move on): the service holds none and
    // the server sees the client go.
    EXPECT_TRUE(nettest::WaitFor(
        [&] {
            Frame(engine, 100);
            service.Wake();
            return service.GetActiveCount() == 0;
        },
        10000));
    EXPECT_TRUE(server->WaitUntil([](const testserver::Stats& s, const auto&) { return s.clientClosed; }, 10000));
    // A flood of big messages finds nobody to queue it.
    const std::vector<uint8_t> big(8000 - 4, 0x5A);
    for (int i = 0; i < 50; ++i) server->SendMessage(73, 200, big);
    for (int i = 0; i < 5; ++i) Frame(engine);
    EXPECT_EQ(engine.m_pBridge->GetConnection(), nullptr);
    EXPECT_EQ(service.GetActiveCount(), 0);
    EXPECT_EQ(engine.m_pBridge->Process(), 0);  // nothing to dispatch from
    End(engine, *server);
}

TEST_F(HostileServerEndToEndTest, TenMapChangesInOneBlockThenEscapeOpensTheSystemMenu) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server, 0));
    ASSERT_NO_FATAL_FAILURE(UseCamera());
    EndEnteringBoard(engine);
    KDialogBase* menu = SystemMenu();
    ASSERT_NE(menu, nullptr);
    // Before: Escape opens the menu and closes it again.
    Escape(engine);
    ASSERT_FALSE(menu->IsHidden()) << m_Log.Dump();
    Escape(engine);
    ASSERT_TRUE(menu->IsHidden());

    std::vector<std::vector<uint8_t>> block;
    // The local test server's own answer to the sample warp point, ten
    // times: into map 20000 onto its carrier point 201.
    for (int i = 0; i < 10; ++i) block.push_back(testserver::SessionWorld::WarpAnswer(kHostileMainId));
    server->ClearReceived();
    Deliver(engine, *server, block);
    // Three seconds of frames: the first order's loading board (1 s) and
    // map change; the nine repeats find the player there already.
    for (int i = 0; i < 60; ++i) {
        Frame(engine, 50);
        CTransitionManager::Instance()->TopLevelRender(m_pCamera);
    }
    engine.m_pBridge->FlushMessage();
    // Every order is answered with its arrival.
    EXPECT_TRUE(server->WaitUntil(
        [](const testserver::Stats&, const std::vector<testserver::Message>& received) {
            size_t arrivals = 0;
            for (const testserver::Message& m : received) arrivals += m.mainType() == 34 && m.subCommand() == 43;
            return arrivals == 10;
        },
        5000));
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->m_pNowMapData, nullptr);
    EXPECT_EQ(main->m_pNowMapData->m_dwMapID, 20000u) << m_Log.Dump();
    EXPECT_EQ(main->PawnState().m_bWarping, 0);
    EXPECT_EQ(CInputManager::Instance()->IsLock(), 0);
    EXPECT_FALSE(engine.m_pBridge->IsRestrictedMode());
    Escape(engine);
    EXPECT_FALSE(menu->IsHidden()) << m_Log.Dump();
    End(engine, *server);
}

// Map changes (34/33) onto the map the player stands on, one after the
// other: the chase camera keeps following the player (the viewport's chase
// is never left without its actor) and the game plays on.
TEST_F(HostileServerEndToEndTest, MapChangesOntoTheSameMapKeepTheChaseCameraOnThePlayer) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server, 10000));
    ASSERT_NO_FATAL_FAILURE(UseCamera());
    for (int32_t yaw : {0x1000, 0x2000, 0x3000}) {
        SCOPED_TRACE(yaw);
        Deliver(engine, *server, {MapChange(10000, yaw)});
        SettleWarps(engine);
        KPlayerBase* main = KPlayerBase::s_pMainPlayer;
        ASSERT_NE(main, nullptr);
        ASSERT_NE(main->m_pNowMapData, nullptr);
        EXPECT_EQ(main->m_pNowMapData->m_dwMapID, 10000u) << m_Log.Dump();
        EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
        EXPECT_EQ(main->PawnState().m_bWarping, 0);
        EXPECT_EQ(main->m_Rot.yaw, yaw);
        EXPECT_EQ(m_pCamera->GetChaseActor(), main);
    }
    EXPECT_FALSE(m_Log.Contains(u"KViewport::")) << m_Log.Dump();
    End(engine, *server);
}

// Destroy orders (8/0) as a server may send them in one block: for an NPC
// on the map, for it again, for an id never spawned, and for the NPC
// spawned anew under the same id and destroyed once more. Each actor
// leaves the level once; the orders for what is gone find nothing.
TEST_F(HostileServerEndToEndTest, DestroyOrdersForAnActorTwiceOrNeverSpawnedLeaveTheLevelWhole) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server, 0));
    const SSPAWNKNPCMONSTERINFO record = NpcNearThePlayer();
    Deliver(engine, *server, {testserver::SpawnNPC(kHostileNpcId, record)});
    ASSERT_NE(Find(engine, kHostileNpcId), nullptr) << m_Log.Dump();
    m_Log.Clear();
    Deliver(engine, *server,
            {DestroyOrder(kHostileNpcId), DestroyOrder(kHostileNpcId), DestroyOrder(0x3000000000000099ull),
             testserver::SpawnNPC(kHostileNpcId, record), DestroyOrder(kHostileNpcId), DestroyOrder(kHostileNpcId)});
    for (int i = 0; i < 5; ++i) {
        Frame(engine, 100);
        KObject::RoutineWork(3600.0);
    }
    EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    EXPECT_EQ(Find(engine, kHostileNpcId), nullptr);
    EXPECT_EQ(KPlayerBase::s_pMainPlayer, m_pMain);
    EXPECT_FALSE(m_Log.Contains(u"UnRegKActor() fail")) << m_Log.Dump();
    EXPECT_FALSE(m_Log.Contains(u"Fatal error!!")) << m_Log.Dump();
    End(engine, *server);
}

// A destroy order naming the main player's own id is refused with a
// warning: the player stays bound, on its level and in play, and a later
// order for an NPC is still carried out.
TEST_F(HostileServerEndToEndTest, ADestroyOrderForTheMainPlayerIsRefusedAndThePlayerPlaysOn) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server, 0));
    const SSPAWNKNPCMONSTERINFO record = NpcNearThePlayer();
    Deliver(engine, *server, {testserver::SpawnNPC(kHostileNpcId, record)});
    ASSERT_NE(Find(engine, kHostileNpcId), nullptr) << m_Log.Dump();
    m_Log.Clear();
    Deliver(engine, *server, {DestroyOrder(kHostileMainId), DestroyOrder(kHostileNpcId)});
    for (int i = 0; i < 5; ++i) {
        Frame(engine, 100);
        KObject::RoutineWork(3600.0);
    }
    EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    EXPECT_EQ(KPlayerBase::s_pMainPlayer, m_pMain);
    EXPECT_EQ(Find(engine, kHostileMainId), m_pMain);
    EXPECT_FALSE(m_pMain->IsDestroyed());
    EXPECT_EQ(m_pMain->m_pLevel, engine.GetActiveKLevel());
    EXPECT_EQ(Find(engine, kHostileNpcId), nullptr);
    EXPECT_TRUE(m_Log.Contains(u"GameClientBridge::ProcessDestroyKActorCommand 8/0 names the main player's own id "
                               u"0x1000000000000001: refused, the player stays"))
        << m_Log.Dump();
    EXPECT_FALSE(m_Log.Contains(u"Fatal error!!")) << m_Log.Dump();
    End(engine, *server);
}

// Another player's spawn (7/1) under the main player's own id, its record
// placing him far across the map: refused with a warning, the main player
// stays where he stands, the main player and in control, and another
// player's spawn after it is still carried out.
TEST_F(HostileServerEndToEndTest, AnotherPlayersSpawnUnderTheMainPlayersIdIsRefusedAndThePlayerStays) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    KMainPlayerController* controller = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterConnected(engine, server, kHostileMainId, 0, m_pMain, controller));
    const KVector3 place = m_pMain->m_Pos;
    SSPAWNOTHERPAWNINFO far;
    far.wX = 400;  // world (144, 144) on the map of 512: 294 units away
    far.wY = 400;
    far.strName = u"Impostor";
    m_Log.Clear();
    Deliver(engine, *server,
            {testserver::SpawnOtherPawn(kHostileMainId, far), testserver::SpawnOtherPawn(kHostileSecondId, far)});
    for (int i = 0; i < 5; ++i) Frame(engine, 100);
    EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    EXPECT_EQ(KPlayerBase::s_pMainPlayer, m_pMain);
    EXPECT_EQ(Find(engine, kHostileMainId), m_pMain);
    EXPECT_EQ(m_pMain->m_bMainPlayer, 1);
    EXPECT_FLOAT_EQ(m_pMain->m_Pos.x, place.x);
    EXPECT_FLOAT_EQ(m_pMain->m_Pos.y, place.y);
    EXPECT_NE(m_pMain->m_strName.View(), u"Impostor");
    EXPECT_EQ(CInputManager::Instance()->m_pController, controller);
    EXPECT_EQ(m_pMain->GetController(), controller);
    KActor* other = Find(engine, kHostileSecondId);
    ASSERT_NE(other, nullptr) << m_Log.Dump();
    EXPECT_NE(other, m_pMain);
    EXPECT_TRUE(m_Log.Contains(u"GameClientBridge::HandleSpawnKActor 7/1 names the main player's own id "
                               u"0x1000000000000001: refused, the player stays"))
        << m_Log.Dump();
    EXPECT_FALSE(m_Log.Contains(u"Fatal error!!")) << m_Log.Dump();
    End(engine, *server);
}

// A tutorial player's spawn (7/4) while the game plays (the tutorial
// switched on, its map in the tree): refused with a warning, nothing is
// loaded or spawned, and the main player keeps the input's controller on
// the level he stands on. The engine refuses a tutorial player's pawn
// outside the tutorial too, whoever asks for it.
TEST_F(HostileServerEndToEndTest, ATutorialPlayersSpawnWhilePlayingIsRefusedAndThePlayerKeepsHisController) {
    std::string error;
    ASSERT_TRUE(LevelWriter::WriteTutorialLevel(m_Tree.Root(), &error)) << error;
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    KMainPlayerController* controller = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterConnected(engine, server, kHostileMainId, 0, m_pMain, controller));
    ASSERT_TRUE(CSysFunctionManager::IsSwitchOn(FO_ENABLETUTORIAL)) << "the sample tree plays the tutorial";
    ASSERT_EQ(CInputManager::Instance()->m_pController, controller);
    KLevelBase* level = m_pMain->m_pLevel;
    ASSERT_EQ(engine.GetActiveKLevel(), level);
    const int32_t levels = engine.GetKLevelCount();
    constexpr uint64_t kTutorialId = 0x2000000000000044ull;
    m_Log.Clear();
    Deliver(engine, *server, {testserver::SpawnTutorialPlayer(kTutorialId, SSPAWNTUTORIALPLAYERINFO{})});
    for (int i = 0; i < 5; ++i) Frame(engine, 100);
    EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
    EXPECT_EQ(CInputManager::Instance()->m_pController, controller);
    EXPECT_EQ(KPlayerBase::s_pMainPlayer, m_pMain);
    EXPECT_EQ(engine.GetActiveKLevel(), level);
    EXPECT_EQ(engine.GetKLevelCount(), levels);
    EXPECT_EQ(Find(engine, kTutorialId), nullptr);
    EXPECT_TRUE(m_Log.Contains(u"GameClientBridge::HandleSpawnKActor 7/4 spawns a tutorial player 0x2000000000000044 "
                               u"outside the tutorial: refused, the main player keeps its controller"))
        << m_Log.Dump();

    m_Log.Clear();
    EXPECT_EQ(engine.SpawnKPlayer(KRUNTIME_CLASS(KTutorialPlayer), m_pMain->m_Pos, KBasicString(),
                                  KGamePlayEngine::kPlayerKindTutorial, KRotation{}),
              nullptr);
    EXPECT_EQ(CInputManager::Instance()->m_pController, controller);
    EXPECT_EQ(m_pMain->GetController(), controller);
    EXPECT_TRUE(m_Log.Contains(u"KGamePlayEngine::SpawnKPlayer a tutorial player outside the tutorial: refused, the "
                               u"main player keeps its controller"))
        << m_Log.Dump();
    End(engine, *server);
}

// The shortcut list as the server sends it after the spawn (09 00 33 00,
// the player's id, action 0, three bytes, sixty entries of eight bytes),
// entry 4 of type `type` with item id 0, and the add reply (action 1,
// result 1) that puts the same link into slot 7.
TEST_F(HostileServerEndToEndTest, ABackpackLinkWithItemIdZeroIsDroppedAndThePlayerPlaysOn) {
    constexpr uint64_t kShortcutPlayer = 1001;
    const auto update = [](uint8_t type) {
        std::vector<uint8_t> bytes = {0x09, 0x00, 0x33, 0x00, 0xE9, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (int slot = 0; slot < 60; ++slot) {
            const std::vector<uint8_t> entry =
                slot == 4 ? std::vector<uint8_t>{type, 0, 0, 0, 0, 0, 0, 0} : std::vector<uint8_t>{15, 0, 0, 0, 4, 0, 0, 0};
            bytes.insert(bytes.end(), entry.begin(), entry.end());
        }
        return bytes;
    };
    // 51/0 action 1: type 1, index 0, slot 7, result 1, item id 0.
    const std::vector<uint8_t> add = {0x09, 0x00, 0x33, 0x00, 0xE9, 0x03, 0, 0, 0, 0, 0, 0,
                                      0x01, 0x01, 0x00, 0x07, 0x01, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        std::vector<uint8_t> message;
        int32_t slot;
        uint8_t type;            // what the slot holds after it
        const char16_t* logged;  // null: no line
    };
    const Case cases[] = {
        {"update, entry 4 an empty entry", update(0), 4, 0, nullptr},
        {"update, entry 4 a backpack link of item 0", update(1), 4, 0,
         u"CPlayerShortcut::S2CUpdateShortcut slot 4: a backpack link (type 1, index 0) with item id 0, entry dropped"},
        // The refused reply leaves the slot with the list's entry.
        {"add reply, a backpack link of item 0", add, 7, 15,
         u"CPlayerShortcut::S2CAddShortcut slot 7: a backpack link (type 1, index 0) with item id 0, entry dropped"},
    };
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    KMainPlayerController* controller = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterConnected(engine, server, kShortcutPlayer, 0, m_pMain, controller));
    // What the backpack's refresh of a link needs: the spawned player's
    // backpack and the item tables.
    ASSERT_NE(m_pMain->GetItemAreaMain(), nullptr);
    ASSERT_GT(m_pMain->GetItemAreaMain()->GetTotalSize(), 0);
    CPlayerShortcut* shortcut = m_pMain->GetPlayerShortcut();
    ASSERT_NE(shortcut, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        Deliver(engine, *server, {c.message});
        for (int i = 0; i < 3; ++i) Frame(engine);
        EXPECT_EQ(engine.GetState(), GameState_Playing::Instance()) << m_Log.Dump();
        EXPECT_EQ(KPlayerBase::s_pMainPlayer, m_pMain);
        EXPECT_EQ(shortcut->m_bLoadedShortcut, 1);
        EXPECT_EQ(shortcut->Entry(c.slot).byType, c.type);
        EXPECT_EQ(shortcut->Entry(0), (SShortcutData{15, 0, {}, 4}));
        if (c.logged) EXPECT_TRUE(m_Log.Contains(c.logged)) << m_Log.Dump();
        EXPECT_FALSE(m_Log.Contains(u"Fatal error!!")) << m_Log.Dump();
    }
    End(engine, *server);
}

}  // namespace
