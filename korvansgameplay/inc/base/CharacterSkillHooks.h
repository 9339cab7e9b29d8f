#pragma once
// What the character data asks of the skills area without including it: the
// name plates count the skill states a player carries and look for one by
// its id, the refresh steps refresh the shortcut slots that follow a kind of
// data, and the role page's debug lines name a state record by its id (the
// player's assigned and current turn-equipment states). The skills area sets
// the hooks when the program loads (skills/CharacterSkillHooks_Set.cpp);
// without them a player carries no state, no shortcut is refreshed and a
// state's id reads 0.
//
// Main thread only.
#include <cstdint>

class CPlayerShortcut;
struct SPlayerSkillAreaState;
struct SStateData;

struct SCharacterSkillHooks {
    // The skill states the skill area holds (m_vecSkillState); 0 for none.
    static int32_t SkillStateCount(const SPlayerSkillAreaState* state) {
        return state && s_pfnSkillStateCount ? s_pfnSkillStateCount(*state) : 0;
    }
    // True when one of the skill area's states has the id (wStateID).
    static bool HasSkillState(const SPlayerSkillAreaState* state, uint16_t id) {
        return state && s_pfnHasSkillState && s_pfnHasSkillState(*state, id);
    }
    // The shortcut slots that follow the kind of data refreshed
    // (CPlayerShortcut::RefreshShortcutStateAll); false, and nothing done,
    // without the shortcut set.
    static bool RefreshShortcutStateAll(CPlayerShortcut* shortcuts, uint16_t mask) {
        if (!shortcuts || !s_pfnRefreshShortcutStateAll) return false;
        s_pfnRefreshShortcutStateAll(*shortcuts, mask);
        return true;
    }
    // The state's id (SStateData::wStateID); 0 for null.
    static uint16_t StateID(const SStateData* state) { return state && s_pfnStateID ? s_pfnStateID(*state) : 0; }

    static inline int32_t (*s_pfnSkillStateCount)(const SPlayerSkillAreaState& state) = nullptr;
    static inline bool (*s_pfnHasSkillState)(const SPlayerSkillAreaState& state, uint16_t id) = nullptr;
    static inline void (*s_pfnRefreshShortcutStateAll)(CPlayerShortcut& shortcuts, uint16_t mask) = nullptr;
    static inline uint16_t (*s_pfnStateID)(const SStateData& state) = nullptr;
};
