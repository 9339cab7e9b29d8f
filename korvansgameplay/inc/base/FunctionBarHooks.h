#pragma once
// What the window manager (ui/, below the hud/ area) asks of the function
// bar at the bottom of the screen without including it: the bar of the
// current layout, and the refresh of its texts and of its mission tip's
// place when the main player's values change. The function bar's source
// (hud/KOrvanFunctionDlg_Hooks.cpp) sets the hooks when the program loads;
// without them the layout has no function bar and a refresh does nothing.
//
//     if (KDialogBase* bar = SFunctionBarHooks::FunctionBar()) SFunctionBarHooks::RefreshTexts(bar);
//
// Main thread only.
class KDialogBase;

struct SFunctionBarHooks {
    // The function bar of the current layout as found by its kind and class
    // (KWindowManager::FindDialog), or null.
    static KDialogBase* FunctionBar() { return s_pfnFunctionBar ? s_pfnFunctionBar() : nullptr; }
    // The bar's texts of the main player's values (UpdateRenderString) and
    // its mission tip's place (RefreshMissionTipPos) and the tip panel's
    // contents (ResetMissionTipPanel); null does nothing.
    static void RefreshTexts(KDialogBase* bar) {
        if (bar && s_pfnRefreshTexts) s_pfnRefreshTexts(bar);
    }
    static void RefreshMissionTipPos(KDialogBase* bar) {
        if (bar && s_pfnRefreshMissionTipPos) s_pfnRefreshMissionTipPos(bar);
    }
    static void ResetMissionTipPanel(KDialogBase* bar) {
        if (bar && s_pfnResetMissionTipPanel) s_pfnResetMissionTipPanel(bar);
    }

    static inline KDialogBase* (*s_pfnFunctionBar)() = nullptr;
    static inline void (*s_pfnRefreshTexts)(KDialogBase* bar) = nullptr;
    static inline void (*s_pfnRefreshMissionTipPos)(KDialogBase* bar) = nullptr;
    static inline void (*s_pfnResetMissionTipPanel)(KDialogBase* bar) = nullptr;
};
