// The state table's records answer the character area
// (base/CharacterSkillHooks.h), set when the program loads.
#include "base/CharacterSkillHooks.h"
#include "skills/StateManager.h"

namespace {

const bool g_bCharacterSkillHooksSet =
    (SCharacterSkillHooks::s_pfnStateID = [](const SStateData& state) { return state.wStateID; }, true);

}  // namespace
