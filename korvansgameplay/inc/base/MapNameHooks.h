#pragma once
// What the windows below the world ask of its map table without including
// it: the name of a map id (the passport's saved maps). The world's source
// (world/MapManager_Hooks.cpp) sets the hook when the program loads;
// without it, or without the map manager, no map is known.
//
//     KBasicString name;
//     if (SMapNameHooks::MapName(mapId, name)) SetPositionText(name);
//
// Main thread only.
#include <cstdint>

class KBasicString;

struct SMapNameHooks {
    // True and the map's name for a map the table holds
    // (CMapManager::GetMapDataByIDNum); false, the name unchanged, else.
    static bool MapName(uint32_t mapId, KBasicString& name) { return s_pfnMapName && s_pfnMapName(mapId, name); }

    static inline bool (*s_pfnMapName)(uint32_t mapId, KBasicString& name) = nullptr;
};
