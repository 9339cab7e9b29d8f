#pragma once
// What the skill tree asks of the marriage without including the mail
// area: whether the main player is married and the couple's familiarity.
// The mail area sets the hooks when the program loads
// (mail/MarriageStandingHooks_Set.cpp); without them there is no marriage.
//
// Main thread only.
#include <cstdint>

struct SMarriageStandingHooks {
    // CMarriageManager::m_wFamiliarity; false (out untouched) without the
    // marriage manager.
    static bool Familiarity(uint16_t& out) { return s_pfnFamiliarity && s_pfnFamiliarity(out); }
    // The marriage state is 3 (married); false without the manager.
    static bool Married() { return s_pfnMarried && s_pfnMarried(); }

    static inline bool (*s_pfnFamiliarity)(uint16_t& out) = nullptr;
    static inline bool (*s_pfnMarried)() = nullptr;
};
