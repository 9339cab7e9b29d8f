/*
 * Takes keyboard, mouse and text input, queues it and hands it out once a frame. Process checks
 * the input lock, refreshes the state byte, then drains keys, mouse events and queued text in that
 * order. An event normally goes to the interface first and, if not taken there, on to the key
 * mapper or the controller; m_bMouseEventHook puts the controller first for the mouse. Mouse
 * events marked immediate do not wait for the frame but run at once through RunImmediate.
 * Characters go only to the window that has the focus.
 */
#include "input/InputManager.h"

#include "core/FrameTimer.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "input/InputLocale.h"
#include "input/InputMapper.h"
#include "input/KInputInterface.h"
#include "render/Font.h"
#include "render/KRenderInterface.h"
#include "scene/KViewport.h"
#include "ui/KWindowManager.h"
#include "PlatformLocale.h"
#include "PlatformWindow.h"

namespace {

// The window manager when there is one (the UI takes nothing without it).
KWindowManager* InputManagerUI() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

Platform::Window* InputManagerGameWindow() { return g_pActiveWindowRecord ? g_pActiveWindowRecord->hWnd : nullptr; }

// The DIK codes of the modifiers the state byte carries.
constexpr int32_t kInputDikLeftAlt = 0x38, kInputDikRightAlt = 0xB8;
constexpr int32_t kInputDikLeftCtrl = 0x1D, kInputDikRightCtrl = 0x9D;
constexpr int32_t kInputDikLeftShift = 0x2A, kInputDikRightShift = 0x36;

// Characters region 7 never takes: CJK ideographs, full-width forms and
// CJK punctuation.
bool InputManagerRegion7Drops(char16_t c) {
    return (c >= 0x4E00 && c <= 0x9FA3) || (c >= 0xFF01 && c <= 0xFF5E) || (c >= 0x3001 && c <= 0x301E);
}

}  // namespace

CInputManager::CInputManager() {
    K_GUARD_BEGIN
    m_vecUnlockKey.Resize(kUnlockKeyCount);
    for (int32_t i = 0; i < kUnlockKeyCount; ++i) m_vecUnlockKey[i] = 0;
    UpdateIMEName();
    K_GUARD_END(u"CInputManager::CInputManager")
}

CInputManager::~CInputManager() {
    try {
        K_GUARD_BEGIN
        delete m_pInputMapper;
        m_pInputMapper = nullptr;
        K_GUARD_END(u"CInputManager::~CInputManager")
    } catch (...) {
        // Recorded in the exception history; a destructor goes no further.
    }
}

// The key mapper goes first, then the input manager itself: the next
// Instance() (a later engine) starts from a fresh one.
void CInputManager::Destroy() {
    K_GUARD_BEGIN
    delete m_pInputMapper;
    m_pInputMapper = nullptr;
    DeleteSelf();
    K_GUARD_END(u"CInputManager::Destroy")
}

// Takes ownership of the mapper and deletes the old one. Passing the current mapper again does
// nothing, since it would otherwise be deleted and then stored. Null is ignored too, so this
// cannot remove a mapper.
void CInputManager::SetInputMapper(CInputMapper* mapper) {
    K_GUARD_BEGIN
    if (!mapper || mapper == m_pInputMapper) return;
    delete m_pInputMapper;
    m_pInputMapper = mapper;
    K_GUARD_END(u"CInputManager::SetInputMapper")
}

void CInputManager::ResetReceiver() {
    K_GUARD_BEGIN
    m_KeyboardReceiver.Reset();
    m_MouseReceiver.Reset();
    K_GUARD_END(u"CInputManager::ResetReceiver")
}

void CInputManager::HoldBackKeyPresses() {
    K_GUARD_BEGIN
    if (g_pKInputInterface) g_pKInputInterface->HoldBackKeyPresses();
    // Without this a key still held would go on repeating in ProcessKey.
    m_nRepeatKey = kNoKey;
    K_GUARD_END(u"CInputManager::HoldBackKeyPresses")
}

// --- window procedure entry points -------------------------------------------------

void CInputManager::RunImmediate(bool stateFirst) {
    // ProcessMouse drops events while the mouse lock is on, so the lock is lifted for this run and
    // put back at the end.
    const int32_t mouseLock = m_bMouseLock;
    SetMouseLock(0);
    const double dt = CFrameTimer::Instance()->m_dDeltaTime;
    // With the state first, handlers see m_byInputState already refreshed. Button releases ask for
    // the other order, so their handlers still see the state from before the refresh.
    if (stateFirst) {
        ProcessState();
        ProcessMouse(dt);
    } else {
        ProcessMouse(dt);
        ProcessState();
    }
    SetMouseLock(mouseLock);
}

// An immediate event clears the queue first, so that RunImmediate delivers this event and not
// older ones waiting for the frame; those are lost. The button functions do the same.
void CInputManager::SetMouseCurPos(const SClientPoint& point, int32_t immediate) {
    K_GUARD_BEGIN
    if (immediate) m_MouseReceiver.ClearEvents();
    m_MouseReceiver.SetCurPos(point);
    m_MouseReceiver.MouseMoved();
    if (immediate) RunImmediate(true);
    K_GUARD_END(u"CInputManager::SetMouseCurPos")
}

void CInputManager::SetMouseButtonDownEvent(int32_t button, int32_t immediate) {
    K_GUARD_BEGIN
    if (immediate) m_MouseReceiver.ClearEvents();
    m_MouseReceiver.MouseButtonDown(button);
    if (immediate) RunImmediate(true);
    K_GUARD_END(u"CInputManager::SetMouseButtonDownEvent")
}

void CInputManager::SetMouseButtonUpEvent(int32_t button, int32_t immediate) {
    K_GUARD_BEGIN
    if (immediate) m_MouseReceiver.ClearEvents();
    m_MouseReceiver.MouseButtonUp(button);
    if (immediate) RunImmediate(false);
    K_GUARD_END(u"CInputManager::SetMouseButtonUpEvent")
}

void CInputManager::AddLButtonDBClick() {
    K_GUARD_BEGIN
    m_MouseReceiver.AddEvent(MOUSE_LBUTTON_DBCLICK);
    K_GUARD_END(u"CInputManager::AddLButtonDBClick")
}

void CInputManager::AddRButtonDBClick() {
    K_GUARD_BEGIN
    m_MouseReceiver.AddEvent(MOUSE_RBUTTON_DBCLICK);
    K_GUARD_END(u"CInputManager::AddRButtonDBClick")
}

// Tests a character against the font, the region and the focus, and drops it silently if one of
// them fails. The second parameter is not used.
void CInputManager::SendChar(char16_t c, int32_t) {
    SGlyphInfo glyph;
    // A character the game's font cannot render is never typed.
    if (!g_pEngineFont || !g_pEngineFont->GetFontInfo(c, glyph)) return;
    const KSystemConfig* config = KSystemConfig::Exists() ? KSystemConfig::Instance() : nullptr;
    if (config && config->m_nRegionNo == 7 && InputManagerRegion7Drops(c)) return;
    // From 0x4E00 on, an empty glyph also counts as one the font lacks. Below that it passes,
    // since a space, for example, has nothing to draw.
    if (c >= 0x4E00 && (glyph.m_nWidth == 0 || glyph.m_nRows == 0)) return;
    KWindowManager* ui = InputManagerUI();
    if (!ui || !KWindowManager::GetFocus()) return;  // no focus window: dropped
    m_szChar[0] = c;
    m_szChar[1] = 0;
    ui->OnChar(m_szChar);
}

// An Enter (13) at the start of the text ends a composition before the next test; placed after it,
// a plain Enter would be dropped like other keys typed while composing.
void CInputManager::ProcessChar(const char16_t* chars, int32_t fromIME) {
    K_GUARD_BEGIN
    if (!chars) return;
    if (m_bComposing && chars[0] == 13) ClearIME();
    if (m_bComposing && !fromIME) return;
    for (const char16_t* c = chars; *c; ++c) SendChar(*c, fromIME);
    K_GUARD_END(u"CInputManager::ProcessChar")
}

// While m_bQueueText is set, text waits for FlushQueuedText, which Process calls after keys and
// mouse; otherwise it is typed at once. Queued text is copied, so the caller's buffer need not
// outlive the call.
void CInputManager::TypeInOrder(const char16_t* chars, int32_t fromIME) {
    K_GUARD_BEGIN
    if (!chars || !*chars) return;
    if (!m_bQueueText) {
        ProcessChar(chars, fromIME);
        return;
    }
    m_vecQueuedText.push_back(SQueuedText{std::u16string(chars), fromIME});
    K_GUARD_END(u"CInputManager::TypeInOrder")
}

// Queueing is switched off before the loop, so text that a handler adds meanwhile through
// TypeInOrder is typed at once.
void CInputManager::FlushQueuedText() {
    K_GUARD_BEGIN
    m_bQueueText = 0;
    std::vector<SQueuedText> queued;
    queued.swap(m_vecQueuedText);
    for (const SQueuedText& text : queued) ProcessChar(text.strText.c_str(), text.bFromIME);
    K_GUARD_END(u"CInputManager::FlushQueuedText")
}

// --- frame ----------------------------------------------------------------------

void CInputManager::Process(double dt) {
    K_GUARD_BEGIN
    const int32_t lock = IsLock();
    if (lock != m_bLastLock) {
        // Input queued before any change of the lock, either way, is dropped.
        m_bLastLock = lock;
        // The release of a held key may be among the dropped events, so the repeat is forgotten as
        // well.
        m_nRepeatKey = kNoKey;
        m_KeyboardReceiver.ClearEvents();
        m_MouseReceiver.ClearEvents();
    }
    // The lock stops keys and mouse, but text already queued is still typed.
    if (lock) {
        FlushQueuedText();
        return;
    }
    // The focus is read once for the frame. ProcessKey relies on these two flags, so a focus
    // change made by a key handler counts from the next Process on.
    KWindowBase* focus = KWindowManager::GetFocus();
    m_bFocusWindow = focus ? 1 : 0;
    m_bIMEWindow = focus && focus->NeedIMEInput() ? 1 : 0;
    KWindowManager* ui = InputManagerUI();
    // A modal dialog ends a composition; so does the focus leaving the
    // input-method window (no window could show or take it, and keys would
    // stay discarded).
    if (m_bComposing && ((ui && ui->m_bModal) || !m_bIMEWindow)) ClearIME();
    ProcessState();
    ProcessKey(dt);
    ProcessMouse(dt);
    FlushQueuedText();
    K_GUARD_END(u"CInputManager::Process")
}

void CInputManager::ProcessState() {
    K_GUARD_BEGIN
    m_ptCursor = m_MouseReceiver.m_ptPos;
    if (m_bMouseLock != m_bLastMouseLock) {
        m_bLastMouseLock = m_bMouseLock;
        if (m_bMouseLock) {
            m_MouseReceiver.ClearEvents();
            // The interface keeps seeing the point where the cursor was pinned.
            if (KWindowManager* ui = InputManagerUI()) ui->m_ptCursor = m_ptCursor;
        }
    }
    // Under the mouse lock m_byInputState keeps its last value, modifiers included.
    if (m_bMouseLock) return;
    const CKeyboardReceiver& keys = m_KeyboardReceiver;
    uint8_t state = m_MouseReceiver.m_byButtons;
    // The modifiers are added to the button bits: a button byte of 0x01 with Ctrl and Shift held
    // gives 0x61.
    if (keys.GetKeyState(kInputDikLeftAlt) || keys.GetKeyState(kInputDikRightAlt)) state |= 0x10;
    if (keys.GetKeyState(kInputDikLeftCtrl) || keys.GetKeyState(kInputDikRightCtrl)) state |= 0x20;
    if (keys.GetKeyState(kInputDikLeftShift) || keys.GetKeyState(kInputDikRightShift)) state |= 0x40;
    // Replaces the byte, so bits added by SetInputState last until the next unlocked refresh.
    m_byInputState = state;
    K_GUARD_END(u"CInputManager::ProcessState")
}

// Offers a press in a fixed order and stops at the first taker. PreOnKeyDown comes before even the
// interface, but not for repeats, which pass withPre as false.
int32_t CInputManager::OfferKeyDown(int32_t key, bool withPre) {
    KWindowManager* ui = InputManagerUI();
    if (withPre && m_pInputMapper && m_pInputMapper->PreOnKeyDown(key)) return 1;
    if (m_bFocusWindow && ui && ui->OnKeyDown(uint8_t(key))) return 1;
    // Key capture stops the key after the interface has had its chance and reports it as taken.
    if (m_bKeyCapture) return 1;
    if (m_pInputMapper && m_pInputMapper->OnKeyDown(key)) return 1;
    if (m_pController && m_pController->OnKeyDown(key)) return 1;
    return 0;
}

// A key typed outside an input-method window cancels whatever the input
// method composes; the first key in such a window cancels a leftover
// composition once. SDL has no cancel: stopping and restarting text input
// drops the composition.
void CInputManager::CancelComposition() {
    // Outside such a window each key gets through and sets m_bIMECancel to 1. Inside it, the first
    // key finds 1, cancels and sets 0; the next keys return here.
    if (m_bIMEWindow && !m_bIMECancel) return;
    m_bIMECancel = m_bIMEWindow ? 0 : 1;
    m_strComposition.clear();
    // Without this test the restart would switch on text input that was off.
    if (!Platform::IsTextInputActive()) return;
    Platform::StopTextInput();
    Platform::StartTextInput();
}

void CInputManager::ProcessKey(double dt) {
    K_GUARD_BEGIN
    if (m_dKeyBlockTime > 0.0) m_dKeyBlockTime -= dt;
    // Keys pressed while composing belong to the input method, and a running block time discards
    // keys as well. They are cleared, not kept for later.
    if (m_bComposing || m_dKeyBlockTime > 0.0) {
        m_nRepeatKey = kNoKey;
        m_KeyboardReceiver.ClearEvents();
        return;
    }
    bool repeat = false;
    if (m_bFocusWindow && m_nRepeatKey != kNoKey) {
        m_dHoldTime += dt;
        // The first repeat comes once the key has been held for kRepeatDelay, since the timer
        // starts at 0. After that it counts down: with an interval of 0.05 and frames of 0.02 it
        // goes 0.03, 0.01, -0.01, and the fourth frame repeats.
        if (m_dHoldTime >= kRepeatDelay) {
            if (m_dRepeatTimer <= 0.0) {
                repeat = true;
                m_dRepeatTimer = kRepeatInterval;
            } else {
                m_dRepeatTimer -= dt;
            }
        }
    }
    KWindowManager* ui = InputManagerUI();
    int32_t key = 0;
    for (;;) {
        const int32_t kind = m_KeyboardReceiver.GetKeyEvent(key);
        if (kind == CKeyboardReceiver::KEY_NONE) break;
        // A key the keyboard lock holds back ends this frame's keys; the
        // older ones wait for the next frame.
        if (!CheckLockKey(key)) break;
        if (kind == CKeyboardReceiver::KEY_PRESS) {
            // Another press event of the key already held does not restart its timers. A different
            // key takes over the repeat and cancels one due for the old key.
            if (key != m_nRepeatKey) {
                m_nRepeatKey = key;
                m_dHoldTime = 0.0;
                m_dRepeatTimer = 0.0;
                repeat = false;
            }
            CancelComposition();
            OfferKeyDown(key, true);
        } else {
            if (key == m_nRepeatKey) {
                m_nRepeatKey = kNoKey;
                repeat = false;
            }
            CancelComposition();
            if (m_bFocusWindow && ui && ui->OnKeyUp(uint8_t(key))) continue;
            if (m_bKeyCapture) continue;
            if (m_pInputMapper && m_pInputMapper->OnKeyUp(key)) continue;
            if (m_pController) m_pController->OnKeyUp(key);
        }
    }
    // Done after the loop, so that a release or a new key in this frame still cancels the repeat.
    if (m_bKeyRepeat && repeat && m_nRepeatKey != kNoKey) OfferKeyDown(m_nRepeatKey, false);
    K_GUARD_END(u"CInputManager::ProcessKey")
}

// Without the hook the interface is asked first and the controller gets what it leaves. With the
// hook the controller goes first, and the interface is asked only if the hook has been cleared by
// then.
template <class WindowCall, class ControllerCall>
void CInputManager::OfferMouse(WindowCall windowCall, ControllerCall controllerCall) {
    KWindowManager* ui = InputManagerUI();
    if (!m_bMouseEventHook) {
        const int32_t taken = ui ? windowCall(ui) : 0;
        if (!taken && m_pController) controllerCall(m_pController);
        return;
    }
    if (m_pController) controllerCall(m_pController);
    // The controller may give the event back by clearing its hook.
    if (!m_bMouseEventHook && ui) windowCall(ui);
}

// A release is a click if it is of the button last pressed, soon enough and near enough. Distances
// are compared squared: from (100,100) to (103,104) is 9 + 16 = 25, measured against
// kClickDistanceSquared.
int32_t CInputManager::CheckClick(const SClientPoint& point, uint8_t button) {
    K_GUARD_BEGIN
    if (button != m_byPressButton || !(m_dPressTime < kClickTime)) return 0;
    // Client coordinates are small; wrap-around (not overflow) for whatever
    // a broken message carries.
    const int32_t dx = int32_t(uint32_t(point.x) - uint32_t(m_ptPress.x));
    const int32_t dy = int32_t(uint32_t(point.y) - uint32_t(m_ptPress.y));
    const int32_t distance = int32_t(uint32_t(dx) * uint32_t(dx) + uint32_t(dy) * uint32_t(dy));
    if (distance > kClickDistanceSquared) return 0;
    // A negative time stops the counting in ProcessMouse until the next press.
    m_dPressTime = -1.0;
    return 1;
    K_GUARD_END(u"CInputManager::CheckClick")
}

void CInputManager::ProcessMouse(double dt) {
    K_GUARD_BEGIN
    if (m_dPressTime >= 0.0) m_dPressTime += dt;
    KWindowManager* ui = InputManagerUI();
    SMouseEvent event;
    while (m_MouseReceiver.GetEvent(event)) {
        // Tested for each event, since a handler may turn the lock on in the middle of the queue.
        if (m_bMouseLock) break;  // the popped event is dropped
        SClientPoint point{event.nX, event.nY};
        if (ui) ui->m_ptCursor = point;
        switch (event.nKind) {
            case MOUSE_LBUTTON_DOWN:
            case MOUSE_RBUTTON_DOWN: {
                // In a view 800 wide, x = 799 is inside and x = 800 outside. A press dropped here
                // starts no click timing.
                if (g_pActiveViewport &&
                    (point.x >= g_pActiveViewport->GetWidth() || point.y >= g_pActiveViewport->GetHeight()))
                    break;  // outside the view: dropped
                m_dPressTime = 0.0;
                m_ptPress = point;
                if (event.nKind == MOUSE_LBUTTON_DOWN) {
                    m_byPressButton = 1;
                    OfferMouse([&](KWindowManager* w) { return w->OnLButtonDown(point); },
                               [&](KControllerBase* c) { c->OnLButtonDown(&point); });
                } else {
                    m_byPressButton = 2;
                    OfferMouse([&](KWindowManager* w) { return w->OnRButtonDown(point); },
                               [&](KControllerBase* c) { c->OnRButtonDown(&point); });
                }
                break;
            }
            case MOUSE_LBUTTON_UP:
                OfferMouse([&](KWindowManager* w) { return w->OnLButtonUp(point); },
                           [&](KControllerBase* c) { c->OnLButtonUp(&point); });
                if (CheckClick(point, 1))
                    OfferMouse([&](KWindowManager* w) { return w->OnLButtonClick(point); },
                               [&](KControllerBase* c) { c->OnLButtonClick(&point); });
                break;
            case MOUSE_RBUTTON_UP: {
                // Read before the offer, because the controller may clear the hook during it.
                const bool normalOrder = !m_bMouseEventHook;
                OfferMouse([&](KWindowManager* w) { return w->OnRButtonUp(point); },
                           [&](KControllerBase* c) { c->OnRButtonUp(&point); });
                // The key mapper sees every right release, taken or not.
                if (normalOrder && m_pInputMapper) m_pInputMapper->OnRButtonUp(&point);
                if (CheckClick(point, 2))
                    OfferMouse([&](KWindowManager* w) { return w->OnRButtonClick(point); },
                               [&](KControllerBase* c) { c->OnRButtonClick(&point); });
                break;
            }
            case MOUSE_LBUTTON_DBCLICK:
                OfferMouse([&](KWindowManager* w) { return w->OnLButtonDBClick(point); },
                           [&](KControllerBase* c) { c->OnLButtonDBClick(&point); });
                break;
            case MOUSE_RBUTTON_DBCLICK:
                OfferMouse([&](KWindowManager* w) { return w->OnRButtonDBClick(point); },
                           [&](KControllerBase* c) { c->OnRButtonDBClick(&point); });
                break;
            case MOUSE_MOVE: {
                const int32_t dx = m_MouseReceiver.m_nDeltaX, dy = m_MouseReceiver.m_nDeltaY;
                OfferMouse([&](KWindowManager* w) { return w->OnMouseMove(point, dx, dy); },
                           [&](KControllerBase* c) { c->OnMouseMove(&point, dx, dy); });
                break;
            }
            case MOUSE_WHEEL: {
                const int32_t delta = m_MouseReceiver.m_nWheelDelta;
                OfferMouse([&](KWindowManager* w) { return w->OnMouseWheel(point, delta); },
                           [&](KControllerBase* c) { c->OnMouseWheel(&point, delta); });
                break;
            }
            default: break;  // middle button: nothing
        }
    }
    if (m_dHoverTime > kCursorRefresh) {
        // The period is subtracted rather than the time set to 0, so what exceeds it counts
        // towards the next refresh.
        m_dHoverTime -= kCursorRefresh;
        if (ui && ui->IsBlockMouseMsg() == 1) {
            // The interface's cursor type is set once, on entering it. Outside, the controller
            // updates the cursor at each refresh and the flag is cleared for the next entry.
            if (!m_bCursorOverUI) {
                m_bCursorOverUI = 1;
                if (g_pActiveViewport) g_pActiveViewport->SetCursorType(ui->m_byUICursor);
            }
        } else if (m_pController) {
            m_bCursorOverUI = 0;
            SClientPoint position = m_MouseReceiver.m_ptPos;
            m_pController->UpdateCursorState(&position);
        }
        if (g_pActiveViewport) Platform::SetMouseCursor(g_pActiveViewport->GetCursorHandle());
    }
    m_dHoverTime += dt;
    K_GUARD_END(u"CInputManager::ProcessMouse")
}

// --- locks -------------------------------------------------------------------------

void CInputManager::LockSwitch(int32_t on) {
    K_GUARD_BEGIN
    m_bLockSwitch = on;
    // Interface and controller are told when the switch goes off as well as on.
    if (KWindowManager* ui = InputManagerUI()) ui->OnInputLock();
    if (m_pController) m_pController->OnInputLock();
    K_GUARD_END(u"CInputManager::LockSwitch")
}

void CInputManager::SetKeyCapture(int32_t on) {
    K_GUARD_BEGIN
    m_bKeyCapture = on ? 1 : 0;
    if (m_bKeyCapture && m_pController) m_pController->OnInputLock();
    K_GUARD_END(u"CInputManager::SetKeyCapture")
}

void CInputManager::LockTime(float seconds) {
    K_GUARD_BEGIN
    if (!(seconds > 0.0f)) return;  // 0, negative (and NaN) change nothing
    // A new call replaces a timed lock that is still running, even with a shorter one.
    m_dLockLength = double(seconds);
    m_dLockStart = CFrameTimer::Instance()->m_dTotalTime;
    if (KWindowManager* ui = InputManagerUI()) ui->OnInputLock();
    if (m_pController) m_pController->OnInputLock();
    K_GUARD_END(u"CInputManager::LockTime")
}

int32_t CInputManager::IsLock() {
    K_GUARD_BEGIN
    if (m_bLockSwitch) return 1;
    if (m_dLockLength == 0.0) return 0;
    // Started at 100 with length 2, the lock holds at 101.9 and ends at 102, where the length
    // becomes 0, meaning no timed lock.
    if (CFrameTimer::Instance()->m_dTotalTime - m_dLockStart < m_dLockLength) return 1;
    m_dLockLength = 0.0;
    return 0;
    K_GUARD_END(u"CInputManager::IsLock")
}

// Pins the cursor at the receiver's last point, or releases it. ProcessState notices a lock turned
// on at its next run and drops the queued mouse events.
void CInputManager::SetMouseLock(int32_t on) {
    K_GUARD_BEGIN
    m_bMouseLock = on;
    // SDL pins in client coordinates: the receiver's point as it is.
    Platform::SetCursorPinned(InputManagerGameWindow(), on != 0, m_MouseReceiver.m_ptPos.x,
                              m_MouseReceiver.m_ptPos.y);
    K_GUARD_END(u"CInputManager::SetMouseLock")
}

// Switching on empties the list of unlocked keys, so it has to come before AddUnlockKey. Switching
// off leaves the list as it is.
void CInputManager::SetKeyboardLock(int32_t on) {
    K_GUARD_BEGIN
    m_bKeyboardLock = on;
    if (on)
        for (int32_t i = 0; i < m_vecUnlockKey.Count(); ++i) m_vecUnlockKey[i] = 0;
    K_GUARD_END(u"CInputManager::SetKeyboardLock")
}

// Turns the lock on by itself. A key out of range changes nothing, not even the lock.
void CInputManager::AddUnlockKey(int32_t key) {
    K_GUARD_BEGIN
    if (key < 0 || key >= kUnlockKeyCount || key >= m_vecUnlockKey.Count()) return;
    m_vecUnlockKey[key] = 1;
    m_bKeyboardLock = 1;
    K_GUARD_END(u"CInputManager::AddUnlockKey")
}

// Returns 1 if the key may pass. Under the lock a key outside the list's range is held back;
// without the lock any key passes.
int32_t CInputManager::CheckLockKey(int32_t key) {
    K_GUARD_BEGIN
    if (!m_bKeyboardLock) return 1;
    if (key < 0 || key >= kUnlockKeyCount || key >= m_vecUnlockKey.Count()) return 0;
    return m_vecUnlockKey[key] ? 1 : 0;
    K_GUARD_END(u"CInputManager::CheckLockKey")
}

void CInputManager::SetWin32MouseCapture(int32_t on) {
    K_GUARD_BEGIN
    m_bWin32MouseCapture = on ? 1 : 0;
    Platform::SetMouseCapture(InputManagerGameWindow(), on != 0);
    K_GUARD_END(u"CInputManager::SetWin32MouseCapture")
}

// Nonzero bits are added to the state, while 0 clears the whole byte.
void CInputManager::SetInputState(uint8_t bits) {
    K_GUARD_BEGIN
    if (bits) m_byInputState = uint8_t(m_byInputState | bits);
    else m_byInputState = 0;
    K_GUARD_END(u"CInputManager::SetInputState")
}
