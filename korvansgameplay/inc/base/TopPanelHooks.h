#pragma once
// What the player and the bulletins ask of the top panel
// (activity/KOrvanTopPanel.h) without including the activity area: the
// concourse button's state, how long a received bulletin stays shown, the
// reset button after a level or job level change, and the bulletin the
// panel shows (a received one, or the writing window's preview). The activity area's source
// (activity/TopPanelHooks_Set.cpp) sets the hooks when the program loads;
// without them (or without a panel) nothing changes.
//
// Main thread only.
#include <cstddef>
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

    // KOrvanTopPanel::SetCurrBulletinNum on the panel, when there is one.
    static void SetBulletinNum(uint32_t value) {
        if (s_pfnSetBulletinNum) s_pfnSetBulletinNum(value);
    }
    // KOrvanTopPanel::SetCurrBulletinData on the panel, when there is one.
    static void SetBulletinData(const uint8_t* record, size_t size, int32_t repack) {
        if (s_pfnSetBulletinData) s_pfnSetBulletinData(record, size, repack);
    }

    static inline void (*s_pfnSetConcourseButton)(int32_t state) = nullptr;
    static inline void (*s_pfnSetBulletinShowTime)(double seconds) = nullptr;
    static inline void (*s_pfnRefreshResetButton)() = nullptr;
    static inline void (*s_pfnSetBulletinNum)(uint32_t value) = nullptr;
    static inline void (*s_pfnSetBulletinData)(const uint8_t* record, size_t size, int32_t repack) = nullptr;
};
