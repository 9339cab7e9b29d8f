#pragma once
// KInputInterface: the input-device interface the engine holds (one per
// process, g_pKInputInterface); KInputInterface_DX8 is the game's, reading
// the keyboard through the platform's keyboard device once per frame into
// the input manager's keyboard receiver. The mouse comes through the game
// window's messages instead.
//
//     KInputInterface_DX8* input = new KInputInterface_DX8();
//     input->Init(0, window, 0, 1, 1);
//     if (input->InitDevice() != 0) ...;                 // fatal at start-up
//     input->SetReceiver(&keys, &mouse);
//     ... each frame: input->UpdateDevices();            // the changes since the last poll
//
// A keyboard that cannot be read (no window, no focus) gives no key events;
// the first poll after the window has the focus again reports every change
// since the last successful one.
//
// Main thread only.
#include <cstdint>

#include "PlatformInput.h"

class IKeyboardReceiver;
class IMouseReceiver;
namespace Platform {
class Window;
}

class KInputInterface {
public:
    virtual ~KInputInterface() = default;
    // 0 when the devices are ready, -1 when not; the base has none.
    virtual int InitDevice() { return -1; }
    // The engine calls this at shutdown, before deleting the interface;
    // nothing to do (the destructor releases the devices).
    virtual void Release() {}
    virtual void ReleaseDevice() {}
    // Polls the devices (once per frame).
    virtual void UpdateDevices() {}
    // Takes the keys held or pressed until now as already seen: the next
    // poll reports no press for them (their releases still come), only
    // presses made after this call.
    virtual void HoldBackKeyPresses() {}
    // The module instance (0 here), the game window, a reserved 0, and
    // whether the keyboard and the mouse are wanted.
    virtual void Init(uintptr_t instance, Platform::Window* window, int32_t reserved, int32_t useKeyboard,
                      int32_t useMouse) {}
    virtual void SetReceiver(IKeyboardReceiver* keyboard, IMouseReceiver* mouse) {}
};

// The engine's interface (made and deleted by the engine, KEngine.cpp);
// null before the engine makes it.
extern KInputInterface* g_pKInputInterface;

// The keyboard read through the platform's keyboard device: each Update
// takes the 256 DIK bytes and reports every byte that changed since the
// previous read, in ascending code order, as KeyDown (bit 0x80 set) or
// KeyUp.
class CKeyboard {
public:
    // Opens the device for the window; without a window (or when the
    // device cannot be made) the keyboard has no device and reads nothing.
    CKeyboard(Platform::Window* window, Platform::InputSystem* input);
    ~CKeyboard();
    CKeyboard(const CKeyboard&) = delete;
    CKeyboard& operator=(const CKeyboard&) = delete;

    // True when a state was read (and its changes reported).
    bool Update();
    // Reads the state without reporting its presses: a key down now counts
    // as down before (its release is reported by a later Update).
    void AbsorbPresses();
    void SetReceiver(IKeyboardReceiver* receiver) { m_pReceiver = receiver; }
    bool HasDevice() const { return m_pDevice != nullptr; }

    Platform::KeyboardDevice* m_pDevice = nullptr;
    uint8_t m_byPrevState[Platform::kDikCount] = {};
    IKeyboardReceiver* m_pReceiver = nullptr;
};

class KInputInterface_DX8 : public KInputInterface {
public:
    KInputInterface_DX8() = default;
    ~KInputInterface_DX8() override;

    // Opens the platform's input; -1 when it cannot be. With the keyboard
    // flag set creates the keyboard for the window: 0 also when that
    // keyboard has no device. The mouse flag creates nothing.
    int InitDevice() override;
    // Deletes the keyboard and closes the platform's input.
    void ReleaseDevice() override;
    // CKeyboard::Update when there is a keyboard.
    void UpdateDevices() override;
    void HoldBackKeyPresses() override;
    void Init(uintptr_t instance, Platform::Window* window, int32_t reserved, int32_t useKeyboard,
              int32_t useMouse) override;
    // The keyboard receiver goes to the keyboard; the mouse receiver is not
    // used (the mouse comes through window messages).
    void SetReceiver(IKeyboardReceiver* keyboard, IMouseReceiver* mouse) override;

    uintptr_t m_hInstance = 0;
    Platform::Window* m_hWnd = nullptr;
    int32_t m_nReserved = 0;
    int32_t m_bUseKeyboard = 0;
    int32_t m_bUseMouse = 0;
    CKeyboard* m_pKeyboard = nullptr;
    Platform::InputSystem* m_pDirectInput = nullptr;
};
