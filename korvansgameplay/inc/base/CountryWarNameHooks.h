#pragma once
// What the broadcast texts ask of the country war list without including
// the PvP area: the name text of a war by its serial id. The PvP area sets
// the hook when the program loads (pvp/CountryWarNameHooks_Set.cpp);
// without it no war is known.
//
// Main thread only.
#include <cstdint>

struct SCountryWarNameHooks {
    // The UI text id of the name of the war with the serial id; false (out
    // untouched) without the country war manager or such a war.
    static bool WarNameId(int32_t serialId, uint32_t& nameId) {
        return s_pfnWarNameId && s_pfnWarNameId(serialId, nameId);
    }

    static inline bool (*s_pfnWarNameId)(int32_t serialId, uint32_t& nameId) = nullptr;
};
