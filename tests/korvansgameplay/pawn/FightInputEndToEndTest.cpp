// Fighting and the mouse and keys as a new user meets them, against the local
// test server: the cursor over a wolf (a hostile monster), the guide (a
// friendly NPC) and the ground; a click on the wolf locks it (43/0 mode 2),
// a second attacks (mode 3); the server's attacks play blows through one
// blow order; Escape cancels the hunt, then the target, then opens the
// system menu; a right drag turns the camera; sitting tells the server
// (36/4) and the server's change to the seated state sinks the view.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "GameEngineTestBase.h"
#include "NetTestSupport.h"
#include "PlatformWindow.h"
#include "TestServer.h"
#include "ValueScope.h"
#include "WorldMessages.h"
#include "base/KPlayerFace.h"
#include "base/OrvansDialogKinds_Engine.h"
#include "base/OrvansDialogKinds_Hud_TargetBlood.h"
#include "input/InputManager.h"
#include "options/KOrvansInputMapper.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "script/KOrvanMovieDlg.h"
#include "ui/KDialogBase.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint64_t kFightMainId = 0x1000000000000001ull;
constexpr uint64_t kWolfId = 0x3000000000000003ull;
constexpr uint64_t kGuideId = 0x3000000000000004ull;

class FightInputEndToEndTest : public GameEngineTestBase {
protected:
    void End(KGamePlayEngine& engine, testserver::Server& server) {
        m_pActive.reset();
        EndConnected(engine, server, m_pViewport);
    }
    // The main player at world (-150, -150), the wolf at (-100, -150), the
    // guide at (-150, -100).
    void Enter(KGamePlayEngine& engine, std::unique_ptr<testserver::Server>& server) {
        ASSERT_NO_FATAL_FAILURE(EnterConnected(engine, server, kFightMainId, 0, m_pMain, m_pController));
        SSPAWNKNPCMONSTERINFO wolf;
        wolf.fX = 156.0f;
        wolf.fY = 106.0f;
        wolf.wNPCID = 10;
        SSPAWNKNPCMONSTERINFO guide;
        guide.fX = 106.0f;
        guide.fY = 156.0f;
        guide.wNPCID = 20;
        Deliver(engine, *server, {testserver::SpawnNPC(kWolfId, wolf), testserver::SpawnNPC(kGuideId, guide)});
        m_pWolf = dynamic_cast<KNPCBase*>(Find(engine, kWolfId));
        m_pGuide = dynamic_cast<KNPCBase*>(Find(engine, kGuideId));
        ASSERT_NE(m_pWolf, nullptr) << m_Log.Dump();
        ASSERT_NE(m_pGuide, nullptr);
        ASSERT_NO_FATAL_FAILURE(LookDownAt(MainPawn()->m_Pos.x, MainPawn()->m_Pos.y));
        MainPawn()->m_pLevel->AddKViewport(m_pViewport);
        m_pActive = std::make_unique<ValueScope<KViewport*>>(g_pActiveViewport, m_pViewport);
        // Bodies loaded (the camera's scene walk asks for them), so the pick
        // ray meets them; the loaders run at the machine's pace, so frames
        // run until they are.
        ASSERT_TRUE(nettest::WaitFor(
            [&] {
                if (m_pWolf->PossessResource() && m_pGuide->PossessResource()) return true;
                Frame(engine, 20);
                return false;
            },
            60000))
            << m_Log.Dump();
        auto* movie = static_cast<KOrvanMovieDlg*>(KWindowManager::Instance()->GetDialog(KOrvanMovieDlg::kKind));
        if (movie && KWindowManager::Instance()->GetCurrentLayout()) {
            KWindowManager::Instance()->GetCurrentLayout()->UnLockDialog(movie, 1);
            movie->SetBlack(0);
        }
        for (int i = 0; i < 5; ++i) Frame(engine);  // the entering board fades out
    }
    // A perspective camera as the game's: 90 units behind the player
    // (facing east), a little above, looking at the player; the wolf ahead
    // is in view.
    void LookFromBehind(KGamePlayEngine& engine) {
        m_pViewport->m_rcScreen.nWidth = 640;
        m_pViewport->m_rcScreen.nHeight = 480;
        m_pViewport->UpdateProjMatrix();
        const KVector3 at = MainPawn()->m_Pos;
        m_pViewport->SetCamera(at + KVector3{-90.0f, 0.0f, 40.0f}, at + KVector3{0.0f, 0.0f, 10.0f},
                               KVector3{0, 0, 1});
        m_pViewport->ComputeFurstum();
        // Frames with this camera, so that the pawns in its view are loaded.
        ASSERT_TRUE(nettest::WaitFor(
            [&] {
                if (m_pWolf->PossessResource()) return true;
                Frame(engine, 20);
                m_pViewport->SetCamera(at + KVector3{-90.0f, 0.0f, 40.0f}, at + KVector3{0.0f, 0.0f, 10.0f},
                                       KVector3{0, 0, 1});
                m_pViewport->ComputeFurstum();
                return false;
            },
            60000));
        ASSERT_TRUE(m_pViewport->m_Frustum.CheckSphere(m_pWolf->m_Pos.x, m_pWolf->m_Pos.y, m_pWolf->m_Pos.z, 1.0f));
    }
    // A camera 150 units above the point, looking straight down.
    void LookDownAt(float x, float y) { PointCameraDown(m_pViewport, x, y); }
    static void Window(uint32_t kind, uint32_t button, int32_t x, int32_t y) { SendMouseMessage(kind, button, x, y); }
    // The mouse rests at the screen's centre, the camera above the point,
    // until the cursor refresh has run. (A frame moves the hand-set camera,
    // so it is set again after the frame in which the windows see the mouse.)
    int32_t HoverCentre(KGamePlayEngine& engine, float x, float y) {
        for (int32_t dx : {1, 0}) {  // the windows learn the mouse left them over two moves
            Window(Platform::WindowMsg::MouseMove, 0, 320 + dx, 240);
            CInputManager::Instance()->Process(0.02);
        }
        Frame(engine);
        LookDownAt(x, y);
        for (int i = 0; i < 3; ++i) CInputManager::Instance()->Process(0.2);
        return m_pViewport->GetCursorType();
    }
    void ClickCentre(KGamePlayEngine& engine, float x, float y) {
        LookDownAt(x, y);
        Window(Platform::WindowMsg::ButtonDown, 1, 320, 240);
        Window(Platform::WindowMsg::ButtonUp, 1, 320, 240);
        CInputManager::Instance()->Process(0.02);
        Frame(engine);
    }
    void Escape(KGamePlayEngine& engine) {
        CInputManager::Instance()->Process(0.2);  // a click's input-method cancel blocks keys for 0.1 s
        CInputManager::Instance()->m_KeyboardReceiver.KeyDown(KMainPlayerController::kEscapeKey);
        CInputManager::Instance()->Process(0.02);
        CInputManager::Instance()->m_KeyboardReceiver.KeyUp(KMainPlayerController::kEscapeKey);
        CInputManager::Instance()->Process(0.02);
        Frame(engine);
    }
    // The client's messages of a main type and sub command the server holds,
    // once it holds 'count'.
    std::vector<std::vector<uint8_t>> Received(testserver::Server& server, KGamePlayEngine& engine, uint8_t mainType,
                                               uint8_t sub, size_t count) {
        engine.m_pBridge->FlushMessage();
        std::vector<std::vector<uint8_t>> out;
        nettest::WaitFor(
            [&] {
                out.clear();
                for (const testserver::Message& m : server.Received())
                    if (m.mainType() == mainType && m.subCommand() == sub) out.push_back(m.bytes);
                return out.size() >= count;
            },
            10000);
        return out;
    }

    // The entered main player as its face and as the pawn it is.
    KPlayerFace Main() const { return KPlayerFace(m_pMain); }
    KPawnBase* MainPawn() const { return Main().AsPawn(); }

    KViewport* m_pViewport = nullptr;
    std::unique_ptr<ValueScope<KViewport*>> m_pActive;
    KPlayerBase* m_pMain = nullptr;
    KNPCBase* m_pWolf = nullptr;
    KNPCBase* m_pGuide = nullptr;
    KMainPlayerController* m_pController = nullptr;
};

TEST_F(FightInputEndToEndTest, TheServersHuntWalksIntoReachFrameAfterFrameAndTheFirstBlowGoesOut) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    // Its running speed (36/5: 40.0 units a second).
    Deliver(engine, *server, {testserver::MoveSpeed(kFightMainId, 40.0f)});
    // The player 100 units from the wolf: farther than the reach (both
    // collision radii and the attack range).
    const float start = m_pWolf->m_Pos.x - 100.0f;
    MainPawn()->m_pLevel->MoveKActorPos(MainPawn(), KVector3{start, MainPawn()->m_Pos.y, MainPawn()->m_Pos.z});
    ASSERT_GT(100.0f, m_pWolf->GetCollisionRadius() + float(MainPawn()->GetAtkRange()) + MainPawn()->GetCollisionRadius());
    ClickCentre(engine, m_pWolf->m_Pos.x, m_pWolf->m_Pos.y);
    ClickCentre(engine, m_pWolf->m_Pos.x, m_pWolf->m_Pos.y);
    ASSERT_EQ(Received(*server, engine, 43, 0, 2).size(), 2u) << m_Log.Dump();
    server->ClearReceived();
    Deliver(engine, *server,
            {testserver::LockAndHunt(kFightMainId, 3, kWolfId, kFightMainId, 100, 100, 156.0f, 106.0f)});
    ASSERT_EQ(MainPawn()->GetEnemyPawn(), m_pWolf);
    // The hunt is followed between the server's messages: frames of the
    // engine clock bring the player to the wolf and the first blow out.
    // The server's thread may take the blow in some frames after the client
    // sent it (on a busy machine, after all 400): what it has not taken by
    // then is waited for, and the player, in reach, may have struck again,
    // from the same place.
    std::vector<std::vector<uint8_t>> blows;
    for (int i = 0; i < 400 && blows.empty(); ++i) {
        Frame(engine, 20);
        engine.m_pBridge->FlushMessage();
        for (const testserver::Message& m : server->Received())
            if (m.mainType() == 43 && m.subCommand() == 1) blows.push_back(m.bytes);
    }
    if (blows.empty()) blows = Received(*server, engine, 43, 1, 1);
    ASSERT_FALSE(blows.empty()) << "the player stands at " << MainPawn()->m_Pos.x << ", " << MainPawn()->m_Pos.y << "\n"
                                << m_Log.Dump();
    ASSERT_EQ(blows[0].size(), 16u);
    int32_t halfWidth = 0, halfHeight = 0;
    ASSERT_TRUE(MainPawn()->GetMapHalfSize(halfWidth, halfHeight));
    const uint16_t x = uint16_t(blows[0][4] | (blows[0][5] << 8));
    EXPECT_EQ(x, uint16_t(int32_t(MainPawn()->m_Pos.x + float(halfWidth))));
    EXPECT_GT(MainPawn()->m_Pos.x, start + 10.0f) << "it walked toward the wolf";
    // It stops in reach: the gap between the bodies is at most the attack
    // range and the 3 units a chase allows.
    const float gap = m_pWolf->m_Pos.x - MainPawn()->m_Pos.x - m_pWolf->GetCollisionRadius() - MainPawn()->GetCollisionRadius();
    EXPECT_LE(gap, float(MainPawn()->GetAtkRange()) + 3.0f);
    EXPECT_EQ(blows[0][8], uint8_t(kWolfId));
    EXPECT_EQ(blows[0][15], uint8_t(kWolfId >> 56));
    End(engine, *server);
}

TEST_F(FightInputEndToEndTest, CursorsLockAttackBlowsEscapeCameraAndSitting) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));

    // The cursor over the wolf, the guide and bare ground.
    EXPECT_EQ(HoverCentre(engine, m_pWolf->m_Pos.x, m_pWolf->m_Pos.y), KMainPlayerController::kCursorAttack);
    EXPECT_EQ(HoverCentre(engine, m_pGuide->m_Pos.x, m_pGuide->m_Pos.y), KMainPlayerController::kCursorTalk);
    EXPECT_EQ(HoverCentre(engine, -200.0f, -200.0f), KMainPlayerController::kCursorGround);

    // Clicking the wolf locks it; clicking again attacks it.
    server->ClearReceived();
    ClickCentre(engine, m_pWolf->m_Pos.x, m_pWolf->m_Pos.y);
    EXPECT_EQ(Main().GetTargetPawn(), m_pWolf);
    ClickCentre(engine, m_pWolf->m_Pos.x, m_pWolf->m_Pos.y);
    const auto locks = Received(*server, engine, 43, 0, 2);
    ASSERT_EQ(locks.size(), 2u) << m_Log.Dump();
    EXPECT_EQ(locks[0][4], 2);
    EXPECT_EQ(locks[1][4], 3);
    for (const auto& lock : locks) {
        ASSERT_EQ(lock.size(), 16u);
        EXPECT_EQ(lock[8], uint8_t(kWolfId));
        EXPECT_EQ(lock[15], uint8_t(kWolfId >> 56));
    }

    // The server starts the hunt and plays four blows: one order.
    Deliver(engine, *server,
            {testserver::LockAndHunt(kFightMainId, 3, kWolfId, kFightMainId, 100, 100, 156.0f, 106.0f)});
    EXPECT_EQ(MainPawn()->GetEnemyPawn(), m_pWolf);
    std::set<int32_t> blows;
    for (int i = 0; i < 4; ++i) {
        Deliver(engine, *server, {testserver::StartAttack(kFightMainId, 0, 106, 106, kWolfId)});
        EXPECT_EQ(m_pController->GetCurrentState(), 1) << i << m_Log.Dump();
        blows.insert(MainPawn()->m_nPlayMotionEndEvent);
        EXPECT_EQ(m_pController->m_AttackState.m_byComboStep, i + 1);
    }
    EXPECT_EQ(blows, (std::set<int32_t>{100, 101, 102, 103}));

    // Escape: the hunt, then the target, then the system menu.
    server->ClearReceived();
    m_pController->SetCurrentState(2, 1, 0.0f);
    // No window holds the key focus: the keys reach the scene.
    EXPECT_EQ(KWindowManager::GetFocus(), nullptr);
    Escape(engine);
    EXPECT_EQ(MainPawn()->GetEnemyPawn(), nullptr);
    EXPECT_EQ(Main().GetTargetPawn(), m_pWolf);
    Escape(engine);
    EXPECT_EQ(Main().GetTargetPawn(), nullptr);
    const auto drops = Received(*server, engine, 43, 0, 2);
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0][4], 1);
    EXPECT_EQ(drops[1][4], 0);
    KDialogBase* menu = KWindowManager::Instance()->GetDialog(eDialog_SystemDlg);
    ASSERT_NE(menu, nullptr);
    menu->ShowWindow(eShow_Hide, 0);
    // The windows that stay on the screen while playing (the bars, the
    // state window, the guide tips, the centre text) take no key focus, so
    // with no target one Escape opens the system menu.
    EXPECT_EQ(KWindowManager::Instance()->GetNextNeedFocusDialog(nullptr, 0), nullptr);
    Escape(engine);
    EXPECT_FALSE(menu->IsHidden());
    EXPECT_EQ(KWindowManager::Instance()->GetNextNeedFocusDialog(nullptr, 0), menu);

    // A right drag turns the camera; the release opens no menu.
    m_pViewport->m_nCameraMode = 1;
    const int32_t yaw = m_pViewport->m_Rot.yaw;
    Window(Platform::WindowMsg::ButtonDown, 2, 320, 240);
    CInputManager::Instance()->Process(0.02);
    Window(Platform::WindowMsg::MouseMove, 0, 330, 240);
    CInputManager::Instance()->Process(0.02);
    EXPECT_EQ(m_pController->m_bMovingCamera, 1);
    EXPECT_NE(m_pViewport->m_Rot.yaw, yaw);
    Window(Platform::WindowMsg::ButtonUp, 2, 320, 240);
    CInputManager::Instance()->Process(0.02);
    EXPECT_EQ(m_pController->m_bMovingCamera, 0);
    EXPECT_EQ(m_pController->m_nLastPopupKind, -1);
    m_pViewport->m_nCameraMode = 0;

    // Sitting: the request, then the server's change to the seated state,
    // and the view sinks toward the seated body.
    server->ClearReceived();
    m_pController->ClientEvent_Sitdown(0);
    const auto sits = Received(*server, engine, 36, 4, 1);
    ASSERT_EQ(sits.size(), 1u);
    // Well above the seated body, whether or not its skeleton has loaded yet.
    m_pViewport->ChasePoint(MainPawn()->m_Pos + KVector3{0.0f, 0.0f, 400.0f}, m_pViewport->m_Rot, 100.0f, KVector3{});
    const float before = m_pViewport->GetChasingTarget().z;
    Deliver(engine, *server, {testserver::UpdatePawnInfo(kFightMainId, 5, 8)});
    EXPECT_EQ(m_pController->GetCurrentState(), KPlayerController::kStateSitDown) << m_Log.Dump();
    for (int i = 0; i < 5; ++i) Frame(engine);
    EXPECT_LT(m_pViewport->GetChasingTarget().z, before);
    EXPECT_EQ(m_Log.Count(u"message dropped"), 0u) << m_Log.Dump();
    End(engine, *server);
}

// Tab (target the nearest enemy) with the game's own camera behind the
// player, the wolf 50 units ahead in view: the wolf is locked (43/0 mode 2)
// and the target window names it.
TEST_F(FightInputEndToEndTest, TabTargetsTheWolfAheadInViewAndTheTargetWindowShows) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    ASSERT_NO_FATAL_FAILURE(LookFromBehind(engine));
    // The key map the game's input start installs.
    CInputManager::Instance()->SetInputMapper(new KOrvansInputMapper());
    // The targeting cycle is process-wide: a Tab of a test before, within
    // its 2 s, would take the next candidate.
    KMainPlayerController::ResetTargetCycle();
    server->ClearReceived();
    CInputManager::Instance()->Process(0.2);
    CInputManager::Instance()->m_KeyboardReceiver.KeyDown(15);  // Tab
    CInputManager::Instance()->Process(0.02);
    CInputManager::Instance()->m_KeyboardReceiver.KeyUp(15);
    CInputManager::Instance()->Process(0.02);
    Frame(engine);
    EXPECT_EQ(Main().GetTargetPawn(), m_pWolf) << m_Log.Dump();
    const auto locks = Received(*server, engine, 43, 0, 1);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0][4], 2);
    EXPECT_EQ(locks[0][8], uint8_t(kWolfId));
    KDialogBase* target = KWindowManager::Instance()->GetDialog(eDialog_TargetBloodDlg);
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->IsHidden());
    End(engine, *server);
}

// A click on the wolf's body as a player sees it, through the camera
// behind the player: the point of the screen where the middle of its
// collision box is drawn, not its foot point, locks it.
TEST_F(FightInputEndToEndTest, AClickOnTheWolfsBodySeenFromBehindLocksIt) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    ASSERT_NO_FATAL_FAILURE(LookFromBehind(engine));
    float screen[4] = {};
    m_pViewport->WorldToScreen(nullptr, m_pWolf->m_vWorldCenter, screen);
    ASSERT_GT(m_pWolf->m_vWorldCenter.z, m_pWolf->m_Pos.z + 1.0f) << "the body's middle lies above its foot";
    server->ClearReceived();
    for (int32_t dx : {1, 0}) {
        Window(Platform::WindowMsg::MouseMove, 0, int32_t(screen[0]) + dx, int32_t(screen[1]));
        CInputManager::Instance()->Process(0.02);
    }
    Window(Platform::WindowMsg::ButtonDown, 1, int32_t(screen[0]), int32_t(screen[1]));
    Window(Platform::WindowMsg::ButtonUp, 1, int32_t(screen[0]), int32_t(screen[1]));
    CInputManager::Instance()->Process(0.02);
    EXPECT_EQ(Main().GetTargetPawn(), m_pWolf) << screen[0] << ", " << screen[1] << m_Log.Dump();
    const auto locks = Received(*server, engine, 43, 0, 1);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0][4], 2);
    End(engine, *server);
}

// The wolf's death (36/4 type 14) leaves its body where it fell; a click on
// that body is a click on the ground under it: the player walks there
// (35/1) and nothing is locked. (A dead wolf in front of the warp point
// must not stop a player from walking through it.)
TEST_F(FightInputEndToEndTest, AClickOnTheDeadWolfsBodyWalksThereAndLocksNothing) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    Deliver(engine, *server, {testserver::UpdatePawnInfo(kWolfId, 14, 0)});
    ASSERT_TRUE(m_pWolf->IsDead());
    ASSERT_EQ(Find(engine, kWolfId), m_pWolf);  // still on the map
    ASSERT_TRUE(m_pWolf->PossessResource());
    server->ClearReceived();
    ClickCentre(engine, m_pWolf->m_Pos.x, m_pWolf->m_Pos.y);
    EXPECT_EQ(Main().GetTargetPawn(), nullptr);
    const auto walks = Received(*server, engine, 35, 1, 1);
    ASSERT_EQ(walks.size(), 1u) << m_Log.Dump();
    for (const testserver::Message& m : server->Received())
        EXPECT_FALSE(m.mainType() == 43 && m.subCommand() == 0) << "a lock of the dead wolf";
    End(engine, *server);
}

}  // namespace
