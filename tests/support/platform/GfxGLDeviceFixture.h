#pragma once
// The OpenGL side of the test support, on the platform layer alone: an
// offscreen window (SDL_VIDEODRIVER=offscreen gives a real context without a
// display), an OpenGL device on it, and pixels read back. Every suite that
// checks what is drawn uses these; where no context can be made they say why
// and the test skips.
//
//     GfxGLDeviceHolder gl({64, 64});            // or GfxGLDeviceTest as the fixture
//     if (!gl.Ready()) GTEST_SKIP() << gl.why;
//     ... draw through gl.device ...
//     std::vector<uint32_t> px = gl.ReadBack();  // A8R8G8B8, rows from the top
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GfxDevice.h"
#include "PlatformWindow.h"

// The pixels of a surface (the back buffer when null) as A8R8G8B8 words,
// rows from the top, and its size; empty when they cannot be read.
inline std::vector<uint32_t> GfxReadBackPixels(Platform::GfxDevice* device, Platform::GfxSurface* surface = nullptr,
                                               uint32_t* width = nullptr, uint32_t* height = nullptr) {
    std::vector<uint32_t> px;
    if (!device) return px;
    Platform::GfxRef<Platform::GfxSurface> back;
    if (!surface) {
        device->GetBackBuffer(0, 0, back.Out());
        surface = back.Get();
    }
    if (!surface || Platform::GfxFailed(device->ReadSurfacePixels(surface, &px, width, height))) px.clear();
    return px;
}

// An offscreen window of a size, or null with the reason in *why.
inline Platform::Window* OpenOffscreenWindow(uint32_t width, uint32_t height, const char16_t* title,
                                             std::string* why) {
    Platform::WindowDesc desc;
    desc.title = title;
    desc.width = width;
    desc.height = height;
    Platform::Window* window = Platform::Window::Create(desc);
    if (!window) *why = "no window here: " + Platform::WindowLastError();
    return window;
}

struct GfxGLDeviceOptions {
    uint32_t width = 64;
    uint32_t height = 64;
    bool depthStencil = true;
    const char16_t* title = u"GfxGLTest";
    Platform::GfxSystemOptions system{};
};

// An OpenGL system, an offscreen window and a device on it (lighting off),
// or the reason there is none in 'why'.
struct GfxGLDeviceHolder {
    GfxGLDeviceHolder() = default;
    explicit GfxGLDeviceHolder(const GfxGLDeviceOptions& options) { Open(options); }
    ~GfxGLDeviceHolder() { Close(); }
    GfxGLDeviceHolder(const GfxGLDeviceHolder&) = delete;
    GfxGLDeviceHolder& operator=(const GfxGLDeviceHolder&) = delete;

    bool Open(const GfxGLDeviceOptions& options) {
        using namespace Platform;
        Close();
        width = options.width;
        height = options.height;
        system = GfxSystem::Create(GfxBackend::OpenGL, options.system);
        if (!system) {
            why = "no OpenGL here: " + GfxLastError();
            return false;
        }
        window = OpenOffscreenWindow(width, height, options.title, &why);
        if (!window) return false;
        GfxPresentParameters pp;
        pp.BackBufferWidth = width;
        pp.BackBufferHeight = height;
        pp.DeviceWindow = window;
        pp.EnableAutoDepthStencil = options.depthStencil;
        pp.PresentationInterval = GfxPresentInterval::Immediate;
        if (GfxFailed(system->CreateDevice(0, window, 0, &pp, &device))) {
            device = nullptr;
            why = "no OpenGL device here: " + GfxLastError();
            return false;
        }
        device->SetRenderState(GfxRenderState::Lighting, 0);
        why.clear();
        return true;
    }
    void Close() {
        if (device) device->Release();
        device = nullptr;
        if (window) Platform::Window::Destroy(window);
        window = nullptr;
        if (system) system->Release();
        system = nullptr;
    }
    bool Ready() const { return device != nullptr; }
    // A surface's pixels (the back buffer when null), rows from the top.
    std::vector<uint32_t> ReadBack(Platform::GfxSurface* surface = nullptr) const {
        return GfxReadBackPixels(device, surface);
    }

    Platform::GfxSystem* system = nullptr;
    Platform::Window* window = nullptr;
    Platform::GfxDevice* device = nullptr;
    uint32_t width = 0, height = 0;
    std::string why;
};

// The fixture of the device suites: the device is open in every test (the
// test skips when it cannot be); Options() sets its size and depth buffer,
// and Reopen gives a test a device made with other options.
class GfxGLDeviceTest : public ::testing::Test {
protected:
    virtual GfxGLDeviceOptions Options() const { return {}; }
    void SetUp() override { Reopen(Options()); }
    void TearDown() override { m_GL.Close(); }
    void Reopen(const GfxGLDeviceOptions& options) {
        if (!m_GL.Open(options)) GTEST_SKIP() << m_GL.why;
    }
    Platform::GfxDevice* Device() const { return m_GL.device; }
    std::vector<uint32_t> ReadBack(Platform::GfxSurface* surface = nullptr) const { return m_GL.ReadBack(surface); }

    GfxGLDeviceHolder m_GL;
};
