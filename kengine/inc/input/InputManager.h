#pragma once
// CInputManager: the one place where raw input becomes game input.
//
// The keyboard device fills the keyboard receiver once per frame; the game
// window's mouse, character and composition messages reach the input manager
// through OnWindowMessage. Once per frame Process turns the queued events into
// calls on the window manager and, for what no window takes, on the current
// controller and the key mapper. It also keeps the input locks (a switch, a
// timed lock, the mouse lock that pins the cursor and the keyboard lock with
// its table of usable keys), the button and modifier byte the interface reads,
// click detection, key auto-repeat, the cursor refresh and the input-method
// (composition) state.
//
//     CInputManager* input = CInputManager::Instance();
//     input->OnWindowMessage(message);   // the window procedure, per message
//     input->Process(dt);                // the frame, after the keyboard poll
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "input/InputReceiver.h"
#include "input/KControllerBase.h"

class CInputMapper;
namespace Platform {
struct WindowMessage;
}

// The candidate list the input-method window draws from. On SDL no
// candidate list is reported, so it stays empty; code that fills it keeps to
// ten entries of 255 units.
struct SIMECandidateList {
    static constexpr int32_t kMaxEntries = 10;
    static constexpr int32_t kEntryUnits = 256;
    char16_t aszEntry[kMaxEntries][kEntryUnits] = {};
    char16_t szLine[kEntryUnits] = {};
    int32_t nHighlightStart = 0;
    int32_t nHighlightLength = 0;
    int32_t nCount = 0;
    int32_t nSelection = 0;
    int32_t nPageSize = 0;
    int32_t nReserved = 0;
    int32_t bShown = 0;
};

class CInputManager : public KSingleton<CInputManager> {
    friend class KSingleton<CInputManager>;

public:
    // Timings, seconds (the 32-bit constants widened as the frame uses them).
    static constexpr double kClickTime = double(0.2f);
    static constexpr int32_t kClickDistanceSquared = 10;
    static constexpr double kRepeatDelay = 0.5;
    static constexpr double kRepeatInterval = double(0.02f);
    static constexpr double kCursorRefresh = double(0.3f);
    static constexpr double kIMEKeyBlock = 0.1;
    static constexpr int32_t kUnlockKeyCount = 239;
    static constexpr int32_t kNoKey = 255;

    // Shutdown: deletes the key mapper, then the input manager itself.
    void Destroy();
    // Installs the key mapper, which the input manager owns from then on; the
    // previous one is deleted. A null mapper (or the one installed) changes
    // nothing.
    void SetInputMapper(CInputMapper* mapper);
    CInputMapper* GetInputMapper() const { return m_pInputMapper; }
    // All keys and buttons up, both event queues emptied, mouse-look ended.
    void ResetReceiver();
    // A window that takes every key for itself (a lock dialog, a message
    // box) has opened: the keys pressed before it are held back from it
    // (the Enter whose character logged in must not also answer the
    // refusal box); only presses made from now on reach it.
    void HoldBackKeyPresses();

    // ---- window procedure ----
    // The mouse, focus, character, key (control characters) and composition
    // messages of the game window; 1 when the message was one of those.
    int32_t OnWindowMessage(const Platform::WindowMessage& message);
    void SetMouseCurPos(const SClientPoint& point, int32_t immediate);
    void SetMouseButtonDownEvent(int32_t button, int32_t immediate);
    void SetMouseButtonUpEvent(int32_t button, int32_t immediate);
    void AddLButtonDBClick();
    void AddRButtonDBClick();
    // Typed text (zero-terminated); fromIME 1 for a finished composition.
    void ProcessChar(const char16_t* chars, int32_t fromIME);
    // Typed text in the order it came with the keys and clicks: the keys and
    // the mouse are read once a frame (Process), typed text as its messages
    // come. After a Tab or Enter press or a button press in this frame, the
    // text waits for the frame's keys and clicks, so that what they do to
    // the focus (Tab to the next field, Enter to the chat line, a click on
    // an edit) comes first; before any of them it is typed at once.
    void TypeInOrder(const char16_t* chars, int32_t fromIME);
    // The text that waited, typed (the end of Process).
    void FlushQueuedText();

    // ---- frame ----
    void Process(double dt);
    void ProcessState();
    void ProcessKey(double dt);
    void ProcessMouse(double dt);
    // Whether a release of the button at the point completes a click.
    int32_t CheckClick(const SClientPoint& point, uint8_t button);

    // ---- locks ----
    void LockSwitch(int32_t on);
    // Locks for the seconds (frame-timer time); 0 or less is ignored.
    void LockTime(float seconds);
    int32_t IsLock();
    // Pins (1) or frees (0) the cursor; while pinned mouse events are dropped.
    void SetMouseLock(int32_t on);
    void SetKeyboardLock(int32_t on);
    // Marks a key (below 239) usable under the keyboard lock and turns the
    // lock on; codes 239 and above are ignored.
    void AddUnlockKey(int32_t key);
    int32_t CheckLockKey(int32_t key);

    // Takes (nonzero) or releases (0) the mouse for the game window, so that
    // drags keep their events outside it.
    void SetWin32MouseCapture(int32_t on);
    // A nonzero byte is ORed into the state byte; zero clears it.
    void SetInputState(uint8_t bits);
    // Turns key capture on or off (see m_bKeyCapture); turning it on tells
    // the controller as an input lock does, so held keys stop acting.
    void SetKeyCapture(int32_t on);

    // ---- input method ----
    // Refreshes the input-language word and the indicator m_strIMEName.
    void UpdateIMEName();
    // Ends a composition on the game's side: the IME window's texts cleared,
    // the key queue emptied, keys blocked for 0.1 s.
    void ClearIME();
    // Takes the composition shown last as typed text, then cancels it.
    void SubmitIME();
    // A composition update (the TextEditing message): text and cursor.
    void ProcessComposition(const std::u16string& text, int32_t cursor);
    // Typed text reaches the game only while the platform's text input is
    // on. A window that takes text (an edit, a rich input) turns it on as it
    // takes the key focus, whatever turned it off before: the chat line
    // turns it off as it loses the focus, so that an input method does not
    // take the game's letter keys outside it.
    void OpenTextInput();

    // The keyboard device fills the keyboard receiver, the game window's
    // mouse messages the mouse receiver; the key mapper is offered the keys.
    CKeyboardReceiver m_KeyboardReceiver;
    CMouseReceiver m_MouseReceiver;
    CInputMapper* m_pInputMapper = nullptr;
    KControllerBase* m_pController = nullptr;  // not owned
    KBasicString m_strIMEName;

    double m_dHoverTime = 0.0;
    double m_dPressTime = -1.0;
    SClientPoint m_ptPress;
    uint8_t m_byPressButton = 0;
    int32_t m_bKeyRepeat = 0;
    int32_t m_nRepeatKey = kNoKey;
    double m_dHoldTime = 0.0;
    double m_dRepeatTimer = 0.0;
    int32_t m_bIMEWindow = 0;
    int32_t m_bFocusWindow = 0;
    // Key capture (a window waiting for the key to bind): while on, keys go
    // to the windows only (and to the mapper's pre-window commands); the
    // mapper's ordinary commands and the controller hear nothing.
    int32_t m_bKeyCapture = 0;
    int32_t m_bMouseEventHook = 0;
    int32_t m_bComposing = 0;
    double m_dKeyBlockTime = 0.0;
    SClientPoint m_ptCursor;     // client pixels, as of the last frame
    uint8_t m_byInputState = 0;  // 0x01 left, 0x02 right, 0x04 middle button; 0x10 Alt, 0x20 Ctrl, 0x40 Shift
    int32_t m_bLockSwitch = 0;
    double m_dLockStart = 0.0;
    double m_dLockLength = 0.0;
    uint8_t m_byFrameX = 0;  // SDL warps in client coordinates: both stay 0
    uint8_t m_byFrameY = 0;
    char16_t m_szChar[2] = {};
    int32_t m_bMouseLock = 0;
    int32_t m_bKeyboardLock = 0;
    KVector<int32_t> m_vecUnlockKey;  // 239 flags, by DIK code
    int32_t m_bWin32MouseCapture = 0;  // what SetWin32MouseCapture asked for last

    // What the previous frame saw (kept per instance, so a fresh input
    // manager starts clean).
    int32_t m_bLastLock = 0;
    int32_t m_bLastMouseLock = 0;
    int32_t m_bCursorOverUI = 0;
    int32_t m_bIMECancel = 1;
    // The composition SDL reported last (SubmitIME commits it).
    std::u16string m_strComposition;
    // Text that waits for this frame's keys and clicks (TypeInOrder).
    struct SQueuedText {
        std::u16string strText;
        int32_t bFromIME = 0;
    };
    std::vector<SQueuedText> m_vecQueuedText;
    int32_t m_bQueueText = 0;
    // Modifiers as the window's key messages left them (control characters).
    int32_t m_bCtrlDown = 0;
    int32_t m_bAltDown = 0;
    SIMECandidateList m_CandidateList;

private:
    CInputManager();
    ~CInputManager();

    // The window manager first, else the controller (the hook reverses it).
    template <class WindowCall, class ControllerCall>
    void OfferMouse(WindowCall windowCall, ControllerCall controllerCall);
    int32_t OfferKeyDown(int32_t key, bool withPre);
    void CancelComposition();
    void RunImmediate(bool stateFirst);
    void SendChar(char16_t unit, int32_t fromIME);
};
