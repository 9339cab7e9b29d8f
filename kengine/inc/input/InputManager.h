#pragma once
// CInputManager: mouse, keyboard and input-method state of the game window.
//
// Built so far: the singleton, the cursor position and the button and
// modifier byte that windows and the debug overlay read, the mouse lock, the
// operating-system mouse capture that follows the window manager's capture,
// the keyboard and mouse receivers the devices and the window fill, the key
// mapper it owns (which reads the modifiers of its keys from the state
// byte), the input-method indicator refresh (which refreshes the
// input-language word) and the shutdown. The frame's routing of the queued
// events comes with the input subsystem.
//
// Main thread only.
#include <cstdint>

#include "core/KSingleton.h"
#include "input/InputReceiver.h"
#include "input/KControllerBase.h"

class CInputMapper;

class CInputManager : public KSingleton<CInputManager> {
    friend class KSingleton<CInputManager>;

public:
    // Releases the input manager's devices and deletes its key mapper at
    // shutdown; the object stays.
    void Destroy();
    // Installs the key mapper, which the input manager owns from then on; the
    // previous one is deleted. A null mapper (or the one installed) changes
    // nothing.
    void SetInputMapper(CInputMapper* mapper);
    CInputMapper* GetInputMapper() const { return m_pInputMapper; }
    // All keys and buttons up, both event queues emptied, mouse-look ended.
    void ResetReceiver();

    // The keyboard device fills the keyboard receiver, the game window's
    // mouse messages the mouse receiver; the key mapper is offered the keys.
    CKeyboardReceiver m_KeyboardReceiver;
    CMouseReceiver m_MouseReceiver;
    CInputMapper* m_pInputMapper = nullptr;

    // Refreshes the input-method indicator (and CurrentInputLocale).
    void UpdateIMEName();

    // Pins (1) or frees (0) the cursor; while pinned the window manager
    // stops sampling it.
    void SetMouseLock(int32_t on);
    // Takes (nonzero) or releases (0) the mouse for the game window, so that
    // drags keep their events outside it.
    void SetWin32MouseCapture(int32_t on);

    SClientPoint m_ptCursor;     // client pixels, as of the last frame
    uint8_t m_byInputState = 0;  // 0x01 left, 0x02 right, 0x04 middle button; 0x10 Alt, 0x20 Ctrl, 0x40 Shift
    int32_t m_bMouseLock = 0;
    int32_t m_bWin32MouseCapture = 0;  // what SetWin32MouseCapture asked for last

private:
    CInputManager();
    ~CInputManager();
};
