// The skill, state and transformation tables as the fitting room and the
// role page read them.
#include "skills/TurnTryOn.h"

#include <cstring>

#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "skills/TurnManager.h"

// Follows the skill's first given state to its turn, then to the race and gender form. Null if any
// link is missing or the form has item group 255.
STurnData* STurnTryOn::SkillTurn(uint16_t skillId, uint8_t level, int32_t race, int32_t gender) {
    if (!CSkillManager::Exists() || !CStateManager::Exists() || !CTurnManager::Exists()) return nullptr;
    const SSkillAttr* skill = CSkillManager::Instance()->GetSkillData(skillId, level);
    if (!skill || skill->vecGiveState.IsEmpty()) return nullptr;
    const SStateData* state = CStateManager::Instance()->GetStateData(skill->vecGiveState[0]);
    STurnData* turn = nullptr;
    if (!state || CTurnManager::Instance()->GetTurnData(state->wTurnID, turn, race, gender) != 0 || !turn ||
        turn->byItemGroup == 255)
        return nullptr;
    return turn;
}

bool STurnTryOn::Look(const STurnData* turn, STurnLook& out) {
    if (!turn) return false;
    out.byTurnType = turn->byTurnType;
    out.wTurnID = turn->wTurnID;
    // Copies the four bytes in memory order; the table's column 16 fills bytes 1 to 3.
    std::memcpy(&out.dwTint, turn->byCol16, 4);
    // Without a prepared resource both pointers become null, yet the look still succeeds. They are
    // borrowed from the turn manager.
    STurnResource* resource = CTurnManager::Exists() ? CTurnManager::Instance()->GetTurnResource(turn->wTurnID) : nullptr;
    out.pAnimProp = resource ? resource->pAnimProp : nullptr;
    out.pSections = resource ? &resource->vecpSection : nullptr;
    return true;
}

// Reads the second given state at skill level 1, so a skill with a single state counts as
// eRiding_NoSkill. turnId is written only on eRiding_Found.
int32_t STurnTryOn::RidingTurn(uint16_t skillId, uint16_t& turnId) {
    const SSkillAttr* skill = CSkillManager::Exists() ? CSkillManager::Instance()->GetSkillData(skillId, 1) : nullptr;
    if (!skill || skill->vecGiveState.Count() < 2) return eRiding_NoSkill;
    const SStateData* state =
        CStateManager::Exists() ? CStateManager::Instance()->GetStateData(skill->vecGiveState[1]) : nullptr;
    if (!state) return eRiding_NoState;
    turnId = state->wTurnID;
    return eRiding_Found;
}

bool STurnTryOn::ShowsModel(const STurnData* turn) { return turn && turn->bCol19; }
