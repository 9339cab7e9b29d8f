#pragma once
// What the windows below the deity area do to its guard key bar without
// including it: hide it (a window that covers its place opens), bring it
// up to date again (KOrvanGuardKeyDlg::UpdateGuardKeyUI, when that window
// closes) and redraw its consciousness bar (KOrvanGuardKeyDlg::RefreshUI,
// after a level change). The deity area's source (deity/GuardKeyWindowHooks_Set.cpp)
// sets the hooks when the program loads; without them, or without the bar,
// nothing happens.
//
// Main thread only.
struct SGuardKeyWindowHooks {
    static void Hide() {
        if (s_pfnHide) s_pfnHide();
    }
    static void UpdateUI() {
        if (s_pfnUpdateUI) s_pfnUpdateUI();
    }
    static void RefreshUI() {
        if (s_pfnRefreshUI) s_pfnRefreshUI();
    }

    static inline void (*s_pfnHide)() = nullptr;
    static inline void (*s_pfnUpdateUI)() = nullptr;
    static inline void (*s_pfnRefreshUI)() = nullptr;
};
