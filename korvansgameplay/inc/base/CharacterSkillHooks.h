#pragma once
// What the character area asks of the skill area's state table without
// including it: the id of a state record the role page's debug lines name
// (the player's assigned and current turn-equipment states). The skill area
// sets the hooks when the program loads (skills/CharacterSkillHooks_Set.cpp);
// without them, or for no state, a state's id reads 0.
//
// Main thread only.
#include <cstdint>

struct SStateData;

struct SCharacterSkillHooks {
    // The state's id (SStateData::wStateID); 0 for null.
    static uint16_t StateID(const SStateData* state) { return state && s_pfnStateID ? s_pfnStateID(*state) : 0; }

    static inline uint16_t (*s_pfnStateID)(const SStateData& state) = nullptr;
};
