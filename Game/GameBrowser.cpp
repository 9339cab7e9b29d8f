// The client's program entry: it creates the engine on the game tree it is
// started in (its Game/ folder), builds the game window with its renderer
// (GameWindow.h), loads a level and runs the main loop.
//
// Until the game states exist the main loop runs one short scene: the
// loading board fades in over the level, holds, and fades out again; a
// screenshot is written while it fades out, and the program ends by itself.
#include <algorithm>
#include <string>

#include "engine/EngineManagers.h"
#include "core/FrameTimer.h"
#include "engine/GameWindow.h"
#include "render/KBoardTransition.h"
#include "core/KException.h"
#include "engine/KGamePlayEngine.h"
#include "core/KMemory.h"
#include "audio/KSoundSystem.h"
#include "options/KGraphicManager.h"
#include "options/KOrvansInputMapper.h"
#include "particles/EmitterManager.h"
#include "render/KRenderInterface.h"
#include "scene/KLevel.h"
#include "scene/KViewport.h"
#include "core/LogManager.h"
#include "GfxDevice.h"
#include "PlatformAudio.h"
#include "PlatformClock.h"
#include "PlatformPath.h"
#include "PlatformSystem.h"
#include "render/TransitionManager.h"

namespace {

constexpr const char16_t* kTitle = u"Orvans";
// How long the scene runs, in seconds of the frame timer.
constexpr double kSceneSeconds = 4.5;
// The sample tree's particle package shown over the user interface.
constexpr const char16_t* kPostUIEffect = u"EMITTER5000.FOUNTAIN";
// The board's phases: in, hold, out.
constexpr float kBoardIn = 0.5f, kBoardHold = 1.0f, kBoardOut = 2.0f;

CLogManager* Log() { return CLogManager::Instance(); }

// Tells the player why the game ends (a message box, or standard error
// without a display); 1, the exit code. The log is named only when there is
// one: a start-up can stop before the log opens, or because it cannot.
int Tell(const std::u16string& text) {
    const bool logged = Log()->IsFileOpen();
    Platform::MessageBox(kTitle, text + (logged ? u"(the log in ..\\Game\\log has the details)"
                                                : u"(no log was written; the lines before this one tell why)"));
    return 1;
}

// Logs the line, then tells the player.
int Fatal(const std::u16string& text) {
    Log()->LogMessage(LOG_ERROR, kLogCategory, u"%s", text.c_str());
    return Tell(text);
}

// The game window's failures are logged where they happen; the player is
// told the same line.
int WindowFailure() {
    const std::u16string& error = GetGameWindowError();
    return Tell(error.empty() ? std::u16string(u"The game window could not be built.\n") : error);
}

// The main loop over the scene: the loading board over the level, with a
// screenshot while it fades out. 0 (or a quit message's code), or 1 when
// the screenshot could not be written or the window could not be rebuilt.
int RunScene(KGamePlayEngine* engine, KViewport& viewport) {
    // The sample tree's map; the level ticks and draws through the camera.
    KBasicString level(u"S000R000");
    if (engine->LoadLevel(level, nullptr, 0, 1) != 0)
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"The map %s could not be loaded\n", level);
    if (KLevel* active = engine->GetActiveKLevel()) {
        active->AddKViewport(&viewport);
        // Until a player exists the camera looks over the map's centre.
        viewport.SetCamera(KVector3{0.0f, 0.0f, 20.0f}, KRotation{0, -2500, 8192}, 260.0f);
        // An effect over the user interface, near the top right corner.
        if (!CEmitterManager::Instance()->SpawnPostUIEmitterActor(KBasicString(kPostUIEffect), 1, 2, 0.0f, 120.0f,
                                                                  120.0f, 0.0f, false, false))
            Log()->LogMessage(LOG_ERROR, kLogCategory, u"The effect %s could not be shown\n", kPostUIEffect);
    }

    CTransitionManager* transitions = CTransitionManager::Instance();
    transitions->PreTransition();
    KBoardTransition* board = transitions->GetDefaultBoardTransition(0, 0);
    const SGameWindowSettings& window = GetGameWindowSettings();
    board->AddTxt(KBasicString(u"Loading..."), window.nWidth / 2 - 40, window.nHeight - 80, 200, 16,
                  KColor(255, 255, 255, 255), 2, KColor(255, 0, 0, 0));
    board->ShowInOut(kBoardIn, kBoardHold, kBoardOut, KBoardTransition::BOARD_EFFECT_FADE,
                     KBoardTransition::BOARD_EFFECT_FADE, 1);

    bool shot = false;
    double elapsed = 0.0;
    int32_t quitCode = 0;
    SMainLoopPacing pacing;
    for (;;) {
        const int dispatched = DispatchWindowMessages(engine, &viewport, &quitCode);
        if (dispatched < 0) return WindowFailure();
        if (dispatched == 0) return quitCode;
        if (elapsed >= kSceneSeconds) break;

        CEngineStats::ProcessStart();
        engine->Process();
        const double dt = CFrameTimer::Instance()->m_dDeltaTime;
        elapsed += dt;
        engine->TickAll(dt);
        engine->RenderAll();
        if (!shot && transitions->IsTransitionExist(board) && board->m_nPhase == KBoardTransition::BOARD_PHASE_OUT &&
            board->m_byAlpha <= 128) {
            shot = true;
            const KBasicString name = KOrvansInputMapper::MakeScreenShotName(Platform::LocalTime());
            if (!g_KRenderInterface->ScreenShot(viewport.GetWindowRecord(), name))
                return Fatal(u"ScreenShot " + std::u16string(name.View()) + u" failed\n");
            Log()->LogMessage(LOG_NOTICE, kLogCategory, u"ScreenShot %s (board alpha %d)\n", name,
                              int32_t(board->m_byAlpha));
        }
        if (EndFramePass(engine, &viewport, &pacing) < 0) return WindowFailure();
    }
    if (!shot) return Fatal(u"The loading board never faded out: no screenshot\n");
    return 0;
}

// Start-up and the main loop. The camera is created by class name once the
// object system is up; the game window is made by ConstructWindow, which
// hands it to the engine.
int StartAndRun(KGamePlayEngine* engine, KViewport*& viewport) {
    if (engine->InitEngine(nullptr) != 0) return Fatal(u"InitEngine Error.... \n");
    viewport = static_cast<KViewport*>(KObject::CreateObject(u"KViewport"));
    if (!viewport) return Fatal(u"The camera (KViewport) could not be created.\n");
    if (ConstructWindow(engine, viewport) != 0) return WindowFailure();
    // The option file's quality switches (the glow effect among them).
    if (KGraphicManager::Instance()->ApplySettings() != 0)
        return Fatal(u"KGraphicManager::Instance()->ApplySettings() ERROR!!!ERROR!!!ERROR!!!\n");
    // Sound: no device is not a failure (the game runs silent); a missing
    // music program table is.
    if (engine->InitSoundInterface(new KD3DSoundInterface(), reinterpret_cast<uintptr_t>(engine->m_hMainWindow)) != 0)
        return Fatal(u"KAudioManager::Instance()->Init() ERROR!!!ERROR!!!ERROR!!!\n");
    const KColor black(255, 0, 0, 0);
    g_KRenderInterface->Clear(viewport->GetWindowRecord(), 0, 1, 1, &black, 1.0f);
    g_KRenderInterface->Present(viewport->GetWindowRecord());
    return RunScene(engine, *viewport);
}

int ShowExceptions() {
    LockExceptionHistory();
    ShowExceptionHistory(nullptr);
    return 1;
}

// The whole run on one camera. The window and the engine are shut down
// even after an exception, so a full-screen display mode is restored.
int RunGame() {
    KGamePlayEngine* engine = new KGamePlayEngine();
    g_pKEngine = engine;
    KViewport* viewport = nullptr;
    int exitCode = 0;
    try {
        exitCode = StartAndRun(engine, viewport);
    } catch (const char16_t*) {
        exitCode = ShowExceptions();
    }
    try {
        if (viewport) {
            if (ReleaseWindow(viewport) != 0) exitCode = 1;
            viewport->Destroy();
        }
        engine->Destroy();
    } catch (const char16_t*) {
        exitCode = ShowExceptions();
    }
    delete engine;
    g_pKEngine = nullptr;
    return exitCode;
}

}  // namespace

int main(int, char**) {
    // No leak report at exit, and the chunks stay: static destructors still
    // free their blocks after main.
    KMemory::SetShutdownOptions(false, false, "memoryLeak.log");
    // The program runs in the Game/ folder of its game tree, which is the
    // game folder the paths resolve against.
    g_strProgramFolder = KBasicString(Platform::ExecutableFolder().u16string());
    g_strProgramFolder += u"/";
    Platform::SetInteractive(true);
    // The graphics driver loads and readies its compiler on a helper thread
    // while the engine reads its configuration, presenting a frame of the
    // window's size.
    const SGameWindowSettings& window = GetGameWindowSettings();
    Platform::StartGfxDriverWarmUp(uint32_t(std::max(window.nWidth, 0)), uint32_t(std::max(window.nHeight, 0)));
    // The sound device opens on another, for the sound system to take.
    Platform::StartAudioDeviceOpen();

    CFrameTimer::Instance()->Init();
    const int exitCode = RunGame();
    Platform::FinishGfxDriverWarmUp();
    Platform::FinishAudioDeviceOpen();
    CFrameTimer::Release();
    KMemory::Shutdown();
    return exitCode;
}
