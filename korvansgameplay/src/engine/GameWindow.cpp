#include "engine/GameWindow.h"

#include "core/FrameTimer.h"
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
// otherwise a 1 ms yield at most once every 0.1 s.
constexpr uint32_t kHiddenPassMicroseconds = 100000;
constexpr uint32_t kYieldMicroseconds = 1000;
constexpr double kYieldIntervalSeconds = 0.1;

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

SGameWindowSettings& GetGameWindowSettings() {
    static SGameWindowSettings settings;
    return settings;
}

int ConstructWindow(KEngine* engine, KViewport* viewport) {
    K_GUARD_BEGIN
    SGameWindowSettings& s = GetGameWindowSettings();
    if (!engine || !viewport) return Fail(u"ConstructWindow: no engine or viewport\n");
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) {
        KD3DInterface* created = new KD3DInterface();
        if (s.systemFactory) created->SetSystemFactory(s.systemFactory);
        renderer = created;
    }
    if (engine->InitRenderInterface(renderer) != 0) {
        // The engine has logged which of its checks refused the adapter.
        LastError() = u"InitRenderInterface Error.... the graphics adapter could not be opened\n";
        return -1;
    }

    Platform::WindowDesc desc;
    desc.title = s.strTitle;
    desc.width = uint32_t(s.nWidth);
    desc.height = uint32_t(s.nHeight);
    desc.visible = s.bVisible;
    desc.caption = s.bFullScreen == 0;
    Platform::Window* window = Platform::Window::Create(desc);
    if (!window) return Fail(u"Create Window Error.... " + Platform::Utf8ToUtf16(Platform::WindowLastError()) + u"\n");
    engine->m_hMainWindow = window;
    if (s.bFullScreen && !window->SetFullScreen(true, uint32_t(s.nWidth), uint32_t(s.nHeight)))
        Log()->LogMessage(LOG_WARNING, kLogCategory, u"Change Display Mode Error.... \n");
    KWindowRecord record;
    record.hWnd = window;
    window->GetPosition(&record.nX, &record.nY);
    record.nWidth = s.nWidth;
    record.nHeight = s.nHeight;
    record.bWindowed = s.bFullScreen ? 0 : 1;
    viewport->SetWindowRecord(record);
    SetActiveViewport(viewport);

    // The game always builds a windowed device: full screen is the display
    // mode changed and the window covering it.
    if (renderer->BuildPresentParamsFromSettings(window, 0, s.nWidth, s.nHeight) != 0)
        return Fail(u"RenderInterface BuildPresentParamsFromSettings Error.... \n");
    if (renderer->CreateDevice() != 0) return Fail(u"RenderInterface CreateDevice Error.... \n");
    if (renderer->LoadResource() != 0) return Fail(u"RenderInterface LoadResource Error.... \n");
    if (renderer->BuildResource() != 0) return Fail(u"RenderInterface BuildResource Error.... \n");
    if (s.bFullScreen) {
        renderer->BuildGammaRamp(s.nBrightness);
        renderer->SetKGammaRamp();
    }
    // The keyboard follows the window through every rebuild: the interface
    // is made once and set up again for each new window.
    KInputInterface* input = g_pKInputInterface ? g_pKInputInterface : new KInputInterface_DX8();
    engine->InitInputInterface(input, 0, reinterpret_cast<uintptr_t>(window));
    if (g_pKInputInterface != input) delete input;  // an engine that keeps no input interface
    renderer->SetCurrentEffect(s.strEffectName);
    return 0;
    K_GUARD_END(u"ConstructWindow")
}

int ReleaseWindow(KViewport* viewport) {
    K_GUARD_BEGIN
    SGameWindowSettings& s = GetGameWindowSettings();
    if (KRenderInterface* renderer = g_KRenderInterface) {
        renderer->GetCurrentEffectName(s.strEffectName);
        renderer->ReleaseAllTextureResource();
        renderer->ReleaseAllSkelBufferResource();
        renderer->ReleaseResource();
        renderer->ReleaseDevice();
    }
    if (g_pKInputInterface) g_pKInputInterface->ReleaseDevice();
    if (!viewport) return 0;
    KWindowRecord* record = viewport->GetWindowRecord();
    Platform::Window* window = record->hWnd;
    if (window && Platform::Window::IsLive(window) && s.bFullScreen) window->SetFullScreen(false);
    if (g_pActiveViewport == viewport) SetActiveViewport(nullptr);
    if (g_pKEngine && g_pKEngine->m_hMainWindow == window) g_pKEngine->m_hMainWindow = nullptr;
    record->hWnd = nullptr;
    if (window && !Platform::Window::Destroy(window)) return Fail(u"Destroy Window Error.... \n");
    return 0;
    K_GUARD_END(u"ReleaseWindow")
}

int ResetWindow(KEngine* engine, KViewport* viewport) {
    K_GUARD_BEGIN
    if (ReleaseWindow(viewport) != 0) return 0;
    if (ConstructWindow(engine, viewport) != 0) return 0;
    if (g_KRenderInterface) g_KRenderInterface->ClearDeviceLost();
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
    SGameWindowSettings& s = GetGameWindowSettings();
    // The record holds the requested mode; the window is still in the old one.
    const KWindowRecord requested = *viewport->GetWindowRecord();
    if (ReleaseWindow(viewport) != 0) return 0;
    if (requested.nWidth > 0) s.nWidth = requested.nWidth;
    if (requested.nHeight > 0) s.nHeight = requested.nHeight;
    s.bFullScreen = requested.bWindowed ? 0 : 1;
    if (ConstructWindow(engine, viewport) != 0) return 0;
    if (g_KRenderInterface) g_KRenderInterface->ClearDeviceLost();
    return 1;
    K_GUARD_END(u"OnToggleScreenMode")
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
    default:
        // Mouse, focus, typed text, key characters and compositions.
        CInputManager::Instance()->OnWindowMessage(message);
        return 0;
    }
    K_GUARD_END(u"GameWindowProc")
}

int DispatchWindowMessages(KEngine* engine, KViewport* viewport, int32_t* quitCode) {
    K_GUARD_BEGIN
    Platform::WindowMessage message;
    while (Platform::PeekWindowMessage(&message)) {
        if (message.message == Platform::WindowMsg::Quit) {
            if (quitCode) *quitCode = int32_t(message.wParam);
            return 0;
        }
        if (message.message == Platform::WindowMsg::Close) {
            // A window that a rebuild destroyed may still have events queued;
            // only the current game window (or the process) closes the game.
            const Platform::Window* current = viewport ? viewport->GetWindowRecord()->hWnd : nullptr;
            if (message.window && message.window != current) continue;
            if (quitCode) *quitCode = 0;
            return 0;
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
    if (!window || !Platform::Window::IsLive(window) || window->IsMinimized() || !window->IsVisible()) {
        SleepMicroseconds(kHiddenPassMicroseconds);
    } else if (pacing) {
        const double now = GetElapsedSeconds();
        if (now - pacing->dLastYield >= kYieldIntervalSeconds) {
            SleepMicroseconds(kYieldMicroseconds);
            pacing->dLastYield = now;
        }
    }
    return lost;
    K_GUARD_END(u"EndFramePass")
}
