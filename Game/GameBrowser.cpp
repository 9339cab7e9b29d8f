// The client's program entry: it creates the window and the engine on the
// game tree it is started in (its Game/ folder), builds the renderer, loads a
// level and runs the main loop.
//
// Until the game states exist the main loop runs one short scene: the
// loading board fades in over the level, holds, and fades out again; a
// screenshot is written while it fades out, and the program ends by itself.
#include <cstdio>
#include <string>

#include "EngineManagers.h"
#include "FrameTimer.h"
#include "KBoardTransition.h"
#include "KD3DInterface.h"
#include "KException.h"
#include "KGamePlayEngine.h"
#include "KMemory.h"
#include "KRenderInterface.h"
#include "KViewport.h"
#include "LogManager.h"
#include "PlatformClock.h"
#include "PlatformPath.h"
#include "PlatformSystem.h"
#include "PlatformWindow.h"
#include "TransitionManager.h"

namespace {

constexpr int32_t kWindowWidth = 1024;
constexpr int32_t kWindowHeight = 768;
// How long the scene runs, in seconds of the frame timer.
constexpr double kSceneSeconds = 4.5;
// The board's phases: in, hold, out.
constexpr float kBoardIn = 0.5f, kBoardHold = 1.0f, kBoardOut = 2.0f;
constexpr uint32_t kFrameSleepMicroseconds = 16000;

CLogManager* Log() { return CLogManager::Instance(); }

// "..\Game\Screenshots\shot%02d%02d%02d_%02d%02d%02d.jpg" from the local time:
// years since 1900, month, day, hour, minute, second.
KBasicString ScreenShotName() {
    const Platform::SystemTime t = Platform::LocalTime();
    KBasicString name;
    name.sprintf(u"..\\Game\\Screenshots\\shot%02d%02d%02d_%02d%02d%02d.jpg", int32_t(t.wYear) - 1900,
                 int32_t(t.wMonth), int32_t(t.wDay), int32_t(t.wHour), int32_t(t.wMinute), int32_t(t.wSecond));
    return name;
}

// The level's scene until the scene map draws it: a green ground of the
// sample checker texture under a sky, and a few pictures standing on it.
void DrawSampleScene(KViewport* viewport) {
    KRenderInterface* renderer = g_KRenderInterface;
    const float width = float(viewport->GetWidth());
    const float height = float(viewport->GetHeight());
    const KColor white(255, 255, 255, 255);
    const KBasicString ground(u"TEXTURE5000.CHECKER");
    const float horizon = height * 0.45f;
    const KColor grass(255, 70, 160, 60);
    renderer->DrawTile(ground, 0.0f, 0.0f, 0.0f, horizon, 8.0f, 8.0f, width / 8.0f, (height - horizon) / 8.0f, 0, &grass,
                       1, 0, 0);
    const char16_t* const pictures[] = {u"SYS.001", u"SYS.002", u"SYS.005", u"SYS.008"};
    for (int i = 0; i < 4; ++i) {
        const float size = 120.0f;
        const float x = width * (0.15f + 0.2f * float(i));
        renderer->DrawTile(KBasicString(pictures[i]), 0.0f, 0.0f, x, horizon - size * 0.6f, 16.0f, 16.0f, size / 16.0f,
                           size / 16.0f, 0, &white, 1, 0, 0);
    }
}

// Builds the renderer and its device for the window (the game's
// ConstructWindow). 0, or -1 after its message.
int ConstructWindow(KGamePlayEngine* engine, Platform::Window* window) {
    KD3DInterface* renderer = new KD3DInterface();
    if (engine->InitRenderInterface(renderer) != 0) return -1;
    if (g_KRenderInterface->BuildPresentParamsFromSettings(window, 0, kWindowWidth, kWindowHeight) != 0) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"RenderInterface BuildPresentParamsFromSettings Error.... \n");
        return -1;
    }
    if (g_KRenderInterface->CreateDevice() != 0) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"RenderInterface CreateDevice Error.... \n");
        return -1;
    }
    if (g_KRenderInterface->LoadResource() != 0) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"RenderInterface LoadResource Error.... \n");
        return -1;
    }
    if (g_KRenderInterface->BuildResource() != 0) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"RenderInterface BuildResource Error.... \n");
        return -1;
    }
    return 0;
}

bool PumpMessages() {
    Platform::WindowMessage message;
    while (Platform::PeekWindowMessage(&message)) {
        if (message.message == Platform::WindowMsg::Quit || message.message == Platform::WindowMsg::Close) return false;
        if (message.message == Platform::WindowMsg::VideoEvent && g_KRenderInterface)
            g_KRenderInterface->NotifyVideoEvent();
    }
    return true;
}

// The scene: the loading board over the level, with a screenshot while it
// fades out. 0, or 1 when the screenshot could not be written.
int RunScene(KGamePlayEngine* engine, KViewport& viewport) {
    KBasicString level(u"SampleField");
    engine->LoadLevel(level, nullptr, 0, 1);

    CTransitionManager* transitions = CTransitionManager::Instance();
    transitions->PreTransition();
    KBoardTransition* board = transitions->GetDefaultBoardTransition(0, 0);
    board->AddTxt(KBasicString(u"Loading..."), kWindowWidth / 2 - 40, kWindowHeight - 80, 200, 16,
                  KColor(255, 255, 255, 255), 2, KColor(255, 0, 0, 0));
    board->ShowInOut(kBoardIn, kBoardHold, kBoardOut, KBoardTransition::BOARD_EFFECT_FADE,
                     KBoardTransition::BOARD_EFFECT_FADE, 1);

    bool shot = false;
    int result = 0;
    double elapsed = 0.0;
    while (elapsed < kSceneSeconds && PumpMessages()) {
        CEngineStats::ProcessStart();
        engine->Process();
        const double dt = CFrameTimer::Instance()->m_dDeltaTime;
        elapsed += dt;
        engine->TickAll(dt);
        engine->RenderAll();
        if (!shot && transitions->IsTransitionExist(board) && board->m_nPhase == KBoardTransition::BOARD_PHASE_OUT &&
            board->m_byAlpha <= 128) {
            const KBasicString name = ScreenShotName();
            shot = true;
            if (g_KRenderInterface->ScreenShot(viewport.GetWindowRecord(), name)) {
                Log()->LogMessage(LOG_NOTICE, kLogCategory, u"ScreenShot %s (board alpha %d)\n", name,
                                  int32_t(board->m_byAlpha));
            } else {
                Log()->LogMessage(LOG_ERROR, kLogCategory, u"ScreenShot %s failed\n", name);
                result = 1;
            }
        }
        SleepMicroseconds(kFrameSleepMicroseconds);
    }
    if (!shot) {
        Log()->LogMessage(LOG_ERROR, kLogCategory, u"The loading board never faded out: no screenshot\n");
        result = 1;
    }
    return result;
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

    int exitCode = 0;
    Platform::Window* window = nullptr;
    KGamePlayEngine* engine = nullptr;
    try {
        CFrameTimer::Instance()->Init();
        Platform::WindowDesc desc;
        desc.title = u"Orvans";
        desc.width = kWindowWidth;
        desc.height = kWindowHeight;
        desc.visible = true;
        window = Platform::Window::Create(desc);
        if (!window) {
            std::fprintf(stderr, "orvans: cannot create the window: %s\n", Platform::WindowLastError().c_str());
            exitCode = 1;
        } else {
            engine = new KGamePlayEngine();
            g_pKEngine = engine;
            if (engine->InitEngine(window) != 0 || ConstructWindow(engine, window) != 0) {
                exitCode = 1;
            } else {
                KViewport viewport;
                KWindowRecord record;
                record.hWnd = window;
                window->GetPosition(&record.nX, &record.nY);
                record.nWidth = kWindowWidth;
                record.nHeight = kWindowHeight;
                record.bWindowed = 1;
                viewport.SetWindowRecord(record);
                viewport.m_oClearColor = KColor(255, 96, 150, 210);
                viewport.m_SceneRenderer = &DrawSampleScene;
                SetActiveViewport(&viewport);

                const KColor black(255, 0, 0, 0);
                g_KRenderInterface->Clear(viewport.GetWindowRecord(), 0, 1, 1, &black, 1.0f);
                g_KRenderInterface->Present(viewport.GetWindowRecord());
                exitCode = RunScene(engine, viewport);
                SetActiveViewport(nullptr);
            }
            engine->Destroy();
            delete engine;
            engine = nullptr;
        }
    } catch (const char16_t*) {
        LockExceptionHistory();
        ShowExceptionHistory(nullptr);
        exitCode = 1;
    }
    if (window) Platform::Window::Destroy(window);
    CFrameTimer::Release();
    KMemory::Shutdown();
    return exitCode;
}
