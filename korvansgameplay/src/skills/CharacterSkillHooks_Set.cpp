// The skills area answers the character data's name plates, refresh steps
// and role page (base/CharacterSkillHooks.h), set when the program loads.
#include "base/CharacterSkillHooks.h"
#include "skills/PlayerShortcut.h"
#include "skills/PlayerSkillState.h"
#include "skills/StateManager.h"

namespace {

int32_t SkillStateCount(const SPlayerSkillAreaState& state) { return state.m_vecSkillState.Count(); }

// A linear search that stops at the first match; an empty list gives false.
bool HasSkillState(const SPlayerSkillAreaState& state, uint16_t id) {
    for (int32_t i = 0; i < state.m_vecSkillState.Count(); ++i)
        if (state.m_vecSkillState[i].wStateID == id) return true;
    return false;
}

void RefreshShortcutStateAll(CPlayerShortcut& shortcuts, uint16_t mask) { shortcuts.RefreshShortcutStateAll(mask); }

uint16_t StateID(const SStateData& state) { return state.wStateID; }

// The comma expression sets the four hooks before the flag becomes true. This happens during
// static initialization, whose order between source files is not fixed, so another file's static
// initializers must not count on the hooks being set.
const bool g_bCharacterSkillHooksSet = (SCharacterSkillHooks::s_pfnSkillStateCount = &SkillStateCount,
                                        SCharacterSkillHooks::s_pfnHasSkillState = &HasSkillState,
                                        SCharacterSkillHooks::s_pfnRefreshShortcutStateAll = &RefreshShortcutStateAll,
                                        SCharacterSkillHooks::s_pfnStateID = &StateID, true);

}  // namespace
