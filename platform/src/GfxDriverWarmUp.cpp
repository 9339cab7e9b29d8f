// The OpenGL driver's warm-up thread (see StartGfxDriverWarmUp). EGL is
// opened with dlopen and its entry points looked up by name, so nothing is
// linked; the few enumerants used are written out below.
#include <dlfcn.h>

#include <cstdint>
#include <mutex>
#include <thread>

#include "GfxDevice.h"

namespace Platform {
namespace {

// EGL and OpenGL enumerants used by the warm-up.
constexpr unsigned kWarmEglPlatformSurfaceless = 0x31DD;
constexpr unsigned kWarmEglOpenGLApi = 0x30A2;
constexpr int kWarmEglContextMajor = 0x3098;
constexpr int kWarmEglContextMinor = 0x30FB;
constexpr int kWarmEglProfileMask = 0x30FD;
constexpr int kWarmEglCoreProfile = 0x1;
constexpr int kWarmEglNone = 0x3038;
constexpr unsigned kWarmGLRenderbuffer = 0x8D41;
constexpr unsigned kWarmGLFramebuffer = 0x8D40;
constexpr unsigned kWarmGLReadFramebuffer = 0x8CA8;
constexpr unsigned kWarmGLDrawFramebuffer = 0x8CA9;
constexpr unsigned kWarmGLColorAttachment0 = 0x8CE0;
constexpr unsigned kWarmGLRGBA8 = 0x8058;
constexpr unsigned kWarmGLColorBufferBit = 0x4000;
constexpr unsigned kWarmGLNearest = 0x2600;
constexpr int kWarmSide = 16;

std::mutex g_warmUpLock;
std::thread g_warmUpThread;

template <class F>
F WarmUpSymbol(void* library, const char* name) {
    return reinterpret_cast<F>(::dlsym(library, name));
}

// Loads the driver through a display without a window, then makes a context
// and presents one small frame the way the device does (a flipped blit
// between two framebuffers). The display stays initialised: it may be the
// one the windowing layer uses too, and ending it would end theirs.
void WarmUpDriver() {
    void* egl = ::dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!egl) return;
    using GetPlatformDisplay = void* (*)(unsigned, void*, const intptr_t*);
    using Initialize = unsigned (*)(void*, int*, int*);
    using GetProcAddress = void* (*)(const char*);
    using BindApi = unsigned (*)(unsigned);
    using CreateContext = void* (*)(void*, void*, void*, const int*);
    using MakeCurrent = unsigned (*)(void*, void*, void*, void*);
    using DestroyContext = unsigned (*)(void*, void*);
    using ReleaseThread = unsigned (*)();
    auto getDisplay = WarmUpSymbol<GetPlatformDisplay>(egl, "eglGetPlatformDisplay");
    auto initialize = WarmUpSymbol<Initialize>(egl, "eglInitialize");
    auto getProc = WarmUpSymbol<GetProcAddress>(egl, "eglGetProcAddress");
    auto bindApi = WarmUpSymbol<BindApi>(egl, "eglBindAPI");
    auto createContext = WarmUpSymbol<CreateContext>(egl, "eglCreateContext");
    auto makeCurrent = WarmUpSymbol<MakeCurrent>(egl, "eglMakeCurrent");
    auto destroyContext = WarmUpSymbol<DestroyContext>(egl, "eglDestroyContext");
    auto releaseThread = WarmUpSymbol<ReleaseThread>(egl, "eglReleaseThread");
    if (!getDisplay || !initialize || !getProc || !bindApi || !createContext || !makeCurrent || !destroyContext ||
        !releaseThread)
        return;
    void* display = getDisplay(kWarmEglPlatformSurfaceless, nullptr, nullptr);
    int major = 0, minor = 0;
    if (!display || !initialize(display, &major, &minor)) return;
    if (!bindApi(kWarmEglOpenGLApi)) return;
    const int attributes[] = {kWarmEglContextMajor, 3, kWarmEglContextMinor, 3,
                              kWarmEglProfileMask, kWarmEglCoreProfile, kWarmEglNone};
    void* context = createContext(display, nullptr, nullptr, attributes);
    if (!context) return;
    if (makeCurrent(display, nullptr, nullptr, context)) {
        using U = unsigned;
        auto genFramebuffers = reinterpret_cast<void (*)(int, U*)>(getProc("glGenFramebuffers"));
        auto bindFramebuffer = reinterpret_cast<void (*)(U, U)>(getProc("glBindFramebuffer"));
        auto genRenderbuffers = reinterpret_cast<void (*)(int, U*)>(getProc("glGenRenderbuffers"));
        auto bindRenderbuffer = reinterpret_cast<void (*)(U, U)>(getProc("glBindRenderbuffer"));
        auto renderbufferStorage = reinterpret_cast<void (*)(U, U, int, int)>(getProc("glRenderbufferStorage"));
        auto attach = reinterpret_cast<void (*)(U, U, U, U)>(getProc("glFramebufferRenderbuffer"));
        auto blit =
            reinterpret_cast<void (*)(int, int, int, int, int, int, int, int, U, U)>(getProc("glBlitFramebuffer"));
        auto deleteFramebuffers = reinterpret_cast<void (*)(int, const U*)>(getProc("glDeleteFramebuffers"));
        auto deleteRenderbuffers = reinterpret_cast<void (*)(int, const U*)>(getProc("glDeleteRenderbuffers"));
        auto finish = reinterpret_cast<void (*)()>(getProc("glFinish"));
        if (genFramebuffers && bindFramebuffer && genRenderbuffers && bindRenderbuffer && renderbufferStorage &&
            attach && blit && deleteFramebuffers && deleteRenderbuffers && finish) {
            U framebuffers[2] = {}, renderbuffers[2] = {};
            genFramebuffers(2, framebuffers);
            genRenderbuffers(2, renderbuffers);
            for (int i = 0; i < 2; ++i) {
                bindRenderbuffer(kWarmGLRenderbuffer, renderbuffers[i]);
                renderbufferStorage(kWarmGLRenderbuffer, kWarmGLRGBA8, kWarmSide, kWarmSide);
                bindFramebuffer(kWarmGLFramebuffer, framebuffers[i]);
                attach(kWarmGLFramebuffer, kWarmGLColorAttachment0, kWarmGLRenderbuffer, renderbuffers[i]);
            }
            bindFramebuffer(kWarmGLReadFramebuffer, framebuffers[0]);
            bindFramebuffer(kWarmGLDrawFramebuffer, framebuffers[1]);
            blit(0, 0, kWarmSide, kWarmSide, 0, kWarmSide, kWarmSide, 0, kWarmGLColorBufferBit, kWarmGLNearest);
            finish();
            bindFramebuffer(kWarmGLFramebuffer, 0);
            deleteFramebuffers(2, framebuffers);
            deleteRenderbuffers(2, renderbuffers);
        }
        makeCurrent(display, nullptr, nullptr, nullptr);
    }
    destroyContext(display, context);
    releaseThread();
    // The library stays open: the driver it loaded is the one the device uses.
}

}  // namespace

void StartGfxDriverWarmUp() {
    if (GfxSystem::DefaultBackend() != GfxBackend::OpenGL) return;
    std::lock_guard<std::mutex> lock(g_warmUpLock);
    if (g_warmUpThread.joinable()) return;
    try {
        g_warmUpThread = std::thread(WarmUpDriver);
    } catch (...) {
        // No thread: the device loads the driver itself.
    }
}

void FinishGfxDriverWarmUp() {
    std::lock_guard<std::mutex> lock(g_warmUpLock);
    if (g_warmUpThread.joinable()) g_warmUpThread.join();
}

}  // namespace Platform
