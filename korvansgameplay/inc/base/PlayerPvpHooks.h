#pragma once
// What the player's area (pawn/) and the world map ask of the PvP area
// above them without including it: the PvP switch of a spawned world, the PvP billboard, the
// country war's enter answer, a castle's building page, the battle
// count-down window's hiding and the holder of a foothold map. The PvP
// area's source (pvp/PlayerPvpHooks_Set.cpp) sets the hooks when the
// program loads; without them nothing is shown or sent and no map is a
// foothold.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

struct SPlayerPvpHooks {
    // The PvP switch of the world the main player entered
    // (CPVPManager::m_bPVPFlag; the manager made when there is none).
    static void SetPvpSwitch(int32_t on) {
        if (s_pfnSetPvpSwitch) s_pfnSetPvpSwitch(on);
    }
    // The PvP billboard (CPVPManager::ShowPVPBillBoard).
    static void ShowPvpBillboard() {
        if (s_pfnShowPvpBillboard) s_pfnShowPvpBillboard();
    }
    // The Yes of the country war's enter question: the war's battle scene
    // (CCountryWarManager::C2CSRequestEnterScene); nothing without the war
    // manager.
    static void EnterCountryWarYes(uint8_t serialId) {
        if (s_pfnEnterCountryWarYes) s_pfnEnterCountryWarYes(serialId);
    }
    // A castle's (0-2) building page 1 (CDomesticAffairsManager::
    // C2CSRequestUpdateBuildPage); nothing for any other number.
    static void RequestCastleBuildPage(int32_t castle) {
        if (s_pfnRequestCastleBuildPage) s_pfnRequestCastleBuildPage(castle);
    }
    // The battle count-down window (KOrvanCountdownTimeDlg) hidden while
    // shown: true with its activity, false without the window.
    static bool HideShownCountdown(int32_t& activityId) {
        activityId = 0;
        return s_pfnHideShownCountdown && s_pfnHideShownCountdown(activityId);
    }
    // The foothold of a map (CFootholdWarManager): true with whether it is
    // held, its holder's name and the holding guild's id, false when the map
    // is none (or without the manager).
    static bool FootholdOfMap(uint32_t mapId, bool& owned, KBasicString& owner, uint64_t& ownerGuild) {
        owned = false;
        ownerGuild = 0;
        return s_pfnFootholdOfMap && s_pfnFootholdOfMap(mapId, owned, owner, ownerGuild);
    }

    static inline void (*s_pfnSetPvpSwitch)(int32_t on) = nullptr;
    static inline void (*s_pfnShowPvpBillboard)() = nullptr;
    static inline void (*s_pfnEnterCountryWarYes)(uint8_t serialId) = nullptr;
    static inline void (*s_pfnRequestCastleBuildPage)(int32_t castle) = nullptr;
    static inline bool (*s_pfnHideShownCountdown)(int32_t& activityId) = nullptr;
    static inline bool (*s_pfnFootholdOfMap)(uint32_t mapId, bool& owned, KBasicString& owner,
                                             uint64_t& ownerGuild) = nullptr;
};
