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
#include <cstdint>

class KBasicString;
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

    // Whether the bar's mission tips track a mission (IsMissionTip); false
    // without the hook. The send timer of a whole catalog's changes
    // (EnableSendAllMissionTipTimer); null does nothing.
    static bool IsMissionTip(KDialogBase* bar, uint32_t missionId) {
        return bar && s_pfnIsMissionTip && s_pfnIsMissionTip(bar, missionId);
    }
    static void EnableSendAllMissionTipTimer(KDialogBase* bar) {
        if (bar && s_pfnEnableSendAllMissionTipTimer) s_pfnEnableSendAllMissionTipTimer(bar);
    }

    // The bar's tip list: SetMissionTipData adds an untracked mission (at the
    // top with toTop) and drops a tracked one; DelMissionTipData drops it.
    // Null does nothing.
    static void SetMissionTipData(KDialogBase* bar, uint32_t missionId, const KBasicString& name, int32_t flag,
                                  int32_t toTop) {
        if (bar && s_pfnSetMissionTipData) s_pfnSetMissionTipData(bar, missionId, name, flag, toTop);
    }
    static void DelMissionTipData(KDialogBase* bar, uint32_t missionId, int32_t flag) {
        if (bar && s_pfnDelMissionTipData) s_pfnDelMissionTipData(bar, missionId, flag);
    }

    static inline KDialogBase* (*s_pfnFunctionBar)() = nullptr;
    static inline void (*s_pfnSetMissionTipData)(KDialogBase* bar, uint32_t missionId, const KBasicString& name,
                                                 int32_t flag, int32_t toTop) = nullptr;
    static inline void (*s_pfnDelMissionTipData)(KDialogBase* bar, uint32_t missionId, int32_t flag) = nullptr;
    static inline bool (*s_pfnIsMissionTip)(KDialogBase* bar, uint32_t missionId) = nullptr;
    static inline void (*s_pfnEnableSendAllMissionTipTimer)(KDialogBase* bar) = nullptr;
    static inline void (*s_pfnRefreshTexts)(KDialogBase* bar) = nullptr;
    static inline void (*s_pfnRefreshMissionTipPos)(KDialogBase* bar) = nullptr;
    static inline void (*s_pfnResetMissionTipPanel)(KDialogBase* bar) = nullptr;
};
