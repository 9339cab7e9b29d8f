#pragma once
// What the item pictures, the shortcut pictures and the item menus (ui/)
// ask of the dress-up window (character/KOrvanDressUpDlg.h) without
// including it: an item tried on, from the window it was clicked in. The
// character area sets the hook when the program loads
// (character/DressUpHooks_Set.cpp); without it, and while no dress-up window
// exists, nothing is tried on and the answer is false.
//
// Main thread only.
#include <cstdint>

class KWindowBase;

struct SDressUpHooks {
    // KOrvanDressUpDlg::DressUp(itemId, source, mergeId, no worn record) on
    // the dress-up window; false without one.
    static bool TryOn(uint32_t itemId, KWindowBase* source, uint16_t mergeId) {
        return s_pfnTryOn && s_pfnTryOn(itemId, source, mergeId);
    }

    static inline bool (*s_pfnTryOn)(uint32_t itemId, KWindowBase* source, uint16_t mergeId) = nullptr;
};
