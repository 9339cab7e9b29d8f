// The player's item use, the texts of item transactions, and the two lists
// the server keeps about backpack items (payment unbind, time-limit
// tickets) with the indexes their items carry.
#include "pawn/KPlayerBase.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemUseMessages.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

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

// ---------------------------------------------------------------- list messages

namespace {

// Reads the head and the n entries of a whole list, every entry checked
// against the payload before the list is touched: false for a short one.
bool ReadItemList(CMessageReader& message, KVector<SItemListEntry>& out) {
    SItemListHead head;
    if (!ReadRecord(message, head)) return false;
    out.Resize(0);
    for (int32_t i = 0; i < head.byCount; ++i) {
        SItemListEntry entry;
        if (!ReadRecord(message, entry)) return false;
        out.PushBack(entry);
    }
    return true;
}

void RefreshBackpackWindow(KPlayerBase* player) {
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateBackpackUI(player);
}

void ShowItemString(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

bool HasDialog(uint16_t kind) {
    return KWindowManager::Exists() && KWindowManager::Instance()->GetDialog(kind) != nullptr;
}

}  // namespace

int KPlayerBase::S2CUpdateAllPaymentUnbind(CMessageReader& message) {
    K_GUARD_BEGIN
    KVector<SItemListEntry> entries;
    if (!ReadItemList(message, entries)) return -1;
    if (!GetItemAreaMain()) return -1;
    // Items no longer listed keep no stale index.
    ResetListIndexes(0);
    m_vecPaymentUnbind.Resize(0);
    for (const SItemListEntry& entry : entries) {
        m_vecPaymentUnbind.PushBack(SPaymentUnbindData{entry.wBackpackIndex, entry.wSpare, entry.dwEnd});
        if (CCompItemData* item = ListItemAt(this, entry.wBackpackIndex))
            item->nPaymentUnbindIdx = m_vecPaymentUnbind.Count() - 1;
    }
    RefreshBackpackWindow(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllPaymentUnbind")
}

int KPlayerBase::S2CUpdateAllTimeLimitTicket(CMessageReader& message) {
    K_GUARD_BEGIN
    KVector<SItemListEntry> entries;
    if (!ReadItemList(message, entries)) return -1;
    if (!GetItemAreaMain()) return -1;
    ResetListIndexes(1);
    m_vecTimeLimitTicket.Resize(0);
    for (const SItemListEntry& entry : entries) {
        m_vecTimeLimitTicket.PushBack(STimeLimitTicketData{entry.wBackpackIndex, entry.wSpare, entry.dwEnd});
        if (CCompItemData* item = ListItemAt(this, entry.wBackpackIndex))
            item->nTimeLimitTicketIdx = m_vecTimeLimitTicket.Count() - 1;
    }
    RefreshBackpackWindow(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllTimeLimitTicket")
}

void KPlayerBase::ResetListIndexes(int32_t list) {
    CItemAreaMain* pack = GetItemAreaMain();
    if (!pack) return;
    for (int32_t slot = 0; slot < 140; ++slot) {
        CCompItemData* item = nullptr;
        if (pack->GetItemByIdx(slot, item) != 0 || !item) continue;
        (list == 0 ? item->nPaymentUnbindIdx : item->nTimeLimitTicketIdx) = -1;
    }
}

int KPlayerBase::S2CUpdatePaymentUnbind(CMessageReader& message) {
    K_GUARD_BEGIN
    SItemListUpdate update;
    if (!ReadRecord(message, update)) return -1;
    if (update.byUpdateType == 0) {
        SPaymentUnbindData entry{update.wValue, 0, update.dwEnd};
        if (AddPaymentUnbindData(&entry) != 0) {
            ItemDebugLine(u"Debug: S2CUpdatePaymentUnbind() AddPaymentUnbindData");
            return -1;
        }
    } else if (update.byUpdateType == 1) {
        RefreshPaymentUnbindDataByBackpack();
        if (DelPaymentUnbindData(update.wValue) != 0) {
            ItemDebugLine(u"Debug: S2CUpdatePaymentUnbind() DelPaymentUnbindData");
            return -1;
        }
    } else {
        ItemDebugLine(u"Debug: S2CUpdatePaymentUnbind() byUpdateType");
    }
    RefreshBackpackWindow(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdatePaymentUnbind")
}

int KPlayerBase::S2CUpdateTimeLimitTicket(CMessageReader& message) {
    K_GUARD_BEGIN
    SItemListUpdate update;
    if (!ReadRecord(message, update)) return -1;
    if (update.byUpdateType == 0) {
        STimeLimitTicketData entry{update.wValue, 0, update.dwEnd};
        if (AddTimeLimitTicketData(&entry) != 0) {
            ItemDebugLine(u"Debug: S2CUpdateTimeLimitTicket() AddTimeLimitTicketData");
            return -1;
        }
    } else if (update.byUpdateType == 1) {
        if (DelTimeLimitTicketData(update.wValue) != 0) {
            ItemDebugLine(u"Debug: S2CUpdateTimeLimitTicket() DelTimeLimitTicketData");
            return -1;
        }
    } else {
        ItemDebugLine(u"Debug: S2CUpdateTimeLimitTicket() byUpdateType");
    }
    RefreshBackpackWindow(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateTimeLimitTicket")
}

// ---------------------------------------------------------------- unbind, identify, grow weapon

int KPlayerBase::C2SPaymentUnbindCommit(const SPaymentUnbindRequest& request) {
    SPaymentUnbindRequest sent = request;
    sent.byItemUnset = sent.byScrollUnset = 0;
    SendRecord(eDestServerType_Game, eMainFuncType_Backpack, 24, sent);
    return 0;
}

int KPlayerBase::C2SEquipIdentifyCommit(const SEquipIdentifyRequest& request) {
    SEquipIdentifyRequest sent = request;
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED)) sent.arrItem[0].byFlag = 0;
    for (SServiceItemPair& pair : sent.arrItem) pair.byZero = pair.byUnset = 0;
    sent.arrItem[1].byFlag = sent.arrItem[2].byFlag = 0;
    SendRecord(eDestServerType_Game, eMainFuncType_Backpack, 32, sent);
    return 0;
}

int KPlayerBase::C2SGrowWeaponUpgradeCommit(const SGrowWeaponUpgradeRequest& request) {
    SGrowWeaponUpgradeRequest sent = request;
    sent.byUnset7 = 0;
    SendRecord(eDestServerType_Game, eMainFuncType_Backpack, 45, sent);
    return 0;
}

int KPlayerBase::S2CPaymentUnbindResult(CMessageReader& message) {
    K_GUARD_BEGIN
    SPaymentUnbindResult result;
    if (!ReadRecord(message, result)) return -1;
    // The unbind window shows the answer; without it the answer is dropped.
    if (!HasDialog(kPaymentUnbindDialogKind)) return -1;
    if (result.byResult > 2) {
        ItemDebugLine(u"Debug: S2CPaymentUnbindResult() byResult");
        return -1;
    }
    m_oLastPaymentUnbindResult = result;
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CPaymentUnbindResult")
}

int KPlayerBase::S2CEquipIdentifyResult(CMessageReader& message) {
    K_GUARD_BEGIN
    SEquipIdentifyResult result;
    if (!ReadRecord(message, result)) return -1;
    if (!HasDialog(kEquipIdentifyDialogKind)) return -1;
    if (result.byResult != 0) {
        ItemDebugLine(u"Debug: S2CEquipIdentifyResult() byResult");
        return -1;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CEquipIdentifyResult")
}

int KPlayerBase::S2CGrowWeaponUpgradeResult(CMessageReader& message) {
    K_GUARD_BEGIN
    SGrowWeaponUpgradeResult result;
    if (!ReadRecord(message, result)) return -1;
    const auto changeItem = [this, &result](bool onlyShown) {
        // The grow windows refresh their weapon when they exist (and, for a
        // row that says so, only while shown); they come with their feature.
        (void)onlyShown;
        if (result.byItemChanged && result.nNewSlot >= 0 && result.nNewSlot < 140)
            GetPlayerShortcut()->UpdateDragItem2(CPlayerShortcut::kPlaceBackpack, result.dwOldItemID,
                                                 result.byOldSlot, CPlayerShortcut::kPlaceBackpack,
                                                 result.dwNewItemID, uint8_t(result.nNewSlot), 1);
    };
    const auto badResult = [] {
        ItemDebugLine(u"(DEBUG)KOrvanEquipIdentifyDlg::ShowResponseMessage eResult");
        return -1;
    };
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    if (result.byOperation != 0) {
        switch (result.byResult) {
            case 0: return 0;
            case 1: {
                changeItem(false);
                const SITEMATTR* attr = nullptr;
                if (strings && CItemManager::Exists() &&
                    CItemManager::Instance()->GetItemData(result.dwNewItemID, attr) == 0 && attr)
                    strings->ShowGameMessage(13900, attr->strItemName);
                return 0;
            }
            case 2:
                changeItem(true);
                ShowItemString(13901);
                return 0;
            case 3: ShowItemString(13905); return 0;
            case 4: ShowItemString(13904); return 0;
            case 5: ShowItemString(13913); return 0;
            case 6:
            case 7: ShowItemString(13902); return 0;
            default: return badResult();
        }
    }
    switch (result.byResult) {
        case 0:
            if (strings) strings->ShowGameMessage(u"GrowWeapon DowngradeResult OK");
            return 0;
        case 2:
            changeItem(true);
            ShowItemString(13901);
            return 0;
        case 6:
            if (strings) strings->ShowGameMessage(u"GrowWeapon DowngradeResult FAIL");
            return 0;
        case 7: ShowItemString(13902); return 0;
        default: return badResult();
    }
    K_GUARD_END(u"KPlayerBase::S2CGrowWeaponUpgradeResult")
}
