// CGrowWeaponManager (items/GrowWeaponManager.h): the glow of a weapon
// instance and the talent check of the upgrade rows. They read the item
// records and the talent table, so they are defined with the item area.
#include "items/CompItemData.h"

#include "core/KException.h"
#include "items/GrowWeaponManager.h"
#include "items/ItemManager.h"
#include "skills/TalentManager.h"

bool CGrowWeaponManager::IsKnownTalent(int32_t talentId) {
    K_GUARD_BEGIN
    return CTalentManager::Exists() && CTalentManager::Instance()->GetTalentData(uint32_t(talentId)) != nullptr;
    K_GUARD_END(u"CGrowWeaponManager::IsKnownTalent")
}

int32_t CGrowWeaponManager::GetUpgrateInfo(const CCompItemData* item, const SGrowWeaponTurn*& out,
                                           KBasicString& name) const {
    K_GUARD_BEGIN
    name = KBasicString();
    out = nullptr;
    if (!item || !item->pGrowWeapon || !CItemManager::Exists() ||
        !CItemManager::Instance()->CheckSystemFunctionFlag(item->GetItemID(), kGrowWeaponFlag))
        return -1;
    SGrowWeaponTurn** found = m_Turn.FindValue(GetGrowWeaponBaseID(int32_t(item->GetItemID())));
    if (!found) return -1;
    out = *found;
    if (out->nGlowKind >= 1 && out->nGlowKind <= 4) return 0;
    if (out->nGlowKind != 5) return -1;
    const int32_t stage = item->pGrowWeapon->arrbyGrowAttr[0];
    for (int i = 3; i >= 0; --i)
        if (stage > out->arrnThreshold[i]) {
            name = out->arrstrEmitter[i];
            return 0;
        }
    return -1;
    K_GUARD_END(u"CGrowWeaponManager::GetUpgrateInfo")
}
