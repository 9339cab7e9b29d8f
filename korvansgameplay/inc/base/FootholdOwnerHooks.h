#pragma once
// What the maps read of the foothold war without including the PvP area:
// the name of the guild that holds a map's foothold
// (CFootholdWarManager::GetFootholdDataByMapID, IsFootholdOwned and the
// record's OwnerName). The PvP area's source
// (pvp/FootholdOwnerHooks_Set.cpp) sets the hook when the program loads;
// without it, or without the foothold manager, no map is held.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

struct SFootholdOwnerHooks {
    // True with the holder's name when a guild holds the map's foothold.
    static bool OwnerName(uint32_t mapId, KBasicString& out) { return s_pfnOwnerName && s_pfnOwnerName(mapId, out); }

    static inline bool (*s_pfnOwnerName)(uint32_t mapId, KBasicString& out) = nullptr;
};
