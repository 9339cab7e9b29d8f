#pragma once
// The keyboard and mouse receivers: they collect key and button state and
// queue events between frames; the input manager owns one of each and
// drains their queues in its frame step.
//
// The keyboard receiver is fed by the keyboard device (KInputInterface_DX8,
// which reports the changes of one poll in ascending code order) and hands
// its events out last in, first out. The mouse receiver is fed by the game
// window's mouse messages and hands its events out first in, first out. It
// also holds the mouse-look lock the main player's controller uses while the
// camera turns with a held button: the cursor is hidden and put back on one
// point after every move, so only the movement deltas count.
//
//     CKeyboardReceiver keys;
//     keys.KeyDown(0x1E);           // A
//     keys.KeyDown(0x30);           // B
//     int32_t key = 0;
//     keys.GetKeyEvent(key);        // 0 (press), key 0x30: the latest first
//
// Main thread only.
#include <cstdint>

#include "core/KVector.h"
#include "input/KControllerBase.h"  // SClientPoint

// Key codes are DIK codes, 0 to 255; larger (or negative) codes are
// ignored by the receivers.
class IKeyboardReceiver {
public:
    virtual ~IKeyboardReceiver() = default;
    virtual void KeyUp(int32_t key) = 0;
    virtual void KeyDown(int32_t key) = 0;
};

class CKeyboardReceiver : public IKeyboardReceiver {
public:
    // Event kinds GetKeyEvent answers.
    enum : int32_t { KEY_PRESS = 0, KEY_RELEASE = 1, KEY_NONE = 2 };

    CKeyboardReceiver();
    ~CKeyboardReceiver() override;

    // state[key] = 1 and a press queued.
    void KeyDown(int32_t key) override;
    // state[key] = 0 and a release queued.
    void KeyUp(int32_t key) override;
    // KEY_NONE when nothing is queued; otherwise takes the most recently
    // queued event, writes its key and answers its kind.
    int32_t GetKeyEvent(int32_t& key);
    // Empties the queue; the key state stays.
    void ClearEvents();
    // Every key up, then ClearEvents.
    void Reset();
    // 1 while the key is down, 0 otherwise (and for codes outside 0..255).
    uint8_t GetKeyState(int32_t key) const;
    int32_t GetEventCount() const { return m_vecKind.Count(); }

    uint8_t m_byKeyState[256] = {};
    KVector<int32_t> m_vecKind;  // 0 press, 1 release
    KVector<int32_t> m_vecKey;   // parallel to m_vecKind
};

// One queued mouse event (12 bytes).
struct SMouseEvent {
    int32_t nKind = 0;
    int32_t nX = 0;
    int32_t nY = 0;
    bool operator==(const SMouseEvent&) const = default;
};
static_assert(sizeof(SMouseEvent) == 12, "a mouse event is three 32-bit fields");

// Mouse event kinds.
enum EMouseEventKind : int32_t {
    MOUSE_LBUTTON_DOWN = 0,
    MOUSE_RBUTTON_DOWN = 1,
    MOUSE_MBUTTON_DOWN = 2,
    MOUSE_LBUTTON_UP = 3,
    MOUSE_RBUTTON_UP = 4,
    MOUSE_MBUTTON_UP = 5,
    MOUSE_LBUTTON_DBCLICK = 6,
    MOUSE_RBUTTON_DBCLICK = 7,
    MOUSE_MOVE = 8,
    MOUSE_WHEEL = 9,
};

class IMouseReceiver {
public:
    virtual ~IMouseReceiver() = default;
    virtual void MouseMoved() = 0;
    virtual void MouseWheel(int32_t delta) = 0;
    virtual void MouseButtonUp(int32_t button) = 0;
    virtual void MouseButtonDown(int32_t button) = 0;
    virtual void SetCurPos(const SClientPoint& point) = 0;
};

class CMouseReceiver : public IMouseReceiver {
public:
    CMouseReceiver();
    ~CMouseReceiver() override;

    // Delta from the previous move (the position itself for the first move
    // after start or Reset); queues a move at the position.
    void MouseMoved() override;
    // Stores the delta (eight times the window system's, 960 per notch);
    // queues a wheel event.
    void MouseWheel(int32_t delta) override;
    // Clears the button's bits; queues a release for 1, 2 or 4.
    void MouseButtonUp(int32_t button) override;
    // Sets the button's bits; queues a press for 1, 2 or 4 (other values
    // change the bits only).
    void MouseButtonDown(int32_t button) override;
    void SetCurPos(const SClientPoint& point) override;
    // Queues an event of the kind at the position (the double clicks).
    void AddEvent(int32_t kind);
    // 0 when nothing is queued; otherwise takes the oldest event. 1.
    int32_t GetEvent(SMouseEvent& event);
    void ClearEvents();
    // Deltas, wheel and buttons cleared, the next move is a first move,
    // mouse-look ended, queue emptied.
    void Reset();
    // Mouse-look: saves the position; the first lock captures the mouse
    // and hides the cursor.
    void LockMouse();
    // Ends mouse-look (nothing without it): cursor shown, capture released.
    void UnLockMouse();
    // In mouse-look: back to the saved point, delta 0, the cursor warped
    // there.
    void ResoreMouse();
    int32_t GetEventCount() const { return m_vecEvent.Count(); }

    int32_t m_nDeltaX = 0;
    int32_t m_nDeltaY = 0;
    int32_t m_nWheelDelta = 0;
    SClientPoint m_ptPos;
    SClientPoint m_ptPrevPos;
    int32_t m_bFirstMove = 1;
    uint8_t m_byButtons = 0;  // 1 left, 2 right, 4 middle
    KVector<SMouseEvent> m_vecEvent;
    int32_t m_bMouseLook = 0;
    SClientPoint m_ptSaved;

private:
    void Queue(int32_t kind);
};
