#pragma once
// The game window over SDL2: creation, placement, style, display modes, the
// gamma ramp, and the message queue through which SDL events and the game's
// own posted messages (1037 video events, 1038 screen-mode rebuild) reach the
// main loop. Only the main thread creates, changes and pumps windows;
// PostWindowMessage may be called from any thread.
#include <cstdint>
#include <string>
#include <vector>

#include "GfxTypes.h"

namespace Platform {

// Message numbers. The two private messages keep the numbers the game uses;
// the others are ours.
namespace WindowMsg {
constexpr uint32_t None = 0;
constexpr uint32_t Quit = 1;          // the loop ends; wParam: exit code (PostQuitMessage)
constexpr uint32_t Close = 2;         // the user asked to close the window (window = null: the process was asked to end)
constexpr uint32_t FocusGained = 3;
constexpr uint32_t FocusLost = 4;
constexpr uint32_t Minimized = 5;
constexpr uint32_t Restored = 6;
constexpr uint32_t Resized = 7;       // x, y: the new client width and height
constexpr uint32_t InputLanguageChanged = 8;  // the system's locale or keyboard map changed (window = null)
constexpr uint32_t MouseMove = 16;    // x, y: client position
constexpr uint32_t ButtonDown = 17;   // wParam: 1 left, 2 right, 4 middle; x, y
constexpr uint32_t ButtonUp = 18;
constexpr uint32_t DoubleClick = 19;  // the second press of a double click (instead of ButtonDown)
constexpr uint32_t MouseWheel = 20;   // lParam: signed delta, 120 per notch
constexpr uint32_t Char = 21;         // wParam: one UTF-16 unit of typed text
constexpr uint32_t TextEditing = 22;  // text: the composition string; lParam: cursor
constexpr uint32_t KeyDown = 23;      // wParam: USB HID usage id of the key; lParam: 1 when repeated
constexpr uint32_t KeyUp = 24;
constexpr uint32_t Command = 25;     // wParam: a window command of the game (32771: toggle full screen)
constexpr uint32_t VideoEvent = 1037;        // posted by the video player
constexpr uint32_t ToggleScreenMode = 1038;  // posted when the window must be rebuilt in a new mode
}  // namespace WindowMsg

class Window;

struct WindowMessage {
    Window* window = nullptr;
    uint32_t message = WindowMsg::None;
    uint64_t wParam = 0;
    int64_t lParam = 0;
    int32_t x = 0, y = 0;
    std::u16string text;
};

// What the renderer reads of the game window: its handle, client position
// and size in pixels and the windowed flag (1 windowed, 0 full screen).
struct WindowRecord {
    Window* hWnd = nullptr;
    int32_t nX = 0, nY = 0;
    int32_t nWidth = 0, nHeight = 0;
    int32_t bWindowed = 1;
};

struct WindowDesc {
    std::u16string title;
    int32_t x = -1, y = -1;  // -1: centred
    uint32_t width = 1024, height = 768;
    bool visible = false;
    bool caption = true;  // a title bar and frame; false gives a bare pop-up
    bool opengl = true;   // the window can carry the OpenGL device
};

struct DisplayMode {
    uint32_t width = 0, height = 0;
    uint32_t refreshRate = 0;  // 60 when the display does not say
    uint32_t bitsPerPixel = 32;
};

class Window {
public:
    // Null on failure; the reason is in WindowLastError().
    static Window* Create(const WindowDesc& desc);
    // Destroys the window (false when it is not a live window).
    static bool Destroy(Window* window);
    static bool IsLive(const Window* window);

    uint32_t Id() const { return m_id; }
    // A number no other window of the process had (the display's ids and
    // the window's address may come back after a window is destroyed).
    uint64_t Serial() const { return m_serial; }
    void* NativeHandle() const { return m_native; }  // the SDL window, for the platform layer only

    void SetTitle(const std::u16string& title);
    void SetCaption(bool caption);
    void SetPosition(int32_t x, int32_t y);
    void SetClientSize(uint32_t width, uint32_t height);
    // The client area: (0, 0, width, height).
    bool GetClientRect(GfxRect* rect) const;
    void GetPosition(int32_t* x, int32_t* y) const;
    void Show();
    void Hide();
    bool IsVisible() const;
    bool IsMinimized() const;
    // Full screen: switches the display to the mode and covers it with the
    // window; false restores the desktop mode. False when the mode is refused.
    bool SetFullScreen(bool fullScreen, uint32_t width = 0, uint32_t height = 0);

    // Hands a gamma ramp to the display. The table is kept even when the
    // display refuses it (headless displays do), so it can be read back.
    bool SetGammaRamp(const GfxGammaRamp& ramp);
    bool HasGammaRamp() const { return m_hasGamma; }
    const GfxGammaRamp& LastGammaRamp() const { return m_gamma; }

    // Shows a picture in a window made without OpenGL (the start-up
    // splash), with no graphics device: 32-bit pixels of blue, green, red
    // and alpha whose colours are premultiplied by alpha, pitch width x 4,
    // rows bottom-up or from the top. The picture's top-left corner sits at
    // the window's; what lies beyond the window is cut off, and the window
    // shows black where the picture does not reach or is transparent (a
    // window has no per-pixel transparency here). The picture is shown
    // again whenever the window is uncovered (as messages are taken).
    // False when the window cannot show pictures (an OpenGL window) or the
    // picture is empty.
    bool ShowPicture(const uint8_t* pixels, uint32_t width, uint32_t height, bool bottomUp);
    // What the window shows: its width x height pixels as A8R8G8B8 words,
    // rows from the top (tests). False without a picture.
    bool ReadPicture(std::vector<uint32_t>* pixels, uint32_t* width, uint32_t* height) const;
    bool HasPicture() const { return m_hasPicture; }

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

private:
    Window() = default;
    ~Window() = default;
    void* m_native = nullptr;
    uint32_t m_id = 0;
    uint64_t m_serial = 0;
    GfxGammaRamp m_gamma;
    bool m_hasGamma = false;
    bool m_hasPicture = false;
};

const std::string& WindowLastError();

// Starts and stops SDL's video part (counted; the window and the OpenGL
// device call these themselves).
bool InitVideo();
void ShutdownVideo();
// The name of the video driver in use ("x11", "wayland", "offscreen", ...),
// or "none" while video is not started.
std::string VideoDriverName();

// Takes the next message without waiting; false when there is none.
bool PeekWindowMessage(WindowMessage* msg);
// Waits up to timeoutMs for a message.
bool WaitWindowMessage(WindowMessage* msg, uint32_t timeoutMs);
// Lets the windowing system deliver its events to the queue without taking
// any, so a window stays answering the desktop while the game waits inside
// a frame; the messages are dispatched by the next peek. Main thread only;
// nothing while video is not started.
void PumpWindowEvents();
// Queues a message for a window; safe from any thread.
bool PostWindowMessage(Window* window, uint32_t message, uint64_t wParam = 0, int64_t lParam = 0);
void PostQuitMessage(int32_t exitCode);

bool GetDesktopDisplayMode(DisplayMode* mode);
// The display's modes, without duplicates, in the display's order.
std::vector<DisplayMode> GetDisplayModes();

// Keeps mouse events coming to the window while a button drags outside it
// (on) or ends that (off). False without a live window.
bool SetMouseCapture(Window* window, bool on);
// Pins the cursor at a client point of the window (on) or frees it (off).
// False without a live window.
bool SetCursorPinned(Window* window, bool on, int32_t x, int32_t y);

// Clipboard text as UTF-16 (empty when there is none); malformed UTF-8 on
// the clipboard gives U+FFFD.
std::u16string GetClipboardText();
// Puts UTF-8 text on the clipboard (bytes as given). False without video.
bool SetClipboardUtf8(const std::string& utf8);

// Text input: while on, typed text arrives as Char messages and an input
// method's composition as TextEditing messages. Stopping it drops an open
// composition. The rectangle (client pixels) is where the input method
// places its own windows.
void StartTextInput();
void StopTextInput();
bool IsTextInputActive();
void SetTextInputRect(int32_t x, int32_t y, int32_t width, int32_t height);

// The mouse cursor shape: a cursor loaded by the game, or null for the
// system's arrow.
class Cursor;
void SetMouseCursor(Cursor* cursor);

}  // namespace Platform
