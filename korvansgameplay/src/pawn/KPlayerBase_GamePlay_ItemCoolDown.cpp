// The player's item cool-downs (46/19 and the local use of an item): one
// timer per item id, counted down in steps of at least 0.1 s.
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerWarp.h"

#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemManager.h"
#include "items/PlayerItemState.h"

namespace {
constexpr int32_t kItemCoolDownLogCategory = 13;

int32_t FindItemCoolDown(const KVector<SItemCoolDownEntry>& list, uint32_t itemId) {
    for (int32_t i = list.Count() - 1; i >= 0; --i)
        if (list[i].dwItemID == itemId) return i;
    return -1;
}
}  // namespace

// Starts (or restarts) the item's cool-down for its table duration: 0,
// or -1 (logged) when the item is not in the item table.
int KPlayerBase::StartItemCoolDown(uint32_t itemId) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0 || !attr) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kItemCoolDownLogCategory,
                                            u"KPlayerBase::StartItemCoolDown ItemID = %d, pItemAttr = 0\n",
                                            int32_t(itemId));
        return -1;
    }
    if (attr->fCoolDownTime == 0.0f) return 0;
    const int32_t found = FindItemCoolDown(ItemState().m_vecItemCoolDown, itemId);
    if (found >= 0)
        ItemState().m_vecItemCoolDown[found].fRemainTime = attr->fCoolDownTime;
    else
        ItemState().m_vecItemCoolDown.PushBack(SItemCoolDownEntry{itemId, attr->fCoolDownTime});
    return 0;
    K_GUARD_END(u"KPlayerBase::StartItemCoolDown")
}

// -1 while the item id is in the running item cool-down list (searched
// from its end; show 1 also shows string 18900), else 0.
int KPlayerBase::CheckItemCoolDown(uint32_t itemId, int32_t show) {
    K_GUARD_BEGIN
    if (FindItemCoolDown(ItemState().m_vecItemCoolDown, itemId) < 0) return 0;
    if (show) ShowPlayerText(*this, 18900);
    return -1;
    K_GUARD_END(u"KPlayerBase::CheckItemCoolDown")
}

float KPlayerBase::GetItemCoolDown(uint32_t itemId) const {
    K_GUARD_BEGIN
    const int32_t found = FindItemCoolDown(ItemState().m_vecItemCoolDown, itemId);
    return found >= 0 ? ItemState().m_vecItemCoolDown[found].fRemainTime : 0.0f;
    K_GUARD_END(u"KPlayerBase::GetItemCoolDown")
}

void KPlayerBase::DelItemCoolDown(uint32_t itemId) {
    K_GUARD_BEGIN
    const int32_t found = FindItemCoolDown(ItemState().m_vecItemCoolDown, itemId);
    if (found >= 0) ItemState().m_vecItemCoolDown.EraseAt(found);
    K_GUARD_END(u"KPlayerBase::DelItemCoolDown")
}

// Steps the item cool-downs every tenth of a second: an entry whose time
// is used up goes.
void KPlayerBase::Tick_ItemCoolDown(double dt) {
    K_GUARD_BEGIN
    if (ItemState().m_vecItemCoolDown.Count() == 0) return;
    ItemState().m_dItemCoolDownTime += dt;
    if (ItemState().m_dItemCoolDownTime <= 0.1) return;
    for (int32_t i = ItemState().m_vecItemCoolDown.Count() - 1; i >= 0; --i) {
        SItemCoolDownEntry& entry = ItemState().m_vecItemCoolDown[i];
        if (double(entry.fRemainTime) > ItemState().m_dItemCoolDownTime)
            entry.fRemainTime = float(double(entry.fRemainTime) - ItemState().m_dItemCoolDownTime);
        else
            ItemState().m_vecItemCoolDown.EraseAt(i);
    }
    ItemState().m_dItemCoolDownTime = 0.0;
    K_GUARD_END(u"KPlayerBase::Tick_ItemCoolDown")
}
