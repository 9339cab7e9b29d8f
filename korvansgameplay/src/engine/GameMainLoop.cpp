#include "engine/GameMainLoop.h"

#include "core/FrameTimer.h"
#include "core/LogManager.h"
#include "files/EngineManagers.h"
#include "engine/GameStates.h"
#include "engine/GameWindow.h"
#include "engine/KGamePlayEngine.h"
#include "engine/SampleSceneSchedule.h"
#include "options/KOrvansInputMapper.h"
#include "base/KPlayerFace.h"
#include "render/KBoardTransition.h"
#include "render/KRenderInterface.h"
#include "render/TransitionManager.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "PlatformClock.h"

namespace {

// The entering board's phases: it is already in when the game plays (the
// character screen faded it in, or it is the fresh default board of a test
// start), and the fade-out that entering the map asks for takes 2 s
// (CTransitionManager::TopLevelRender).
constexpr float kBoardIn = 0.0f, kBoardHold = 0.0f, kBoardOut = 2.0f;

CLogManager* LoopLog() { return CLogManager::Instance(); }

// The game plays. Its board is the entering board, which the spawn state
// asked to fade out at the next top-level render (the scene shows no board
// of its own: one would stay over the map after the entering board has
// gone). The scene adds no effect of its own either: the map's particles
// (its fountain, the weather) are drawn with the map, under the windows,
// and an effect over the windows belongs to the window that asks for it (a
// used item's, a result's), never to the scene.
void StartScene(KGamePlayEngine* engine) {
    if (const KPlayerFace player = KPlayerFace::MainPlayer())
        LoopLog()->LogMessage(LOG_NOTICE, kLogCategory, u"Main player at (%.1f, %.1f, %.1f) on %s\n",
                              double(player.GetPos().x), double(player.GetPos().y), double(player.GetPos().z),
                              engine->GetActiveKLevel() ? engine->GetActiveKLevel()->m_strLevelName.c_str() : u"");
}

// The default board of slot 0 while it is in the lists, without making one.
KBoardTransition* ShownEnteringBoard(CTransitionManager* transitions) {
    if (transitions->m_vecDefaultBoard.Count() <= 0) return nullptr;
    KBoardTransition* board = transitions->m_vecDefaultBoard[0];
    return transitions->IsTransitionExist(board) ? board : nullptr;
}

int WindowFailure(SSampleSceneRun* run) {
    const std::u16string& error = GetGameWindowError();
    run->strFailure = error.empty() ? std::u16string(u"The game window could not be built.\n") : error;
    return 1;
}

}  // namespace

int RunMainLoop(KGamePlayEngine* engine, KViewport& viewport, SSampleSceneRun* run) {
    CTransitionManager* transitions = CTransitionManager::Instance();
    KBoardTransition* board = nullptr;
    CSampleSceneSchedule schedule(kBoardIn, kBoardHold, kBoardOut, run->dSceneSeconds);
    bool playing = false;
    int32_t quitCode = 0;
    int exitCode = -1;
    SMainLoopPacing pacing;
    pacing.dLastYield = GetElapsedSeconds();
    CFrameTimer* timer = CFrameTimer::Instance();
    timer->Init();
    timer->SetFixedStep(run->dwFixedStepMs);
    timer->Resume();
    const double paceSeconds = run->bPaceToFixedStep ? double(run->dwFixedStepMs) / 1000.0 : 0.0;
    // However the loop ends, later frames (the shutdown's) are drawn.
    struct SFramesDrawnAgain {
        bool bSet = false;
        ~SFramesDrawnAgain() {
            if (bSet && g_KRenderInterface) g_KRenderInterface->SetFramesDrawn(1);
        }
    } drawnAgain;
    for (int32_t pass = 0; exitCode < 0 && !engine->m_bQuit; ++pass) {
        const double passStart = paceSeconds > 0.0 ? GetElapsedSeconds() : 0.0;
        if (run->fnBeforePass) run->fnBeforePass(pass);
        const bool paced = paceSeconds > 0.0 && (!run->fnPacePass || run->fnPacePass());
        if (run->fnDrawFrame && g_KRenderInterface) {
            g_KRenderInterface->SetFramesDrawn(run->fnDrawFrame() ? 1 : 0);
            drawnAgain.bSet = true;
        }
        const int dispatched = DispatchWindowMessages(engine, &viewport, &quitCode);
        if (dispatched < 0) return WindowFailure(run);
        if (dispatched == 0) {
            exitCode = quitCode;
            break;
        }
        if (playing && schedule.Over()) break;

        CEngineStats::ProcessStart();
        engine->Process();
        if (engine->m_bQuit) break;
        const double dt = timer->m_dDeltaTime;
        CEngineStats::CountFrame(dt);
        if (!playing && engine->GetState() == GameState_Playing::Instance()) {
            // The scene's time starts with its board.
            playing = true;
            StartScene(engine);
        } else if (playing && schedule.AfterFrame(dt)) {
            const KBasicString name = KOrvansInputMapper::MakeScreenShotName(Platform::LocalTime());
            if (!g_KRenderInterface || !g_KRenderInterface->ScreenShot(viewport.GetWindowRecord(), name)) {
                run->strFailure = u"ScreenShot " + std::u16string(name.View()) + u" failed\n";
                LoopLog()->LogMessage(LOG_ERROR, kLogCategory, u"%s", run->strFailure.c_str());
                return 1;
            }
            const bool boardShown = board && transitions->IsTransitionExist(board);
            run->strScreenShot = name;
            run->dShotSceneTime = schedule.Elapsed();
            run->nShotBoardAlpha = boardShown ? int32_t(board->m_byAlpha) : 0;
            LoopLog()->LogMessage(LOG_NOTICE, kLogCategory, u"ScreenShot %s (scene time %.2f s, board alpha %d)\n",
                                  name, run->dShotSceneTime, run->nShotBoardAlpha);
        }
        // The board the scene watches: the one that fades out (a board
        // never shown, such as a test start's, is pruned by its first render
        // and the fade-out takes a fresh one).
        if (playing)
            if (KBoardTransition* shown = ShownEnteringBoard(transitions)) board = shown;
        if (run->fnAfterRender) run->fnAfterRender();
        if (EndFramePass(engine, &viewport, &pacing) < 0) return WindowFailure(run);
        if (paced) {
            const double left = passStart + paceSeconds - GetElapsedSeconds();
            if (left > 0.0) SleepMicroseconds(uint32_t(left * 1e6));
        }
    }
    run->bBoardFadedOut = board && !transitions->IsTransitionExist(board);
    return exitCode < 0 ? quitCode : exitCode;
}
