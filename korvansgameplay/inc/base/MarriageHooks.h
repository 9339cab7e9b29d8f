#pragma once
// What the areas below the mail area read of the main player's marriage
// without including it: whether the player has a partner
// (!CMarriageManager::IsSingle) and is married (marriage state 3), the
// couple's familiarity (the skill tree) and their marriage experience
// (CMarriageManager::m_nMarriageExp, beside a skill tip that needs it). The
// marriage manager's area (mail/MarriageHooks_Set.cpp) sets the hooks when
// the program loads; without them, or without the manager, there is no
// marriage: no partner, not married, no familiarity and 0 experience.
//
// Main thread only.
#include <cstdint>

struct SMarriageHooks {
    static bool HasPartner() { return s_pfnHasPartner && s_pfnHasPartner(); }
    static bool Married() { return s_pfnMarried && s_pfnMarried(); }
    // CMarriageManager::m_wFamiliarity; false (out untouched) without the
    // marriage manager.
    static bool Familiarity(uint16_t& out) { return s_pfnFamiliarity && s_pfnFamiliarity(out); }
    static int64_t MarriageExp() { return s_pfnMarriageExp ? s_pfnMarriageExp() : 0; }

    static inline bool (*s_pfnHasPartner)() = nullptr;
    static inline bool (*s_pfnMarried)() = nullptr;
    static inline bool (*s_pfnFamiliarity)(uint16_t& out) = nullptr;
    static inline int64_t (*s_pfnMarriageExp)() = nullptr;
};
