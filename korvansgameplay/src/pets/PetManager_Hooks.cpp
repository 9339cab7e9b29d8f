// The pet tables' answers to the player's sums below them
// (base/PetTalentHooks.h), set when the program loads.
#include "base/PetTalentHooks.h"
#include "pets/PetManager.h"

namespace {

bool PetGroupTalentBonuses1(uint32_t groupId, int32_t& groupKind, std::vector<std::pair<int32_t, int32_t>>& bonuses) {
    if (!CPetManager::Exists()) return false;
    const SPetGroupTalentData* group = nullptr;
    if (CPetManager::Instance()->GetPetGroupTalentInfo(groupId, group) != 0 || !group) return false;
    groupKind = group->nGroupKind;
    for (const SPetTalentData* talent : group->vecTalent)
        if (talent) bonuses.insert(bonuses.end(), talent->vecBonus1.begin(), talent->vecBonus1.end());
    return true;
}

const bool g_bPetTalentHooksSet = (SPetTalentHooks::s_pfnGroupTalentBonuses1 = &PetGroupTalentBonuses1, true);

}  // namespace
