#pragma once
// What the areas below the character data ask of the career table without
// including it: the name of a career id (the team-search windows' rows and
// join requests). The career table's source
// (character/CareerManager_Hooks.cpp) sets the hook when the program loads;
// without it, or without the career manager, no career is known.
//
//     KBasicString name;
//     if (!SCareerNameHooks::CareerName(id, name)) name = u"No Such Career";
//
// Main thread only.
#include <cstdint>

class KBasicString;

struct SCareerNameHooks {
    // True and the career's name for an id the table holds; false, the name
    // unchanged, for an id past the table (or without the table).
    static bool CareerName(uint32_t career, KBasicString& name) {
        return s_pfnCareerName && s_pfnCareerName(career, name);
    }

    static inline bool (*s_pfnCareerName)(uint32_t career, KBasicString& name) = nullptr;
};
