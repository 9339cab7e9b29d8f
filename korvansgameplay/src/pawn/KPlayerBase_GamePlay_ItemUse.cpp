// The player's item use, the texts of item transactions, and the two lists
// the server keeps about backpack items (payment unbind, time-limit
// tickets) with the indexes their items carry.
#include <cstring>

#include "items/KOrvanPaymentUnbindDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerBoxAnswers.h"
#include "pawn/PlayerItemHelpers.h"
#include "mall/KIBCartTempPage.h"

#include "base/EquipWindowHooks.h"
#include "base/HyperLinkData.h"
#include "base/OrvansDialogKinds_Crafting.h"
#include "items/KOrvanEquipIdentifyDlg.h"
#include "items/KOrvanGrowWeaponDlg.h"
#include "items/KOrvanSingleLifeSkillForgetDlg.h"
#include "base/PlayerChatHooks.h"
#include "base/PetBotHooks.h"
#include "base/PlayerPetHooks.h"
#include "base/PvpHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "KByteOrder.h"
#include "bridge/GameKActorHashMap.h"
#include "files/KSystemConfig.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "character/CareerManager.h"
#include "guild/GuildManager.h"
#include "items/BackpackTransaction.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemUseMessages.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/PlayerItemState.h"
#include "items/RentManager.h"
#include "skills/PlayerShortcut.h"
#include "skills/SkillManager.h"
#include "skills/StateManager.h"
#include "base/PetAttrInfo.h"
#include "pawn/KOrvansController.h"
#include "pawn/KStateBase.h"
#include "world/MapManager.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "skills/KOrvanShortcutDlg.h"

namespace {

// The item in a backpack slot, or null (an empty slot, an index outside the
// area or a slot from 140, which no entry may name).
CCompItemData* ListItemAt(KPlayerBase* player, int32_t slot) {
    // A slot counts as empty in three ways: the area's lookup fails, it hands back a null pointer,
    // or the item it gives has id 0. All three end as null here, so the list helpers below need
    // one test only. The range test comes first because some slots come straight from a server
    // message, where a 16-bit value may be far above 139.
    if (slot < 0 || slot >= 140) return nullptr;
    CItemAreaMain* pack = player->GetItemAreaMain();
    CCompItemData* item = nullptr;
    if (!pack || pack->GetItemByIdx(slot, item) != 0 || !item || item->GetItemID() == 0) return nullptr;
    return item;
}

// The payment-unbind and the ticket list keep the same invariant: entry i
// names the backpack slot of the item whose index field (`index`) is i.
using ListIndex = int32_t CCompItemData::*;

// Every list entry's item takes its entry's number.
template <class Entry>
void NumberItemsByList(KPlayerBase* player, const KVector<Entry>& list, ListIndex index) {
    // Here the list is right and the items follow it. With entries naming slots 5 and 9, the item
    // in slot 5 takes 0 and the item in slot 9 takes 1. An entry whose slot is empty is passed
    // over but still uses up its number, so later numbers stay equal to list positions. Items that
    // no entry names are not touched.
    for (int32_t i = 0; i < list.Count(); ++i)
        if (CCompItemData* item = ListItemAt(player, list[i].wBackpackIndex)) item->*index = i;
}

// Every entry takes the slot where its item lies now.
template <class Entry>
void MoveListToItems(KPlayerBase* player, KVector<Entry>& list, ListIndex index) {
    // The opposite direction to NumberItemsByList: the items are right and the list follows. If
    // entry 1 says slot 9 but the item carrying index 1 now lies in slot 12, entry 1 is changed to
    // 12. It must run after items have moved and before anything looks an item up through its
    // entry. Without a backpack area `last` is -1 and the loop does nothing.
    CItemAreaMain* pack = player->GetItemAreaMain();
    const int32_t last = pack ? pack->GetLastUnemptyIndex() : -1;
    for (int32_t slot = 0; slot <= last && slot < 140; ++slot) {
        CCompItemData* item = ListItemAt(player, slot);
        // A negative index marks an item with no entry. An index at or above the count can remain
        // on an item after ReplaceItemList has put a shorter list in place, and without this test
        // it would write past the end of the list.
        if (!item || item->*index < 0 || item->*index >= list.Count()) continue;
        list[item->*index].wBackpackIndex = uint16_t(slot);
    }
}

// Entry `at` leaves the list and its item takes -1; the caller numbers the
// items of the entries after it again through its list's refresh.
template <class Entry>
int32_t EraseListEntry(KPlayerBase* player, KVector<Entry>& list, ListIndex index, int32_t at) {
    // An index out of range returns -1 with the list and the items unchanged, so callers can tell
    // that nothing was erased.
    if (at < 0 || at >= list.Count()) return -1;
    // The item must lose its number before the entry goes, because the entry holds the only way to
    // its slot. Erasing entry 1 of three moves the old entry 2 to position 1, while its item still
    // says 2 until the caller renumbers.
    if (CCompItemData* item = ListItemAt(player, list[at].wBackpackIndex)) item->*index = -1;
    list.EraseAt(at);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- the two lists

namespace {

// An entry joins its list when its slot holds an item (checked through the
// backpack area), which takes the entry's number.
template <class Entry>
int AddListEntry(KPlayerBase* player, KVector<Entry>& list, ListIndex index, const Entry* entry) {
    // A null entry or a slot without an item returns -1 before the list changes. An entry added
    // alone therefore needs its item to be in the backpack already, which is stricter than
    // ReplaceItemList, where entries of empty slots stay in the list.
    if (!entry) return -1;
    CCompItemData* item = ListItemAt(player, entry->wBackpackIndex);
    if (!item) return -1;
    list.PushBack(*entry);
    // The number is taken after the push, so it is the position of the entry just added: the first
    // entry of an empty list gives 0.
    item->*index = list.Count() - 1;
    return 0;
}

}  // namespace

// Null for an index outside the list, which also covers the -1 of an item without an entry. The
// pointer leads into the list itself, so use it at once and do not keep it across an add, a delete
// or a whole-list update.
const STimeLimitTicketData* KPlayerBase::GetTimeLimitTicketData(int32_t index) const {
    K_GUARD_BEGIN
    const KVector<STimeLimitTicketData>& list = ItemState().m_vecTimeLimitTicket;
    return index >= 0 && index < list.Count() ? &list[index] : nullptr;
    K_GUARD_END(u"KPlayerBase::GetTimeLimitTicketData")
}

// The index is what an item carries in nPaymentUnbindIdx. Null is an ordinary answer, since an
// item may still carry the number of an entry that a whole-list update dropped. As with the
// tickets, the pointer holds only until the list changes.
const SPaymentUnbindData* KPlayerBase::GetPaymentUnbindData(int32_t index) const {
    K_GUARD_BEGIN
    const KVector<SPaymentUnbindData>& list = ItemState().m_vecPaymentUnbind;
    return index >= 0 && index < list.Count() ? &list[index] : nullptr;
    K_GUARD_END(u"KPlayerBase::GetPaymentUnbindData")
}

// Returns 0 when the entry was stored and its item numbered, or -1 with the list unchanged when
// the entry is null or its slot holds no item.
int KPlayerBase::AddPaymentUnbindData(const SPaymentUnbindData* entry) {
    K_GUARD_BEGIN
    return AddListEntry(this, ItemState().m_vecPaymentUnbind, &CCompItemData::nPaymentUnbindIdx, entry);
    K_GUARD_END(u"KPlayerBase::AddPaymentUnbindData")
}

// Keeps the same rules as AddPaymentUnbindData, but on the ticket list and the items'
// nTimeLimitTicketIdx. The two index fields are separate, so one item can stand in both lists with
// different numbers.
int KPlayerBase::AddTimeLimitTicketData(const STimeLimitTicketData* entry) {
    K_GUARD_BEGIN
    return AddListEntry(this, ItemState().m_vecTimeLimitTicket, &CCompItemData::nTimeLimitTicketIdx, entry);
    K_GUARD_END(u"KPlayerBase::AddTimeLimitTicketData")
}

// The index is a position in the list, not a backpack slot. The item is found through the slot in
// the entry, so the entries must name the current slots when this runs; S2CUpdatePaymentUnbind
// brings them up to date just before the call.
int KPlayerBase::DelPaymentUnbindData(int32_t index) {
    K_GUARD_BEGIN
    if (EraseListEntry(this, ItemState().m_vecPaymentUnbind, &CCompItemData::nPaymentUnbindIdx, index) != 0) return -1;
    // The entries behind the erased one have each moved down by one. Without this renumbering
    // their items would point one entry too far, and the last one past the end of the list.
    RefreshPaymentUnbindDataByUnfix();
    return 0;
    K_GUARD_END(u"KPlayerBase::DelPaymentUnbindData")
}

// The index is a position in the ticket list. On success the remaining entries' items are numbered
// again, so their indexes match the shortened list; on -1 nothing has changed.
int KPlayerBase::DelTimeLimitTicketData(int32_t index) {
    K_GUARD_BEGIN
    if (EraseListEntry(this, ItemState().m_vecTimeLimitTicket, &CCompItemData::nTimeLimitTicketIdx, index) != 0)
        return -1;
    RefreshTimeLimitTicketData();
    return 0;
    K_GUARD_END(u"KPlayerBase::DelTimeLimitTicketData")
}

// Entries take their items' current slots.
void KPlayerBase::RefreshPaymentUnbindDataByBackpack() {
    K_GUARD_BEGIN
    MoveListToItems(this, ItemState().m_vecPaymentUnbind, &CCompItemData::nPaymentUnbindIdx);
    K_GUARD_END(u"KPlayerBase::RefreshPaymentUnbindDataByBackpack")
}

// The ticket list's counterpart of RefreshPaymentUnbindDataByBackpack. It is a free function and
// reaches the list through the player's ItemState instead of being a member.
void RefreshTimeLimitTicketDataByBackpack(KPlayerBase& player) {
    MoveListToItems(&player, player.ItemState().m_vecTimeLimitTicket, &CCompItemData::nTimeLimitTicketIdx);
}

// Numbers the items from the list, so it suits a change in the list's order or length. After items
// have moved between slots it is the wrong one: it would give the numbers to whatever now lies in
// the old slots. RefreshPaymentUnbindDataByBackpack handles that case.
void KPlayerBase::RefreshPaymentUnbindDataByUnfix() {
    K_GUARD_BEGIN
    NumberItemsByList(this, ItemState().m_vecPaymentUnbind, &CCompItemData::nPaymentUnbindIdx);
    K_GUARD_END(u"KPlayerBase::RefreshPaymentUnbindDataByUnfix")
}

// The list is taken as right and the items are numbered from it, as in
// RefreshPaymentUnbindDataByUnfix. DelTimeLimitTicketData relies on it to close the gap that an
// erased entry leaves.
void KPlayerBase::RefreshTimeLimitTicketData() {
    K_GUARD_BEGIN
    NumberItemsByList(this, ItemState().m_vecTimeLimitTicket, &CCompItemData::nTimeLimitTicketIdx);
    K_GUARD_END(u"KPlayerBase::RefreshTimeLimitTicketData")
}

// ---------------------------------------------------------------- list messages

namespace {

// Reads the head and the n entries of a whole list, every entry checked
// against the payload before the list is touched: false for a short one.
bool ReadItemList(CMessageReader& message, KVector<SItemListEntry>& out) {
    // The head gives the number of entries that follow. A count of 0 is a valid message and yields
    // an empty list with true. When an entry is cut short, `out` already holds the ones read
    // before it, so a caller must throw `out` away on false; both callers read into a local list
    // for that reason.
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

}  // namespace

namespace {

// The whole list replaced: the listed items take their entries' numbers;
// the index fields of items no longer listed are left as they are (the
// tips and the rent manager check an index against the list).
template <class Entry>
void ReplaceItemList(KPlayerBase* player, KVector<Entry>& list, ListIndex index,
                     const KVector<SItemListEntry>& entries) {
    // The entries keep the order and the positions of the message, including those whose slot is
    // empty here. With slots 3, 7 and 9 listed and slot 7 empty, the item in slot 9 still takes
    // number 2, which keeps later deletes by index on the right entry.
    list.Resize(0);
    for (const SItemListEntry& entry : entries) list.PushBack(Entry{entry.wBackpackIndex, entry.wSpare, entry.dwEnd});
    // Numbering has to wait until all entries are in, because the numbers are the final positions
    // in the list.
    NumberItemsByList(player, list, index);
}

}  // namespace

// The message is read whole into a local list, and the backpack area is checked, before the
// player's own list is touched. A short message or a missing area returns -1 and leaves the old
// list in force.
int KPlayerBase::S2CUpdateAllPaymentUnbind(CMessageReader& message) {
    K_GUARD_BEGIN
    KVector<SItemListEntry> entries;
    if (!ReadItemList(message, entries)) return -1;
    if (!GetItemAreaMain()) return -1;
    ReplaceItemList(this, ItemState().m_vecPaymentUnbind, &CCompItemData::nPaymentUnbindIdx, entries);
    RefreshBackpackWindow(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllPaymentUnbind")
}

// Works as S2CUpdateAllPaymentUnbind does, on the ticket list. Neither message changes the other
// list or its index field on the items.
int KPlayerBase::S2CUpdateAllTimeLimitTicket(CMessageReader& message) {
    K_GUARD_BEGIN
    KVector<SItemListEntry> entries;
    if (!ReadItemList(message, entries)) return -1;
    if (!GetItemAreaMain()) return -1;
    ReplaceItemList(this, ItemState().m_vecTimeLimitTicket, &CCompItemData::nTimeLimitTicketIdx, entries);
    RefreshBackpackWindow(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllTimeLimitTicket")
}

// One change to the list. The meaning of wValue depends on the update type: for type 0 it is the
// backpack slot of the new entry, for type 1 the position of the entry to delete. An unknown type
// writes a debug line and changes neither the list nor the items, yet still refreshes the window
// and returns 0.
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
        // Items may have moved since the entries were written, and the delete finds the item
        // through its entry's slot. Without this step an entry still naming slot 9, whose item now
        // lies in slot 12, would clear the index of whatever has come to lie in slot 9.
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

// As in the payment message, wValue is a slot when an entry is added (type 0) and a list position
// when one is deleted (type 1). A failed add or delete returns -1 before the backpack window is
// refreshed.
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
    K_GUARD_BEGIN
    SPaymentUnbindRequest sent = request;
    // The request is copied so that bytes the caller left unset go out as zero. The return value
    // is 0 whatever SendRecord answers, so a caller learns of the outcome only through
    // S2CPaymentUnbindResult.
    sent.byItemUnset = sent.byScrollUnset = 0;
    SendRecord(eDestServerType_Game, eMainFuncType_Backpack, 24, sent);
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SPaymentUnbindCommit")
}

int KPlayerBase::C2SEquipIdentifyCommit(const SEquipIdentifyRequest& request) {
    K_GUARD_BEGIN
    SEquipIdentifyRequest sent = request;
    // The flag of the first item reaches the server only while this switch is on; otherwise it is
    // cleared, whatever the window put there.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEMERGEIDENTIFYFROMEQUIPED)) sent.arrItem[0].byFlag = 0;
    for (SServiceItemPair& pair : sent.arrItem) pair.byZero = pair.byUnset = 0;
    // Only the first of the items may carry a flag. The flags of the second and third are cleared
    // regardless of the switch, so a value left there by the caller never goes out.
    sent.arrItem[1].byFlag = sent.arrItem[2].byFlag = 0;
    SendRecord(eDestServerType_Game, eMainFuncType_Backpack, 32, sent);
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SEquipIdentifyCommit")
}

int KPlayerBase::C2SGrowWeaponUpgradeCommit(const SGrowWeaponUpgradeRequest& request) {
    K_GUARD_BEGIN
    SGrowWeaponUpgradeRequest sent = request;
    // The unset byte is cleared in a copy, and the caller's request stays as it was. As with the
    // other commits, 0 does not mean that the server accepted the upgrade.
    sent.byUnset7 = 0;
    SendRecord(eDestServerType_Game, eMainFuncType_Backpack, 45, sent);
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SGrowWeaponUpgradeCommit")
}

// The answer takes one of two ways. Result 1 opens the window on the scroll the server names; any
// other result is packed into a 16-byte block and given to the window's OnAnswer. A result above 2
// still reaches the window and only then is reported with a debug line and -1.
int KPlayerBase::S2CPaymentUnbindResult(CMessageReader& message) {
    K_GUARD_BEGIN
    SPaymentUnbindResult result;
    if (!ReadRecord(message, result)) return -1;
    // The unbind window shows the answer; without it the answer is dropped.
    auto* window = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanPaymentUnbindDlg>(
                                                  kPaymentUnbindDialogKind)
                                            : nullptr;
    if (!window) return -1;
    // Kept only once the window is known to exist, so an answer that was dropped does not replace
    // the one stored before it.
    ItemState().m_oLastPaymentUnbindResult = result;
    if (result.byResult == 1) {
        // The server names the scroll the player used: the window opens on it.
        window->ShowResponseMessage(result.byResult);
        // The window is hidden while its scroll and scroll level are set, and shown again when
        // both are in place.
        window->ShowWindow(eShow_Hide, 0);
        window->SetScroll(result.dwScrollID, result.wScrollSlot);
        window->SetScrollLev(result.byScrollLev);
        window->ShowWindow(eShow_Show, 0);
        return 0;
    }
    // The block's layout is bytes 0 to 7 as the server sent them, 8 the result, 9 the scroll
    // level, 10 and 11 the scroll slot, 12 to 15 the scroll id. Numbers go in low byte first: slot
    // 0x0123 becomes 0x23 in byte 10 and 0x01 in byte 11. The order is written out by hand, so it
    // does not depend on how the result record lies in memory.
    uint8_t kept[16] = {};
    std::memcpy(kept, result.arrbyKept, 8);
    kept[8] = result.byResult;
    kept[9] = result.byScrollLev;
    kept[10] = uint8_t(result.wScrollSlot);
    kept[11] = uint8_t(result.wScrollSlot >> 8);
    for (int k = 0; k < 4; ++k) kept[12 + k] = uint8_t(result.dwScrollID >> (8 * k));
    window->OnAnswer(result.byResult, kept, int32_t(sizeof(kept)));
    if (result.byResult > 2) {
        ItemDebugLine(u"Debug: S2CPaymentUnbindResult() byResult");
        return -1;
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CPaymentUnbindResult")
}

// The window shows a text for success and failure alike. After a failure (any result but 0) it
// returns -1 before the clearing, so the window is neither cleared nor closed here.
int KPlayerBase::S2CEquipIdentifyResult(CMessageReader& message) {
    K_GUARD_BEGIN
    SEquipIdentifyResult result;
    if (!ReadRecord(message, result)) return -1;
    KOrvanEquipIdentifyDlg* dialog =
        KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanEquipIdentifyDlg>(kEquipIdentifyDialogKind)
                                 : nullptr;
    if (!dialog) return -1;
    dialog->ShowResponseMessage(result.byResult);
    if (result.byResult != 0) {
        ItemDebugLine(u"Debug: S2CEquipIdentifyResult() byResult");
        return -1;
    }
    // A success clears the window; without the auto-put widget it closes.
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEAUTOPUTIBITEM)) {
        dialog->ClearData4Response(1);
    } else {
        dialog->ClearData4Response(0);
        dialog->OnCancel();
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CEquipIdentifyResult")
}

// byOperation chooses between two tables of result codes. Any non-zero operation knows codes 0 to
// 7; operation 0, the downgrade going by its texts, knows only 0, 2, 6 and 7. A code outside its
// table ends in badResult with -1, so the same number can be valid in one table and an error in
// the other.
int KPlayerBase::S2CGrowWeaponUpgradeResult(CMessageReader& message) {
    K_GUARD_BEGIN
    SGrowWeaponUpgradeResult result;
    if (!ReadRecord(message, result)) return -1;
    // The item change: the named windows show the weapon again (where the
    // answer says it lies now, or where it was); the old weapon's shortcuts
    // move to the new one. onlyShown: a hidden window is skipped.
    const auto changeItem = [this, &result](std::initializer_list<uint16_t> kinds, bool onlyShown) {
        // Each named window is looked up on its own, and one that does not exist is skipped. The
        // shortcut move stands after the loop, so it happens once per call and also when none of
        // the windows is open.
        for (const uint16_t kind : kinds) {
            auto* window = KWindowManager::Exists()
                               ? KWindowManager::Instance()->FindDialog<KOrvanGrowWeaponBase>(kind)
                               : nullptr;
            if (!window || (onlyShown && window->IsHidden())) continue;
            // The window is told of a changed item only when the answer says so and gives a slot
            // from 0 to 255. A slot of -1, or an answer without a change, makes the window read
            // again the weapon it already shows.
            if (result.byItemChanged && result.nNewSlot >= 0 && result.nNewSlot < 256)
                window->UpdateWeaponStateItemChange(uint32_t(result.nNewSlot), result.dwNewItemID, result.dwKeyLow,
                                                    result.dwKeyHigh, result.byOperation);
            else
                window->UpdateWeaponState();
            window->RefreshUI();
        }
        // The limit here is 140, the backpack range that ListItemAt also accepts, not the 256
        // allowed for the windows. It also keeps the slot within the uint8_t it is cast to.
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
                // The main window is brought up to date even while hidden, so it does not come
                // back with the old weapon. The text that follows names the new item and is left
                // out when that item's data cannot be found; the result is still 0.
                changeItem({KOrvanGrowWeaponDlg::kKind}, false);
                const SITEMATTR* attr = nullptr;
                if (strings && CItemManager::Exists() &&
                    CItemManager::Instance()->GetItemData(result.dwNewItemID, attr) == 0 && attr)
                    strings->ShowGameMessage(13900, attr->strItemName);
                return 0;
            }
            case 2:
                // Here both windows may be showing the weapon, and only those on screen are
                // refreshed. The shortcuts move to the new item in either case.
                changeItem({KOrvanGrowWeaponDlg::kKind, KOrvanGrowWeaponRestoreDlg::kKind}, true);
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
            changeItem({KOrvanGrowWeaponDlg::kKind, KOrvanGrowWeaponRestoreDlg::kKind}, true);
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

// ---------------------------------------------------------------- usability

namespace {

// Null stands for id 0, for an item manager that does not exist and for an id without a record.
// Most of the code below takes this null as "unknown item" and stops before reading any field.
const SITEMATTR* UseItemAttr(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0)
        return nullptr;
    return attr;
}

bool SwitchOn(int32_t number) { return CSysFunctionManager::IsSwitchOn(number); }

}  // namespace

// The check by id alone has no particular item to look at. A lowered level or a grown weapon
// therefore cannot change the level limit, and a guild cape bound by its flag gets code 54. An
// unknown id gives 0, the same value as a usable item, so 0 here does not prove that the item
// exists.
int KPlayerBase::CheckItemUsable(uint32_t itemId) const {
    K_GUARD_BEGIN
    const SITEMATTR* attr = UseItemAttr(itemId);
    return attr ? CheckItemUsable(attr, nullptr) : 0;
    K_GUARD_END(u"KPlayerBase::CheckItemUsable")
}

// The rules run in a fixed order and the first that fails gives its code; 0 means that none did.
// An item that fails both the guild and the level rule reports 61, not 27. Most codes find their
// text in ShowItemResponseError, so a new code needs an entry there too. A null `attr` also gives
// 0.
int KPlayerBase::CheckItemUsable(const SITEMATTR* attr, const CCompItemData* item) const {
    K_GUARD_BEGIN
    if (!attr) return 0;
    const uint32_t use = attr->dwItemUseFlag;
    const uint32_t sys = attr->dwSystemFunctionFlag;
    // 1. Guild items: a guild, and a rank the item lists.
    if (use & 0x400u) {
        if (m_qwGuildID == 0) return 61;
        // Without a guild manager the rank is -1. The listed ranks are unsigned bytes and never
        // equal it, so the item is refused.
        const int32_t rank = CGuildManager::Exists() ? CGuildManager::Instance()->GetMainPlayerRank() : -1;
        bool listed = false;
        for (uint8_t r : attr->vecbyValueList1) listed = listed || int32_t(r) == rank;
        if (!listed) return 61;
    }
    // 2-3. Player-versus-player mode.
    const bool pvp = SPvpHooks::PvpSwitchOn();
    // The two bits are opposites: 0x01 refuses the item while player-versus-player mode is on,
    // 0x02 while it is off. An item with both bits would be refused at all times, and one with
    // neither skips the rule.
    if ((use & 0x01u) && pvp) return 31;
    if ((use & 0x02u) && !pvp) return 32;
    // 4-6. Race, gender, exploit rank.
    if ((use & 0x20u) && uint8_t(m_byCharType >> 1) != attr->byRace) return 25;
    // The character type holds the gender in its lowest bit and the race in the bits above it. A
    // type of 5 is race 2 and gender 1.
    if ((use & 0x10u) && uint8_t(m_byCharType & 1) != attr->byGender) return 26;
    if ((use & 0x04u) && attr->byMinRank > m_byExploitRank) return 29;
    // 7. The level, for the main player only: lowered, grown or as listed.
    if ((use & 0x08u) && this == s_pMainPlayer) {
        // A lowered-level record on the item comes first, then the grown weapon's own level, then
        // the listed minimum. A minimum of 50 lowered by 10 asks for level 40, and one of 5
        // lowered by 10 asks for 0 instead of going negative.
        int32_t required = attr->byMinLev;
        const int32_t lowered = item ? item->nLowerLevIdx : -1;
        const SEquipLowerLevData* record = lowered >= 0 ? GetEquipLowerLevData(0, uint32_t(lowered)) : nullptr;
        if (SwitchOn(FO_ENABLEEQUIPLOWERLEV) && record) {
            const int32_t levels = record->m_byLowerLevel;
            required = attr->byMinLev > levels ? attr->byMinLev - levels : 0;
        } else if (SwitchOn(FO_ENABLEGROWWEAPON) && (sys & 0x2000000u) && item && item->pGrowWeapon) {
            // A grown weapon's level sets the requirement in place of the listed minimum, but no
            // more than 100: a weapon of level 120 still asks for level 100.
            required = std::min<int32_t>(item->pGrowWeapon->byLev, 100);
        }
        if (GetLev() < required) return 27;
    }
    // 8. The equipment's maximum level.
    if (attr->IsWeaponClass() || attr->IsArmourClass() || attr->IsEquipClass109To113()) {
        // A requirement of 0 means no upper limit, and the limit itself is still allowed: with 30
        // listed, a player of level 30 passes and one of level 31 gets code 28. Unlike the minimum
        // level, this is checked for other players too.
        const SEQUIPMENTATTR* equipment = nullptr;
        if (CItemManager::Exists() && CItemManager::Instance()->GetEquipmentData(attr->unItemID, equipment) == 0 &&
            equipment && equipment->byRequirement != 0 && equipment->byRequirement < GetLev())
            return 28;
    }
    // 9. The career.
    const uint16_t career = GetCareer();
    // A non-zero entry 0 opens the item to all careers and the others are not read. Otherwise the
    // player's own entry decides. The size is tested before the entry is read, so a career number
    // beyond the table is refused and not looked up.
    if (attr->pbCareer[0] == 0 && (career >= attr->pbCareer.size() || attr->pbCareer[career] == 0)) return 30;
    // 10. Rent items that count their rent.
    if ((sys & 0x80u) && (sys & 0x4000u)) {
        // Without a rent manager the state counts as 4 and the item is refused with code 4. States
        // other than 0, 2 and 4 let the item through to the remaining rules. ProcUseItem_Check
        // treats code 35, from state 0, as no obstacle.
        const int32_t state = CRentManager::Exists() ? CRentManager::Instance()->CheckRentState_PITEM(this, item) : 4;
        if (state == 0) return 35;
        if (state == 2) return 36;
        if (state == 4) return 4;
    }
    // 11-14. The map's instance type.
    if (m_pNowMapData) {
        // Bits 0x80 and 0x100 look at the same two map types from opposite sides: the first
        // refuses the item on types 1 and 12, the second everywhere else. With no map data loaded,
        // none of the four map rules applies.
        const int32_t type = m_pNowMapData->m_eInstanceType;
        if ((use & 0x40u) && SMapData::IsRestrictedInstanceType(type)) return 37;
        if ((use & 0x80u) && (type == 1 || type == 12)) return 38;
        if ((use & 0x200u) && (type == 7 || type == 8)) return 56;
        if ((use & 0x100u) && type != 1 && type != 12) return 39;
    }
    // 15. A guild cape of this player's guild.
    if (attr->wClassify == 114 && (sys & 0x400000u)) {
        // The cape's guild is stored with the individual item, so a check without an item fails
        // here. A cape whose record is missing is treated like one of another guild.
        const SGuildCapeData* cape = item ? GetGuildCapeData(item->nSpecialListIdx) : nullptr;
        if (!cape || cape->qwGuildID != m_qwGuildID) return 54;
    }
    // 16. Disarmed: no weapon and no class 113.
    if (m_bDisarm && (attr->wClassify <= 15 || attr->wClassify == 113)) return 55;
    return 0;
    K_GUARD_END(u"KPlayerBase::CheckItemUsable")
}

// ---------------------------------------------------------------- result texts

namespace {

// The id link of an item: "\I" the id "\".
KBasicString ItemIdLink(uint32_t itemId) {
    // Id 1234 gives the text "\I1234\". It needs nothing but the id, so it still works when the
    // item has already left its slot.
    KBasicString link;
    link.sprintf(u"\\I%u\\", itemId);
    return link;
}

// One row of the table that ShowItemResponseError searches by byCode. Codes 6, 11, 12 and 56 have
// no row because they depend on the kind, the item or the map, or do more than show a text; the
// switch there takes them first. A code found in neither place gives only a debug line.
struct SResponseText {
    uint8_t byCode;
    uint32_t dwString;
    bool bLink;
};

// The codes whose text is one string (with the item's id link when bLink).
constexpr SResponseText kResponseTexts[] = {
    {7, 18917, false},  {8, 2100, false},   {9, 2127, false},   {10, 50044, false}, {13, 50060, false},
    {14, 2202, true},   {15, 50003, false}, {16, 50035, true},  {17, 50037, true},  {18, 2809, true},
    {20, 18902, false}, {21, 18903, false}, {22, 18904, false}, {23, 18905, false}, {24, 18906, false},
    {25, 18920, false}, {26, 18910, false}, {27, 18901, false}, {28, 18907, false}, {29, 18908, false},
    {30, 18909, false}, {31, 18927, false}, {32, 18928, false}, {33, 18915, true},  {34, 50045, false},
    {35, 18994, false}, {36, 18995, false}, {37, 18943, false}, {38, 18957, false}, {39, 18977, false},
    {40, 18914, false}, {41, 1112, false},  {43, 50061, false}, {44, 16733, false}, {45, 1500, false},
    {47, 2104, false},  {48, 2129, false},  {49, 5026, false},  {50, 19001, false}, {51, 18948, false},
    {52, 18949, false}, {53, 18950, false}, {54, 19011, false}, {55, 19012, false}, {57, 19033, false},
    {58, 19910, false}, {59, 13747, false}, {60, 13746, false}, {61, 84070, false}, {62, 84071, false},
    {63, 19158, false}, {64, 13922, false}, {65, 84707, false}, {66, 19058, false},
};

}  // namespace

// The text of a result code of an item operation of a kind.
void KPlayerBase::ShowItemResponseError(int32_t kind, int32_t code, uint32_t itemId, int32_t slot) {
    // The last response is recorded before any of the early returns, so it also holds successes
    // and the silent kind 89. The order after that matters: kind 89 leaves first, then an unknown
    // item is reported, and only then does code 0 end the call.
    K_GUARD_BEGIN
    ItemState().m_LastItemResponse = {kind, code, itemId, slot};
    (void)slot;
    if (kind == 89) return;
    // An unknown item is named by its debug line whatever the code, a
    // success too.
    if (itemId != 0 && !UseItemAttr(itemId)) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug：ShowItemResponseError() Invalid ItemID=%u", itemId);
        return;
    }
    if (code == 0) return;
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    if (!strings) return;
    switch (code) {
        case 6:
            // Code 6 reads differently by kind. Kinds 17 and 40 have a text of their own. Kind 19
            // stays silent while the new shop window is switched on; with the switch off it also
            // puts the error on the holding page, if that is open. The remaining kinds just show
            // 19200.
            if (kind == 17 || kind == 40) strings->ShowGameMessage(2206);
            else if (kind != 19 || !SwitchOn(FO_ENABLENEWIBSHOPUI)) {
                // The server refused a move out of the mall's holding area.
                if (kind == 19)
                    if (KIBCartTempPage* held = KIBCartTempPage::Find()) {
                        held->SetErrorMsg(19200u);
                        held->RefreshButtonState();
                    }
                strings->ShowGameMessage(19200);
            }
            return;
        case 11:
            if (IsDebugOutputOn())
                strings->ShowGameMessage(u"Debug：ShowItemResponseError() ItemNotFound. ItemID=%u", itemId);
            return;
        case 12: {
            KBasicString text;
            strings->GetStringInfoData(18922, text);
            CLogManager::Instance()->LogMessage(1, kLogCategory, u"%s\n", text.c_str());
            strings->ShowGameMessage(18922);
            return;
        }
        case 56: {
            // This code comes from the map rule in CheckItemUsable that refuses types 7 and 8, and
            // each of the two has its own text. On another type, or without map data, nothing is
            // shown.
            const int32_t type = m_pNowMapData ? m_pNowMapData->m_eInstanceType : -1;
            if (type == 7) strings->ShowGameMessage(19013);
            else if (type == 8) strings->ShowGameMessage(19014);
            return;
        }
        default: break;
    }
    for (const SResponseText& text : kResponseTexts) {
        if (text.byCode != code) continue;
        if (text.bLink) strings->ShowGameMessage(text.dwString, ItemIdLink(itemId));
        else strings->ShowGameMessage(text.dwString);
        return;
    }
    if (IsDebugOutputOn())
        strings->ShowGameMessage(u"DEBUG: ShowItemResponseError() EIR=%d, ItemID=%u", code, itemId);
    K_GUARD_END(u"KPlayerBase::ShowItemResponseError")
}

// ---------------------------------------------------------------- transaction texts

namespace {

constexpr int32_t kShownColour = 0x00FFFFFF;

// The item a text names: the pending chat link ("\T\") of the item in its
// slot, or its id link when the slot no longer holds it. The pack goes to
// the chat manager only when a text is shown, so an unshown link never
// joins a later line.
struct SItemTextLink {
    // strText is what goes into the line. Pack has a meaning only while bPending is true, which is
    // when strText is the "\T\" mark that the pack belongs to.
    KBasicString strText;
    bool bPending = false;
    SChatItemPack Pack;
};

bool KindIn(int32_t kind, std::initializer_list<int32_t> kinds) {
    for (int32_t k : kinds)
        if (k == kind) return true;
    return false;
}

// Fills the link from the area's slot; false when packing the item fails.
bool LinkFromArea(const KPlayerBase& player, CItemAreaMain* area, int32_t slot, uint32_t itemId,
                  const char16_t* notFound, const char16_t* packFailed, SItemTextLink& link) {
    // An item that is no longer in its slot is not a failure: the text falls back to the id link
    // and the result is true. False is kept for an item that is there but cannot be packed, and
    // both callers then show no line at all.
    CCompItemData* item = nullptr;
    if (!area || slot < 0 || area->GetItemByIdx(slot, item) != 0 || !item ||
        item->GetItemID() == 0) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(notFound);
        link.strText = ItemIdLink(itemId);
        link.bPending = false;
        return true;
    }
    link.Pack = SChatItemPack{};
    if (PackItemChatLink(player, *item, link.Pack) < 0) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(packFailed);
        return false;
    }
    link.strText = KBasicString(u"\\T\\");
    link.bPending = true;
    return true;
}

// The first text of the link: empty, or string 50042 for class 300.
void StartLink(const SITEMATTR* attr, SItemTextLink& link) {
    link.strText = KBasicString();
    link.bPending = false;
    if (attr->wClassify == 300 && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->GetStringInfoData(50042, link.strText);
}

// Puts the pending pack where the next shown line takes it.
void ArmLink(const SItemTextLink& link) {
    // Must be called directly before the line that contains the mark is shown. A link that fell
    // back to an item id arms nothing.
    if (link.bPending) SPlayerChatHooks::SetPendingItemLink(link.Pack);
}

// The actor the partner id names, its kind and name; false when none.
bool PartnerOf(uint32_t low, uint32_t high, uint32_t& kind, KBasicString& name) {
    // The actor's id arrives in two 32-bit halves; high 1 and low 2 make 0x100000002. True means
    // only that the actor was found: the name is filled in for NPCs and players and left as the
    // caller passed it for other kinds, so callers test the kind before they use the name.
    GameClientBridge* bridge = GameClientBridge::Dispatching();
    if (!bridge) return false;
    KActor* actor = nullptr;
    const uint64_t id = (uint64_t(high) << 32) | low;
    if (!bridge->GetKActorHashMap().Find(id, &actor) || !actor) return false;
    kind = actor->GetActorKind();
    if ((kind & KPawnBase::kNPCActorKind) == KPawnBase::kNPCActorKind ||
        (kind & KPawnBase::kPlayerActorKind) == KPawnBase::kPlayerActorKind)
        if (auto* pawn = dynamic_cast<KPawnBase*>(actor)) name = pawn->m_strNickName;
    return true;
}

// Kinds are bit sets, so all the bits of the wanted kind must be there. Testing for any common bit
// would take two kinds that merely share one for the same.
bool IsKind(uint32_t kind, uint32_t bits) { return (kind & bits) == bits; }

}  // namespace

// Returns -1 with `pack` unchanged when the item cannot be packed. The packed bytes become 16-bit
// units, low byte first: 0x34 followed by 0x12 gives 0x1234. The block starts as zeroes and is two
// bytes longer than the size given to the item.
int32_t PackItemChatLink(const KPlayerBase& player, const CCompItemData& item, SChatItemPack& pack) {
    uint8_t block[CCompItemData::kChatLinkSize + 2] = {};
    if (item.PackInChat_New(block, CCompItemData::kChatLinkSize) < 0) return -1;
    pack = SChatItemPack{};
    for (int32_t i = 0; i < SItemLinkSplitRecord::kPackedUnits; ++i)
        pack.m_awPackData[i] = char16_t(LoadLe<uint16_t>(block + 2 * i));
    if (SwitchOn(FO_ENABLEFORGENAME) && item.nForgeNameIdx >= 0)
        if (const SForgeNameData* forge = player.GetForgeNameData(0, uint32_t(item.nForgeNameIdx))) {
            int32_t length = 0;
            // The limit is tested before the character is read, so a name that fills its whole
            // length without a closing zero is not read past the limit. The length is stored
            // beside the name, without a terminator being counted.
            while (length < SItemLinkSplitRecord::kMaxForgeNameUnits && forge->m_szName[length] != 0) {
                pack.m_awForgeName[length] = forge->m_szName[length];
                ++length;
            }
            pack.m_nForgeNameLength = length;
        }
    if (SwitchOn(FO_ENABLEEQUIPLOWERLEV) && item.nLowerLevIdx >= 0)
        if (const SEquipLowerLevData* lower = player.GetEquipLowerLevData(0, uint32_t(item.nLowerLevIdx)))
            pack.m_nLowerLevel = lower->m_byLowerLevel;
    return 0;
}

// Shows the error text for a failed operation, or the texts that must name an item while its slot
// still holds it, mainly losses (count below 0). Most gains are left to ShowItemResponseAfter.
// Kinds that the switch does not know are silent.
void KPlayerBase::ShowItemResponseBefore(int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3,
                                         int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot,
                                         int32_t& before, int32_t growWeapon) {
    K_GUARD_BEGIN
    (void)word2;
    (void)word3;
    if (code != 0) {
        ShowItemResponseError(kind, code, itemId, slot);
        return;
    }
    if (kind == EIPT_PickTreasure) {
        CItemAreaMain* backpack = GetItemAreaMain();
        // Notes the first empty slot, or -1 without a backpack, as the place where a picked
        // treasure will land. ShowItemResponseAfter takes it as its own `before`. It is written
        // for this kind only, so the caller must give the variable a value beforehand.
        before = backpack ? backpack->GetFirstEmptyIndex() : -1;
    }
    const SITEMATTR* attr = UseItemAttr(itemId);
    if (!attr || !CStringInfoManager::Exists()) return;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    SItemTextLink link;
    StartLink(attr, link);
    if (KindIn(kind, {1, 2, 5, 11, 16, 23, 26, 28, 66, 67, 68, 86, 88, 90, 92})) {
        if (!LinkFromArea(*this, GetItemAreaMain(), slot, itemId, u"Debug: ShowItemResponseBefore() ItemNotFound",
                          u"Debug: ShowItemResponseBefore() PackInChat", link))
            return;
    } else if (kind == 18) {
        if (!LinkFromArea(*this, GetStorageArea(), slot, itemId, u"Debug: ShowItemResponseBefore()1 ItemNotFound",
                          u"Debug: ShowItemResponseBefore()1 PackInChat", link))
            return;
    }
    const KBasicString& l = link.strText;
    auto show = [&](uint32_t id, const auto&... args) {
        ArmLink(link);
        strings->ShowGameMessage(id, args...);
    };

    // Kinds 66-68: a loss shows the count, a zero change the backpack's total.
    auto lossOrTotal = [&](bool coloured) {
        // A count of -3 shows 3. A count of 0 shows how many of the item the backpack holds. A
        // positive count leaves `shown` at 0 and nothing appears, nor does a total of 0.
        int32_t shown = 0;
        if (count < 0) shown = -count;
        else if (count == 0) {
            CItemAreaMain* backpack = GetItemAreaMain();
            shown = backpack ? backpack->GetTotalPushedByItemID(itemId) : 0;
        }
        if (shown <= 0) return;
        if (coloured) {
            ArmLink(link);
            strings->ShowColorGameMessage(kShownColour, 1002u, l, shown);
        } else {
            show(1002u, l, shown);
        }
    };
    switch (kind) {
        case 1: show(50038u, l); return;
        case 2: if (count < 0) show(50201u, l); return;
        case 5: show(1100u, l); return;
        case 11: show(50004u, l); return;
        case 16: show(2200u, l); return;
        case 18: show(50051u, l); return;
        case 23:
        case 26: {
            // An operation without a partner shows nothing. A partner id that finds no actor is
            // shown as its two number halves instead. When the actor is found but is not of the
            // kind this operation expects, no line appears.
            if (partnerLow == 0 && partnerHigh == 0) return;
            uint32_t partnerKind = 0;
            KBasicString name;
            if (!PartnerOf(partnerLow, partnerHigh, partnerKind, name)) {
                strings->ShowGameMessage(19111u, partnerLow, partnerHigh);
                return;
            }
            // The count is negative for an item given away, so it is turned round for the text.
            // The two strings take their arguments in different orders: 50033 has the name first,
            // 50036 has it last.
            if (kind == 23 && IsKind(partnerKind, KPawnBase::kPlayerActorKind)) show(50033u, name, l, -count);
            else if (kind == 26 && IsKind(partnerKind, KPawnBase::kNPCActorKind)) show(50036u, l, -count, name);
            return;
        }
        case 88: show(50036u, l, -count, u"NPC"); return;
        case 28:
        case 92:
            if (count < 0) show(50056u, l, -count);
            else show(50057u, l, count);
            return;
        case 66: if (count <= 0) lossOrTotal(true); return;
        case 67:
        case 68: if (count <= 0) lossOrTotal(false); return;
        case 86:
            // With the switch on, an operation marked as a grow-weapon one shows no line for kind
            // 86, neither here nor in ShowItemResponseAfter.
            if (SwitchOn(FO_ENABLEGROWWEAPON) && growWeapon) return;
            if (count < 0) show(50038u, l);
            return;
        case 90: if (count < 0) show(50038u, l); return;
        default: return;
    }
    K_GUARD_END(u"KPlayerBase::ShowItemResponseBefore")
}

// The second half of the pair, for items that have arrived. A non-zero code leaves at once because
// ShowItemResponseBefore has already shown its text. A gain is either stored with the item manager
// for later or shown straight away, never both, since each store is followed by a return.
void KPlayerBase::ShowItemResponseAfter(int32_t kind, int32_t code, uint32_t itemId, uint32_t word2, uint32_t word3,
                                        int32_t count, uint32_t partnerLow, uint32_t partnerHigh, int32_t slot,
                                        int32_t before, int32_t growWeapon) {
    K_GUARD_BEGIN
    (void)word2;
    (void)word3;
    if (code != 0) return;
    const SITEMATTR* attr = UseItemAttr(itemId);
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    if (items && items->m_bShowItemMsgTemp == 0) {
        // While the manager's flag is 0, kinds 3, 14 and 22 are stored whatever their count, but
        // kinds 2, 28 and 92 only when something was gained. A loss of those three falls through
        // to the code below, where the switch shows nothing for it.
        if (KindIn(kind, {3, 14, 22}) || (KindIn(kind, {2, 28, 92}) && count > 0)) {
            items->AddItemMsgTempData(kind, int32_t(itemId), count, int32_t(partnerLow), int32_t(partnerHigh), slot);
            return;
        }
        if (kind == EIPT_PickTreasure && attr && attr->wClassify <= 116) {
            if (before == -1) {
                if (IsDebugOutputOn() && CStringInfoManager::Exists())
                    CStringInfoManager::Instance()->ShowGameMessage(u"Debug: ShowItemResponseAfter() EIPT_PickTreasure -1");
                return;
            }
            // The slot stored here is the one noted before the treasure arrived, not the `slot`
            // argument. When none was free (-1), nothing is stored and only the debug line tells
            // of it.
            items->AddItemMsgTempData(kind, int32_t(itemId), count, int32_t(partnerLow), int32_t(partnerHigh), before);
            return;
        }
    }
    if (!attr || !CStringInfoManager::Exists()) return;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    SItemTextLink link;
    StartLink(attr, link);
    if (KindIn(kind, {2, 3, 13, 14, 22, 25, 28, 66, 67, 68, 70, 86, 90, 92}))
        if (!LinkFromArea(*this, GetItemAreaMain(), slot, itemId, u"Debug: ShowItemResponseAfter() ItemNotFound",
                          u"Debug: ShowItemResponseAfter() PackInChat", link))
            return;
    const KBasicString& l = link.strText;
    auto show = [&](uint32_t id, const auto&... args) {
        ArmLink(link);
        strings->ShowGameMessage(id, args...);
    };
    const bool gain = count > 0;
    switch (kind) {
        case 2: if (gain) show(50202u, l); return;
        case 3: show(50202u, l); return;
        case 13: show(50005u, l, count); return;
        case 14: show(2201u, l); return;
        case 22:
        case 25: {
            if (partnerLow == 0 && partnerHigh == 0) return;
            uint32_t partnerKind = 0;
            KBasicString name;
            if (!PartnerOf(partnerLow, partnerHigh, partnerKind, name)) {
                strings->ShowGameMessage(19111u, partnerLow, partnerHigh);
                return;
            }
            // The argument order must fit the loaded region's format of string 50034. Regions 3
            // and 7 take the count as the second argument, the others as the third; a number in
            // the place of a text would break the formatting.
            const int32_t region = KSystemConfig::LoadedRegionNo();
            const bool nameAfter = region == 3 || region == 7;
            if (kind == 22 && IsKind(partnerKind, KPawnBase::kPlayerActorKind)) {
                if (nameAfter) show(50034u, l, count, name);
                else show(50034u, name, l, count);
            } else if (kind == 25 && IsKind(partnerKind, KPawnBase::kNPCActorKind)) {
                if (nameAfter) show(50034u, name, count, l);
                else show(50034u, name, l, count);
            }
            return;
        }
        case 28:
        case 92: if (gain) show(50057u, l, count); return;
        case 66:
            if (gain) {
                ArmLink(link);
                strings->ShowColorGameMessage(kShownColour, 3u, l, count);
            }
            return;
        case 86:
            // A kind 86 that is not silenced here goes on to the shared line below and, like the
            // kinds there, shows only a gain.
            if (SwitchOn(FO_ENABLEGROWWEAPON) && growWeapon) return;
            [[fallthrough]];
        case 67:
        case 68:
        case 70:
        case 90: if (gain) show(3u, l, count); return;
        default: return;
    }
    K_GUARD_END(u"KPlayerBase::ShowItemResponseAfter")
}

// ---------------------------------------------------------------- item use

namespace {

KOrvanBackpackMainDlg* UseBackpackWindow() {
    return KWindowManager::Exists()
               ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind)
               : nullptr;
}

// The backpack window keeps a single pending use between the question and its answer. This
// function and FromConfirmInfo must stay mirror images: a field copied in one only would be lost
// when the player answers. byThird travels as byUseExtra.
KOrvanBackpackMainDlg::SConfirmItemInfo AsConfirmInfo(const KPlayerBase::SUseItemInfo& use) {
    KOrvanBackpackMainDlg::SConfirmItemInfo info;
    info.byUseSlot = use.bySlot;
    info.byUseCount = use.byCount;
    info.byUseExtra = use.byThird;
    info.dwUseItemID = use.dwItemID;
    return info;
}

KPlayerBase::SUseItemInfo FromConfirmInfo(const KOrvanBackpackMainDlg::SConfirmItemInfo& info) {
    return KPlayerBase::SUseItemInfo{info.byUseSlot, info.byUseCount, info.byUseExtra, info.dwUseItemID};
}

// A use box; box 47 carries the slot as its data (4 bytes, little-endian).
void UseBox(KPlayerBase* owner, uint32_t stringId, const KBasicString& arg, uint16_t code, int32_t slot) {
    // The slot travels with the box only for the replace-state question, because that one does not
    // store its use in the backpack window. Slot 130 goes out as 0x82, 0, 0, 0. The other boxes
    // pass null and a length of 0.
    const uint8_t data[4] = {uint8_t(slot), uint8_t(slot >> 8), uint8_t(slot >> 16), uint8_t(slot >> 24)};
    const bool carries = code == KPlayerBase::kUseReplaceStateBox;
    KOrvansWindowManager::MessageBox(stringId, arg, nullptr, 0, 24, owner, &KPlayerBase::MessageDlgCallBack, 4, 4, 1,
                                     0, code, 0, carries ? data : nullptr, carries ? 4 : 0, 0.0f, 0, 0, 0);
}

// A plain box (type 2) of a ready text.
void PlainBox(const KBasicString& text) {
    if (KWindowManager::Exists())
        KWindowManager::Instance()->MessageBox(&text, 2, nullptr, nullptr, 6, 6, 1, 0, 0xFFFF, 0, nullptr, 0, 0.0f, 0, 0,
                                               0);
}

// The string must take exactly one text argument. Strings that need a number, such as 19039 and
// 18808, are formatted by their callers.
KBasicString FormatString(uint32_t id, const KBasicString& arg) {
    KBasicString format, text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, format);
    text.sprintf(format.c_str(), arg.c_str());
    return text;
}

// Functions 60, 61 and 82 (pet potions): a pet on duty (13869) at the
// item's minimum level (13801).
int CheckPetPotionItem(KPlayerBase& player, const SITEMATTR& attr) {
    // A pet potion acts on the pet on duty: its record must be held, at
    // the item's minimum level or above.
    const SPetAttrInfo* pet = player.GetOnDutyPet();
    if (!pet) {
        ShowItemString(13869);
        return -1;
    }
    // A pet exactly at the item's minimum level is accepted.
    if (pet->byLevel < attr.byMinLev) {
        ShowItemString(13801);
        return -1;
    }
    return 0;
}

// The commanded pet's pawn (S2CChangeInCmdPet names it), found by its
// object id in the world: a pet that is not marked destroyed, or null.
KPawnBase* CommandedPetPawn(const KPlayerBase& player) {
    const uint64_t pawnId = player.GetOnDutyPetActorID();
    KActor* actor = nullptr;
    if (pawnId && KOrvansController::s_pBridge)
        KOrvansController::s_pBridge->FindKActor(uint32_t(pawnId), uint32_t(pawnId >> 32), &actor);
    // The id may belong to something that is not a usable pet, so kind and class are both checked.
    // The class test is what makes the static_cast below valid.
    if (!actor || actor->IsDestroyed() || actor->GetActorKind() != KPlayerBase::kPetActorKind ||
        !actor->IsKindOf(KRUNTIME_CLASS(KPawnBase)))
        return nullptr;
    return static_cast<KPawnBase*>(actor);
}

// Function 85 (a state for the commanded pet): the pet's pawn must be in
// the world (13869), the state known, not refused by the pet's states
// (19007) and of no group the pet holds under another state (19098).
int CheckPetStateItem(const KPlayerBase& player, const SITEMATTR& attr) {
    KPawnBase* pet = CommandedPetPawn(player);
    if (!pet) {
        ShowItemString(13869);
        return -1;
    }
    // The state id comes from an item argument and is cast to 16 bits further down. Without the
    // range test, 65536 would turn into state 0 there. An id out of range or without a record is
    // refused without a text.
    const int32_t stateId = attr.GetArgument(0);
    const SStateData* state = CStateManager::Exists() && stateId >= 0 && stateId <= 0xFFFF
                                  ? CStateManager::Instance()->GetStateData(uint32_t(stateId))
                                  : nullptr;
    if (!state) return -1;
    if (pet->CheckSkillStatePileResult(uint16_t(stateId)) == 2) {
        ShowItemString(19007);
        return -1;
    }
    // Another state of the same group already on the pet.
    for (KStateBase* listed : pet->m_vecpSkillState) {
        // Only a different state of the same group blocks the item. The same state already on the
        // pet does not count here; whether it may be given again was settled by the pile check
        // above.
        const SStateData* on = listed ? listed->m_pStateData : nullptr;
        if (on && on->wGroupID == state->wGroupID && on->wStateID != state->wStateID) {
            ShowItemString(19098);
            return -1;
        }
    }
    return 0;
}

// Function 80: the ring bar and FUNCOPTRINGSIZE allow the slot; -1 or 0.
int CheckRingSlotItem(const SITEMATTR& attr) {
    // A ring-slot item opens the second slot (argument 0) or the third
    // (argument 1) of the ring bar: the ring size must allow it and the bar
    // must stand just before it.
    const int32_t rings = SEquipWindowHooks::RingBarOpenSize();
    // `rings` is how far the bar is open now, `size` how far the option lets it open. For argument
    // 1 with a size of 3, a bar at 2 passes, a bar at 3 shows 19160 and one at 1 shows 19161.
    // Without the function options the size is 0 and both arguments are refused.
    if (rings < 0) return -1;
    const CFunctionOption* options =
        CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    const int32_t size = options ? options->GetValue(FO_FUNCOPTRINGSIZE) : 0;
    switch (attr.GetArgument(0)) {
        case 0:
            if (size < 2) {
                ItemDebugLine(u"FuncOptRing ERROR A");
                return -1;
            }
            if (rings > 1) {
                ShowItemString(19159);
                return -1;
            }
            return 0;
        case 1:
            if (size < 3) {
                ItemDebugLine(u"FuncOptRing ERROR B");
                return -1;
            }
            if (rings != 2) {
                ShowItemString(rings > 2 ? 19160 : 19161);
                return -1;
            }
            return 0;
        default: return 0;
    }
}

}  // namespace

int KPlayerBase::ProcUseItem_Check(const SUseItemInfo& use, int32_t confirmed) {
    K_GUARD_BEGIN
    (void)confirmed;
    // The checks run in this order: cool-down, item still in its slot, item rules, open windows,
    // the player's state and last the item's own function. The first failure ends the use with -1,
    // before anything is sent.
    if (CheckItemCoolDown(use.dwItemID, 1) != 0) return -1;
    CCompItemData* item = nullptr;
    // The id and the slot must both fit. This matters for uses that come back from a question box,
    // since the backpack may have changed while the box was open.
    if (GetItemAreaMain()->GetItemByIDIndex(use.dwItemID, use.bySlot, item) != 0 || !item) return -1;
    const SITEMATTR* attr = UseItemAttr(use.dwItemID);
    if (!attr) return -1;
    const int32_t code = CheckItemUsable(attr, item);
    // Code 35 from the rent rule does not stop the use; the request goes to the server as for a
    // usable item. CheckItemUsable returns at the first rule that fails, so an item with code 35
    // has not been tested against the map, cape and disarm rules that follow.
    if (code != 0 && code != 35) {
        ShowItemResponseError(EIPT_UseItem, code, use.dwItemID, use.bySlot);
        return -1;
    }
    const int32_t ui = CheckUIUsable(use.dwItemID);
    if (ui != 0) {
        ShowItemResponseError(EIPT_UseItem, ui, use.dwItemID, use.bySlot);
        return -1;
    }
    const int32_t cls = attr->wClassify;
    // Some classes skip the test of the player's state: class 503 in states 11 and 16 only, and
    // the five classes of `anyState` in all states. Any other item needs CheckIsLegalCommand, and
    // its refusal has a text only in state 10.
    const bool stallUse = cls == 503 && (m_nPlayerStateId == 11 || m_nPlayerStateId == 16);
    const bool anyState = cls == 212 || cls == 213 || cls == 214 || cls == 225 || cls == 226;
    if (!stallUse && !anyState && !CheckIsLegalCommand(8)) {
        if (m_nPlayerStateId == 10 && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(18931);
        return -1;
    }
    return ProcUseItem_CheckFunction(use.dwItemID) == -1 ? -1 : 0;
    K_GUARD_END(u"KPlayerBase::ProcUseItem_Check")
}

int KPlayerBase::ProcUseItem_CheckFunction(uint32_t itemId) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = UseItemAttr(itemId);
    if (!attr) return -1;
    const int32_t function = attr->byFunction;
    // 0 lets the use go on and -1 stops it. Several functions are refused while a question box is
    // open, because their own windows or the target pick would overwrite the one pending use kept
    // in the backpack window.
    switch (function) {
        case 1:
            // A turn-equipment item waits while the turn-equipment bar forbids it.
            if (SEquipWindowHooks::TurnBarForbidsUse() && CItemManager::Exists() &&
                CItemManager::Instance()->IsTurnEquipItem(itemId) == 1) {
                ItemDebugLine(u"KOrvanTurnEquipBarDlg::OnCommand() FORBID");
                return -1;
            }
            return 0;
        case 12: case 69: case 76: case 77: return -1;
        case 50: case 55: case 58: case 66: case 67: case 68: case 70: return m_bConfirmBoxOpen ? -1 : 0;
        case 56: return m_bConfirmBoxOpen || !SwitchOn(FO_EQUIPIDENTIFYNPC) ? -1 : 0;
        case 2:
            // The command is tested here only while the switch is on and the player is not riding.
            // In all other cases function 2 goes on without a text.
            if (SwitchOn(FO_ENABLESHOWMOREGAMEMESSAGE) && !IsRiding() && !CheckIsLegalCommand(18)) {
                ShowCommonLegalCommandMsg(1265);
                return -1;
            }
            return 0;
        case 60: case 61: case 82: return CheckPetPotionItem(*this, *attr);
        case 85: return CheckPetStateItem(*this, *attr);
        case 80: return m_bConfirmBoxOpen ? -1 : CheckRingSlotItem(*attr);
        // 89 is the highest function this client lets through: 89 passes and 90 is refused. A new
        // function above it needs this limit raised as well as its own case.
        default: return function > 89 ? -1 : 0;
    }
    K_GUARD_END(u"KPlayerBase::ProcUseItem_CheckFunction")
}

int KPlayerBase::ProcUseItem_DoFunction(const SUseItemInfo& use) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = UseItemAttr(use.dwItemID);
    if (!attr) return -1;
    // The client's own part of a use, such as a target pick or a choice window. ProcUseItem_Do
    // does not read the result and sends its request even when this returns -1, so a reason to
    // stop a use belongs in ProcUseItem_CheckFunction.
    switch (attr->byFunction) {
        case 12: case 69: case 79: return -1;
        case 50: case 55: case 56: case 58: case 66: case 70:
            // A tool that acts on an item the player picks next: the cursor
            // picks the target; the backpack window keeps the tool's record,
            // which the pick reads (the repair box names its endurance).
            if (KOrvanBackpackMainDlg* window = UseBackpackWindow()) window->SetConfirmItemInfo(AsConfirmInfo(use));
            if (!KOrvansWindowManager::Exists()) return -1;
            return KOrvansWindowManager::Instance()->StartMouseSelectItem(attr->byFunction, 0, nullptr);
        case KOrvanSingleLifeSkillForgetDlg::kItemFunction: {
            // The forgetting item opens the window only for a player with a
            // learned life skill; without one an OK box says so.
            auto* forget = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanSingleLifeSkillForgetDlg>(
                                                          KOrvanSingleLifeSkillForgetDlg::kKind)
                                                    : nullptr;
            if (!forget) return 0;
            forget->GetLearnedLivingSkills(forget->m_vecLearned);
            // The list was refreshed from the player's skills just above, so an empty one means
            // that there is nothing to forget at this moment. The pending use is stored only after
            // this test, which leaves the old record alone when the window does not open.
            if (forget->m_vecLearned.Count() == 0) {
                KBasicString text;
                if (CStringInfoManager::Exists())
                    CStringInfoManager::Instance()->GetStringInfoData(KOrvanSingleLifeSkillForgetDlg::kNoSkillText, text);
                PlainBox(text);
                return 0;
            }
            if (KOrvanBackpackMainDlg* window = UseBackpackWindow()) window->SetConfirmItemInfo(AsConfirmInfo(use));
            KWindowManager::Instance()->ShowDialog(50, KOrvanSingleLifeSkillForgetDlg::kKind, 0);
            return 0;
        }
        case 67: case 68:
            // The pet choice window picks the pet the item acts on; the
            // backpack window keeps the item's record for its answer.
            SPlayerPetHooks::ChoosePetForItem(attr->byFunction == 67 ? 4 : 5, 0x12, false);
            if (KOrvanBackpackMainDlg* window = UseBackpackWindow()) window->SetConfirmItemInfo(AsConfirmInfo(use));
            return 0;
        case 72: case 73: case 84: case 86: {
            if (KOrvanBackpackMainDlg* window = UseBackpackWindow()) window->SetConfirmItemInfo(AsConfirmInfo(use));
            if (KWindowManager::Exists()) KWindowManager::Instance()->HideAllExclusiveDialog(0);
            const int32_t function = attr->byFunction;
            // Only the four functions of this case get here, so what remains after the three tests
            // is 86, which gives 11.
            const int32_t type = function == 72 ? 7 : function == 73 ? 8 : function == 84 ? 9 : 11;
            SPlayerPetHooks::ChoosePetForItem(type, function == 72 || function == 73 ? 0x12 : 0x32, true);
            return 0;
        }
        default: return 0;
    }
    K_GUARD_END(u"KPlayerBase::ProcUseItem_DoFunction")
}

// Must be called only after ProcUseItem_Check has passed, as C2SUseItem does; it repeats none of
// the checks. `confirmed` is reduced to 0 or 1 and tells the server whether the player has already
// agreed to its question.
int KPlayerBase::ProcUseItem_Do(const SUseItemInfo& use, int32_t confirmed) {
    K_GUARD_BEGIN
    ProcUseItem_DoFunction(use);
    SendRecord(eDestServerType_Game, eMainFuncType_Backpack, 8,
               SUseItemRequest{1, use.bySlot, uint8_t(confirmed ? 1 : 0), 17, use.dwItemID});
    return 0;
    K_GUARD_END(u"KPlayerBase::ProcUseItem_Do")
}

// The one way to a use request, taken by a direct use and by the answers to the question boxes.
// The checks therefore run again after an answer, when the item, the player's state or the map may
// no longer be the same.
int KPlayerBase::C2SUseItem(const SUseItemInfo& use, int32_t confirmed) {
    K_GUARD_BEGIN
    if (ProcUseItem_Check(use, confirmed) != 0) return -1;
    ProcUseItem_Do(use, confirmed);
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SUseItem")
}

int KPlayerBase::SetUseItemPackage(int32_t slot) {
    K_GUARD_BEGIN
    SPLAYERITEM head;
    // The item is read from the slot at the moment of use, so an empty slot ends here. A return of
    // 0 from this function means that the request was sent or that a question is open; -1 means
    // the use was refused.
    if (GetItemAreaMain()->GetItemByIdx_ITEM(slot, head) != 0 || head.GetItemID() == 0) return -1;
    const SITEMATTR* attr = UseItemAttr(head.GetItemID());
    if (!attr) return -1;
    // The skill's first state tested on a pawn: a state the pawn refuses
    // shows why (-1), one that replaces another asks first (box 47, 0);
    // otherwise the use goes on (1).
    const auto testState = [this, attr, slot](KPawnBase& target, uint16_t state) -> int {
        const int pile = target.CheckSkillStatePileResult(state);
        // The three refusals share one box and differ in their string only: 2 gives 19007, 1 gives
        // 19008 and 3 gives 19098.
        if (pile == 2 || pile == 1 || pile == 3) {
            PlainBox(FormatString(pile == 2 ? 19007 : pile == 1 ? 19008 : 19098, attr->strItemName));
            return -1;
        }
        if (pile == 5) {
            const SStateData* record = CStateManager::Exists() ? CStateManager::Instance()->GetStateData(state) : nullptr;
            if (!record) return -1;
            KBasicString format, text;
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(19039, format);
            // Whole division: a time of 9000 shows 2 and anything below 3600 shows 0.
            text.sprintf(format.c_str(), record->nContinueTime / 3600);
            PlainBox(text);
            return -1;
        }
        if (target.CheckSkillStateExculsiveResult(state) == 4 && !m_bConfirmBoxOpen) {
            // Set before the box opens and cleared by UseBoxAnswer. While it is set, no second
            // question can be asked.
            m_bConfirmBoxOpen = 1;
            UseBox(this, 19009, attr->strItemName, kUseReplaceStateBox, slot);
            return 0;
        }
        return 1;
    };
    const SSkillAttr* skill = nullptr;
    // Only these functions keep a skill in arguments 0 and 1. For the rest `skill` stays null, and
    // no state is tested before the use.
    if ((attr->byFunction == 1 || attr->byFunction == 60 || attr->byFunction == 61 || attr->byFunction == 82) &&
        CSkillManager::Exists())
        skill = CSkillManager::Instance()->GetSkillData(uint16_t(attr->GetArgument(0)), uint8_t(attr->GetArgument(1)));
    // Guards the reads of vecGiveState[0] below: a skill that gives no state has no first entry.
    const bool stated = skill && !skill->vecGiveState.IsEmpty();
    // Skill items: the skill's first state, tested on the player.
    if (attr->byFunction == 1 && stated) {
        // 0 and below both end the call here: either the player was refused or the question is
        // open and its answer will carry on the use. Only 1 goes further.
        const int tested = testState(*this, skill->vecGiveState[0]);
        if (tested <= 0) return tested;
    }
    // Pet skill items: the same tests on the commanded pet; without it (or
    // without a state to test) a skill the pet bot still cools is refused,
    // and while the pet bot's window exists a skill without a record, whose
    // cool-down cannot be read, is refused as the pet's own supply check
    // refuses it.
    if (attr->byFunction == 60 || attr->byFunction == 61 || attr->byFunction == 82) {
        KPawnBase* pet = stated ? CommandedPetPawn(*this) : nullptr;
        if (pet) {
            const int tested = testState(*pet, skill->vecGiveState[0]);
            if (tested <= 0) return tested;
        } else if (skill ? SPetBotHooks::CoolDownRunning(skill->wCoolDownID) : SPetBotHooks::HasPetBot()) {
            return -1;
        }
    }
    const SUseItemInfo use{uint8_t(slot), 1, 0, head.GetItemID()};
    // Without this flag the use goes out at once. It is marked as not confirmed, so the server can
    // still come back with a question of its own, which S2CUseItem handles.
    if (!(attr->dwSystemFunctionFlag & 0x8000u)) return C2SUseItem(use, 0);
    // Ask before use.
    KBasicString question;
    // An item with a question text of its own gets the general question 18952 with that text on a
    // new line. Without one, classes 504 and 511 have special strings and the rest take 18952
    // alone.
    if (attr->nUseConfirmStringID == 0) {
        if (attr->wClassify == 504) {
            question = FormatString(18955, attr->strItemName);
        } else if (attr->wClassify == 511) {
            // For class 511, argument 0 is the id of another item, and the number in the question
            // is that other item's argument 0. When that item is unknown there is nothing to ask,
            // and the use is refused.
            const SITEMATTR* target = UseItemAttr(uint32_t(attr->GetArgument(0)));
            if (!target) return -1;
            KBasicString format;
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(18808, format);
            question.sprintf(format.c_str(), target->GetArgument(0));
        } else {
            question = FormatString(18952, attr->strItemName);
        }
    } else {
        KBasicString extra;
        if (CStringInfoManager::Exists())
            CStringInfoManager::Instance()->GetStringInfoData(uint32_t(attr->nUseConfirmStringID), extra);
        question = FormatString(18952, attr->strItemName);
        question += u"\n";
        question += extra;
    }
    // The open box and the window are tested before the flag is set. A flag set without a box
    // would have no answer to clear it, and later questions would be refused.
    if (m_bConfirmBoxOpen) return -1;
    KOrvanBackpackMainDlg* window = UseBackpackWindow();
    if (!window) return -1;
    m_bConfirmBoxOpen = 1;
    // The use is stored before the box opens, because UseBoxAnswer reads it back from the window
    // when the player agrees.
    window->SetConfirmItemInfo(AsConfirmInfo(use));
    KWindowManager::Instance()->MessageBox(&question, 24, this, &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0,
                                           kUseAskBox, 0, nullptr, 0, 0.0f, 0, 0, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::SetUseItemPackage")
}

namespace {

// The shown backpack plays a use's effect on the slot, the bar over the
// icons linking the item.
void PlayUseEffects(uint32_t itemId, int32_t slot) {
    KOrvanBackpackMainDlg* window = UseBackpackWindow();
    if (window && !window->IsHidden()) window->OnSpawnEffect(itemId, slot);
    if (KOrvanShortcutDlg* bar = KOrvanShortcutDlg::Find()) bar->OnSpawnEffect(itemId);
}

}  // namespace

int KPlayerBase::S2CUseItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SUseItemAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    const SITEMATTR* attr = UseItemAttr(answer.dwItemID);
    // The type decides what follows. 0: the item was used up. 1: the client must now cast the
    // item's skill. 2 and 3: the server asks the player first. Any other value is itself the
    // result code, so 27 shows the text for code 27.
    switch (answer.byType) {
        case 0: {
            if (!attr) return -1;
            // The use is turned into a transaction with a single command and given to
            // ProcTransaction_Backpack, so the item is not taken out of its slot here by hand. For
            // an item in slot 12 the command has index 12 and count -1, which takes one away. The
            // server's eight check sums go with it.
            auto transaction = std::make_unique<SBackpackTransaction>();
            transaction->byProcType = EIPT_UseItem;
            transaction->byResult = 0;
            transaction->byCmdCount = 1;
            transaction->byShowMode = 2;
            for (int i = 0; i < 8; ++i) transaction->unCheckSum[i] = answer.arrdwCheckSum[i];
            SItemTransCmd& command = transaction->arrCmd[0];
            command.byPage = 0xFF;
            command.nIndex = answer.bySlot;
            command.nCount = -1;
            command.sItem.SetItemID(answer.dwItemID);
            ProcTransaction_Backpack(*transaction);
            if (m_bMainPlayer) PlayUseEffects(answer.dwItemID, answer.bySlot);
            // Only items with this flag start their cool-down on this answer.
            if (attr->dwSystemFunctionFlag & 0x10000u) StartItemCoolDown(answer.dwItemID);
            return 0;
        }
        case 1:
            if (!attr) {
                CLogManager::Instance()->LogMessage(1, kLogCategory, u"S2CUseItem() NON EXISTED itemid=%d \n",
                                                    int32_t(answer.dwItemID));
                return -1;
            }
            // Function 1 has its skill in arguments 0 and 1. Function 25 holds a career in
            // argument 0 and two skills: arguments 1 and 2 when the player's career descends from
            // it, otherwise 3 and 4. Without a career manager the second skill is taken.
            if (attr->byFunction == 1 || attr->byFunction == 25) {
                if (attr->byFunction == 1) {
                    // A skill item that went out plays its use effect on the
                    // slot, as a used item does.
                    if (C2SUseSkill(uint16_t(attr->GetArgument(0)), uint8_t(attr->GetArgument(1)), answer.bySlot) == 0 &&
                        m_bMainPlayer)
                        PlayUseEffects(answer.dwItemID, answer.bySlot);
                } else if (CCareerManager::Exists() &&
                         CCareerManager::Instance()->IsInheritCareer(GetCareer(), uint16_t(attr->GetArgument(0))))
                    C2SUseSkill(uint16_t(attr->GetArgument(1)), uint8_t(attr->GetArgument(2)), answer.bySlot);
                else
                    C2SUseSkill(uint16_t(attr->GetArgument(3)), uint8_t(attr->GetArgument(4)), answer.bySlot);
                return 0;
            }
            ItemDebugLine(u"Debug：S2CUseItem() byFunction");
            return -1;
        case 2:
        case 3: {
            // A question that arrives while another box is open is dropped and counts as handled.
            // Storing its use would replace the record that the open box still needs.
            if (m_bConfirmBoxOpen) return 0;
            KOrvanBackpackMainDlg* window = UseBackpackWindow();
            if (!window || !attr) return -1;
            m_bConfirmBoxOpen = 1;
            // The slot, count, third value and id are stored as the server sent them, and the
            // agreed use is sent again from this record. The 0 passed to UseBox is not read, since
            // these boxes carry no slot.
            window->SetConfirmItemInfo(
                AsConfirmInfo(SUseItemInfo{answer.bySlot, answer.byCount, answer.byThird, answer.dwItemID}));
            UseBox(this, answer.byType == 2 ? 18930 : 18929, attr->strItemName,
                   answer.byType == 2 ? kUseServerAskBox2 : kUseServerAskBox3, 0);
            return 0;
        }
        default:
            ShowItemResponseError(EIPT_UseItem, answer.byType, answer.dwItemID, answer.bySlot);
            return -1;
    }
    K_GUARD_END(u"KPlayerBase::S2CUseItem")
}

void UseBoxAnswer(KPlayerBase& player, int32_t answer, uint16_t functionCode, int32_t userSlot) {
    // Cleared first and for every answer, a refusal included. It must come before C2SUseItem,
    // because ProcUseItem_CheckFunction refuses several functions while the flag is set, and an
    // agreed use would then stop at its own box.
    player.m_bConfirmBoxOpen = 0;
    if (answer != 8) return;
    if (functionCode == KPlayerBase::kUseReplaceStateBox) {
        SPLAYERITEM head;
        // The slot comes back through the box's data, so its range is tested again, and the id is
        // read from what lies there now.
        if (userSlot < 0 || userSlot >= 140 || player.GetItemAreaMain()->GetItemByIdx_ITEM(userSlot, head) != 0 ||
            head.GetItemID() == 0)
            return;
        // This goes straight to C2SUseItem and not through SetUseItemPackage, whose state test
        // would ask the same question again.
        player.C2SUseItem(KPlayerBase::SUseItemInfo{uint8_t(userSlot), 1, 0, head.GetItemID()}, 0);
        return;
    }
    KOrvanBackpackMainDlg* window = UseBackpackWindow();
    if (!window) return;
    const KPlayerBase::SUseItemInfo pending = FromConfirmInfo(window->GetConfirmItemInfo());
    // The client's own question sends 0, because the server has not asked yet. The boxes that the
    // server opened send 1, which tells it that the player agreed.
    player.C2SUseItem(pending, functionCode == KPlayerBase::kUseAskBox ? 0 : 1);
}

// 0 when no open window forbids using the item, else a result code
// (least form: 0; the windows that forbid items come with them).
int32_t KPlayerBase::CheckUIUsable(uint32_t itemId) const {
    K_GUARD_BEGIN
    // Only the repair hammer opens a window of its own: it is refused while
    // another exclusive window keeps the repair window from showing.
    constexpr uint32_t kRepairItem = 100011;
    constexpr int32_t kRefused = 42;
    if (itemId != kRepairItem || !KWindowManager::Exists()) return 0;
    KWindowManager* manager = KWindowManager::Instance();
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    // The English region has its own repair window, so the right one must be asked for. When it
    // does not exist, the hammer is not refused here.
    KDialogBase* repair = manager->GetDialog(uint16_t(english ? eDialog_RepairExtendDlg : eDialog_RepairDlg));
    return repair && manager->CheckWindowExclusive(repair, 0) ? kRefused : 0;
    K_GUARD_END(u"KPlayerBase::CheckUIUsable")
}
