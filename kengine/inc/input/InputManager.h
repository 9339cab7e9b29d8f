#pragma once
// CInputManager: mouse, keyboard and input-method state of the game window.
//
// Built so far: the singleton, the mouse position the debug overlay shows,
// the input-method indicator refresh (which refreshes the input-language
// word) and the shutdown. Device input and routing come with the input
// subsystem.
//
// Main thread only.
#include <cstdint>

#include "input/InputReceiver.h"  // the receivers it owns
#include "core/KSingleton.h"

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
    // 0x01 left, 0x02 right, 0x04 middle button; 0x10 Alt, 0x20 Ctrl,
    // 0x40 Shift held. The key mapper reads the modifiers of its keys here.
    uint8_t m_byInputState = 0;

    // Refreshes the input-method indicator (and CurrentInputLocale).
    void UpdateIMEName();

    int32_t m_nMouseX = 0;
    int32_t m_nMouseY = 0;

private:
    CInputManager();
    ~CInputManager();
};
