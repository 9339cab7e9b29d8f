// The heads-up display as a new player meets it on a whole engine against
// the local test server: after the spawn the sample layout's state window
// (258) shows the player's name, level and bars, and once his model is
// loaded (the loader works in the background) his doll in the portrait; a
// monster the server spawns carries its name plate, drawn over it; a
// mouse click on it (through the input manager, the controller's hit test
// and its monster click) makes it the target and opens the target window
// (259) with its name coloured; a 42/4 buff shows its icon on the state
// window for the player and on the target window for the monster, the
// player's with its remaining time; the monster's death (36/4 type 14)
// drops it as the target and the target window closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameEngineTestBase.h"
#include "HudTestSupport.h"
#include "PlatformWindow.h"
#include "TestServer.h"
#include "WorldMessages.h"
#include "actors/KSkeletalMeshActor.h"
#include "base/KPlayerFace.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "hud/KOrvanStateDlg.h"
#include "hud/KOrvanTargetBloodDlg.h"
#include "input/InputManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerController.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "script/KOrvanMovieDlg.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "pawn/NPCHeadInfo.h"

namespace {

constexpr uint64_t kHudMainId = 0x1000000000000001ull;
constexpr uint64_t kHudWolfId = 0x3000000000000007ull;
constexpr uint16_t kHudBuff = 4;  // a sample state with an icon

class HudEndToEndTest : public GameEngineTestBase {
protected:
    // A camera over the player in the level: the frames draw the level and
    // the windows through it.
    void AddCamera(KPawnBase* main) {
        m_pViewport = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
        ASSERT_NE(m_pViewport, nullptr);
        m_pViewport->m_rcScreen.nWidth = 640;
        m_pViewport->m_rcScreen.nHeight = 480;
        // 60 units behind and 40 above the player, looking at him: well
        // inside the plates' 370 units.
        const KVector3 eye{main->m_Pos.x, main->m_Pos.y - 60.0f, main->m_Pos.z + 40.0f};
        m_pViewport->m_Pos = eye;
        m_pViewport->m_matView = KLookAtLHMatrix(eye, main->m_Pos, KVector3{0.0f, 0.0f, 1.0f});
        m_pViewport->m_matProj = KPerspectiveFovLHMatrix(1.0f, 640.0f, 480.0f, 1.0f, 5000.0f);
        ASSERT_NE(main->m_pLevel, nullptr);
        main->m_pLevel->AddKViewport(m_pViewport);
        // The frames draw through a renderer that keeps what was drawn.
        m_pRenderer = std::make_unique<HudTestRenderer>();
        m_pActive = std::make_unique<ValueScope<KViewport*>>(g_pActiveViewport, m_pViewport);
    }
    // The camera 1000 units above the point, looking straight down, so the
    // screen's centre picks what lies there.
    void LookDownAt(float x, float y) {
        m_pViewport->m_matProj.SetIdentity();
        KMatrix camera;
        camera.m[2][2] = -1.0f;
        camera.m[3][0] = x;
        camera.m[3][1] = y;
        camera.m[3][2] = 1000.0f;
        camera.Inverse(m_pViewport->m_matView);
    }
    static void Window(uint32_t kind, uint32_t button, int32_t x, int32_t y) { SendMouseMessage(kind, button, x, y); }
    // The user puts the mouse on the screen's centre over the pawn and
    // clicks: the cursor refresh runs the controller's hit test, the press
    // its click event. Returns the cursor shown before the click. (A frame
    // moves the hand-set camera, so it is set again after each frame.)
    int32_t ClickOn(KGamePlayEngine& engine, KPawnBase* pawn) {
        const KMatrix view = m_pViewport->m_matView;
        const KMatrix proj = m_pViewport->m_matProj;
        for (int32_t dx : {1, 0}) {  // the windows learn the mouse left them over two moves
            Window(Platform::WindowMsg::MouseMove, 0, 320 + dx, 240);
            CInputManager::Instance()->Process(0.02);
        }
        Frame(engine);
        LookDownAt(pawn->m_Pos.x, pawn->m_Pos.y);
        for (int i = 0; i < 3; ++i) CInputManager::Instance()->Process(0.2);
        const int32_t cursor = m_pViewport->GetCursorType();
        Window(Platform::WindowMsg::ButtonDown, 1, 320, 240);
        Window(Platform::WindowMsg::ButtonUp, 1, 320, 240);
        CInputManager::Instance()->Process(0.02);
        m_pViewport->m_matView = view;
        m_pViewport->m_matProj = proj;
        return cursor;
    }
    KViewport* m_pViewport = nullptr;
    std::unique_ptr<HudTestRenderer> m_pRenderer;
    std::unique_ptr<ValueScope<KViewport*>> m_pActive;
};

TEST_F(HudEndToEndTest, TheWindowsShowThePlayerTheChosenMonsterAndTheirBuffs) {
    KGamePlayEngine engine;
    std::unique_ptr<testserver::Server> started;
    KPlayerBase* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(EnterWith(engine, started, kHudMainId, LoginRecord(0, 272.0f, 224.0f), main));
    testserver::Server& server = *started;
    const KPlayerFace face(main);
    KPawnBase* pawn = face.AsPawn();
    ASSERT_NO_FATAL_FAILURE(AddCamera(pawn));
    Deliver(engine, server, {testserver::UpdatePawnInfo(kHudMainId, 3, 150)});
    EXPECT_EQ(face.GetHP(), 150);

    // The state window of the main layout shows the player.
    KWindowManager* windows = KWindowManager::Instance();
    auto* state = dynamic_cast<KOrvanStateDlg*>(windows->GetDialog(KOrvanStateDlg::kKind));
    ASSERT_NE(state, nullptr) << m_Log.Dump();
    auto* target = dynamic_cast<KOrvanTargetBloodDlg*>(windows->GetDialog(KOrvanTargetBloodDlg::kKind));
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->IsHidden()) << "no target yet";
    // The entering black board holds the movie layout until the server's
    // movie ends it (a scene script's MovieMode 0); none comes here, so the
    // test ends it as that command does, and the main layout is back.
    auto* movie = windows->FindDialog<KOrvanMovieDlg>(KOrvanMovieDlg::kKind);
    ASSERT_NE(movie, nullptr);
    if (windows->GetCurrentLayout()) windows->GetCurrentLayout()->UnLockDialog(movie, 1);
    movie->SetBlack(0);
    movie->ShowWindow(eShow_Hide, 0);
    Frame(engine);
    EXPECT_FALSE(state->IsHidden());
    KBasicString level;
    level.sprintf(u"%d", int32_t(face.GetLev()));
    EXPECT_NE(state->m_strLevelText.View().find(level.View()), std::u16string::npos);
    EXPECT_GT(state->m_nHPBarWidth, 0);
    // The player's model loads in the background; once it is in, the window's
    // tick dresses the doll and the frames draw it into the portrait.
    EXPECT_TRUE(nettest::WaitFor(
        [&] {
            Frame(engine);
            return state->m_bDollReloadPending == 0;
        },
        10000))
        << m_Log.Dump();
    Frame(engine);
    EXPECT_GT(state->m_nDollRenders, 0);
    EXPECT_GT(state->m_nPortraitDraws, 0);
    ASSERT_NE(state->m_pDoll, nullptr);
    EXPECT_EQ(state->m_pDoll->m_vecpMeshSection.Count(), pawn->m_vecpMeshSection.Count());
    EXPECT_GT(state->m_pDoll->m_vecpMeshSection.Count(), 0);

    // A monster from the server, with its name plate.
    SSPAWNKNPCMONSTERINFO wolf;
    wolf.fX = 290.0f;
    wolf.fY = 240.0f;
    wolf.wNPCID = 10;
    Deliver(engine, server, {testserver::SpawnNPC(kHudWolfId, wolf)});
    KActor* actor = nullptr;
    engine.m_pBridge->FindKActor(uint32_t(kHudWolfId), uint32_t(kHudWolfId >> 32), &actor);
    auto* monster = dynamic_cast<KNPCBase*>(actor);
    ASSERT_NE(monster, nullptr) << m_Log.Dump();
    ASSERT_NE(monster->GetNPCHeadInfo(), nullptr);
    EXPECT_EQ(monster->GetHeadInfo(), monster->GetNPCHeadInfo()) << "the plate drawn is the NPC's";
    EXPECT_EQ(monster->GetNPCHeadInfo()->m_strName.View(), monster->m_strNickName.View());

    // While its body loads no name floats over it.
    if (!monster->PossessResource()) {
        m_pRenderer->ClearCalls();
        monster->PostRender(m_pViewport, nullptr);
        const std::vector<std::u16string> early = m_pRenderer->WorldTexts();
        EXPECT_EQ(std::find(early.begin(), early.end(), monster->m_strNickName.View()), early.end());
    }

    // Clicked, the monster becomes the target and opens the target window
    // with its name. Its body must be in for the pick ray to meet it, and
    // the entering board must have gone from the screen's centre.
    // (The loader threads bring it; on a loaded machine that takes a while.)
    ASSERT_TRUE(nettest::WaitFor(
        [&] {
            Frame(engine, 20);
            return monster->PossessResource() != 0;
        },
        20000))
        << m_Log.Dump();
    for (int i = 0; i < 5; ++i) Frame(engine);
    // With its body in, the monster's name floats over it (drawn after the
    // pawn, as the scene's draw of each visible pawn does).
    m_pRenderer->ClearCalls();
    monster->PostRender(m_pViewport, nullptr);
    const std::vector<std::u16string> names = m_pRenderer->WorldTexts();
    EXPECT_NE(std::find(names.begin(), names.end(), monster->m_strNickName.View()), names.end());
    EXPECT_TRUE(target->IsHidden());
    EXPECT_EQ(ClickOn(engine, monster), KMainPlayerController::kCursorAttack);
    EXPECT_EQ(face.GetTargetPawn(), monster) << m_Log.Dump();
    EXPECT_FALSE(target->IsHidden());
    Frame(engine);
    EXPECT_EQ(target->m_strShownName.View(), monster->m_strNickName.View());
    EXPECT_EQ(target->m_ShownNameColour.ToARGB() & 0xFFFFFFu,
              KOrvanTargetBloodDlg::TargetNameColour(monster, pawn).ToARGB() & 0xFFFFFFu);

    // A buff on each: the player's shows on the state window, the
    // monster's on the target window.
    Deliver(engine, server, {testserver::SkillState(kHudMainId, 0, 0, 0, kHudBuff, 60),
                             testserver::SkillState(kHudWolfId, 0, 0, 0, kHudBuff, 60)});
    ASSERT_EQ(pawn->m_vecpSkillState.Count(), 1) << m_Log.Dump();
    ASSERT_EQ(monster->m_vecpSkillState.Count(), 1);
    ASSERT_NE(state->m_apFixedIcon[0], nullptr);
    EXPECT_FALSE(state->m_apFixedIcon[0]->IsHidden());
    EXPECT_EQ(state->m_apFixedIcon[0]->m_dwRealId, kHudBuff);
    EXPECT_EQ(target->m_nIconsShown, 1);
    EXPECT_EQ(target->m_apIcon[0]->m_dwRealId, kHudBuff);
    // The next frame draws the player's buff with its remaining time (60 s).
    m_pRenderer->ClearCalls();
    Frame(engine);
    bool remaining = false;
    for (const auto& call : m_pRenderer->Calls("DrawText")) remaining = remaining || call.text == u"1m";
    EXPECT_TRUE(remaining);

    // The server's death of the monster (36/4 type 14): the player's target
    // and enemy let go of it and the target window closes at its next
    // frame; the dead monster stays in the world.
    // The player fights it, so its death is told in the chat window.
    ASSERT_EQ(face.GetTargetPawn(), monster);
    ASSERT_EQ(pawn->SetEnemyPawn(monster), 0);
    Deliver(engine, server, {testserver::UpdatePawnInfo(kHudWolfId, 14, 0)});
    EXPECT_EQ(monster->IsDead(), 1) << m_Log.Dump();
    EXPECT_EQ(face.GetTargetPawn(), nullptr);
    EXPECT_EQ(pawn->GetEnemyPawn(), nullptr);
    ASSERT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    KBasicString fallen = monster->m_strNickName;
    fallen += u" is defeated.";
    int32_t told = 0;
    for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) told += line.m_strText == fallen;
    EXPECT_EQ(told, 1) << m_Log.Dump();
    Frame(engine);
    EXPECT_TRUE(target->IsHidden());
    EXPECT_FALSE(monster->IsDestroyed());

    // The monster goes: nothing points at it any more.
    monster->Destroy();
    EXPECT_EQ(face.GetTargetPawn(), nullptr);
    EXPECT_TRUE(target->IsHidden());
    Frame(engine);
    server.Stop();
    m_pActive.reset();
    m_pViewport->Destroy();
    // The engine's end deletes the renderer it finds installed: the test's
    // own goes first and puts the previous one back.
    m_pRenderer.reset();
    engine.Destroy();
}

}  // namespace
