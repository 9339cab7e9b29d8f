#include "base/KPlayerFace.h"
#include "core/KException.h"
#include "items/ItemManager.h"

// A life skill counts as learnt with a manufacture type and a level above 0.
int32_t CItemManager::IsLearnLifeSkill(const KPlayerBase* player) {
    K_GUARD_BEGIN
    const KPlayerFace face(const_cast<KPlayerBase*>(player));
    int32_t type = 0;
    return face && face.GetManufactType(type) == 0 && face.GetLifeSkillLev_Highest() > 0 ? 1 : 0;
    K_GUARD_END(u"CItemManager::IsLearnLifeSkill")
}

// A class-519 ticket asks its argument 2 of the highest life-skill level.
int32_t CItemManager::IsCanUseLifeInstanceTicket(const KPlayerBase* player, uint32_t itemId) const {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (!player || GetItemData(itemId, attr) != 0 || !attr || attr->wClassify != 519) return 0;
    return int32_t(KPlayerFace(const_cast<KPlayerBase*>(player)).GetLifeSkillLev_Highest()) >= attr->GetArgument(2) ? 1
                                                                                                                   : 0;
    K_GUARD_END(u"CItemManager::IsCanUseLifeInstanceTicket")
}
