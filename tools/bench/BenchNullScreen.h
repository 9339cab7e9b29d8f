#pragma once
// The renderer over the null graphics device in a window of its own, for
// the benchmarks that draw frames (run with SDL_VIDEODRIVER=offscreen where
// there is no display). A bench world derives from it:
//
//     struct MyWorld : BenchNullScreen {
//         MyWorld() { if (!OpenScreen(u"bench_x", 640, 480)) return; ... }
//         ~MyWorld() { ...; CloseScreen(); ... }
//         void Frame() { BeginFrame(KColor(255, 30, 40, 60)); ...; EndFrame(); }
//     };
#include <cstdint>

#include "GfxDevice.h"
#include "PlatformWindow.h"
#include "render/KD3DInterface.h"

struct BenchNullScreen {
    // Video, the window and the renderer (the active render interface from
    // here on) with its device and resources; `record` names the window.
    // False where one of them is missing.
    bool OpenScreen(const char16_t* title, int32_t width, int32_t height) {
        if (!Platform::InitVideo()) return false;
        Platform::WindowDesc desc;
        desc.title = title;
        desc.width = width;
        desc.height = height;
        window = Platform::Window::Create(desc);
        if (!window) return false;
        renderer = new KD3DInterface();
        renderer->SetSystemFactory([]() { return Platform::GfxSystem::Create(Platform::GfxBackend::Null); });
        g_KRenderInterface = renderer;
        if (renderer->InitD3D() != 0 || renderer->BuildPresentParamsFromSettings(window, 0, width, height) ||
            renderer->CreateDevice() != 0 || renderer->LoadResource() != 0 || renderer->BuildResource() != 0)
            return false;
        record.hWnd = window;
        record.nWidth = width;
        record.nHeight = height;
        return true;
    }
    // The renderer released (no render interface is active after) and the
    // window closed; what OpenScreen did not make is left alone.
    void CloseScreen() {
        if (renderer) {
            renderer->ReleaseResource();
            delete renderer;
            renderer = nullptr;
            g_KRenderInterface = nullptr;
        }
        if (window) Platform::Window::Destroy(window);
        window = nullptr;
    }
    // A frame's start (the window cleared to `background`) and its end
    // (presented).
    void BeginFrame(const KColor& background) {
        renderer->Lock(&record);
        renderer->Clear(&record, 0, 1, 1, &background, 1.0f);
    }
    void EndFrame() {
        renderer->UnLock();
        renderer->Present(&record);
    }

    Platform::Window* window = nullptr;
    KD3DInterface* renderer = nullptr;
    KWindowRecord record;
};
