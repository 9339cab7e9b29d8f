#include "engine/GameWindow.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/FrameTimer.h"
#include "engine/GameStates.h"
#include "engine/KGamePlayEngine.h"
#include "engine/KOrvanSystemDlg.h"
#include "base/KPlayerFace.h"
#include "login/LoginManager.h"
#include "options/KGraphicManager.h"
#include "render/KBoardTransition.h"
#include "render/TransitionManager.h"
#include "resources/ResourceManager.h"
#include "ui/KWindowManager.h"
#include "render/KD3DInterface.h"
#include "engine/KEngine.h"
#include "core/KException.h"
#include "input/InputManager.h"
#include "input/KInputInterface.h"
#include "scene/KViewport.h"
#include "core/LogManager.h"
#include "PlatformText.h"
#include "PlatformWindow.h"

namespace {

// Pauses of the main loop: 100 ms per pass while nobody can see the window,
// otherwise a 1 ms yield once more than 0.1 s has passed since the last one.
// The interval is the 32-bit float 0.1 (a little over a tenth): a pass
// exactly 100 ms after the last yield does not yield yet.
constexpr uint32_t kHiddenPassMicroseconds = 100000;
constexpr uint32_t kYieldMicroseconds = 1000;
constexpr double kYieldIntervalSeconds = double(0.1f);

bool g_bWindowRebuilding = false;
KBoardTransition* g_pBrightnessOverlay = nullptr;

// The windowed brightness: a black board over everything whose alpha darkens
// the picture; the previous one is replaced, never stacked.
void ApplyWindowedBrightness(uint8_t brightness) {
    CTransitionManager* transitions = CTransitionManager::Instance();
    if (g_pBrightnessOverlay && transitions->IsTransitionExist(g_pBrightnessOverlay))
        transitions->DestroyTransition(g_pBrightnessOverlay);
    g_pBrightnessOverlay = nullptr;
    KTransition* spawned = transitions->SpawnTransition(TRANSITION_BOARD, 1, 1);
    if (!spawned) return;
    g_pBrightnessOverlay = static_cast<KBoardTransition*>(spawned);
    g_pBrightnessOverlay->SetMaterial(0, 0, KBasicString(u"SYS.BLK"));
    g_pBrightnessOverlay->SetFixedAlpha(KGraphicManager::OverlayAlpha(brightness));
}

std::u16string& LastError() {
    static std::u16string error;
    return error;
}

CLogManager* Log() { return CLogManager::Instance(); }

int Fail(const std::u16string& message) {
    LastError() = message;
    Log()->LogMessage(LOG_ERROR, kLogCategory, u"%s", message.c_str());
    return -1;
}

}  // namespace

const std::u16string& GetGameWindowError() { return LastError(); }

bool IsWindowRebuilding() { return g_bWindowRebuilding; }

KBoardTransition* GetBrightnessOverlay() { return g_pBrightnessOverlay; }

KBoardTransition* ObtainBrightnessOverlay() {
    CTransitionManager* transitions = CTransitionManager::Instance();
    if (g_pBrightnessOverlay && transitions->IsTransitionExist(g_pBrightnessOverlay)) return g_pBrightnessOverlay;
    KTransition* spawned = transitions->SpawnTransition(TRANSITION_BOARD, 1, 1);
    g_pBrightnessOverlay = static_cast<KBoardTransition*>(spawned);
    if (g_pBrightnessOverlay) g_pBrightnessOverlay->SetMaterial(0, 0, KBasicString(u"SYS.BLK"));
    return g_pBrightnessOverlay;
}

namespace {
// The graphic options window reaches the overlay through its manager.
const bool g_bBrightnessOverlayHookSet = (KGraphicManager::s_pfnObtainBrightnessOverlay = &ObtainBrightnessOverlay, true);
}  // namespace

SGameWindowSettings& GetGameWindowSettings() {
    static SGameWindowSettings settings;
    return settings;
}

int ConstructWindow(KEngine* engine, KViewport* viewport) {
    K_GUARD_BEGIN
    SGameWindowSettings& s = GetGameWindowSettings();
    KGraphicManager* g = KGraphicManager::Instance();
    if (!engine || !viewport) return Fail(u"ConstructWindow: no engine or viewport\n");
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) {
        KD3DInterface* created = new KD3DInterface();
        if (s.systemFactory) created->SetSystemFactory(s.systemFactory);
        renderer = created;
    }
    if (engine->InitRenderInterface(renderer) != 0) {
        // The engine has logged which of its checks refused the adapter; the
        // game does not go on without one.
        return Fail(u"InitRenderInterface Error.... the graphics adapter could not be opened\n");
    }
    const bool fullScreen = g->m_bWindowed == 0;

    Platform::WindowDesc desc;
    desc.title = s.strTitle;
    desc.width = uint32_t(std::max(g->m_nWidth, 1));
    desc.height = uint32_t(std::max(g->m_nHeight, 1));
    desc.visible = s.bVisible;
    desc.caption = !fullScreen;
    Platform::Window* window = Platform::Window::Create(desc);
    if (!window) return Fail(u"Create Window Error.... " + Platform::Utf8ToUtf16(Platform::WindowLastError()) + u"\n");
    engine->m_hMainWindow = window;
    if (fullScreen && !window->SetFullScreen(true, desc.width, desc.height))
        Log()->LogMessage(LOG_WARNING, kLogCategory, u"Change Display Mode Error.... \n");
    KWindowRecord record;
    record.hWnd = window;
    window->GetPosition(&record.nX, &record.nY);
    record.nWidth = int32_t(desc.width);
    record.nHeight = int32_t(desc.height);
    record.bWindowed = fullScreen ? 0 : 1;
    viewport->SetWindowRecord(record);
    SetActiveViewport(viewport);

    // The game always builds a windowed device: full screen is the display
    // mode changed and the window covering it.
    if (renderer->BuildPresentParamsFromSettings(window, 0, record.nWidth, record.nHeight) != 0)
        return Fail(u"RenderInterface BuildPresentParamsFromSettings Error.... \n");
    if (renderer->CreateDevice() != 0) return Fail(u"RenderInterface CreateDevice Error.... \n");
    if (renderer->LoadResource() != 0) return Fail(u"RenderInterface LoadResource Error.... \n");
    if (renderer->BuildResource() != 0) return Fail(u"RenderInterface BuildResource Error.... \n");
    if (fullScreen) {
        renderer->BuildGammaRamp(g->m_byBrightness);
        renderer->SetKGammaRamp();
    } else {
        ApplyWindowedBrightness(g->m_byBrightness);
    }
    // The keyboard follows the window through every rebuild: the interface
    // is made once and set up again for each new window.
    KInputInterface* input = g_pKInputInterface ? g_pKInputInterface : new KInputInterface_DX8();
    engine->InitInputInterface(input, 0, reinterpret_cast<uintptr_t>(window));
    if (g_pKInputInterface != input) delete input;  // an engine that keeps no input interface
    engine->m_bEffect = renderer->SetCurrentEffect(g->m_strEffectName) != 0 ? 1 : 0;
    g_bWindowRebuilding = false;
    // The frame after a (re)build steps one frame, not the build's time.
    CFrameTimer::Instance()->Resume();
    return 0;
    K_GUARD_END(u"ConstructWindow")
}

int ReleaseWindow(KViewport* viewport) {
    K_GUARD_BEGIN
    g_bWindowRebuilding = true;
    KGraphicManager* g = KGraphicManager::Instance();
    if (KRenderInterface* renderer = g_KRenderInterface) {
        renderer->GetCurrentEffectName(g->m_strEffectName);
        renderer->ReleaseAllTextureResource();
        renderer->ReleaseAllSkelBufferResource();
    }
    // The dialogs' cached pictures and every unreferenced material, mesh and
    // sound go with the device that drew them; the rebuild loads again what
    // is still wanted.
    if (KWindowManager::Exists()) KWindowManager::Instance()->ClearAllCache();
    if (CResourceManager::Exists())
        for (uint32_t kind : {eResKind_Material, eResKind_StaticMesh, eResKind_AnimMesh, eResKind_Sound})
            CResourceManager::Instance()->DigestResource(kind);
    if (KRenderInterface* renderer = g_KRenderInterface) {
        renderer->ReleaseResource();
        renderer->ReleaseDevice();
    }
    if (g_pKInputInterface) g_pKInputInterface->ReleaseDevice();
    if (!viewport) return 0;
    KWindowRecord* record = viewport->GetWindowRecord();
    Platform::Window* window = record->hWnd;
    if (window && Platform::Window::IsLive(window) && !g->m_bWindowed) window->SetFullScreen(false);
    if (g_pActiveViewport == viewport) SetActiveViewport(nullptr);
    if (g_pKEngine && g_pKEngine->m_hMainWindow == window) g_pKEngine->m_hMainWindow = nullptr;
    record->hWnd = nullptr;
    if (window && !Platform::Window::Destroy(window)) return Fail(u"Destroy Window Error.... \n");
    return 0;
    K_GUARD_END(u"ReleaseWindow")
}

namespace {
// A rebuild in another screen size (relaidOut) places every dialog again by
// its alignment on the new screen.
void AfterRebuild(KEngine* engine, KViewport* relaidOut = nullptr) {
    if (KWindowManager::Exists()) {
        KWindowManager::Instance()->ClearAllCache();
        if (relaidOut) KWindowManager::Instance()->AdjustAllLayout(relaidOut);
    }
    if (g_KRenderInterface) g_KRenderInterface->ClearDeviceLost();
    // The rebuild released the device resources: the actors query theirs again.
    if (auto* game = dynamic_cast<KGamePlayEngine*>(engine)) game->ResetAllActorFSM();
}
}  // namespace

int ResetWindow(KEngine* engine, KViewport* viewport) {
    K_GUARD_BEGIN
    if (ReleaseWindow(viewport) != 0) return 0;
    if (ConstructWindow(engine, viewport) != 0) return 0;
    AfterRebuild(engine);
    return 1;
    K_GUARD_END(u"ResetWindow")
}

int CheckDeviceLost(KEngine* engine, KViewport* viewport) {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer || !renderer->IsDeviceLost()) return 0;
    if (renderer->TestCooperativeLevel() != 0) return 0;  // not yet: wait
    return ResetWindow(engine, viewport) ? 1 : -1;
    K_GUARD_END(u"CheckDeviceLost")
}

int OnToggleScreenMode(KEngine* engine, KViewport* viewport) {
    K_GUARD_BEGIN
    if (!viewport) return 0;
    KGraphicManager* g = KGraphicManager::Instance();
    // The record holds the requested mode; the window is still in the old one.
    const KWindowRecord requested = *viewport->GetWindowRecord();
    if (ReleaseWindow(viewport) != 0) return 0;
    if (requested.nWidth > 0) g->m_nWidth = requested.nWidth;
    if (requested.nHeight > 0) g->m_nHeight = requested.nHeight;
    g->m_bWindowed = requested.bWindowed ? 1 : 0;
    if (ConstructWindow(engine, viewport) != 0) return 0;
    viewport->m_fFov = 1.047173f;
    viewport->m_fNear = 1.0f;
    viewport->m_fFar = 11000.0f;
    viewport->UpdateProjMatrix();
    AfterRebuild(engine, viewport);
    return 1;
    K_GUARD_END(u"OnToggleScreenMode")
}

int OnToggleFullScreen(KEngine* engine, KViewport* viewport) {
    K_GUARD_BEGIN
    if (ReleaseWindow(viewport) != 0) return 0;
    KGraphicManager* g = KGraphicManager::Instance();
    g->m_bWindowed = g->m_bWindowed ? 0 : 1;
    if (ConstructWindow(engine, viewport) != 0) return 0;
    if (KWindowManager::Exists()) KWindowManager::Instance()->ClearAllCache();
    return 1;
    K_GUARD_END(u"OnToggleFullScreen")
}

int Shutdown(KEngine*& engine, KViewport*& viewport) {
    K_GUARD_BEGIN
    int result = 0;
    if (engine) {
        if (g_KRenderInterface) {
            g_KRenderInterface->ReleaseAllTextureResource();
            g_KRenderInterface->ReleaseAllSkelBufferResource();
        }
        if (KWindowManager::Exists()) KWindowManager::Instance()->ClearAllCache();
        if (CResourceManager::Exists()) CResourceManager::Instance()->PreDestroy();
    }
    if (viewport) {
        if (ReleaseWindow(viewport) != 0) result = -1;
        viewport->Destroy();
        viewport = nullptr;
    }
    if (engine) {
        engine->Destroy();
        if (g_pKEngine == engine) g_pKEngine = nullptr;
        delete engine;
        engine = nullptr;
    }
    return result;
    K_GUARD_END(u"Shutdown")
}

void OnCloseRequest(KEngine* engine) {
    K_GUARD_BEGIN
    auto* game = dynamic_cast<KGamePlayEngine*>(engine);
    if (!game) return;
    if (game->GetState() != GameState_Playing::Instance() || !GameState_Playing::Exists()) {
        if (CLoginManager::Exists()) CLoginManager::Instance()->DestroyLoginModel();
        game->ChangeState(GameState_Shutdown::Instance());
        return;
    }
    if (CInputManager::Instance()->IsLock()) {
        game->ChangeState(GameState_Shutdown::Instance());
        return;
    }
    // The system menu asks for the forced exit (its Yes shuts down); the
    // state does not change here. A layout without the menu leaves the
    // player no other way out of the window, so the game shuts down.
    KOrvanSystemDlg* menu =
        KWindowManager::Find<KOrvanSystemDlg>(KOrvanSystemDlg::kKind);
    if (menu && KPlayerFace::MainPlayer()) {
        menu->OnForceExitGame();
        return;
    }
    game->ChangeState(GameState_Shutdown::Instance());
    K_GUARD_END(u"OnCloseRequest")
}

// --- the main loop's side of the window -----------------------------------------

int GameWindowProc(KEngine* engine, KViewport* viewport, const Platform::WindowMessage& message) {
    K_GUARD_BEGIN
    switch (message.message) {
    case Platform::WindowMsg::VideoEvent:
        if (g_KRenderInterface) g_KRenderInterface->NotifyVideoEvent();
        return 0;
    case Platform::WindowMsg::ToggleScreenMode:
        return OnToggleScreenMode(engine, viewport) ? 0 : -1;
    case Platform::WindowMsg::Command:
        if (message.wParam == kCommandToggleFullScreen) return OnToggleFullScreen(engine, viewport) ? 0 : -1;
        return 0;
    default:
        // Mouse, focus, typed text, key characters and compositions.
        CInputManager::Instance()->OnWindowMessage(message);
        return 0;
    }
    K_GUARD_END(u"GameWindowProc")
}

namespace {
std::function<void(const Platform::WindowMessage&)>& WindowMessageObserver() {
    static std::function<void(const Platform::WindowMessage&)> observer;
    return observer;
}
}  // namespace

void SetWindowMessageObserver(std::function<void(const Platform::WindowMessage&)> observer) {
    WindowMessageObserver() = std::move(observer);
}

int DispatchWindowMessages(KEngine* engine, KViewport* viewport, int32_t* quitCode) {
    K_GUARD_BEGIN
    Platform::WindowMessage message;
    // A window manager may follow the window's close with a close of the
    // whole program: both are the one request the window's close asked.
    bool windowCloseTaken = false;
    while (Platform::PeekWindowMessage(&message)) {
        if (WindowMessageObserver()) WindowMessageObserver()(message);
        if (message.message == Platform::WindowMsg::Quit) {
            if (quitCode) *quitCode = int32_t(message.wParam);
            return 0;
        }
        if (message.message == Platform::WindowMsg::Close) {
            // A window that a rebuild destroyed may still have events queued;
            // only the current game window (or the process) closes the game.
            const Platform::Window* current = viewport ? viewport->GetWindowRecord()->hWnd : nullptr;
            if (message.window && message.window != current) continue;
            auto* game = dynamic_cast<KGamePlayEngine*>(engine);
            if (!game) {  // an engine without game states ends at once
                if (quitCode) *quitCode = 0;
                return 0;
            }
            // The game's close goes by its state; the process asked to end
            // shuts down in any state.
            if (message.window) {
                windowCloseTaken = true;
                OnCloseRequest(engine);
            } else if (!windowCloseTaken) {
                game->ChangeState(GameState_Shutdown::Instance());
            }
            continue;
        }
        if (GameWindowProc(engine, viewport, message) != 0) return -1;
    }
    return 1;
    K_GUARD_END(u"DispatchWindowMessages")
}

int EndFramePass(KEngine* engine, KViewport* viewport, SMainLoopPacing* pacing) {
    K_GUARD_BEGIN
    const int lost = CheckDeviceLost(engine, viewport);
    const Platform::Window* window = viewport ? viewport->GetWindowRecord()->hWnd : nullptr;
    if (g_bWindowRebuilding || !window || !Platform::Window::IsLive(window) || window->IsMinimized() ||
        !window->IsVisible()) {
        SleepMicroseconds(kHiddenPassMicroseconds);
    } else if (pacing) {
        const double now = GetElapsedSeconds();
        if (now - pacing->dLastYield > kYieldIntervalSeconds) {
            SleepMicroseconds(kYieldMicroseconds);
            pacing->dLastYield = now;
        }
    }
    return lost;
    K_GUARD_END(u"EndFramePass")
}
