#pragma once
// What the broadcast window's layout asks of the minimap without including
// the maps area: the width of the minimap's branch button, which the
// broadcast line leaves free. The maps area sets the hook when the program
// loads (maps/MapBranchButtonHooks_Set.cpp); without it there is no button.
//
// Main thread only.
#include <cstdint>

struct SMapBranchButtonHooks {
    // The branch button's width; false (width untouched) without the
    // minimap or its button.
    static bool BranchButtonWidth(int32_t& width) { return s_pfnBranchButtonWidth && s_pfnBranchButtonWidth(width); }

    static inline bool (*s_pfnBranchButtonWidth)(int32_t& width) = nullptr;
};
