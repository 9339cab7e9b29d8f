#pragma once
// What the player's area (pawn/) asks of the deity windows above it without
// including them: the guard-key panel that death hid comes back
// (KOrvanGuardKeyDlg::UpdateGuardKeyUI). The deity area's source
// (deity/PlayerDeityHooks_Set.cpp) sets the hook when the program loads;
// without it, or without the panel, nothing happens.
//
// Main thread only.

struct SPlayerDeityHooks {
    static void RefreshGuardKeyPanel() {
        if (s_pfnRefreshGuardKeyPanel) s_pfnRefreshGuardKeyPanel();
    }
    static inline void (*s_pfnRefreshGuardKeyPanel)() = nullptr;
};
