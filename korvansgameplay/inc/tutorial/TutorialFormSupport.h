#pragma once
// Helpers of the tutorial forms of game windows: what keeps a form inert
// while the player is offline.
#include <cstdint>

#include "ui/KButtonBase.h"
#include "ui/KWindowBase.h"

namespace tutorial_forms {

// Takes the click handlers off every window below the form: the game window
// binds its buttons' actions as click handlers, and in the tutorial a click
// on them has no effect (the form's OnCommand swallows the command too).
inline void DropClickHandlers(KWindowBase* window) {
    if (!window) return;
    for (int32_t i = 0; i < window->m_vecChild.Count(); ++i) {
        KWindowBase* child = window->m_vecChild[i];
        if (!child) continue;
        child->m_pfnClickHandler = nullptr;
        DropClickHandlers(child);
    }
}

// Button state 0 or 2 (disabled) for a window that is a button.
inline void SetEnabledState(KWindowBase* window, int32_t enable) {
    if (auto* button = dynamic_cast<KButtonBase*>(window))
        button->SetButtonDefaultState(enable ? eButtonState_Normal : eButtonState_Disabled);
}

}  // namespace tutorial_forms
