/*
 * Polls a keyboard device and turns the changes between two snapshots into KeyDown and KeyUp calls
 * on a receiver. Init stores the settings, InitDevice creates the input system and the keyboard
 * from them, and UpdateDevices then does the polling. The receiver is held by the keyboard object,
 * so SetReceiver has to follow InitDevice and be repeated after another InitDevice.
 */
#include "input/KInputInterface.h"

#include <cstring>

#include "core/KException.h"
#include "input/InputReceiver.h"

// --- CKeyboard -----------------------------------------------------------------

CKeyboard::CKeyboard(Platform::Window* window, Platform::InputSystem* input) {
    if (input) m_pDevice = input->CreateKeyboard(window);
    // All keys start as up, so a key that is already held is reported as a press if the first
    // Update has a receiver.
    std::memset(m_byPrevState, 0, sizeof(m_byPrevState));
}

CKeyboard::~CKeyboard() {
    if (m_pDevice) {
        m_pDevice->Unacquire();
        delete m_pDevice;
        m_pDevice = nullptr;
    }
}

bool CKeyboard::Update() {
    K_GUARD_BEGIN
    if (!m_pDevice) return false;
    uint8_t state[Platform::kDikCount];
    m_pDevice->Poll();
    // A failed read gets one Acquire and one more try. If that fails too, m_byPrevState stays as
    // it was, so the next good read still reports the changes.
    if (!m_pDevice->GetDeviceState(state)) {
        if (!m_pDevice->Acquire()) return false;
        m_pDevice->Poll();
        if (!m_pDevice->GetDeviceState(state)) return false;
    }
    // Without a receiver the snapshot still moves on, so one attached later is not sent old
    // changes.
    if (!m_pReceiver) {
        std::memcpy(m_byPrevState, state, sizeof(m_byPrevState));
        return true;
    }
    for (int32_t code = 0; code < Platform::kDikCount; ++code) {
        if (state[code] == m_byPrevState[code]) continue;
        if (state[code] & 0x80) m_pReceiver->KeyDown(code);
        else m_pReceiver->KeyUp(code);
        m_byPrevState[code] = state[code];
    }
    return true;
    K_GUARD_END(u"CKeyboard::Update")
}

// Records held keys as already seen, so the next Update sends no KeyDown for them. Released keys
// are left alone: a stored 0x80 against a new 0 still gives a KeyUp in Update.
void CKeyboard::AbsorbPresses() {
    K_GUARD_BEGIN
    if (!m_pDevice) return;
    uint8_t state[Platform::kDikCount];
    m_pDevice->Poll();
    if (!m_pDevice->GetDeviceState(state)) {
        if (!m_pDevice->Acquire()) return;
        m_pDevice->Poll();
        if (!m_pDevice->GetDeviceState(state)) return;
    }
    for (int32_t code = 0; code < Platform::kDikCount; ++code)
        if (state[code] & 0x80) m_byPrevState[code] = state[code];
    K_GUARD_END(u"CKeyboard::AbsorbPresses")
}

// --- KInputInterface_DX8 -------------------------------------------------------

KInputInterface_DX8::~KInputInterface_DX8() {
    try {
        ReleaseDevice();
    } catch (...) {
        // Recorded in the exception history; a destructor goes no further.
    }
}

void KInputInterface_DX8::Init(uintptr_t instance, Platform::Window* window, int32_t reserved, int32_t useKeyboard,
                               int32_t useMouse) {
    m_hInstance = instance;
    m_hWnd = window;
    m_nReserved = reserved;
    m_bUseKeyboard = useKeyboard;
    m_bUseMouse = useMouse;
}

int KInputInterface_DX8::InitDevice() {
    K_GUARD_BEGIN
    ReleaseDevice();  // a second set-up (a rebuilt window) starts afresh
    try {
        m_pDirectInput = Platform::InputSystem::Create();
        if (!m_pDirectInput) return -1;
        if (m_bUseKeyboard) m_pKeyboard = new CKeyboard(m_hWnd, m_pDirectInput);
        return 0;
    } catch (...) {
        // If the CKeyboard constructor threw, m_pKeyboard is still null and the delete does
        // nothing.
        delete m_pKeyboard;
        m_pKeyboard = nullptr;
        if (m_pDirectInput) m_pDirectInput->Release();
        m_pDirectInput = nullptr;
        throw;
    }
    K_GUARD_END(u"KInputInterface_DX8::InitDevice")
}

void KInputInterface_DX8::SetReceiver(IKeyboardReceiver* keyboard, IMouseReceiver*) {
    K_GUARD_BEGIN
    if (m_pKeyboard) m_pKeyboard->SetReceiver(keyboard);
    K_GUARD_END(u"KInputInterface_DX8::SetReceiver")
}

void KInputInterface_DX8::UpdateDevices() {
    K_GUARD_BEGIN
    if (m_pKeyboard) m_pKeyboard->Update();
    K_GUARD_END(u"KInputInterface_DX8::UpdateDevices")
}

void KInputInterface_DX8::HoldBackKeyPresses() {
    K_GUARD_BEGIN
    if (m_pKeyboard) m_pKeyboard->AbsorbPresses();
    K_GUARD_END(u"KInputInterface_DX8::HoldBackKeyPresses")
}

void KInputInterface_DX8::ReleaseDevice() {
    K_GUARD_BEGIN
    if (!m_pDirectInput) return;
    // The keyboard's device was created by this input system, so the keyboard goes first.
    delete m_pKeyboard;
    m_pKeyboard = nullptr;
    m_pDirectInput->Release();
    m_pDirectInput = nullptr;
    K_GUARD_END(u"KInputInterface_DX8::ReleaseDevice")
}
