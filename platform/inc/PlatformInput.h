#pragma once
// The keyboard as the game reads it, the mouse cursor's show and warp, and
// a scripted input source for tests and tools.
//
// Keys are DIK codes (0 to 255): the PC keyboard's scan codes, with the
// extended keys at 0x80 and above (keypad Enter 0x9C, right Ctrl 0x9D,
// keypad divide 0xB5, Print Screen 0xB7, right Alt 0xB8, Pause 0xC5, the
// arrow and navigation block from 0xC7). One table maps SDL's scancodes
// (the USB usage ids the KeyDown / KeyUp messages carry) to them; a
// scancode without a DIK code maps to 0. Code 0 is never reported.
//
// The keyboard device is read once per frame: GetDeviceState fills 256
// bytes, 0x80 for a key that is down. It reads nothing while its window
// lacks the keyboard focus (and then must be acquired again), so keys never
// reach a game in the background, and whatever changed meanwhile shows as a
// difference on the first read after the focus came back.
//
// Main thread only, except ScriptedInput's queuing calls, which may come
// from any thread (ScriptedInput::Reset stays on the main thread).
#include <cstdint>
#include <string_view>

namespace Platform {

class Window;

constexpr int kDikCount = 256;

// The DIK code of an SDL scancode (USB usage id); 0 when it has none.
uint8_t DikFromScancode(uint32_t scancode);
// The first scancode whose DIK code is the given one; 0 when none has it.
uint32_t ScancodeFromDik(uint8_t dik);

// The control character a key press types, as the window system's typed
// characters carry them: 8 Backspace, 9 Tab, 13 Enter (both), 27 Escape and,
// with Ctrl held, 1 to 26 for the layout's letters A to Z; 0 for any other.
char16_t ControlCharOfKey(uint32_t scancode, bool ctrl);
// Scancodes (USB usage ids) of the modifier keys.
constexpr uint32_t kScancodeLeftCtrl = 224, kScancodeRightCtrl = 228;
constexpr uint32_t kScancodeLeftAlt = 226, kScancodeRightAlt = 230;

class KeyboardDevice;

// The platform's input, opened by the input interface: SDL's event part,
// which the key state and the window messages need.
class InputSystem {
public:
    // Null when SDL's event part cannot start.
    static InputSystem* Create();
    // Closes the input and deletes the object.
    void Release();
    // A keyboard device reading for the window; null without a live window.
    KeyboardDevice* CreateKeyboard(Window* window);

    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

private:
    InputSystem() = default;
    ~InputSystem() = default;
};

class KeyboardDevice {
public:
    ~KeyboardDevice() = default;
    KeyboardDevice(const KeyboardDevice&) = delete;
    KeyboardDevice& operator=(const KeyboardDevice&) = delete;

    // Takes the keyboard for the window: false while the window lacks the
    // keyboard focus (or has gone).
    bool Acquire();
    void Unacquire();
    // Brings SDL's key state up to date with what has been pumped (nothing
    // to do: the message loop pumps). Always true.
    bool Poll();
    // The 256 DIK bytes (0x80 down, 0 up). False, and the device is no
    // longer acquired, when it was not acquired or the window has lost the
    // keyboard focus.
    bool GetDeviceState(uint8_t (&state)[kDikCount]);
    bool IsAcquired() const { return m_acquired; }

private:
    friend class InputSystem;
    explicit KeyboardDevice(Window* window) : m_window(window) {}
    Window* m_window;
    bool m_acquired = false;
};

// Whether the window holds the keyboard focus (a scripted focus change
// counts once its message has been taken from the queue).
bool HasKeyboardFocus(const Window* window);

// The mouse cursor: shown or hidden; moved to a point of the window's client
// area. (The mouse capture is SetMouseCapture in PlatformWindow.h.)
void ShowMouseCursor(bool show);
void WarpMouse(Window* window, int32_t x, int32_t y);

// A scripted input source: each call queues whole window messages into the
// window message queue, behind the SDL events already there, so scripted
// input takes the path of real input through PeekWindowMessage. A scripted
// key counts as held in the keyboard state, and a scripted focus change
// holds for its window, from the moment its message is taken from the
// queue. All answer false when the message could not be queued.
namespace ScriptedInput {
// KeyDown / KeyUp with the scancode; repeat marks an auto-repeated press.
bool Key(Window* window, uint32_t scancode, bool down, bool repeat = false);
bool MouseMove(Window* window, int32_t x, int32_t y);
// ButtonDown / ButtonUp; button 1 left, 2 right, 4 middle.
bool Button(Window* window, uint32_t button, bool down, int32_t x, int32_t y);
// The second press of a double click (DoubleClick in place of ButtonDown).
bool DoubleClick(Window* window, uint32_t button, int32_t x, int32_t y);
// MouseWheel with 120 per notch, positive away from the user.
bool Wheel(Window* window, int32_t notches);
// Typed text as SDL hands it over: UTF-8, one Char message per UTF-16 unit
// (malformed bytes become U+FFFD). As SDL's, it is dropped when it is taken
// from the queue while text input is off (StartTextInput): the key that
// typed it typed nothing then.
bool Text(Window* window, std::string_view utf8);
// A composition as SDL reports it: TextEditing with the text and cursor;
// dropped as typed text is while text input is off.
bool Composition(Window* window, std::string_view utf8, int32_t cursor);
// FocusGained / FocusLost. Losing the focus releases the scripted keys.
bool Focus(Window* window, bool gained);
// Close: the player asked to close the window (its title bar's close button).
bool Close(Window* window);
// The system asks the program to end (as a signal or the session's end
// does): a Close without a window.
bool SystemQuit();
// Every scripted key up and every scripted focus forgotten (tests call it
// between cases); queued messages stay queued.
void Reset();
}  // namespace ScriptedInput

}  // namespace Platform
