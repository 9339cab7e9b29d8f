#pragma once
// What the areas below the emotion window ask of it without including it:
// the minimap's stall shortcut runs its stall function
// (KOrvanEmotionDlg::OnStallFunc). The window's source
// (chat/KOrvanEmotionDlg.cpp) sets the hook when the program loads;
// without it, or without the window, nothing happens.
//
// Main thread only.

struct SEmotionWindowHooks {
    static void OnStallFunc() {
        if (s_pfnOnStallFunc) s_pfnOnStallFunc();
    }
    static inline void (*s_pfnOnStallFunc)() = nullptr;
};
