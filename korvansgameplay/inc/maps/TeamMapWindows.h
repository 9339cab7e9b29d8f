#pragma once
// What the team, raid and team sign managers do with the map windows: place a world point on the minimap, the zone map or the
// raid map (each window's TransWorldPosToMapPos; the zone and raid maps take
// the point in whole units), ask whether such a window is there or shown,
// and switch the minimap's beacons (KOrvanMapDlg::SetBeaconOn) and its raid
// marks (KOrvanMapDlg::EnableRaid) (maps/TeamMapWindows.cpp).
//
// The windows are found by their kind as the map classes (one log line for
// a dialog of another class); the raid marks' minimap by a plain look-up.
//
// Main thread only.
#include <cstdint>

struct STeamMapWindows {
    enum EMap : int32_t { eMiniMap = 0, eLargeMap = 1, eRaidMap = 2 };

    static bool HasMap(EMap map);
    // There and not hidden.
    static bool MapShown(EMap map);
    // The map position of a world point; nothing written without the window.
    static void ToMapPos(EMap map, float worldX, float worldY, int32_t& mapX, int32_t& mapY);
    static void SetMinimapBeacon(int32_t beacon, int32_t on);
    static void EnableMinimapRaid(int32_t enable);
};
