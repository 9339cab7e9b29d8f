#pragma once
// What the item pictures, the shortcut pictures and the item menus (ui/)
// ask of the dress-up window (character/KOrvanDressUpDlg.h) without
// including it: an item tried on, from the window it was clicked in. The
// item area, whose backpack gives the record tried on, sets the hook when
// the program loads (items/DressUpHooks_Set.cpp); without it, and while no
// dress-up window exists, nothing is tried on and the answer is false.
//
// Main thread only.
#include <cstdint>

class KWindowBase;

struct SDressUpHooks {
    // KOrvanDressUpDlg::DressUp(itemId, source, mergeId, worn record) on
    // the dress-up window; false without one. The record is the one the
    // source stands for: a character window's picture gives the main
    // player's worn item of its slot, a shortcut picture the backpack's item
    // at its index (items) or the worn cape (equipment at position 12);
    // anything else none.
    static bool TryOn(uint32_t itemId, KWindowBase* source, uint16_t mergeId) {
        return s_pfnTryOn && s_pfnTryOn(itemId, source, mergeId);
    }

    static inline bool (*s_pfnTryOn)(uint32_t itemId, KWindowBase* source, uint16_t mergeId) = nullptr;
};
