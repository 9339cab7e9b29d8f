#include "items/ItemManager.h"
#include "pawn/KPlayerBase.h"

int32_t CItemManager::IsLearnLifeSkill(const KPlayerBase* player) {
    return player && player->GetLifeSkillLev_Highest() > 0;
}

int32_t CItemManager::IsCanUseLifeInstanceTicket(const KPlayerBase* player, uint32_t itemId) const {
    const SITEMATTR* attr = nullptr;
    if (!player || GetItemData(itemId, attr) != 0 || !attr) return 0;
    return attr->byMinLev <= player->GetLifeSkillLev_Highest();
}
