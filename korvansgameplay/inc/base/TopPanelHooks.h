#pragma once
// What the player asks of the top panel (activity/KOrvanTopPanel.h) without
// including the activity area: the concourse button's state, how long a
// received bulletin stays shown, and the reset button after a level or job
// level change. The activity area's source
// (activity/TopPanelHooks_Set.cpp) sets the hooks when the program loads;
// without them (or without a panel) nothing changes.
//
// Main thread only.
#include <cstdint>

struct STopPanelHooks {
    // KOrvanTopPanel::SetConcourseBtnState on the panel, when there is one.
    static void SetConcourseButton(int32_t state) {
        if (s_pfnSetConcourseButton) s_pfnSetConcourseButton(state);
    }
    // KOrvanTopPanel::SetBulletinShowTime on the panel, when there is one.
    static void SetBulletinShowTime(double seconds) {
        if (s_pfnSetBulletinShowTime) s_pfnSetBulletinShowTime(seconds);
    }
    // KOrvanTopPanel::RefreshResetButton.
    static void RefreshResetButton() {
        if (s_pfnRefreshResetButton) s_pfnRefreshResetButton();
    }

    static inline void (*s_pfnSetConcourseButton)(int32_t state) = nullptr;
    static inline void (*s_pfnSetBulletinShowTime)(double seconds) = nullptr;
    static inline void (*s_pfnRefreshResetButton)() = nullptr;
};
