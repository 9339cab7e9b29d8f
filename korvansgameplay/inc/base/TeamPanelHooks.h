#pragma once
// What the team and raid managers ask of the windows above them without
// including them: the state window's menu refresh (its loot rule entries,
// KOrvanStateDlg::UpdateMenuData(1)), its new loot rules
// (KOrvanStateDlg::SetPickupType, KOrvanStateDlg::SetAllocateType) and its guide button
// (KOrvanStateDlg::RefreshGuideBtnState), and the guide window's relation
// flag (KOrvanGuideSystemDlg::SetRelationFlag). The state window's source
// (hud/TeamPanelHooks_Set.cpp) and the guide window's
// (mail/GuideRelationHooks_Set.cpp) set the hooks when the program loads;
// without them (or without the window) nothing happens.
//
// Main thread only.
#include <cstdint>

struct STeamPanelHooks {
    // The state window found by a plain look-up of its kind (no log line for
    // a dialog of another class) refreshes its menu entries.
    static void RefreshStateMenu() {
        if (s_pfnRefreshStateMenu) s_pfnRefreshStateMenu();
    }
    // The state window (plain look-up) takes the team's new pick-up rule.
    static void SetStatePickupType(int32_t type) {
        if (s_pfnSetStatePickupType) s_pfnSetStatePickupType(type);
    }
    // The state window (plain look-up) takes the team's new distribution rule.
    static void SetStateAllocateType(int32_t type) {
        if (s_pfnSetStateAllocateType) s_pfnSetStateAllocateType(type);
    }
    // The state window (plain look-up) refreshes its guide button.
    static void RefreshGuideButton() {
        if (s_pfnRefreshGuideButton) s_pfnRefreshGuideButton();
    }
    // The guide window's relation flag.
    static void SetGuideRelationFlag(int32_t flag) {
        if (s_pfnSetGuideRelationFlag) s_pfnSetGuideRelationFlag(flag);
    }

    static inline void (*s_pfnRefreshStateMenu)() = nullptr;
    static inline void (*s_pfnSetStatePickupType)(int32_t type) = nullptr;
    static inline void (*s_pfnSetStateAllocateType)(int32_t type) = nullptr;
    static inline void (*s_pfnRefreshGuideButton)() = nullptr;
    static inline void (*s_pfnSetGuideRelationFlag)(int32_t flag) = nullptr;
};
