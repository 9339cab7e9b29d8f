/*
 * Turns raw keyboard and mouse input into queued events plus a current state that can be polled.
 * KeyDown, MouseMoved and the like fill the queues, and a reader drains them with GetKeyEvent and
 * GetEvent. Mouse events are stamped with the stored cursor position, so SetCurPos has to run
 * before the call that queues one. Mouse-look hides the cursor while the window holds the capture,
 * and ResoreMouse puts it back at the saved point.
 */
#include "input/InputReceiver.h"

#include "core/KException.h"
#include "input/InputManager.h"
#include "render/KRenderInterface.h"
#include "PlatformInput.h"

namespace {

// Guards the index into m_byKeyState; the callers drop codes outside this range.
bool InputReceiverKeyInRange(int32_t key) { return key >= 0 && key <= 255; }

// The game window the mouse-look puts the cursor back into.
Platform::Window* InputReceiverGameWindow() {
    return g_pActiveWindowRecord ? g_pActiveWindowRecord->hWnd : nullptr;
}

}  // namespace

// --- CKeyboardReceiver ---------------------------------------------------------

CKeyboardReceiver::CKeyboardReceiver() = default;
CKeyboardReceiver::~CKeyboardReceiver() = default;

void CKeyboardReceiver::KeyDown(int32_t key) {
    K_GUARD_BEGIN
    if (!InputReceiverKeyInRange(key)) return;
    m_byKeyState[key] = 1;
    m_vecKind.PushBack(KEY_PRESS);
    m_vecKey.PushBack(key);
    K_GUARD_END(u"CKeyboardReceiver::KeyDown")
}

void CKeyboardReceiver::KeyUp(int32_t key) {
    K_GUARD_BEGIN
    if (!InputReceiverKeyInRange(key)) return;
    m_byKeyState[key] = 0;
    m_vecKind.PushBack(KEY_RELEASE);
    m_vecKey.PushBack(key);
    K_GUARD_END(u"CKeyboardReceiver::KeyUp")
}

// Takes the newest event first: after a press and then its release, the first call gives
// KEY_RELEASE and the second KEY_PRESS. The two vectors run in parallel, so they must grow and
// shrink together; on an empty or uneven pair, key is left untouched.
int32_t CKeyboardReceiver::GetKeyEvent(int32_t& key) {
    const int32_t last = m_vecKind.Count() - 1;
    if (last < 0 || m_vecKey.Count() != m_vecKind.Count()) return KEY_NONE;
    const int32_t kind = m_vecKind[last];
    key = m_vecKey[last];
    m_vecKind.EraseAt(last);
    m_vecKey.EraseAt(last);
    return kind;
}

void CKeyboardReceiver::ClearEvents() {
    m_vecKind.Resize(0);
    m_vecKey.Resize(0);
}

// Held keys go up without a KEY_RELEASE event, so a reader that tracks keys by events has to clear
// its own record too.
void CKeyboardReceiver::Reset() {
    K_GUARD_BEGIN
    for (uint8_t& b : m_byKeyState) b = 0;
    ClearEvents();
    K_GUARD_END(u"CKeyboardReceiver::Reset")
}

uint8_t CKeyboardReceiver::GetKeyState(int32_t key) const {
    return InputReceiverKeyInRange(key) ? m_byKeyState[key] : 0;
}

// --- CMouseReceiver ------------------------------------------------------------

CMouseReceiver::CMouseReceiver() = default;
CMouseReceiver::~CMouseReceiver() = default;

void CMouseReceiver::Queue(int32_t kind) { m_vecEvent.PushBack(SMouseEvent{kind, m_ptPos.x, m_ptPos.y}); }

void CMouseReceiver::SetCurPos(const SClientPoint& point) { m_ptPos = point; }

// The delta covers just the latest move, not a sum. With m_bFirstMove set it is the position
// itself: a first move to (100, 50) gives (100, 50), and a next one to (103, 48) gives (3, -2).
void CMouseReceiver::MouseMoved() {
    K_GUARD_BEGIN
    if (m_bFirstMove) {
        m_nDeltaX = m_ptPos.x;
        m_nDeltaY = m_ptPos.y;
        m_bFirstMove = 0;
    } else {
        // Client coordinates are small; wrap-around (not overflow) for
        // whatever a broken message carries.
        m_nDeltaX = int32_t(uint32_t(m_ptPos.x) - uint32_t(m_ptPrevPos.x));
        m_nDeltaY = int32_t(uint32_t(m_ptPos.y) - uint32_t(m_ptPrevPos.y));
    }
    m_ptPrevPos = m_ptPos;
    Queue(MOUSE_MOVE);
    K_GUARD_END(u"CMouseReceiver::MouseMoved")
}

void CMouseReceiver::MouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    m_nWheelDelta = delta;
    Queue(MOUSE_WHEEL);
    K_GUARD_END(u"CMouseReceiver::MouseWheel")
}

// The button is a bit: 1 left, 2 right, 4 middle. Other values change the mask but queue no event.
void CMouseReceiver::MouseButtonDown(int32_t button) {
    K_GUARD_BEGIN
    m_byButtons = uint8_t(m_byButtons | uint8_t(button));
    switch (button) {
        case 1: Queue(MOUSE_LBUTTON_DOWN); break;
        case 2: Queue(MOUSE_RBUTTON_DOWN); break;
        case 4: Queue(MOUSE_MBUTTON_DOWN); break;
        default: break;
    }
    K_GUARD_END(u"CMouseReceiver::MouseButtonDown")
}

// Clears just the given bit: with left and right held the mask is 3, and releasing left gives 3 &
// 0xFE = 2.
void CMouseReceiver::MouseButtonUp(int32_t button) {
    K_GUARD_BEGIN
    m_byButtons = uint8_t(m_byButtons & uint8_t(~uint8_t(button)));
    switch (button) {
        case 1: Queue(MOUSE_LBUTTON_UP); break;
        case 2: Queue(MOUSE_RBUTTON_UP); break;
        case 4: Queue(MOUSE_MBUTTON_UP); break;
        default: break;
    }
    K_GUARD_END(u"CMouseReceiver::MouseButtonUp")
}

void CMouseReceiver::AddEvent(int32_t kind) { Queue(kind); }

// Oldest first, unlike GetKeyEvent; 0 means the queue was empty and event was not written.
int32_t CMouseReceiver::GetEvent(SMouseEvent& event) {
    if (m_vecEvent.Count() == 0) return 0;
    event = m_vecEvent[0];
    m_vecEvent.EraseAt(0);
    return 1;
}

void CMouseReceiver::ClearEvents() { m_vecEvent.Resize(0); }

void CMouseReceiver::Reset() {
    K_GUARD_BEGIN
    m_nDeltaX = m_nDeltaY = 0;
    m_nWheelDelta = 0;
    m_byButtons = 0;
    m_bFirstMove = 1;
    // Has to run while m_bMouseLook is still set: without the flag UnLockMouse returns at once,
    // which would leave the cursor hidden and captured.
    UnLockMouse();
    m_bMouseLook = 0;
    ClearEvents();
    K_GUARD_END(u"CMouseReceiver::Reset")
}

// Mouse-look holds the game window's mouse capture (the input manager's), so
// moves and the release keep coming while the hidden cursor is outside the
// window.
void CMouseReceiver::LockMouse() {
    K_GUARD_BEGIN
    m_ptSaved = m_ptPos;
    // A repeated lock refreshes the saved point but does not take the capture or hide the cursor
    // again.
    if (m_bMouseLook) return;
    CInputManager::Instance()->SetWin32MouseCapture(1);
    Platform::ShowMouseCursor(false);
    m_bMouseLook = 1;
    K_GUARD_END(u"CMouseReceiver::LockMouse")
}

void CMouseReceiver::UnLockMouse() {
    K_GUARD_BEGIN
    if (!m_bMouseLook) return;
    m_bMouseLook = 0;
    Platform::ShowMouseCursor(true);
    CInputManager::Instance()->SetWin32MouseCapture(0);
    K_GUARD_END(u"CMouseReceiver::UnLockMouse")
}

// SDL warps in client coordinates, windowed or full screen, so the saved
// client point is the target in both modes (no frame offsets to add).
void CMouseReceiver::ResoreMouse() {
    K_GUARD_BEGIN
    if (!m_bMouseLook) return;
    m_ptPos = m_ptSaved;
    // With the previous position moved too, a move message at the saved point gives a delta of 0,
    // so the warp does not count as mouse movement.
    m_ptPrevPos = m_ptSaved;
    m_nDeltaX = m_nDeltaY = 0;
    Platform::WarpMouse(InputReceiverGameWindow(), m_ptSaved.x, m_ptSaved.y);
    K_GUARD_END(u"CMouseReceiver::ResoreMouse")
}
