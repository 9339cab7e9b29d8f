#pragma once
// What the skill tips read of the marriage without including the mail area:
// the couple's marriage experience (CMarriageManager::m_nMarriageExp), shown
// beside a skill that needs it. The mail area's source
// (mail/MarriageExpHooks_Set.cpp) sets the hook when the program loads;
// without it (no marriage manager) the experience is 0.
//
// Main thread only.
#include <cstdint>

struct SMarriageExpHooks {
    static int64_t MarriageExp() { return s_pfnMarriageExp ? s_pfnMarriageExp() : 0; }

    static inline int64_t (*s_pfnMarriageExp)() = nullptr;
};
