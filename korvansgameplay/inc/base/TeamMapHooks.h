#pragma once
// What the team, raid and team sign managers do with the map windows without
// including them: place a world point on the minimap, the zone map or the
// raid map (each window's TransWorldPosToMapPos; the zone and raid maps take
// the point in whole units), ask whether such a window is there or shown,
// and switch the minimap's beacons (KOrvanMapDlg::SetBeaconOn) and its raid
// marks (KOrvanMapDlg::EnableRaid). The maps' source
// (maps/TeamMapHooks_Set.cpp) sets the hooks when the program loads;
// without them no map window is there.
//
// The windows are found by their kind as the map classes (one log line for
// a dialog of another class); the raid marks' minimap by a plain look-up.
//
// Main thread only.
#include <cstdint>

struct STeamMapHooks {
    enum EMap : int32_t { eMiniMap = 0, eLargeMap = 1, eRaidMap = 2 };

    static bool HasMap(EMap map) { return s_pfnHasMap && s_pfnHasMap(map); }
    // There and not hidden.
    static bool MapShown(EMap map) { return s_pfnMapShown && s_pfnMapShown(map); }
    // The map position of a world point; nothing written without the window.
    static void ToMapPos(EMap map, float worldX, float worldY, int32_t& mapX, int32_t& mapY) {
        if (s_pfnToMapPos) s_pfnToMapPos(map, worldX, worldY, mapX, mapY);
    }
    static void SetMinimapBeacon(int32_t beacon, int32_t on) {
        if (s_pfnSetMinimapBeacon) s_pfnSetMinimapBeacon(beacon, on);
    }
    static void EnableMinimapRaid(int32_t enable) {
        if (s_pfnEnableMinimapRaid) s_pfnEnableMinimapRaid(enable);
    }

    static inline bool (*s_pfnHasMap)(EMap map) = nullptr;
    static inline bool (*s_pfnMapShown)(EMap map) = nullptr;
    static inline void (*s_pfnToMapPos)(EMap map, float worldX, float worldY, int32_t& mapX, int32_t& mapY) = nullptr;
    static inline void (*s_pfnSetMinimapBeacon)(int32_t beacon, int32_t on) = nullptr;
    static inline void (*s_pfnEnableMinimapRaid)(int32_t enable) = nullptr;
};
