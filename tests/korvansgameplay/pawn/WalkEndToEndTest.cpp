// Walking as a new user meets it, against the local test server: a left
// click on the ground of the sample map (through the input manager, as the
// window hands it over) walks the main player around the wall; the server
// hears one move message per leg and the stop at the end; the click marker
// shows and hides; another player moved by the server runs there. During a
// hunt's attack the click first asks the server to stop the attack and
// walks once the stop-attack of its serial arrives.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameEngineTestBase.h"
#include "PlatformWindow.h"
#include "TestServer.h"
#include "ValueScope.h"
#include "WorldMessages.h"
#include "input/InputManager.h"
#include "ui/KWindowManager.h"
#include "particles/KEmitterActor.h"
#include "pawn/KPlayerBase.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KTerrain.h"
#include "scene/KViewport.h"
#include "script/KOrvanMovieDlg.h"

namespace {

constexpr uint64_t kMainId = 0x1000000000000001ull;
constexpr uint64_t kOtherId = 0x2000000000000002ull;

class WalkEndToEndTest : public GameEngineTestBase {
protected:
    // The camera goes before the engine (which ends the level that holds it).
    void End(KGamePlayEngine& engine, testserver::Server& server) { EndConnected(engine, server, m_pViewport); }
    // Connected, the main player spawned at world (-150, -150) and another
    // player at world (-100, -150).
    void Enter(KGamePlayEngine& engine, std::unique_ptr<testserver::Server>& server) {
        ASSERT_NO_FATAL_FAILURE(EnterConnected(engine, server, kMainId, 0, m_pMain, m_pController));
        EXPECT_EQ(CInputManager::Instance()->m_pController, m_pController);
        SSPAWNOTHERPAWNINFO other;
        other.wX = 156;
        other.wY = 106;
        Deliver(engine, *server, {testserver::SpawnOtherPawn(kOtherId, other)});
        KActor* actor = nullptr;
        engine.m_pBridge->FindKActor(uint32_t(kOtherId), uint32_t(kOtherId >> 32), &actor);
        m_pOther = dynamic_cast<KPlayerBase*>(actor);
        ASSERT_NE(m_pOther, nullptr) << m_Log.Dump();
        // The map's wall blocks the straight way.
        KTerrain* terrain = m_pMain->m_pLevel ? m_pMain->m_pLevel->m_pTerrain : nullptr;
        ASSERT_NE(terrain, nullptr);
        ASSERT_EQ(terrain->CheckLineTouchForbidGrid(m_pMain->m_Pos, KVector3{200.0f, 0.0f, 0.0f}, 1, 16), 1);
        if (m_pMain->m_fMoveSpeed <= 0.0f) m_pMain->m_fMoveSpeed = 40.0f;
        // The camera of the level (a level without one ticks nothing).
        ASSERT_NO_FATAL_FAILURE(LookDownAt(m_pMain->m_Pos.x, m_pMain->m_Pos.y));
        m_pMain->m_pLevel->AddKViewport(m_pViewport);
        // The entering board waits for the server's first movie: it fades
        // out as a movie would, and the scene takes clicks.
        auto* movie = static_cast<KOrvanMovieDlg*>(KWindowManager::Instance()->GetDialog(KOrvanMovieDlg::kKind));
        if (movie && KWindowManager::Instance()->GetCurrentLayout()) {
            KWindowManager::Instance()->GetCurrentLayout()->UnLockDialog(movie, 1);
            movie->SetBlack(0);
        }
    }
    // A camera 1000 units above the point, looking straight down: the
    // centre of its 640 x 480 screen shows the point.
    void LookDownAt(float x, float y) { PointCameraDown(m_pViewport, x, y); }
    // A left click at the screen's centre, as the window hands it over to the
    // input manager.
    void ClickCentre(KGamePlayEngine& engine) {
        ValueScope<KViewport*> active(g_pActiveViewport, m_pViewport);
        for (uint32_t kind : {Platform::WindowMsg::ButtonDown, Platform::WindowMsg::ButtonUp})
            SendMouseMessage(kind, 1, 320, 240);
        // The input manager's part of the frame (the headless engine has no
        // input devices, so its frame leaves the manager out).
        CInputManager::Instance()->Process(0.02);
        Frame(engine);
    }
    // The client's 35/1 messages the server holds, once it holds 'count'.
    std::vector<testserver::Message> ServerMoves(testserver::Server& server, KGamePlayEngine& engine, size_t count) {
        engine.m_pBridge->FlushMessage();
        std::vector<testserver::Message> moves;
        nettest::WaitFor(
            [&] {
                moves.clear();
                for (const testserver::Message& m : server.Received())
                    if (m.mainType() == 35 && m.subCommand() == 1) moves.push_back(m);
                return moves.size() >= count;
            },
            10000);
        return moves;
    }
    static float World(const std::vector<uint8_t>& message, size_t at) {
        return float(uint16_t(message[at] | (message[at + 1] << 8))) / 8.0f - 256.0f;
    }

    KViewport* m_pViewport = nullptr;
    KPlayerBase* m_pMain = nullptr;
    KPlayerBase* m_pOther = nullptr;
    KMainPlayerController* m_pController = nullptr;
};

TEST_F(WalkEndToEndTest, AGroundClickWalksAroundTheWallLegByLeg) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    server->ClearReceived();
    ASSERT_NO_FATAL_FAILURE(LookDownAt(200.0f, 0.0f));
    ClickCentre(engine);
    ASSERT_EQ(m_pController->GetCurrentState(), 0) << m_Log.Dump();
    ASSERT_NE(m_pController->m_pClickMark, nullptr);
    EXPECT_EQ(m_pController->m_pClickMark->m_bHide, 0);  // the marker shows
    EXPECT_NEAR(m_pController->m_pClickMark->m_Pos.x, 200.0f, 4.0f);
    const int32_t legs = m_pController->m_RunState.m_vecPathNode.Count();
    ASSERT_GE(legs, 2);
    for (int i = 0; i < 400 && m_pController->GetCurrentState() == 0; ++i) Frame(engine, 100);
    EXPECT_EQ(m_pController->GetCurrentState(), 2);
    EXPECT_NEAR(m_pMain->m_Pos.x, 200.0f, 2.0f);
    EXPECT_NEAR(m_pMain->m_Pos.y, 0.0f, 2.0f);
    ASSERT_NE(m_pController->m_pClickMark, nullptr);  // kept while it waits for the next click
    EXPECT_EQ(m_pController->m_pClickMark->m_bHide, 1);  // and hides at the end
    // One exact 35/1 per leg: kind 1 first (a forced plan), then 1, each
    // from where the last ended; the stop (kind 3) closes the walk.
    const std::vector<testserver::Message> moves = ServerMoves(*server, engine, size_t(legs) + 1);
    ASSERT_EQ(moves.size(), size_t(legs) + 1) << m_Log.Dump();
    for (size_t i = 0; i < moves.size(); ++i) {
        const std::vector<uint8_t>& b = moves[i].bytes;
        ASSERT_EQ(b.size(), 16u);
        EXPECT_EQ(b[0], 3);
        EXPECT_EQ(b[4], i + 1 < moves.size() ? 1 : 3) << i;
        EXPECT_EQ(b[6], 0);
        EXPECT_EQ(b[7], 1);
        if (i > 0 && i + 1 < moves.size()) {
            EXPECT_NEAR(World(b, 8), World(moves[i - 1].bytes, 12), 0.25f) << i;
            EXPECT_NEAR(World(b, 10), World(moves[i - 1].bytes, 14), 0.25f) << i;
        }
    }
    EXPECT_EQ(World(moves[0].bytes, 8), -150.0f);
    EXPECT_EQ(World(moves[0].bytes, 10), -150.0f);
    // The stop point is where the player stands, facing the last leg's way.
    EXPECT_NEAR(World(moves.back().bytes, 12), m_pMain->m_Pos.x, 0.5f);
    EXPECT_NEAR(World(moves.back().bytes, 14), m_pMain->m_Pos.y, 0.5f);
    EXPECT_EQ(moves.back().bytes[5], KMainPlayerController::FacingByte(m_pMain->m_Rot.yaw));

    // The server gives the other player its speed (36/5, 40.0) and moves it:
    // it runs there and stands.
    Deliver(engine, *server, {testserver::MoveSpeed(kOtherId, 40.0f),
                              testserver::Move(kOtherId, 1, 156 * 8, 106 * 8, 156 * 8, 126 * 8)});
    EXPECT_EQ(m_pOther->GetPlayerController()->GetCurrentState(), 0);
    for (int i = 0; i < 40 && m_pOther->GetPlayerController()->GetCurrentState() == 0; ++i) Frame(engine, 100);
    EXPECT_NEAR(m_pOther->m_Pos.x, -100.0f, 0.5f);
    EXPECT_NEAR(m_pOther->m_Pos.y, -130.0f, 0.5f);
    EXPECT_EQ(m_pOther->GetPlayerController()->GetCurrentState(), 2);
    End(engine, *server);
}

TEST_F(WalkEndToEndTest, DuringAHuntsAttackTheClickWaitsForItsStopAttack) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(Enter(engine, server));
    // The other player stands beside the main player; the server locks it
    // for the hunt (43/0 mode 3).
    Deliver(engine, *server, {testserver::Move(kOtherId, 4, 106 * 8 + 16, 106 * 8, 106 * 8 + 16, 106 * 8)});
    Deliver(engine, *server, {testserver::LockAndHunt(kMainId, 3, kOtherId, kMainId, 50, 100, 108.0f, 106.0f)});
    auto* hunt = dynamic_cast<HuntCmd*>(m_pController->GetTargetCmd());
    ASSERT_NE(hunt, nullptr) << m_Log.Dump();
    ASSERT_EQ(hunt->IsAttacking(), 1);
    server->ClearReceived();
    ASSERT_NO_FATAL_FAILURE(LookDownAt(-100.0f, -150.0f));
    ClickCentre(engine);
    EXPECT_EQ(m_pController->GetCurrentState(), 2);
    engine.m_pBridge->FlushMessage();
    std::vector<uint8_t> interrupt;
    ASSERT_TRUE(nettest::WaitFor(
        [&] {
            for (const testserver::Message& m : server->Received())
                if (testserver::InterruptSerial(m.bytes) >= 0) interrupt = m.bytes;
            return !interrupt.empty();
        },
        10000));
    EXPECT_NE(testserver::InterruptSerial(interrupt), 0);
    // A stop-attack with another serial: still waiting.
    std::vector<uint8_t> wrong = interrupt;
    wrong[6] = uint8_t(wrong[6] + 1);
    Deliver(engine, *server, {testserver::AnswerInterrupt(kMainId, wrong, 1, kOtherId)});
    Frame(engine);
    EXPECT_EQ(m_pController->GetCurrentState(), 2);
    EXPECT_NE(m_pController->GetConfirmCmd(), nullptr);
    // Its own serial: the walk starts.
    Deliver(engine, *server, {testserver::AnswerInterrupt(kMainId, interrupt, 1, kOtherId)});
    EXPECT_EQ(m_pController->GetCurrentState(), 0) << m_Log.Dump();
    for (int i = 0; i < 40 && m_pController->GetCurrentState() == 0; ++i) Frame(engine, 100);
    EXPECT_NEAR(m_pMain->m_Pos.x, -100.0f, 2.0f);
    const std::vector<testserver::Message> moves = ServerMoves(*server, engine, 2);
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves.front().bytes[4], 1);
    EXPECT_EQ(moves.back().bytes[4], 3);
    End(engine, *server);
}


// The chase camera as the game sets it after the spawn: on the sample map,
// at the sample's screen size, the main player stands in the screen with
// his feet and his head (the sample figures are about 37 units tall) clear
// of the bottom edge, where the quick bars lie (their row is the bottom
// tenth). The camera looks at three tenths of his box's height, his hips.
TEST_F(WalkEndToEndTest, TheChaseCameraShowsTheMainPlayerFromFeetToHead) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> server;
    ASSERT_NO_FATAL_FAILURE(EnterConnected(engine, server, kMainId, 0, m_pMain, m_pController));
    m_pViewport = static_cast<KViewport*>(KObject::CreateObject(KRUNTIME_CLASS(KViewport)));
    ASSERT_NE(m_pViewport, nullptr);
    m_pViewport->m_rcScreen.nWidth = 1024;
    m_pViewport->m_rcScreen.nHeight = 768;
    m_pViewport->UpdateProjMatrix();
    ASSERT_NE(m_pMain->m_pLevel, nullptr);
    m_pMain->m_pLevel->AddKViewport(m_pViewport);
    ValueScope<KViewport*> active(g_pActiveViewport, m_pViewport);
    m_pMain->CameraChasingMe();
    for (int i = 0; i < 5; ++i) Frame(engine, 100);
    ASSERT_EQ(m_pViewport->GetChaseActor(), m_pMain);
    // The look-at point is on the figure, not above it.
    const KVector3 target = m_pViewport->GetChasingTarget();
    EXPECT_GT(target.z, m_pMain->m_Pos.z);
    EXPECT_LT(target.z, m_pMain->m_Pos.z + 37.0f);
    const struct {
        const char* name;
        float height;
    } points[] = {{"feet", 0.0f}, {"waist", 18.0f}, {"head", 37.0f}};
    for (const auto& point : points) {
        float screen[4] = {};
        m_pViewport->WorldToScreen(nullptr, m_pMain->m_Pos + KVector3{0.0f, 0.0f, point.height}, screen);
        EXPECT_GT(screen[3], 0.0f) << point.name;  // in front of the camera
        EXPECT_GT(screen[0], 1024.0f * 0.2f) << point.name;
        EXPECT_LT(screen[0], 1024.0f * 0.8f) << point.name;
        EXPECT_GT(screen[1], 768.0f * 0.1f) << point.name;
        EXPECT_LT(screen[1], 768.0f * 0.85f) << point.name;
    }
    End(engine, *server);
}

}  // namespace
