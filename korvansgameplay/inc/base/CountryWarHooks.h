#pragma once
// What the areas below the PvP area read of the country war without
// including it (the guild's skill rules and description page, the chat's
// channel menu, the activity board): the war's six leading guilds and the
// main player's country, a war's description lines, the request for a
// page of the war schedule, and the name of a war by its serial id (the
// NPC broadcast texts). The PvP area's source
// (pvp/CountryWarHooks_Set.cpp) sets the hooks when the program loads;
// without them (no war manager) there are no leading guilds, no country, no
// description, no war name, and no request goes out.
//
// Main thread only.
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"

struct SCountryWarHooks {
    // CCountryWarManager::m_aqwLeadingGuildIds, the six leading guilds
    // (entries [country] and [country + 3] are a country's); null without
    // the war manager.
    static const uint64_t* LeadingGuildIds() { return s_pfnLeadingGuildIds ? s_pfnLeadingGuildIds() : nullptr; }
    // CCountryWarManager::m_nCountryIndex: the main player's country (0 to
    // 2), -1 for none or without the war manager.
    static int32_t CountryIndex() { return s_pfnCountryIndex ? s_pfnCountryIndex() : -1; }
    // The war's description lines under its key (CCountryWarManager::
    // GetCountryWarComment); null when it has none.
    static const std::vector<KBasicString>* Comment(int32_t key) { return s_pfnComment ? s_pfnComment(key) : nullptr; }
    // CCountryWarManager::C2CSRequestUpdateActivityBoardDlg of a schedule
    // page (counted from 1).
    static void RequestSchedulePage(uint8_t page) {
        if (s_pfnRequestSchedulePage) s_pfnRequestSchedulePage(page);
    }

    // The UI text id of the name of the war with the serial id; false (out
    // untouched) without the country war manager or such a war.
    static bool WarNameId(int32_t serialId, uint32_t& nameId) {
        return s_pfnWarNameId && s_pfnWarNameId(serialId, nameId);
    }

    static inline const uint64_t* (*s_pfnLeadingGuildIds)() = nullptr;
    static inline int32_t (*s_pfnCountryIndex)() = nullptr;
    static inline const std::vector<KBasicString>* (*s_pfnComment)(int32_t key) = nullptr;
    static inline void (*s_pfnRequestSchedulePage)(uint8_t page) = nullptr;
    static inline bool (*s_pfnWarNameId)(int32_t serialId, uint32_t& nameId) = nullptr;
};
