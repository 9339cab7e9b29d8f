#pragma once
// What the areas below the PvP area read of its switches without including
// it: the PvP switch of the world the main player entered
// (CPVPManager::m_bPVPFlag), whether the main player stands in a PvP zone
// (CPVPManager::m_bPVPZone), and the villain title of a negative prestige
// (CPVPManager::GetEvilTitle). The PvP area's source
// (pvp/PvpHooks_Set.cpp) sets the hooks when the program loads; without
// them the switch is off, no zone is PvP and no prestige has a title.
//
// Main thread only.
#include <cstdint>

struct SPvpHooks {
    // The PvP switch is on (no PvP manager: off).
    static bool PvpSwitchOn() { return s_pfnPvpSwitchOn && s_pfnPvpSwitchOn(); }
    // The main player stands in a PvP zone (no PvP manager: no).
    static bool InPvpZone() { return s_pfnInPvpZone && s_pfnInPvpZone(); }
    // The villain title record of a prestige (CPVPManager::GetEvilTitle: 1
    // with the record written, 0 with nothing written).
    static int32_t EvilTitle(int32_t value, uint8_t (&title)[4]) {
        return s_pfnEvilTitle ? s_pfnEvilTitle(value, title) : 0;
    }

    static inline bool (*s_pfnPvpSwitchOn)() = nullptr;
    static inline bool (*s_pfnInPvpZone)() = nullptr;
    static inline int32_t (*s_pfnEvilTitle)(int32_t value, uint8_t (&title)[4]) = nullptr;
};
