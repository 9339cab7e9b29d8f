#pragma once
// What the look refresh of the character area asks of the NPC's appearance
// windows (the gender change and the hair style window) without including
// them: their dolls made again from the player's new look. The NPC area
// sets the hooks when the program loads (npc/AppearanceWindowHooks_Set.cpp);
// without them, and while a window is not there (or destroyed), nothing is
// done.
//
// Main thread only.

struct SAppearanceWindowHooks {
    // KOrvanSexTransformDlg::AfterSexTransformSetup, then UpdatePlayerDoll.
    static void RefreshGenderChangeDoll() {
        if (s_pfnRefreshGenderChangeDoll) s_pfnRefreshGenderChangeDoll();
    }
    // KOrvanCoiffureDlg::UpdatePlayerDoll.
    static void RefreshHairStyleDoll() {
        if (s_pfnRefreshHairStyleDoll) s_pfnRefreshHairStyleDoll();
    }

    static inline void (*s_pfnRefreshGenderChangeDoll)() = nullptr;
    static inline void (*s_pfnRefreshHairStyleDoll)() = nullptr;
};
