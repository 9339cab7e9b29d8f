// The game window and its message queue over SDL2.
#include "PlatformWindow.h"
#include "PlatformStartUp.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>

#include "PlatformInputQueue.h"
#include "PlatformText.h"

namespace Platform {

namespace {
const char* const kWindowDataKey = "korvans.window";

std::string& ErrorText() {
    static std::string text;
    return text;
}

int g_videoUsers = 0;
std::vector<Window*> g_liveWindows;  // main thread; looked up by address only, never through a stale pointer
std::deque<WindowMessage> g_pending;  // translated messages not yet handed out (main thread)

// The event type that carries posted messages, registered once.
uint32_t PostedEventType() {
    static std::once_flag once;
    static uint32_t type = 0;
    std::call_once(once, [] {
        if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_InitSubSystem(SDL_INIT_EVENTS);
        type = SDL_RegisterEvents(1);
    });
    return type;
}

// The event type that carries scripted messages, registered once; the
// messages wait beside SDL's queue under their number until their event is
// taken, so they keep their place among the SDL events.
uint32_t ScriptedEventType() {
    static std::once_flag once;
    static uint32_t type = 0;
    std::call_once(once, [] {
        if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_InitSubSystem(SDL_INIT_EVENTS);
        type = SDL_RegisterEvents(1);
    });
    return type;
}

std::mutex g_scriptedMessagesLock;
std::map<uint64_t, WindowMessage> g_scriptedMessages;  // under the lock
uint64_t g_nextScriptedMessage = 1;                     // under the lock

Window* FromSdlId(uint32_t id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    return w ? static_cast<Window*>(SDL_GetWindowData(w, kWindowDataKey)) : nullptr;
}

uint32_t ButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

// Turns one SDL event into messages on the pending queue.
void Translate(const SDL_Event& e) {
    WindowMessage m;
    switch (e.type) {
        case SDL_QUIT:
            m.message = WindowMsg::Close;
            g_pending.push_back(m);
            return;
        case SDL_WINDOWEVENT:
            m.window = FromSdlId(e.window.windowID);
            if (!m.window) return;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: m.message = WindowMsg::Close; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: m.message = WindowMsg::FocusGained; break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    m.message = WindowMsg::FocusLost;
                    NoteKeyMessage(m);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED: m.message = WindowMsg::Minimized; break;
                case SDL_WINDOWEVENT_RESTORED: m.message = WindowMsg::Restored; break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // A picture window (the splash) shows its picture again.
                    if (m.window->HasPicture())
                        SDL_UpdateWindowSurface(static_cast<SDL_Window*>(m.window->NativeHandle()));
                    return;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    m.message = WindowMsg::Resized;
                    m.x = e.window.data1;
                    m.y = e.window.data2;
                    break;
                default: return;
            }
            g_pending.push_back(m);
            return;
        case SDL_LOCALECHANGED:
        case SDL_KEYMAPCHANGED:
            // The player switched the input language or the keyboard layout:
            // the input-method indicator reads it again.
            m.message = WindowMsg::InputLanguageChanged;
            g_pending.push_back(m);
            return;
        case SDL_MOUSEMOTION:
            m.window = FromSdlId(e.motion.windowID);
            m.message = WindowMsg::MouseMove;
            m.x = e.motion.x;
            m.y = e.motion.y;
            g_pending.push_back(m);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            uint32_t b = ButtonOf(e.button.button);
            if (!b) return;
            m.window = FromSdlId(e.button.windowID);
            if (e.type == SDL_MOUSEBUTTONUP) m.message = WindowMsg::ButtonUp;
            else m.message = (e.button.clicks == 2 && b != 4) ? WindowMsg::DoubleClick : WindowMsg::ButtonDown;
            m.wParam = b;
            m.x = e.button.x;
            m.y = e.button.y;
            g_pending.push_back(m);
            return;
        }
        case SDL_MOUSEWHEEL: {
            m.window = FromSdlId(e.wheel.windowID);
            m.message = WindowMsg::MouseWheel;
            int32_t y = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            m.lParam = int64_t(y) * 120;
            g_pending.push_back(m);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            m.window = FromSdlId(e.key.windowID);
            m.message = e.type == SDL_KEYDOWN ? WindowMsg::KeyDown : WindowMsg::KeyUp;
            m.wParam = uint64_t(e.key.keysym.scancode);
            m.lParam = e.key.repeat ? 1 : 0;
            NoteKeyMessage(m);
            g_pending.push_back(m);
            return;
        case SDL_TEXTINPUT: {
            Window* w = FromSdlId(e.text.windowID);
            for (char16_t unit : Utf8ToUtf16(e.text.text)) {
                WindowMessage c;
                c.window = w;
                c.message = WindowMsg::Char;
                c.wParam = unit;
                g_pending.push_back(c);
            }
            return;
        }
        case SDL_TEXTEDITING:
            m.window = FromSdlId(e.edit.windowID);
            m.message = WindowMsg::TextEditing;
            m.text = Utf8ToUtf16(e.edit.text);
            m.lParam = e.edit.start;
            g_pending.push_back(m);
            return;
        default:
            if (e.type == ScriptedEventType()) {
                {
                    std::lock_guard<std::mutex> lock(g_scriptedMessagesLock);
                    auto it = g_scriptedMessages.find(uint64_t(reinterpret_cast<uintptr_t>(e.user.data1)));
                    if (it == g_scriptedMessages.end()) return;
                    m = std::move(it->second);
                    g_scriptedMessages.erase(it);
                }
                // A window that went away meanwhile (or another one at its
                // address) gets nothing.
                if (m.window && FromSdlId(e.user.windowID) != m.window) return;
                // Typed text and compositions come, as SDL's own do, only
                // while text input is on: SDL makes them from the key
                // presses as it takes them, and a press while it is off
                // types nothing.
                if ((m.message == WindowMsg::Char || m.message == WindowMsg::TextEditing) &&
                    SDL_IsTextInputActive() != SDL_TRUE)
                    return;
                ApplyScriptedWindowMessage(m);
                g_pending.push_back(std::move(m));
                return;
            }
            if (e.type == PostedEventType()) {
                m.message = uint32_t(e.user.code);
                m.wParam = uint64_t(reinterpret_cast<uintptr_t>(e.user.data1));
                m.lParam = int64_t(reinterpret_cast<intptr_t>(e.user.data2));
                if (m.message != WindowMsg::Quit) {
                    m.window = FromSdlId(e.user.windowID);
                    if (!m.window) return;  // the window went away meanwhile
                }
                g_pending.push_back(m);
            }
            return;
    }
}

bool TakePending(WindowMessage* msg) {
    if (g_pending.empty()) return false;
    *msg = std::move(g_pending.front());
    g_pending.pop_front();
    return true;
}
}  // namespace

const std::string& WindowLastError() { return ErrorText(); }

bool InitVideo() {
    // An offscreen or test start asks nothing of the desktop's bus (see
    // PlatformStartUp.h).
    static std::once_flag prepared;
    std::call_once(prepared, [] { PrepareScreenlessStart(); });
    // The window manager's close of the last window is that window's Close
    // alone; SDL's own quit stays for the system's requests (a signal, the
    // session ending), which end the program whatever it is doing.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ErrorText() = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    ++g_videoUsers;
    return true;
}

void ShutdownVideo() {
    if (g_videoUsers <= 0) return;
    --g_videoUsers;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string VideoDriverName() {
    const char* name = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "none";
}

Window* Window::Create(const WindowDesc& desc) {
    if (!InitVideo()) return nullptr;
    uint32_t flags = desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (desc.opengl) {
        flags |= SDL_WINDOW_OPENGL;
        // The device draws into a frame buffer of its own and copies each
        // frame to the window: the window needs 8-bit colour and nothing
        // else (an alpha channel would let a compositor see through it).
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    }
    if (!desc.caption) flags |= SDL_WINDOW_BORDERLESS;
    int x = desc.x < 0 ? int(SDL_WINDOWPOS_CENTERED) : desc.x;
    int y = desc.y < 0 ? int(SDL_WINDOWPOS_CENTERED) : desc.y;
    std::string title = Utf16ToUtf8(desc.title);
    SDL_Window* sw = SDL_CreateWindow(title.c_str(), x, y, int(desc.width ? desc.width : 1),
                                      int(desc.height ? desc.height : 1), flags);
    if (!sw) {
        ErrorText() = std::string("SDL_CreateWindow: ") + SDL_GetError();
        ShutdownVideo();
        return nullptr;
    }
    auto* w = new Window();
    w->m_native = sw;
    w->m_id = SDL_GetWindowID(sw);
    static std::atomic<uint64_t> s_nextSerial{1};
    w->m_serial = s_nextSerial++;
    SDL_SetWindowData(sw, kWindowDataKey, w);
    g_liveWindows.push_back(w);
    return w;
}

bool Window::IsLive(const Window* window) {
    return window && std::find(g_liveWindows.begin(), g_liveWindows.end(), window) != g_liveWindows.end();
}

bool Window::Destroy(Window* window) {
    if (!IsLive(window)) return false;
    SDL_Window* sw = static_cast<SDL_Window*>(window->m_native);
    SDL_SetWindowData(sw, kWindowDataKey, nullptr);
    SDL_DestroyWindow(sw);
    g_liveWindows.erase(std::find(g_liveWindows.begin(), g_liveWindows.end(), window));
    // Messages already translated for it are dropped.
    for (auto it = g_pending.begin(); it != g_pending.end();) {
        if (it->window == window) it = g_pending.erase(it);
        else ++it;
    }
    ForgetScriptedWindow(window);
    delete window;
    ShutdownVideo();
    return true;
}

void Window::SetTitle(const std::u16string& title) {
    SDL_SetWindowTitle(static_cast<SDL_Window*>(m_native), Utf16ToUtf8(title).c_str());
}

void Window::SetCaption(bool caption) {
    SDL_SetWindowBordered(static_cast<SDL_Window*>(m_native), caption ? SDL_TRUE : SDL_FALSE);
}

void Window::SetPosition(int32_t x, int32_t y) { SDL_SetWindowPosition(static_cast<SDL_Window*>(m_native), x, y); }

void Window::SetClientSize(uint32_t width, uint32_t height) {
    SDL_SetWindowSize(static_cast<SDL_Window*>(m_native), int(width ? width : 1), int(height ? height : 1));
}

bool Window::GetClientRect(GfxRect* rect) const {
    if (!rect || !IsLive(this)) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(m_native), &w, &h);
    *rect = GfxRect{0, 0, w, h};
    return true;
}

void Window::GetPosition(int32_t* x, int32_t* y) const {
    int px = 0, py = 0;
    SDL_GetWindowPosition(static_cast<SDL_Window*>(m_native), &px, &py);
    if (x) *x = px;
    if (y) *y = py;
}

void Window::Show() { SDL_ShowWindow(static_cast<SDL_Window*>(m_native)); }
void Window::Hide() { SDL_HideWindow(static_cast<SDL_Window*>(m_native)); }

bool Window::IsVisible() const {
    return (SDL_GetWindowFlags(static_cast<SDL_Window*>(m_native)) & SDL_WINDOW_SHOWN) != 0;
}

bool Window::IsMinimized() const {
    uint32_t f = SDL_GetWindowFlags(static_cast<SDL_Window*>(m_native));
    return (f & SDL_WINDOW_MINIMIZED) != 0 || (f & SDL_WINDOW_HIDDEN) != 0;
}

bool Window::SetFullScreen(bool fullScreen, uint32_t width, uint32_t height) {
    SDL_Window* sw = static_cast<SDL_Window*>(m_native);
    if (!fullScreen) return SDL_SetWindowFullscreen(sw, 0) == 0;
    SDL_DisplayMode want{};
    want.w = int(width);
    want.h = int(height);
    SDL_DisplayMode got{};
    int display = SDL_GetWindowDisplayIndex(sw);
    if (display < 0 || !SDL_GetClosestDisplayMode(display, &want, &got) || got.w != int(width) || got.h != int(height)) {
        ErrorText() = "display mode not available";
        return false;
    }
    if (SDL_SetWindowDisplayMode(sw, &got) != 0 || SDL_SetWindowFullscreen(sw, SDL_WINDOW_FULLSCREEN) != 0) {
        ErrorText() = std::string("full screen: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool Window::SetGammaRamp(const GfxGammaRamp& ramp) {
    m_gamma = ramp;
    m_hasGamma = true;
    return SDL_SetWindowGammaRamp(static_cast<SDL_Window*>(m_native), ramp.red, ramp.green, ramp.blue) == 0;
}

bool Window::ShowPicture(const uint8_t* pixels, uint32_t width, uint32_t height, bool bottomUp) {
    SDL_Window* sw = static_cast<SDL_Window*>(m_native);
    if (!pixels || width == 0 || height == 0 || width > 16384 || height > 16384 ||
        (SDL_GetWindowFlags(sw) & SDL_WINDOW_OPENGL))
        return false;
    // A picture window shows one still picture: the video driver's own
    // software frame buffer serves it. Left to itself SDL would back the
    // surface with a texture of its 2-D renderer, that is a second OpenGL
    // context with its own driver load and shader compiles on the main
    // thread, only to be thrown away with the window (SDL decides this once,
    // at the first window surface; the environment's
    // SDL_FRAMEBUFFER_ACCELERATION still overrides this default).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Surface* surface = SDL_GetWindowSurface(sw);
    if (!surface) {
        ErrorText() = std::string("SDL_GetWindowSurface: ") + SDL_GetError();
        return false;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    // The picture's rows, from the top, as a surface of A8R8G8B8 words (the
    // B, G, R, A bytes in memory), copied without blending: its colours are
    // premultiplied, which is the picture over black.
    std::vector<uint8_t> rows(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t from = bottomUp ? height - 1 - y : y;
        std::memcpy(rows.data() + size_t(y) * width * 4, pixels + size_t(from) * width * 4, size_t(width) * 4);
    }
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), int(width), int(height), 32,
                                                              int(width * 4), SDL_PIXELFORMAT_ARGB8888);
    if (!picture) {
        ErrorText() = std::string("SDL_CreateRGBSurfaceWithFormatFrom: ") + SDL_GetError();
        return false;
    }
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_Rect at{0, 0, int(width), int(height)};
    const bool copied = SDL_BlitSurface(picture, nullptr, surface, &at) == 0;
    SDL_FreeSurface(picture);
    if (!copied || SDL_UpdateWindowSurface(sw) != 0) {
        ErrorText() = std::string("splash picture: ") + SDL_GetError();
        return false;
    }
    m_hasPicture = true;
    return true;
}

bool Window::ReadPicture(std::vector<uint32_t>* pixels, uint32_t* width, uint32_t* height) const {
    if (!m_hasPicture) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(static_cast<SDL_Window*>(m_native));
    if (!surface) return false;
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) return false;
    *width = uint32_t(copy->w);
    *height = uint32_t(copy->h);
    pixels->assign(size_t(copy->w) * size_t(copy->h), 0);
    SDL_LockSurface(copy);
    for (int y = 0; y < copy->h; ++y)
        std::memcpy(pixels->data() + size_t(y) * size_t(copy->w),
                    static_cast<const uint8_t*>(copy->pixels) + size_t(y) * size_t(copy->pitch), size_t(copy->w) * 4);
    SDL_UnlockSurface(copy);
    SDL_FreeSurface(copy);
    return true;
}

bool PeekWindowMessage(WindowMessage* msg) {
    if (!msg) return false;
    if (TakePending(msg)) return true;
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
    SDL_Event e;
    // SDL ends a poll cycle at a marker that it queues when it pumps. A cycle
    // left early (a message was returned) leaves its marker behind, and the
    // next poll stops there although events were queued after it: poll once
    // more while SDL still holds events.
    for (int cycle = 0; cycle < 2; ++cycle) {
        while (SDL_PollEvent(&e)) {
            Translate(e);
            if (TakePending(msg)) return true;
        }
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) break;
    }
    return false;
}

void PumpWindowEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_PumpEvents();
}

bool WaitWindowMessage(WindowMessage* msg, uint32_t timeoutMs) {
    if (!msg) return false;
    if (PeekWindowMessage(msg)) return true;
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
    uint32_t start = SDL_GetTicks();
    for (;;) {
        uint32_t spent = SDL_GetTicks() - start;
        if (spent >= timeoutMs) return false;
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, int(timeoutMs - spent))) return PeekWindowMessage(msg);
        Translate(e);
        if (TakePending(msg)) return true;
    }
}

bool PostWindowMessage(Window* window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (!window) return false;
    uint32_t type = PostedEventType();
    if (type == uint32_t(-1)) return false;
    SDL_Event e{};
    e.type = type;
    e.user.windowID = window->Id();
    e.user.code = int32_t(message);
    e.user.data1 = reinterpret_cast<void*>(uintptr_t(wParam));
    e.user.data2 = reinterpret_cast<void*>(intptr_t(lParam));
    return SDL_PushEvent(&e) == 1;
}

bool QueueScriptedWindowMessage(WindowMessage message) {
    const uint32_t type = ScriptedEventType();
    if (type == uint32_t(-1)) return false;
    SDL_Event e{};
    e.type = type;
    e.user.windowID = message.window ? message.window->Id() : 0;
    uint64_t id = 0;
    {
        std::lock_guard<std::mutex> lock(g_scriptedMessagesLock);
        id = g_nextScriptedMessage++;
        g_scriptedMessages.emplace(id, std::move(message));
    }
    e.user.data1 = reinterpret_cast<void*>(uintptr_t(id));
    if (SDL_PushEvent(&e) == 1) return true;
    std::lock_guard<std::mutex> lock(g_scriptedMessagesLock);
    g_scriptedMessages.erase(id);
    return false;
}

void PostQuitMessage(int32_t exitCode) {
    uint32_t type = PostedEventType();
    if (type == uint32_t(-1)) return;
    SDL_Event e{};
    e.type = type;
    e.user.code = int32_t(WindowMsg::Quit);
    e.user.data1 = reinterpret_cast<void*>(uintptr_t(uint32_t(exitCode)));
    SDL_PushEvent(&e);
}

bool GetDesktopDisplayMode(DisplayMode* mode) {
    if (!mode || !InitVideo()) return false;
    SDL_DisplayMode m{};
    bool ok = SDL_GetDesktopDisplayMode(0, &m) == 0;
    if (ok) *mode = DisplayMode{uint32_t(m.w), uint32_t(m.h), m.refresh_rate > 0 ? uint32_t(m.refresh_rate) : 60u,
                                SDL_BITSPERPIXEL(m.format) ? SDL_BITSPERPIXEL(m.format) : 32u};
    else ErrorText() = std::string("desktop mode: ") + SDL_GetError();
    ShutdownVideo();
    return ok;
}

std::vector<DisplayMode> GetDisplayModes() {
    std::vector<DisplayMode> out;
    if (!InitVideo()) return out;
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m{};
        if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
        DisplayMode d{uint32_t(m.w), uint32_t(m.h), m.refresh_rate > 0 ? uint32_t(m.refresh_rate) : 60u,
                      SDL_BITSPERPIXEL(m.format) ? SDL_BITSPERPIXEL(m.format) : 32u};
        bool seen = false;
        for (const auto& o : out)
            if (o.width == d.width && o.height == d.height && o.refreshRate == d.refreshRate) seen = true;
        if (!seen) out.push_back(d);
    }
    ShutdownVideo();
    return out;
}

bool SetMouseCapture(Window* window, bool on) {
    if (!window || !Window::IsLive(window) || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE) == 0;
}

bool SetCursorPinned(Window* window, bool on, int32_t x, int32_t y) {
    if (!window || !Window::IsLive(window) || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_Window* sdl = static_cast<SDL_Window*>(window->NativeHandle());
    if (!on) {
        SDL_SetWindowGrab(sdl, SDL_FALSE);
        return true;
    }
    // A grab keeps the cursor inside the window; the warp puts it on the point.
    SDL_WarpMouseInWindow(sdl, x, y);
    SDL_SetWindowGrab(sdl, SDL_TRUE);
    return true;
}

std::u16string GetClipboardText() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    if (!text) return {};
    std::u16string out = Utf8ToUtf16(text);
    SDL_free(text);
    return out;
}

}  // namespace Platform

namespace Platform {

bool SetClipboardUtf8(const std::string& utf8) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

void StartTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void StopTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool IsTextInputActive() { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_IsTextInputActive() == SDL_TRUE; }

void SetTextInputRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Rect rect{x, y, width, height};
    SDL_SetTextInputRect(&rect);
}

// No game cursor is loaded yet: every shape is the system's arrow.
void SetMouseCursor(Cursor*) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_Cursor* arrow = SDL_GetDefaultCursor()) SDL_SetCursor(arrow);
}

}  // namespace Platform
