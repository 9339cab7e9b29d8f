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

#include "core/KSingleton.h"

class CInputManager : public KSingleton<CInputManager> {
    friend class KSingleton<CInputManager>;

public:
    // Releases the input manager's devices at shutdown; the object stays.
    void Destroy();
    // Refreshes the input-method indicator (and CurrentInputLocale).
    void UpdateIMEName();

    int32_t m_nMouseX = 0;
    int32_t m_nMouseY = 0;

private:
    CInputManager();
    ~CInputManager() = default;
};
