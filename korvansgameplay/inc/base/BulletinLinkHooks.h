#pragma once
// What the rich input and the bulletin ticker (ui/) ask of the bulletin
// manager (mail/BulletinManager.h) without including it: where the item
// link of the bulletin being written stands (its index among the text's
// characters, -1 without one) and which cell of the shown bulletin is the
// link (255 for none). The mail area sets the hooks when the program loads
// (mail/BulletinLinkHooks_Set.cpp); without them there is no manager, the
// indexes read as none and setting them does nothing.
//
// Main thread only.
#include <cstdint>

struct SBulletinLinkHooks {
    // Whether the bulletin manager exists (CBulletinManager::Exists).
    static bool HasManager() { return s_pfnHasManager && s_pfnHasManager(); }
    // CBulletinManager::GetHyperLinkIndex and SetHyperLinkIndex.
    static int32_t HyperLinkIndex() { return s_pfnHyperLinkIndex ? s_pfnHyperLinkIndex() : -1; }
    static void SetHyperLinkIndex(int32_t index) {
        if (s_pfnSetHyperLinkIndex) s_pfnSetHyperLinkIndex(index);
    }
    // CBulletinManager::GetLinkCellIndex and SetLinkCellIndex.
    static int32_t LinkCellIndex() { return s_pfnLinkCellIndex ? s_pfnLinkCellIndex() : 255; }
    static void SetLinkCellIndex(int32_t index) {
        if (s_pfnSetLinkCellIndex) s_pfnSetLinkCellIndex(index);
    }

    static inline bool (*s_pfnHasManager)() = nullptr;
    static inline int32_t (*s_pfnHyperLinkIndex)() = nullptr;
    static inline void (*s_pfnSetHyperLinkIndex)(int32_t index) = nullptr;
    static inline int32_t (*s_pfnLinkCellIndex)() = nullptr;
    static inline void (*s_pfnSetLinkCellIndex)(int32_t index) = nullptr;
};
