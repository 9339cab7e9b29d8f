// The keyboard over SDL's key state, the cursor calls and the scripted
// input source.
#include "PlatformInput.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "PlatformInputQueue.h"
#include "PlatformText.h"
#include "PlatformWindow.h"

namespace Platform {

namespace {

struct SScancodeDik {
    SDL_Scancode scancode;
    uint8_t dik;
};

// SDL scancode (USB usage) to DIK code (PC scan code, extended keys with
// bit 0x80). Keys of one DIK code share it (ISO '#' and '\', the two
// Print Screen usages); the first row of a code is its ScancodeFromDik.
constexpr SScancodeDik kPlatformInputDikTable[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},       {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},            {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},            {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},            {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},            {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},            {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},       {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},          {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},            {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},            {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},            {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},            {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},            {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},        {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},            {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},            {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},            {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},            {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},        {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},            {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},            {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},            {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},            {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},       {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},       {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},         {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},     {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},           {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},           {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},           {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},           {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},          {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},   {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},         {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},     {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},         {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},      {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},         {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},         {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},          {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},          {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79}, {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90},    {SDL_SCANCODE_STOP, 0x95},
    {SDL_SCANCODE_AUDIONEXT, 0x99},    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},        {SDL_SCANCODE_MUTE, 0xA0},
    {SDL_SCANCODE_AUDIOMUTE, 0xA0},    {SDL_SCANCODE_CALCULATOR, 0xA1},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2},    {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},   {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_AC_HOME, 0xB2},      {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_SYSREQ, 0xB7},       {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},        {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},           {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},         {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},          {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},     {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},       {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},         {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE},        {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5},    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
    {SDL_SCANCODE_AC_REFRESH, 0xE7},   {SDL_SCANCODE_AC_STOP, 0xE8},
    {SDL_SCANCODE_AC_FORWARD, 0xE9},   {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB},     {SDL_SCANCODE_MAIL, 0xEC},
    {SDL_SCANCODE_MEDIASELECT, 0xED},
};

// Zero means no key in both directions, which works because the table uses neither scancode 0 nor
// DIK code 0.
struct SPlatformInputMaps {
    std::array<uint8_t, SDL_NUM_SCANCODES> dikOf{};
    std::array<uint16_t, kDikCount> scancodeOf{};
};

// Built once, on first use, and constant afterwards.
const SPlatformInputMaps& PlatformInputMaps() {
    static const SPlatformInputMaps maps = [] {
        SPlatformInputMaps m;
        for (const SScancodeDik& row : kPlatformInputDikTable) {
            m.dikOf[size_t(row.scancode)] = row.dik;
            // Keeps the first row of a shared code: 0x2B maps back to BACKSLASH, since NONUSHASH
            // comes later in the table.
            if (m.scancodeOf[row.dik] == 0) m.scancodeOf[row.dik] = uint16_t(row.scancode);
        }
        return m;
    }();
    return maps;
}

// Scripted keys held and scripted focus per window: main thread, changed
// only as their messages are taken from the queue.
std::array<bool, SDL_NUM_SCANCODES> g_scriptedKeys{};
// An entry here overrides SDL's own idea of the focus for that window. Windows are compared by
// address, so ForgetScriptedWindow must remove a dead one before a new window at the same address
// can inherit its entry.
std::vector<std::pair<const Window*, bool>> g_scriptedFocus;
// Keys pressed since the keyboard was last read (real or scripted): a key
// pressed and let go between two reads still reads as down once, so a short
// tap within one frame is one press (and its release shows on the next read).
std::array<bool, SDL_NUM_SCANCODES> g_pressedSinceRead{};
// The keys down as their messages come, in the messages' order: a
// modifier held when another key went down reads as down with it, even
// when both were let go before the next read (Shift+P tapped quickly reads
// as Shift+P, not as a P whose Shift is already up).
std::array<bool, SDL_NUM_SCANCODES> g_downByMessage{};
constexpr uint32_t kFirstModifierScancode = 224, kLastModifierScancode = 231;  // Ctrl, Shift, Alt, GUI: left, right

// Only queues the message. The scripted key and focus state changes later, when the message
// reaches ApplyScriptedWindowMessage, so a read made straight after queueing does not see it.
bool PlatformInputQueueScripted(Window* window, uint32_t message, uint64_t wParam, int64_t lParam, int32_t x, int32_t y,
                   std::u16string text = {}) {
    if (!window) return false;
    WindowMessage m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.x = x;
    m.y = y;
    m.text = std::move(text);
    return QueueScriptedWindowMessage(std::move(m));
}

}  // namespace

// Returns 0 for a scancode out of range or without a DIK code.
uint8_t DikFromScancode(uint32_t scancode) {
    if (scancode >= uint32_t(SDL_NUM_SCANCODES)) return 0;
    return PlatformInputMaps().dikOf[scancode];
}

uint32_t ScancodeFromDik(uint8_t dik) { return PlatformInputMaps().scancodeOf[dik]; }

// The window is checked for being live before its handle is used, so a stale pointer simply has no
// focus. A scripted entry, if there is one, decides ahead of SDL.
bool HasKeyboardFocus(const Window* window) {
    if (!Window::IsLive(window)) return false;
    for (const auto& [w, focus] : g_scriptedFocus)
        if (w == window) return focus;
    return SDL_GetKeyboardFocus() == static_cast<SDL_Window*>(window->NativeHandle());
}

// SDL counts subsystem starts, so each successful Create must be matched by one Release, which
// also deletes the object.
InputSystem* InputSystem::Create() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return nullptr;
    return new InputSystem();
}

void InputSystem::Release() {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    delete this;
}

KeyboardDevice* InputSystem::CreateKeyboard(Window* window) {
    if (!Window::IsLive(window)) return nullptr;
    return new KeyboardDevice(window);
}

// Fails while the window lacks the focus, so callers have to try again once it is back.
bool KeyboardDevice::Acquire() {
    m_acquired = HasKeyboardFocus(m_window);
    return m_acquired;
}

void KeyboardDevice::Unacquire() { m_acquired = false; }

// Has nothing to fetch, because GetDeviceState reads the current state directly.
bool KeyboardDevice::Poll() { return true; }

// Losing the focus also drops the acquisition, so Acquire must succeed again before the next read.
// On failure the caller's array is left as it was.
bool KeyboardDevice::GetDeviceState(uint8_t (&state)[kDikCount]) {
    if (!m_acquired || !HasKeyboardFocus(m_window)) {
        m_acquired = false;
        return false;
    }
    std::memset(state, 0, sizeof(state));
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    const SPlatformInputMaps& maps = PlatformInputMaps();
    // SDL reports the length of its own array; limiting the index keeps the loop from reading past
    // it.
    const int limit = std::min(count, int(SDL_NUM_SCANCODES));
    for (int sc = 0; sc < int(SDL_NUM_SCANCODES); ++sc) {
        // Three sources count as down: SDL's live state, scripted keys still held, and presses
        // that came since the last read.
        const bool down =
            (keys && sc < limit && keys[sc]) || g_scriptedKeys[size_t(sc)] || g_pressedSinceRead[size_t(sc)];
        const uint8_t dik = maps.dikOf[size_t(sc)];
        // Scancodes sharing a DIK code are merged: either one being down sets the byte, and one
        // that is up does not clear it.
        if (down && dik) state[dik] = 0x80;
    }
    // The kept presses are used up by this read. They are shared by all keyboards, so a second
    // device read straight after does not see a short tap again.
    g_pressedSinceRead.fill(false);
    return true;
}

void ShowMouseCursor(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void WarpMouse(Window* window, int32_t x, int32_t y) {
    if (!Window::IsLive(window)) return;
    SDL_WarpMouseInWindow(static_cast<SDL_Window*>(window->NativeHandle()), x, y);
}

// Feeds the press records that GetDeviceState reads. The scancode is in wParam, and a nonzero
// lParam marks a key-down as an automatic repeat.
void NoteKeyMessage(const WindowMessage& m) {
    // As the held keys do, a window that loses the focus lets the kept presses go.
    if (m.message == WindowMsg::FocusLost) {
        g_pressedSinceRead.fill(false);
        g_downByMessage.fill(false);
    }
    if ((m.message != WindowMsg::KeyDown && m.message != WindowMsg::KeyUp) || m.wParam >= uint64_t(SDL_NUM_SCANCODES))
        return;
    const size_t sc = size_t(m.wParam);
    const bool down = m.message == WindowMsg::KeyDown;
    // Recorded before the repeat test below, so a key whose first message was missed still counts
    // as held once it repeats.
    g_downByMessage[sc] = down;
    // A repeat is not a new press. Keeping it could make a key read as down once more after its
    // release.
    if (!down || m.lParam != 0) return;
    g_pressedSinceRead[sc] = true;
    if (sc >= kFirstModifierScancode && sc <= kLastModifierScancode) return;
    // Keeps held modifiers again along with the key. If Shift went down long ago, its own press
    // was used up by an earlier read; when P is then tapped and both are let go before the next
    // read, this still makes Shift read as down with P.
    for (size_t mod = kFirstModifierScancode; mod <= kLastModifierScancode; ++mod)
        if (g_downByMessage[mod]) g_pressedSinceRead[mod] = true;
}

// Must run as each scripted message is taken from the queue, in order, so that the key and focus
// state match what the receiver has seen so far.
void ApplyScriptedWindowMessage(const WindowMessage& m) {
    switch (m.message) {
        case WindowMsg::KeyDown:
        case WindowMsg::KeyUp:
            if (m.wParam < uint64_t(SDL_NUM_SCANCODES)) g_scriptedKeys[size_t(m.wParam)] = m.message == WindowMsg::KeyDown;
            NoteKeyMessage(m);
            return;
        case WindowMsg::FocusGained:
        case WindowMsg::FocusLost: {
            const bool gained = m.message == WindowMsg::FocusGained;
            // As SDL does, a window that loses the focus lets every key go.
            if (!gained) g_scriptedKeys.fill(false);
            // On a focus loss this also clears the presses kept for the next read, so no key from
            // before the loss shows up afterwards.
            NoteKeyMessage(m);
            for (auto& entry : g_scriptedFocus)
                if (entry.first == m.window) {
                    entry.second = gained;
                    return;
                }
            // First focus message for this window; from now on its scripted state replaces SDL's
            // until the window is forgotten or Reset runs.
            g_scriptedFocus.emplace_back(m.window, gained);
            return;
        }
        default: return;
    }
}

void ForgetScriptedWindow(const Window* window) {
    std::erase_if(g_scriptedFocus, [window](const auto& entry) { return entry.first == window; });
}

namespace ScriptedInput {

bool Key(Window* window, uint32_t scancode, bool down, bool repeat) {
    if (scancode >= uint32_t(SDL_NUM_SCANCODES)) return false;
    // The repeat mark goes only with a key-down; a release with repeat set is queued as a plain
    // release.
    return PlatformInputQueueScripted(window, down ? WindowMsg::KeyDown : WindowMsg::KeyUp, scancode, repeat && down ? 1 : 0, 0, 0);
}

bool MouseMove(Window* window, int32_t x, int32_t y) {
    return PlatformInputQueueScripted(window, WindowMsg::MouseMove, 0, 0, x, y);
}

bool Button(Window* window, uint32_t button, bool down, int32_t x, int32_t y) {
    // Takes exactly one button per call, so a combined value such as 3 is refused.
    if (button != 1 && button != 2 && button != 4) return false;
    return PlatformInputQueueScripted(window, down ? WindowMsg::ButtonDown : WindowMsg::ButtonUp, button, 0, x, y);
}

bool DoubleClick(Window* window, uint32_t button, int32_t x, int32_t y) {
    if (button != 1 && button != 2) return false;
    return PlatformInputQueueScripted(window, WindowMsg::DoubleClick, button, 0, x, y);
}

bool Wheel(Window* window, int32_t notches) {
    // One notch counts as 120, so -2 notches are sent as -240.
    return PlatformInputQueueScripted(window, WindowMsg::MouseWheel, 0, int64_t(notches) * 120, 0, 0);
}

// Sends one Char message per UTF-16 unit, so a character beyond U+FFFF arrives as two: U+1F600
// becomes 0xD83D and then 0xDE00. If queueing fails midway, the units already queued stay there.
bool Text(Window* window, std::string_view utf8) {
    if (!window) return false;
    for (char16_t unit : Utf8ToUtf16(utf8))
        if (!PlatformInputQueueScripted(window, WindowMsg::Char, unit, 0, 0, 0)) return false;
    return true;
}

// Unlike Text, the whole string travels in a single message, with the cursor position in lParam.
bool Composition(Window* window, std::string_view utf8, int32_t cursor) {
    return PlatformInputQueueScripted(window, WindowMsg::TextEditing, 0, cursor, 0, 0, Utf8ToUtf16(utf8));
}

bool Focus(Window* window, bool gained) {
    return PlatformInputQueueScripted(window, gained ? WindowMsg::FocusGained : WindowMsg::FocusLost, 0, 0, 0, 0);
}

bool Close(Window* window) { return PlatformInputQueueScripted(window, WindowMsg::Close, 0, 0, 0, 0); }

// Goes through SDL's own event queue rather than the scripted one, starting the event subsystem if
// needed. SDL_PushEvent returns 1 only if the event was added; 0 means a filter dropped it.
bool SystemQuit() {
    if (!SDL_WasInit(SDL_INIT_EVENTS) && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
    SDL_Event e{};
    e.type = SDL_QUIT;
    return SDL_PushEvent(&e) == 1;
}

// Clears the scripted state at once and hands the focus back to SDL. It does not touch messages
// already queued, which still take effect when they are taken.
void Reset() {
    g_scriptedKeys.fill(false);
    g_pressedSinceRead.fill(false);
    g_downByMessage.fill(false);
    g_scriptedFocus.clear();
}

}  // namespace ScriptedInput

}  // namespace Platform

namespace Platform {

// Gives the control character a key types, or 0 if it has none. The keys in the switch give theirs
// with or without Ctrl; letters need Ctrl.
char16_t ControlCharOfKey(uint32_t scancode, bool ctrl) {
    switch (scancode) {
        case SDL_SCANCODE_BACKSPACE: return 8;
        case SDL_SCANCODE_TAB: return 9;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return 13;
        case SDL_SCANCODE_ESCAPE: return 27;
        default: break;
    }
    if (!ctrl || scancode >= SDL_NUM_SCANCODES) return 0;
    const SDL_Keycode key = SDL_GetKeyFromScancode(SDL_Scancode(scancode));
    // Uses the letter of the current layout, not the key's place: Ctrl+C gives 3, and the key
    // right of Tab on a French layout gives 1 because it types A.
    if (key >= SDLK_a && key <= SDLK_z) return char16_t(key - SDLK_a + 1);
    // Without a key map (no video yet) the letters stand where a US
    // keyboard has them.
    if (key == SDLK_UNKNOWN && scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return char16_t(scancode - SDL_SCANCODE_A + 1);
    return 0;
}

}  // namespace Platform
