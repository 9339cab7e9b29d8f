// The skill, state and transformation tables answer the fitting room and
// the role page (base/TurnTryOnHooks.h), set when the program loads.
#include <cstring>

#include "base/TurnTryOnHooks.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"

namespace {

// The constant exists for its initialiser: the comma chain assigns one hook after another and ends
// in true. This works because lambdas without captures convert to plain function pointers. A new
// hook must be added before that final true.
const bool g_bTurnTryOnHooksSet =
    (STurnTryOnHooks::s_pfnSkillTurn =
         [](uint16_t skillId, uint8_t level, int32_t race, int32_t gender) -> STurnData* {
             // Hooks may be called before the managers exist, so each instance is checked when the
             // call is made, not when the hook is set.
             if (!CSkillManager::Exists() || !CStateManager::Exists() || !CTurnManager::Exists()) return nullptr;
             const SSkillAttr* skill = CSkillManager::Instance()->GetSkillData(skillId, level);
             if (!skill || skill->vecGiveState.IsEmpty()) return nullptr;
             const SStateData* state = CStateManager::Instance()->GetStateData(skill->vecGiveState[0]);
             STurnData* turn = nullptr;
             // GetTurnData has already applied race and gender, so the group test looks at the
             // replacement form, not the base turn.
             if (!state || CTurnManager::Instance()->GetTurnData(state->wTurnID, turn, race, gender) != 0 || !turn ||
                 turn->byItemGroup == 255)
                 return nullptr;
             return turn;
         },
     STurnTryOnHooks::s_pfnLook =
         [](const STurnData* turn, STurnTryOnHooks::STurnLook& out) {
             // The record is read unchecked here, as in the small getters below: callers must pass
             // a valid turn.
             out.byTurnType = turn->byTurnType;
             out.wTurnID = turn->wTurnID;
             std::memcpy(&out.dwTint, turn->byCol16, 4);
             STurnResource* resource =
                 CTurnManager::Exists() ? CTurnManager::Instance()->GetTurnResource(turn->wTurnID) : nullptr;
             out.pAnimProp = resource ? resource->pAnimProp : nullptr;
             out.pSections = resource ? &resource->vecpSection : nullptr;
             return true;
         },
     STurnTryOnHooks::s_pfnRidingTurn =
         [](uint16_t skillId, uint16_t& turnId) -> int32_t {
             const SSkillAttr* skill = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(skillId, 1) : nullptr;
             // Two states are needed because the riding turn comes from the second, at index 1.
             if (!skill || skill->vecGiveState.Count() < 2) return STurnTryOnHooks::eRiding_NoSkill;
             const SStateData* state =
                 CStateManager::Exists() ? CStateManager::Instance()->GetStateData(skill->vecGiveState[1]) : nullptr;
             if (!state) return STurnTryOnHooks::eRiding_NoState;
             turnId = state->wTurnID;
             return STurnTryOnHooks::eRiding_Found;
         },
     STurnTryOnHooks::s_pfnShowsModel = [](const STurnData* turn) { return bool(turn->bCol19); },
     STurnTryOnHooks::s_pfnKeepsBody = [](const STurnData* turn) { return bool(turn->bCol20); },
     STurnTryOnHooks::s_pfnTurnType = [](const STurnData* turn) { return int32_t(turn->byTurnType); },
     STurnTryOnHooks::s_pfnTurnId = [](const STurnData* turn) { return uint32_t(turn->wTurnID); },
     STurnTryOnHooks::s_pfnStateTurnId =
         [](const SStateData* state, int32_t race, int32_t gender, uint32_t& id) {
             // Gives the id of the form for this race and gender, which can differ from the
             // state's own wTurnID. Group 255 is not filtered here, and id stays unchanged on
             // false.
             STurnData* turn = nullptr;
             if (!CTurnManager::Exists() ||
                 CTurnManager::Instance()->GetTurnData(state->wTurnID, turn, race, gender) != 0 || !turn)
                 return false;
             id = turn->wTurnID;
             return true;
         },
     true);

}  // namespace
