// The OpenGL driver's warm-up thread (see StartGfxDriverWarmUp). EGL is
// opened with dlopen and its entry points looked up by name, so nothing is
// linked; the few enumerants used are written out below.
//
// Two ways, chosen by the windowing layer the process will use:
// - Offscreen windows (SDL's "offscreen" driver) live on an EGL display of
//   the device platform that SDL finds the same way as below: the first
//   device whose display initialises (or the one the "SDL_HINT_EGL_DEVICE"
//   variable names). The warm-up makes its context there, without a
//   configuration so that any window takes it, presents one frame of the
//   client's size into a window-like surface of the configuration SDL picks
//   for the windows made here, compiles a small GLSL program, and keeps the
//   context for the device (TakeWarmGLContext). The software rasteriser compiles a blit per
//   context, so only a context that already presented once spares the
//   device's first frame that compile.
// - Any other windowing layer has its own display (an X or Wayland
//   connection): the warm-up uses a display without windows (the surfaceless
//   platform) and a context of its own, which it deletes. What it leaves is
//   what the driver keeps for the whole process: the driver and its
//   compiler loaded, GLSL's built-in functions built.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "GfxBackends.h"
#include "GfxDevice.h"

namespace Platform {
namespace {

// EGL and OpenGL enumerants used by the warm-up.
constexpr unsigned kWarmEglPlatformSurfaceless = 0x31DD;
constexpr unsigned kWarmEglPlatformDevice = 0x313F;
constexpr unsigned kWarmEglOpenGLApi = 0x30A2;
constexpr int kWarmEglExtensions = 0x3055;
constexpr int kWarmEglContextMajor = 0x3098;
constexpr int kWarmEglContextMinor = 0x30FB;
constexpr int kWarmEglProfileMask = 0x30FD;
constexpr int kWarmEglCoreProfile = 0x1;
constexpr int kWarmEglNone = 0x3038;
constexpr int kWarmEglRedSize = 0x3024;
constexpr int kWarmEglGreenSize = 0x3023;
constexpr int kWarmEglBlueSize = 0x3022;
constexpr int kWarmEglAlphaSize = 0x3021;
constexpr int kWarmEglDepthSize = 0x3025;
constexpr int kWarmEglStencilSize = 0x3026;
constexpr int kWarmEglSamples = 0x3031;
constexpr int kWarmEglSurfaceType = 0x3033;
constexpr int kWarmEglPbufferBit = 0x0001;
constexpr int kWarmEglRenderableType = 0x3040;
constexpr int kWarmEglOpenGLBit = 0x0008;
constexpr int kWarmEglWidth = 0x3057;
constexpr int kWarmEglHeight = 0x3056;
constexpr unsigned kWarmGLRenderbuffer = 0x8D41;
constexpr unsigned kWarmGLFramebuffer = 0x8D40;
constexpr unsigned kWarmGLReadFramebuffer = 0x8CA8;
constexpr unsigned kWarmGLDrawFramebuffer = 0x8CA9;
constexpr unsigned kWarmGLColorAttachment0 = 0x8CE0;
constexpr unsigned kWarmGLRGBA8 = 0x8058;
constexpr unsigned kWarmGLColorBufferBit = 0x4000;
constexpr unsigned kWarmGLNearest = 0x2600;
constexpr unsigned kWarmGLVertexShader = 0x8B31;
constexpr unsigned kWarmGLFragmentShader = 0x8B30;
constexpr int kWarmSide = 16;       // the frame's side when the client names no size
constexpr int kWarmMaxSide = 8192;
constexpr int kWarmMaxDevices = 16;
constexpr int kWarmMaxConfigs = 256;

// Compiling any GLSL program builds the compiler's built-in functions, which
// it keeps for the process: the first effect program then compiles at once.
constexpr const char* kWarmVertexSource =
    "#version 330 core\n"
    "layout(location = 0) in vec4 p;\n"
    "layout(location = 1) in vec2 uv;\n"
    "uniform mat4 m;\n"
    "out vec2 t;\n"
    "void main() { t = uv; gl_Position = m * p; }\n";
constexpr const char* kWarmFragmentSource =
    "#version 330 core\n"
    "in vec2 t;\n"
    "uniform sampler2D s;\n"
    "uniform float k;\n"
    "out vec4 c;\n"
    "void main() { vec4 a = texture(s, t); c = vec4(pow(a.rgb, vec3(k)), a.a) * clamp(k, 0.0, 1.0); }\n";

using WarmGetPlatformDisplay = void* (*)(unsigned, void*, const intptr_t*);
using WarmGetPlatformDisplayExt = void* (*)(unsigned, void*, const int*);
using WarmQueryDevices = unsigned (*)(int, void**, int*);
using WarmInitialize = unsigned (*)(void*, int*, int*);
using WarmTerminate = unsigned (*)(void*);
using WarmQueryString = const char* (*)(void*, int);
using WarmGetProcAddress = void* (*)(const char*);
using WarmBindApi = unsigned (*)(unsigned);
using WarmChooseConfig = unsigned (*)(void*, const int*, void**, int, int*);
using WarmGetConfigAttrib = unsigned (*)(void*, void*, int, int*);
using WarmCreatePbuffer = void* (*)(void*, void*, const int*);
using WarmDestroySurface = unsigned (*)(void*, void*);
using WarmCreateContext = void* (*)(void*, void*, void*, const int*);
using WarmMakeCurrent = unsigned (*)(void*, void*, void*, void*);
using WarmDestroyContext = unsigned (*)(void*, void*);
using WarmReleaseThread = unsigned (*)();

// EGL's entry points and the display the warm-up used. Written by the
// warm-up thread only; read by others only after joining it.
struct WarmUpEgl {
    void* library = nullptr;
    WarmGetPlatformDisplay getPlatformDisplay = nullptr;
    WarmInitialize initialize = nullptr;
    WarmTerminate terminate = nullptr;
    WarmQueryString queryString = nullptr;
    WarmGetProcAddress getProc = nullptr;
    WarmBindApi bindApi = nullptr;
    WarmChooseConfig chooseConfig = nullptr;
    WarmGetConfigAttrib getConfigAttrib = nullptr;
    WarmCreatePbuffer createPbuffer = nullptr;
    WarmDestroySurface destroySurface = nullptr;
    WarmCreateContext createContext = nullptr;
    WarmMakeCurrent makeCurrent = nullptr;
    WarmDestroyContext destroyContext = nullptr;
    WarmReleaseThread releaseThread = nullptr;
    void* display = nullptr;
};

std::mutex g_warmUpLock;
std::thread g_warmUpThread;
WarmUpEgl g_warmEgl;
void* g_warmContext = nullptr;  // kept for the device, until taken

template <class F>
F WarmUpSymbol(void* library, const char* name) {
    return reinterpret_cast<F>(::dlsym(library, name));
}

bool WarmUpLoadEgl(WarmUpEgl& e) {
    e.library = ::dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!e.library) return false;
    e.getPlatformDisplay = WarmUpSymbol<WarmGetPlatformDisplay>(e.library, "eglGetPlatformDisplay");
    e.initialize = WarmUpSymbol<WarmInitialize>(e.library, "eglInitialize");
    e.terminate = WarmUpSymbol<WarmTerminate>(e.library, "eglTerminate");
    e.queryString = WarmUpSymbol<WarmQueryString>(e.library, "eglQueryString");
    e.getProc = WarmUpSymbol<WarmGetProcAddress>(e.library, "eglGetProcAddress");
    e.bindApi = WarmUpSymbol<WarmBindApi>(e.library, "eglBindAPI");
    e.chooseConfig = WarmUpSymbol<WarmChooseConfig>(e.library, "eglChooseConfig");
    e.getConfigAttrib = WarmUpSymbol<WarmGetConfigAttrib>(e.library, "eglGetConfigAttrib");
    e.createPbuffer = WarmUpSymbol<WarmCreatePbuffer>(e.library, "eglCreatePbufferSurface");
    e.destroySurface = WarmUpSymbol<WarmDestroySurface>(e.library, "eglDestroySurface");
    e.createContext = WarmUpSymbol<WarmCreateContext>(e.library, "eglCreateContext");
    e.makeCurrent = WarmUpSymbol<WarmMakeCurrent>(e.library, "eglMakeCurrent");
    e.destroyContext = WarmUpSymbol<WarmDestroyContext>(e.library, "eglDestroyContext");
    e.releaseThread = WarmUpSymbol<WarmReleaseThread>(e.library, "eglReleaseThread");
    return e.getPlatformDisplay && e.initialize && e.terminate && e.queryString && e.getProc && e.bindApi &&
           e.chooseConfig && e.getConfigAttrib && e.createPbuffer && e.destroySurface && e.createContext &&
           e.makeCurrent && e.destroyContext && e.releaseThread;
}

bool WarmUpHasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// Whether the windows of this process will be SDL's offscreen windows.
bool WarmUpWindowsAreOffscreen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "offscreen") == 0;
}

// The device-platform display SDL's offscreen windows use: the device the
// "SDL_HINT_EGL_DEVICE" variable names, else the first whose display
// initialises (a display that does not is ended, as SDL does).
void* WarmUpOffscreenDisplay(const WarmUpEgl& e) {
    auto queryDevices = reinterpret_cast<WarmQueryDevices>(e.getProc("eglQueryDevicesEXT"));
    auto getDisplayExt = reinterpret_cast<WarmGetPlatformDisplayExt>(e.getProc("eglGetPlatformDisplayEXT"));
    if (!queryDevices || !getDisplayExt) return nullptr;
    void* devices[kWarmMaxDevices] = {};
    int count = 0;
    if (!queryDevices(kWarmMaxDevices, devices, &count) || count <= 0) return nullptr;
    count = count > kWarmMaxDevices ? kWarmMaxDevices : count;
    int first = 0, last = count - 1;
    if (const char* hint = std::getenv("SDL_HINT_EGL_DEVICE")) {
        const int wanted = std::atoi(hint);
        if (wanted < 0 || wanted >= count) return nullptr;
        first = last = wanted;
    }
    for (int i = first; i <= last; ++i) {
        void* display = getDisplayExt(kWarmEglPlatformDevice, devices[i], nullptr);
        if (!display) continue;
        int major = 0, minor = 0;
        if (e.initialize(display, &major, &minor)) return display;
        e.terminate(display);
    }
    return nullptr;
}

// The configuration of the windows made here (8-bit red, green and blue,
// nothing else: see Window::Create), or nullptr.
void* WarmUpWindowConfig(const WarmUpEgl& e, void* display) {
    const int wanted[] = {kWarmEglSurfaceType, kWarmEglPbufferBit, kWarmEglRenderableType, kWarmEglOpenGLBit,
                          kWarmEglRedSize,     8,                  kWarmEglGreenSize,      8,
                          kWarmEglBlueSize,    8,                  kWarmEglNone};
    void* configs[kWarmMaxConfigs] = {};
    int count = 0;
    if (!e.chooseConfig(display, wanted, configs, kWarmMaxConfigs, &count)) return nullptr;
    for (int i = 0; i < count && i < kWarmMaxConfigs; ++i) {
        auto value = [&](int attribute) {
            int v = -1;
            return e.getConfigAttrib(display, configs[i], attribute, &v) ? v : -1;
        };
        if (value(kWarmEglRedSize) == 8 && value(kWarmEglGreenSize) == 8 && value(kWarmEglBlueSize) == 8 &&
            value(kWarmEglAlphaSize) == 0 && value(kWarmEglDepthSize) == 0 && value(kWarmEglStencilSize) == 0 &&
            value(kWarmEglSamples) == 0)
            return configs[i];
    }
    return nullptr;
}

// With the context current: a flipped blit of a frame of the client's size
// from a colour framebuffer into the current surface's frame (or into a
// second framebuffer without one), as the device presents. The driver
// compiles its blit for the sizes' kind (whether each side is a power of
// two), hence the client's size.
void WarmUpPresent(const WarmUpEgl& e, bool intoSurface, int width, int height) {
    using U = unsigned;
    auto genFramebuffers = reinterpret_cast<void (*)(int, U*)>(e.getProc("glGenFramebuffers"));
    auto bindFramebuffer = reinterpret_cast<void (*)(U, U)>(e.getProc("glBindFramebuffer"));
    auto genRenderbuffers = reinterpret_cast<void (*)(int, U*)>(e.getProc("glGenRenderbuffers"));
    auto bindRenderbuffer = reinterpret_cast<void (*)(U, U)>(e.getProc("glBindRenderbuffer"));
    auto renderbufferStorage = reinterpret_cast<void (*)(U, U, int, int)>(e.getProc("glRenderbufferStorage"));
    auto attach = reinterpret_cast<void (*)(U, U, U, U)>(e.getProc("glFramebufferRenderbuffer"));
    auto blit = reinterpret_cast<void (*)(int, int, int, int, int, int, int, int, U, U)>(e.getProc("glBlitFramebuffer"));
    auto deleteFramebuffers = reinterpret_cast<void (*)(int, const U*)>(e.getProc("glDeleteFramebuffers"));
    auto deleteRenderbuffers = reinterpret_cast<void (*)(int, const U*)>(e.getProc("glDeleteRenderbuffers"));
    auto finish = reinterpret_cast<void (*)()>(e.getProc("glFinish"));
    if (genFramebuffers && bindFramebuffer && genRenderbuffers && bindRenderbuffer && renderbufferStorage && attach &&
        blit && deleteFramebuffers && deleteRenderbuffers && finish) {
        U framebuffers[2] = {}, renderbuffers[2] = {};
        genFramebuffers(2, framebuffers);
        genRenderbuffers(2, renderbuffers);
        for (int i = 0; i < 2; ++i) {
            bindRenderbuffer(kWarmGLRenderbuffer, renderbuffers[i]);
            renderbufferStorage(kWarmGLRenderbuffer, kWarmGLRGBA8, width, height);
            bindFramebuffer(kWarmGLFramebuffer, framebuffers[i]);
            attach(kWarmGLFramebuffer, kWarmGLColorAttachment0, kWarmGLRenderbuffer, renderbuffers[i]);
        }
        bindFramebuffer(kWarmGLReadFramebuffer, framebuffers[0]);
        bindFramebuffer(kWarmGLDrawFramebuffer, intoSurface ? 0 : framebuffers[1]);
        blit(0, 0, width, height, 0, height, width, 0, kWarmGLColorBufferBit, kWarmGLNearest);
        finish();
        bindFramebuffer(kWarmGLFramebuffer, 0);
        deleteFramebuffers(2, framebuffers);
        deleteRenderbuffers(2, renderbuffers);
    }
}

// With a context current: one GLSL program compiled and linked.
void WarmUpCompile(const WarmUpEgl& e) {
    using U = unsigned;
    auto createShader = reinterpret_cast<U (*)(U)>(e.getProc("glCreateShader"));
    auto shaderSource = reinterpret_cast<void (*)(U, int, const char* const*, const int*)>(e.getProc("glShaderSource"));
    auto compileShader = reinterpret_cast<void (*)(U)>(e.getProc("glCompileShader"));
    auto createProgram = reinterpret_cast<U (*)()>(e.getProc("glCreateProgram"));
    auto attachShader = reinterpret_cast<void (*)(U, U)>(e.getProc("glAttachShader"));
    auto linkProgram = reinterpret_cast<void (*)(U)>(e.getProc("glLinkProgram"));
    auto deleteShader = reinterpret_cast<void (*)(U)>(e.getProc("glDeleteShader"));
    auto deleteProgram = reinterpret_cast<void (*)(U)>(e.getProc("glDeleteProgram"));
    if (!createShader || !shaderSource || !compileShader || !createProgram || !attachShader || !linkProgram ||
        !deleteShader || !deleteProgram)
        return;
    const U program = createProgram();
    const U shaders[2] = {createShader(kWarmGLVertexShader), createShader(kWarmGLFragmentShader)};
    const char* sources[2] = {kWarmVertexSource, kWarmFragmentSource};
    for (int i = 0; i < 2; ++i) {
        shaderSource(shaders[i], 1, &sources[i], nullptr);
        compileShader(shaders[i]);
        attachShader(program, shaders[i]);
    }
    linkProgram(program);
    for (U shader : shaders) deleteShader(shader);
    deleteProgram(program);
}

void WarmUpCompileInOwnContext(const WarmUpEgl& e, void* display) {
    if (!e.bindApi(kWarmEglOpenGLApi)) return;
    const int attributes[] = {kWarmEglContextMajor, 3, kWarmEglContextMinor, 3,
                              kWarmEglProfileMask, kWarmEglCoreProfile, kWarmEglNone};
    void* context = e.createContext(display, nullptr, nullptr, attributes);
    if (!context) return;
    if (e.makeCurrent(display, nullptr, nullptr, context)) {
        WarmUpCompile(e);
        e.makeCurrent(display, nullptr, nullptr, nullptr);
    }
    e.destroyContext(display, context);
    e.releaseThread();
}

void WarmUpDriver(int width, int height) {
    WarmUpEgl e;
    if (!WarmUpLoadEgl(e)) return;
    const bool offscreen = WarmUpWindowsAreOffscreen();
    void* display = offscreen ? WarmUpOffscreenDisplay(e) : nullptr;
    // The device needs a context that any window's configuration takes.
    const bool handOff = display && WarmUpHasExtension(e.queryString(display, kWarmEglExtensions),
                                                       "EGL_KHR_no_config_context");
    if (!handOff) {
        display = e.getPlatformDisplay(kWarmEglPlatformSurfaceless, nullptr, nullptr);
        int major = 0, minor = 0;
        if (!display || !e.initialize(display, &major, &minor)) return;
    }
    if (!e.bindApi(kWarmEglOpenGLApi)) return;
    const int attributes[] = {kWarmEglContextMajor, 3, kWarmEglContextMinor, 3,
                              kWarmEglProfileMask, kWarmEglCoreProfile, kWarmEglNone};
    void* context = e.createContext(display, nullptr, nullptr, attributes);
    if (!context) return;
    // The GLSL compile runs beside the blit's, in a context of its own.
    std::thread compiler;
    if (WarmUpHasExtension(e.queryString(display, kWarmEglExtensions), "EGL_KHR_surfaceless_context")) {
        try {
            compiler = std::thread(WarmUpCompileInOwnContext, std::cref(e), display);
        } catch (...) {
            // No thread: this one compiles after its blit.
        }
    }
    void* surface = nullptr;
    if (handOff)
        if (void* config = WarmUpWindowConfig(e, display)) {
            const int size[] = {kWarmEglWidth, width, kWarmEglHeight, height, kWarmEglNone};
            surface = e.createPbuffer(display, config, size);
        }
    bool drew = false;
    if (e.makeCurrent(display, surface, surface, context)) {
        WarmUpPresent(e, surface != nullptr, width, height);
        if (!compiler.joinable()) WarmUpCompile(e);
        e.makeCurrent(display, nullptr, nullptr, nullptr);
        drew = true;
    }
    if (surface) e.destroySurface(display, surface);
    e.releaseThread();
    if (compiler.joinable()) compiler.join();
    // The display is never ended: SDL's offscreen windows share it, and a
    // surfaceless display may be the one another part of the process uses.
    // The library stays open: the driver it loaded is the one the device uses.
    e.display = display;
    g_warmEgl = e;
    if (handOff && drew)
        g_warmContext = context;
    else
        e.destroyContext(display, context);
}

}  // namespace

void StartGfxDriverWarmUp(uint32_t frameWidth, uint32_t frameHeight) {
    if (GfxSystem::DefaultBackend() != GfxBackend::OpenGL) return;
    std::lock_guard<std::mutex> lock(g_warmUpLock);
    if (g_warmUpThread.joinable() || g_warmEgl.library) return;
    const bool sized = frameWidth > 0 && frameHeight > 0 && frameWidth <= uint32_t(kWarmMaxSide) &&
                       frameHeight <= uint32_t(kWarmMaxSide);
    const int width = sized ? int(frameWidth) : kWarmSide, height = sized ? int(frameHeight) : kWarmSide;
    try {
        g_warmUpThread = std::thread(WarmUpDriver, width, height);
    } catch (...) {
        // No thread: the device loads the driver itself.
    }
}

void FinishGfxDriverWarmUp() {
    std::lock_guard<std::mutex> lock(g_warmUpLock);
    if (g_warmUpThread.joinable()) g_warmUpThread.join();
    if (g_warmContext) {
        g_warmEgl.destroyContext(g_warmEgl.display, g_warmContext);
        g_warmContext = nullptr;
    }
}

void WaitGfxDriverWarmUp() {
    std::lock_guard<std::mutex> lock(g_warmUpLock);
    if (g_warmUpThread.joinable()) g_warmUpThread.join();
}

void* TakeWarmGLContext() {
    std::lock_guard<std::mutex> lock(g_warmUpLock);
    if (g_warmUpThread.joinable()) g_warmUpThread.join();
    void* context = g_warmContext;
    g_warmContext = nullptr;
    return context;
}

bool MakeWarmGLContextCurrent(void* context) {
    return context && g_warmEgl.makeCurrent && g_warmEgl.makeCurrent(g_warmEgl.display, nullptr, nullptr, context);
}

void ReleaseWarmGLContextCurrent() {
    if (g_warmEgl.makeCurrent) g_warmEgl.makeCurrent(g_warmEgl.display, nullptr, nullptr, nullptr);
}

void DestroyWarmGLContext(void* context) {
    if (context && g_warmEgl.destroyContext) g_warmEgl.destroyContext(g_warmEgl.display, context);
}

}  // namespace Platform
