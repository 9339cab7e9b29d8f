// The player's item use, the texts of item transactions, and the two lists
// the server keeps about backpack items (payment unbind, time-limit
// tickets) with the indexes their items carry.
#include "pawn/KPlayerBase.h"

#include "core/KException.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"

namespace {

// The item in a backpack slot, or null (an empty slot, an index outside the
// area or a slot from 140, which no entry may name).
CCompItemData* ListItemAt(KPlayerBase* player, int32_t slot) {
    if (slot < 0 || slot >= 140) return nullptr;
    CItemAreaMain* pack = player->GetItemAreaMain();
    CCompItemData* item = nullptr;
    if (!pack || pack->GetItemByIdx(slot, item) != 0 || !item || item->GetItemID() == 0) return nullptr;
    return item;
}

}  // namespace

// ---------------------------------------------------------------- the two lists

int KPlayerBase::AddPaymentUnbindData(const SPaymentUnbindData* entry) {
    if (!entry) return -1;
    CCompItemData* item = ListItemAt(this, entry->wBackpackIndex);
    if (!item) return -1;
    m_vecPaymentUnbind.PushBack(*entry);
    item->nPaymentUnbindIdx = m_vecPaymentUnbind.Count() - 1;
    return 0;
}

int KPlayerBase::DelPaymentUnbindData(int32_t index) {
    const SPaymentUnbindData* entry = GetPaymentUnbindData(index);
    if (!entry) return -1;
    if (CCompItemData* item = ListItemAt(this, entry->wBackpackIndex)) item->nPaymentUnbindIdx = -1;
    m_vecPaymentUnbind.EraseAt(index);
    RefreshPaymentUnbindDataByUnfix();
    return 0;
}

int KPlayerBase::DelTimeLimitTicketData(int32_t index) {
    const STimeLimitTicketData* entry = GetTimeLimitTicketData(index);
    if (!entry) return -1;
    if (CCompItemData* item = ListItemAt(this, entry->wBackpackIndex)) item->nTimeLimitTicketIdx = -1;
    m_vecTimeLimitTicket.EraseAt(index);
    RefreshTimeLimitTicketData();
    return 0;
}

void KPlayerBase::RefreshPaymentUnbindDataByBackpack() {
    CItemAreaMain* pack = GetItemAreaMain();
    const int32_t last = pack ? pack->GetLastUnemptyIndex() : -1;
    for (int32_t slot = 0; slot <= last && slot < 140; ++slot) {
        CCompItemData* item = ListItemAt(this, slot);
        if (!item || !GetPaymentUnbindData(item->nPaymentUnbindIdx)) continue;
        m_vecPaymentUnbind[item->nPaymentUnbindIdx].wBackpackIndex = uint16_t(slot);
    }
}

void KPlayerBase::RefreshTimeLimitTicketDataByBackpack() {
    CItemAreaMain* pack = GetItemAreaMain();
    const int32_t last = pack ? pack->GetLastUnemptyIndex() : -1;
    for (int32_t slot = 0; slot <= last && slot < 140; ++slot) {
        CCompItemData* item = ListItemAt(this, slot);
        if (!item || !GetTimeLimitTicketData(item->nTimeLimitTicketIdx)) continue;
        m_vecTimeLimitTicket[item->nTimeLimitTicketIdx].wBackpackIndex = uint16_t(slot);
    }
}

void KPlayerBase::RefreshPaymentUnbindDataByUnfix() {
    for (int32_t i = 0; i < m_vecPaymentUnbind.Count(); ++i)
        if (CCompItemData* item = ListItemAt(this, m_vecPaymentUnbind[i].wBackpackIndex)) item->nPaymentUnbindIdx = i;
}

void KPlayerBase::RefreshTimeLimitTicketData() {
    for (int32_t i = 0; i < m_vecTimeLimitTicket.Count(); ++i)
        if (CCompItemData* item = ListItemAt(this, m_vecTimeLimitTicket[i].wBackpackIndex))
            item->nTimeLimitTicketIdx = i;
}
