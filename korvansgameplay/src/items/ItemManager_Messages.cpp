// The item manager's messages: the item extension (50/14), the extension
// data kept across moves and swaps, the held-back item responses, the block
// of non-state items (48/3), the forbidden backpack pages (46/15, 46/16) and
// the account's character names (50/18).
//
// Every count and length of a message is checked against what arrived
// before anything is looked up or changed; a refused message changes
// nothing and logs one line.
#include <algorithm>
#include <cstring>

#include "items/KOrvanPaymentUnbindDlg.h"
#include "base/GuildHooks.h"
#include "base/StringInfoManager.h"
#include "base/TradeWindowHooks.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "items/BackpackTransaction.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanItemManufactDlg.h"
#include "items/ItemMessages.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanItemMountDlg.h"
#include "items/KOrvanStorageMainDlg.h"
#include "pawn/KOrvansController.h"
#include "pawn/KPlayerBase.h"
#include "skills/KOrvanShortcutDlg.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"

namespace {

// Category given with each error line this code writes to the log, so the item messages can be
// told apart there.
constexpr int kItemMessageLogCategory = 13;
constexpr uint8_t kItemFunctionMain = 50;
constexpr uint8_t kBackpackMain = 46;
constexpr uint8_t kLifeSkillItemMain = 48;
constexpr uint8_t kRequestRoute = 3;
// The command of CheckIsLegalCommand that a manufacture or crystallize
// block needs.
constexpr int32_t kLegalNonStateItem = 21;
// Dialog kinds of the two life-skill windows. S2CBlockNonStateItem shows them by kind, and finds
// the manufacture dialog by the same number, so the lookup and the show must stay in step.
constexpr uint16_t kManufactDlg = 0x305;
constexpr uint16_t kCrystalizeDlg = 0x306;

// Formats the line, logs it as an error, shows it in the game too when debug output is on, and
// returns -1. That fixed result lets a handler refuse a message in one statement: return
// ItemMessageError(...).
template <class... A>
int ItemMessageError(const char16_t* format, A... args) {
    KBasicString line;
    line.sprintf(format, args...);
    // The finished line goes in as an argument of "%s\n", not as the format itself, so a percent
    // sign inside it is not read as a second format code.
    CLogManager::Instance()->LogMessage(LOG_ERROR, kItemMessageLogCategory, u"%s\n", line.c_str());
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
    return -1;
}

// For cases that are worth seeing while debugging but are no error: nothing reaches the log, and
// without debug output the call does nothing.
void ItemMessageDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void UpdateBackpackWindows(KPlayerBase* player) {
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateBackpackUI(player);
}

// Finds the player whose items an extension answer describes. A null result has already been
// reported by ItemMessageError, so the caller only has to stop.
KPlayerBase* FindExtensionTarget(uint64_t id) {
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    // The main player is matched by id first, so answers about one's own items need neither a
    // bridge nor an actor lookup.
    if (main && main->GetObjectID() == id) return main;
    // The bridge that is dispatching right now comes before the controller's stored one; the
    // stored one serves when no dispatch is running.
    GameClientBridge* bridge = GameClientBridge::Dispatching() ? GameClientBridge::Dispatching() : KOrvansController::s_pBridge;
    KActor* actor = nullptr;
    // The lookup takes the 64-bit id as two halves, low first: 0x0000000200000005 is passed as 5
    // and 2. Only a result of 1 together with a non-null actor counts as found.
    if (!bridge || bridge->FindKActor(uint32_t(id), uint32_t(id >> 32), &actor) != 1 || !actor) {
        ItemMessageError(u"ERROR: S2CGetItemExtension FindKActor");
        return nullptr;
    }
    // An actor of another kind (a pet, an NPC) has no item areas.
    KPlayerBase* player =
        actor->GetActorKind() == KPlayerBase::kPlayerActorKind ? dynamic_cast<KPlayerBase*>(actor) : nullptr;
    if (!player) ItemMessageError(u"ERROR: S2CGetItemExtension pTarget NULL");
    return player;
}

// Gives the area's name for log lines. The default also catches values that are no area at all,
// because S2CGetItemExtension asks for the name before it has checked the type; an unknown type is
// then logged as EIRA_GuildStorage in a data-length error.
const char16_t* AreaName(uint8_t area) {
    switch (area) {
        case CItemManager::EIRA_Backpack: return u"EIRA_Backpack";
        case CItemManager::EIRA_Equip: return u"EIRA_Equip";
        case CItemManager::EIRA_Storage: return u"EIRA_Storage";
        case CItemManager::EIDA_Stall: return u"EIDA_Stall";
        case CItemManager::EIDA_P2PTrade: return u"EIDA_P2PTrade";
        default: return u"EIRA_GuildStorage";
    }
}

// The punch-hole window (its dialog kind by region).
constexpr uint16_t kPunchHoleDlgEnglish = 0x331;
constexpr uint16_t kPunchHoleDlg = 0x321;

// A shown punch-hole window redraws its texts: an
// item's extension may change its sockets and the texts.
void RefreshPunchHoleWindow() {
    if (!KWindowManager::Exists()) return;
    const uint16_t kind =
        KSystemConfig::Instance()->IsEnglishRegion() ? kPunchHoleDlgEnglish : kPunchHoleDlg;
    // The kind must be chosen by region before the lookup, since the window is registered under
    // one of two numbers. A missing or hidden window is left alone.
    auto* dialog = KWindowManager::Instance()->FindDialog<KOrvanItemPunchHoleVirClass>(kind);
    if (!dialog || dialog->m_bHidden) return;
    dialog->UpdateRenderString();
}

// Unpacks one item's extension into a copy first, so an item whose data
// does not unpack keeps what it had. The bytes read, or -1.
int32_t UnpackExtension(CCompItemData& item, int32_t withHead, const uint8_t* data, int32_t length) {
    CCompItemData scratch(item);
    const int32_t used = scratch.Unpack_New3(withHead, data, length);
    // A used length beyond the given one means the item was read past its own data. It is refused
    // before the copy is assigned back, and the check also keeps the caller's running offset
    // within the block.
    if (used < 0 || used > length) return -1;
    item = scratch;
    return used;
}

}  // namespace

// ---------------------------------------------------------------- item extension

int CItemManager::C2SGetItemExtension(uint8_t areaType, uint8_t page, int32_t targetLow, int32_t targetHigh,
                                      uint8_t itemLink) {
    // Asks for the extension data of one page of an area, and returns 0 once the request is sent.
    // The data comes later through S2CGetItemExtension.
    K_GUARD_BEGIN
    SItemExtensionRequest request;
    request.byAreaType = areaType;
    request.byPage = page;
    request.byItemLink = itemLink;
    // Both halves pass through uint32_t before they are widened. With low = -1 and high = 1 this
    // gives 0x00000001FFFFFFFF; widening the signed low half directly would set all upper bits and
    // lose the high half.
    request.qwTargetID = uint64_t(uint32_t(targetLow)) | uint64_t(uint32_t(targetHigh)) << 32;
    SendRecord(kRequestRoute, kItemFunctionMain, 14, request);
    return 0;
    K_GUARD_END(u"CItemManager::C2SGetItemExtension")
}

// Applies an extension answer: the head is read and bounded, the owner found, then the area type
// picks where items are looked up. Refreshes of windows and values come after the items of the
// area, so a handler that stops early with -1 skips them. Items unpacked before a bad entry keep
// their new data.
int CItemManager::S2CGetItemExtension(CMessageReader& message) {
    K_GUARD_BEGIN
    SItemExtensionAnswerHead head;
    if (!ReadRecord(message, head)) return -1;
    const char16_t* area = AreaName(head.byAreaType);
    // The item-information mode ("!ItemInfo") names every answer.
    if (KOrvanTipReferenceData::IsItemInfoMode() && CStringInfoManager::Exists()) {
        KBasicString line;
        line.sprintf(u"DEBUG:Receive Resp ItemExtTIP Update, Type=%d, Page=%d, Item count=%d", int32_t(head.byAreaType),
                     int32_t(head.byPageID), int32_t(head.byItemCount));
        CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
    }
    // The data block must lie within the message before anything is looked up.
    if (head.wDataLen > message.Remaining())
        return ItemMessageError(u"ERROR: S2CGetItemExtension %s pGetExtRes->wDataLen=%d past the %d bytes received",
                                area, int32_t(head.wDataLen), int32_t(message.Size()));
    // Points into the message's own buffer, so it is valid only as long as the message is.
    // Everything below must stay within dataLen bytes from here.
    const uint8_t* data = message.Current();
    const int32_t dataLen = head.wDataLen;
    // The owner first, then the area of its items.
    KPlayerBase* target = FindExtensionTarget(head.qwTargetID);
    if (!target) return -1;
    // Types above EIRA_GuildStorage stop here, which is what lets the switch below treat its
    // default case as the guild storage.
    if (head.byAreaType > EIRA_GuildStorage)
        return ItemMessageError(u"ERROR: S2CGetItemExtension pGetExtRes->byAreaType=%d", int32_t(head.byAreaType));
    // May be null. The owner of the items can be another player, so the refreshes below test main
    // separately from target.
    KPlayerBase* main = KPlayerBase::s_pMainPlayer;
    // Null when the window manager does not exist; the item data is still applied then and only
    // the window refresh is left out.
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;

    // The items of an area: a link (u16), then the item's tagged form.
    auto eachItem = [&](auto&& lookUp, int32_t withHead) -> int {
        int32_t at = 0;
        for (int32_t i = 0; i < head.byItemCount; ++i) {
            // Two bytes must remain for the link. With dataLen 10 and at 9 the sum is 11, so the
            // walk stops before data[at + 1] would be read outside the block.
            if (at + 2 > dataLen) {
                KBasicString line;
                line.sprintf(u"ERROR: S2CGetItemExtension %s nOffset=%d pGetExtRes->wDataLen=%d", area, at, dataLen);
                CLogManager::Instance()->LogMessage(LOG_ERROR, kItemMessageLogCategory, u"%s\n", line.c_str());
                ItemMessageDebug(line.c_str());
                return -1;
            }
            // The link is stored low byte first: the bytes 0x05 0x01 give 0x0105, which is 261.
            const int32_t link = int32_t(data[at]) | int32_t(data[at + 1]) << 8;
            at += 2;
            CCompItemData* item = lookUp(link);
            // No message here, because the lookups passed in report their own failure with the
            // link that missed.
            if (!item) return -1;
            const int32_t used = UnpackExtension(*item, withHead, data + at, dataLen - at);
            if (used < 0) {
                KBasicString line;
                line.sprintf(u"ERROR: S2CGetItemExtension %s Unpack_New byItemLink=%d nItemLen=%d", area, link,
                             dataLen - at);
                CLogManager::Instance()->LogMessage(LOG_ERROR, kItemMessageLogCategory, u"%s\n", line.c_str());
                ItemMessageDebug(line.c_str());
                return -1;
            }
            // Entries have no length field of their own. The next one starts where the unpacking
            // stopped, so a wrong byte count in one item would shift every entry after it.
            at += used;
            // Cleared only after a successful unpack; an item whose data failed keeps its mark.
            item->SetNeedExtension(0);
            // A response held back by AddItemMsgTempData waits for this moment. It is shown after
            // the unpack, so its text can draw on an item that already has its extension. The link
            // doubles as the slot it was filed under.
            if (head.byAreaType == EIRA_Backpack) ShowItemMsgTempData(item->GetItemID(), link);
        }
        return 0;
    };
    // Builds the lookup for areas addressed by index. The area pointer is captured by value
    // because the parameter ends when this outer lambda returns, while the inner one is still to
    // be called by eachItem.
    auto areaItem = [&](CItemAreaMain* itemArea) {
        return [&, itemArea](int32_t link) -> CCompItemData* {
            CCompItemData* item = nullptr;
            if (itemArea->GetItemByIdx(link, item) != 0 || !item) {
                ItemMessageError(u"ERROR: S2CGetItemExtension %s GetItemByIdx byItemLink=%d", area, link);
                return nullptr;
            }
            return item;
        };
    };
    // Refuses, with a log line, an answer that names more items than the area can hold. For an
    // area of 40 places a count of 40 passes and 41 does not.
    auto countAbove = [&](int32_t most) {
        if (head.byItemCount <= most) return false;
        ItemMessageError(u"ERROR: S2CGetItemExtension %s pGetExtRes->byItemCount=%d", area, int32_t(head.byItemCount));
        return true;
    };

    switch (head.byAreaType) {
        case EIRA_Backpack: {
            CItemAreaMain* backpack = target->GetItemAreaMain();
            // The null test must come first, since the size is read from the same pointer. A
            // missing area returns -1 without a log line, an excessive count with one.
            if (!backpack || countAbove(backpack->GetTotalSize())) return -1;
            CItemAreaMain* mainBackpack = main ? main->GetItemAreaMain() : nullptr;
            // Extension data only adds to items that the base data has already placed. Until the
            // page has been loaded there is nothing to attach it to, so the answer is refused as a
            // whole.
            if (!mainBackpack || !mainBackpack->IsLoadedPageData(head.byPageID))
                return ItemMessageError(u"ERROR:Backpack Receive ExtData WHITOUT BaseData!!! EIRA_Backpack byPageID=%d",
                                        int32_t(head.byPageID));
            if (eachItem(areaItem(backpack), 0) != 0) return -1;
            if (main && CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(main, 2, 0);
            UpdateBackpackWindows(main);
            RefreshPunchHoleWindow();
            break;
        }
        case EIRA_Equip: {
            if (countAbove(kEquipExtensionItems)) return -1;
            auto doll = [&](int32_t link) -> CCompItemData* {
                CCompItemData* item = nullptr;
                // GetDollEquip reports success with 100, not with 0 as the area lookups do. The
                // link is bounded first so that an index outside the equipment is not passed on.
                if (link >= kEquipExtensionItems || target->GetDollEquip(link, item) != 100 || !item) {
                    ItemMessageError(u"ERROR: S2CGetItemExtension EIRA_Equip GetDollEquip byItemLink=%d", link);
                    return nullptr;
                }
                return item;
            };
            if (eachItem(doll, 0) != 0) return -1;
            // The main player's values and windows, whoever's items came.
            if (main) {
                if (CModifyManager::Exists()) CModifyManager::Instance()->RecvAllUpdateMessage(main, 3, 0);
                // The equipment values are recalculated before the player's, and the windows are
                // refreshed after both, so that they are redrawn from the new numbers.
                main->CalcEquipConst();
                main->CalcPlayerConst();
                if (KOrvansWindowManager::Exists()) {
                    KOrvansWindowManager::Instance()->UpdatePlayerDollUI(main);
                    KOrvansWindowManager::Instance()->UpdateCharStateUI(main, 0);
                    KOrvansWindowManager::Instance()->UpdateEquipmentUI(main);
                }
            }
            break;
        }
        case EIRA_Storage: {
            CItemAreaMain* storage = target->GetStorageArea();
            if (!storage || countAbove(storage->GetTotalSize())) return -1;
            if (eachItem(areaItem(storage), 0) != 0) return -1;
            UpdateBackpackWindows(main);
            // The storage window may be closed. The items in the area are up to date by then
            // either way.
            if (auto* window = windows ? windows->FindDialog<KOrvanStorageMainDlg>(KOrvanStorageMainDlg::kKind) : nullptr)
                window->UpdateStorage();
            break;
        }
        case EIDA_Stall:
        case EIDA_P2PTrade: {
            // One item of another player's stall or of the trade partner,
            // named by the link and sent with its head.
            if (head.byItemCount != 1)
                return ItemMessageError(u"ERROR: S2CGetItemExtension %s (MUST 1) pGetExtRes->byItemCount=%d", area,
                                        int32_t(head.byItemCount));
            const bool stall = head.byAreaType == EIDA_Stall;
            // The link alone takes two bytes, so a block of 0 or 1 bytes is refused before data[0]
            // and data[1] are read.
            if (dataLen < 2)
                return ItemMessageError(u"ERROR: S2CGetItemExtension %s nOffset=0 pGetExtRes->wDataLen=%d", area, dataLen);
            const int32_t link = int32_t(data[0]) | int32_t(data[1]) << 8;
            CCompItemData* item = nullptr;
            // Stall and trade items live in their windows, not in an area of the target, so the
            // hooks find them. Three outcomes are kept apart: no window, a window without such an
            // item, and an item.
            const int32_t found =
                stall ? STradeWindowHooks::StallBuyItem(link, &item) : STradeWindowHooks::TradeOtherItem(link, &item);
            if (found == STradeWindowHooks::kNoWindow) return ItemMessageError(u"ERROR: S2CGetItemExtension %s NULL", area);
            // Any other non-zero result counts as not found, even if the hook left something in
            // the pointer.
            if (found != 0) item = nullptr;
            if (!item)
                return ItemMessageError(stall ? u"ERROR: S2CGetItemExtension %s GetOtherStallItem byItemLink=%d"
                                              : u"ERROR: S2CGetItemExtension %s GetP2PTradeOtherItem byItemLink=%d",
                                        area, link);
            // The item's form starts after the link, at offset 2. The 1 asks for the head to be
            // read too, which the area cases above do without.
            if (UnpackExtension(*item, 1, data + 2, dataLen - 2) < 0)
                return ItemMessageError(u"ERROR: S2CGetItemExtension %s Unpack_New byItemLink=%d nItemLen=%d", area, link,
                                        dataLen - 2);
            break;
        }
        default: {
            // The guild storage comes from the guild hooks and not from the target player, unlike
            // the backpack, equipment and storage cases.
            CItemAreaMain* storage = SGuildHooks::StorageArea();
            if (!storage) return ItemMessageError(u"ERROR: S2CGetItemExtension %s GetGuildStorageItem NULL", area);
            if (head.byPageID >= storage->GetMaxPage())
                return ItemMessageError(u"ERROR: S2CGetItemExtension %s pGetExtRes->byPageID=%d GetMaxPage=%d", area,
                                        int32_t(head.byPageID), int32_t(storage->GetMaxPage()));
            if (countAbove(storage->GetTotalSize())) return -1;
            if (eachItem(areaItem(storage), 0) != 0) return -1;
            SGuildHooks::RefreshStorageWindow();
            break;
        }
    }
    // The open tip takes the new data.
    if (head.byReShow && CTipManager::Exists()) CTipManager::Instance()->ReshowOpenTip();
    if (main) main->RefreshHairType(1, 0);
    return 0;
    K_GUARD_END(u"CItemManager::S2CGetItemExtension")
}

// ---------------------------------------------------------------- reserve and restore

namespace {

// The move and swap kinds of one area's transactions.
struct SMoveKinds {
    // Transaction type that moves an item to an empty place (move) and type that exchanges two
    // items (swap). Reserve and Restore compare byProcType with these and ignore every other type.
    uint8_t move;
    uint8_t swap;
};
// The backpack has its own pair of types, while the player's storage and the guild storage share
// the second pair. Passing the wrong pair makes Reserve and Restore skip the transaction without a
// debug line.
constexpr SMoveKinds kBackpackKinds{EIPT_PackMoveEmpty, EIPT_PackMoveSwap};
constexpr SMoveKinds kStorageKinds{EIPT_StorageMoveEmpty, EIPT_StorageMoveSwap};

// Each pair names itself in its debug line ("Debug: ReserveSotrageExtData()
// NotFound" and the like). Every item is looked up before a record is kept:
// a reserve that misses one keeps nothing, so the restore after it cannot
// put an earlier transaction's record onto an item.
void Reserve(CCompItemData (&reserve)[2], int32_t& kept, const SBackpackTransaction* t, CItemAreaMain* area,
             SMoveKinds kinds, const char16_t* notFound) {
    // Zeroed before any check, so each early return leaves no records behind.
    kept = 0;
    if (!t || !area) return;
    // A move reads one entry, the item that leaves its place; a swap reads two. Other types give
    // 0, both loops are skipped and nothing is kept.
    const int32_t entries = t->byProcType == kinds.move ? 1 : t->byProcType == kinds.swap ? 2 : 0;
    // A move or swap that carries fewer entries than it reads names no item
    // there: a failed look-up like any other.
    if (entries > t->byCmdCount) {
        // Example: a swap with byCmdCount 1 needs 2 entries, 2 > 1, so it stops before arrCmd[1]
        // is used.
        ItemMessageDebug(notFound);
        return;
    }
    CCompItemData* found[2] = {nullptr, nullptr};
    for (int32_t i = 0; i < entries; ++i) {
        const SItemTransCmd& c = t->arrCmd[size_t(i)];
        // Id and index must both match, so an entry whose place now holds a different item is a
        // miss.
        if (area->GetItemByIDIndex(c.sItem.GetItemID(), c.nIndex, found[i]) != 0 || !found[i]) {
            ItemMessageDebug(notFound);
            return;
        }
    }
    // Whole records are copied, not pointers, because the move itself may change or empty the
    // places they came from.
    for (int32_t i = 0; i < entries; ++i) reserve[i] = *found[i];
    kept = entries;
}

// The kept record goes onto the moved item; the item keeps the count the
// transaction gave it (a part of a stack moves with its data, not with the
// old stack's count).
void PutReserved(CCompItemData& item, const CCompItemData& kept) {
    // Must be read before the assignment, which overwrites it. Example: 5 of a stack of 20 are
    // moved. The kept record says 20, the moved item says 5; after the assignment it would claim
    // 20, and SetCount puts the 5 back.
    const uint8_t count = item.GetCount();
    item = kept;
    item.SetCount(count);
}

// Only the records the reserve of this transaction kept go back, once.
void Restore(const CCompItemData (&reserve)[2], int32_t& kept, const SBackpackTransaction* t, CItemAreaMain* area,
             SMoveKinds kinds, const char16_t* notFound) {
    // The count is taken and cleared before anything else is checked, so a restore that fails or
    // does not apply still uses the records up, and a second call finds none.
    const int32_t available = kept;
    kept = 0;
    if (!t || !area) return;
    const int32_t needed = t->byProcType == kinds.move ? 1 : t->byProcType == kinds.swap ? 2 : 0;
    if (needed == 0) return;
    // Both kinds put records back onto the items of entries 0 and 1.
    if (available < needed || t->byCmdCount < 2) {
        ItemMessageDebug(notFound);
        return;
    }
    const SItemTransCmd& first = t->arrCmd[0];
    const SItemTransCmd& second = t->arrCmd[1];
    CCompItemData* item = nullptr;
    if (t->byProcType == kinds.move) {
        // After a move the item is looked for at its destination, entry 1, and receives the record
        // that was taken from entry 0.
        if (area->GetItemByIDIndex(second.sItem.GetItemID(), second.nIndex, item) != 0 || !item) {
            ItemMessageDebug(notFound);
            return;
        }
        PutReserved(*item, reserve[0]);
    } else {
        // After a swap the records go crosswise. Say entry 0 was at place 3 and entry 1 at place
        // 7: place 3 now holds the item from 7 and takes reserve[1], and place 7 takes reserve[0].
        // The lookup goes by place alone, since the ids in the entries name the items as they
        // stood before the swap.
        if (area->GetItemByIdx(first.nIndex, item) != 0 || !item) {
            ItemMessageDebug(notFound);
            return;
        }
        PutReserved(*item, reserve[1]);
        if (area->GetItemByIdx(second.nIndex, item) != 0 || !item) {
            // By now the first item already has its record; a miss here leaves that one in place
            // and only the second without.
            ItemMessageDebug(notFound);
            return;
        }
        PutReserved(*item, reserve[0]);
    }
}

// Null without a main player. Reserve and Restore accept that and end with no records kept.
CItemAreaMain* MainBackpack() {
    return KPlayerBase::s_pMainPlayer ? KPlayerBase::s_pMainPlayer->GetItemAreaMain() : nullptr;
}
CItemAreaMain* MainStorage() {
    return KPlayerBase::s_pMainPlayer ? KPlayerBase::s_pMainPlayer->GetStorageArea() : nullptr;
}

}  // namespace

// Call this before the transaction is applied and RestoreBackpackExtData after it, with the same
// transaction. The backpack, storage and guild pairs share one set of two records, so a reserve of
// any area discards what an earlier one kept; the pairs must not be interleaved.
void CItemManager::ReserveBackpackExtData(const SBackpackTransaction* t) {
    K_GUARD_BEGIN
    Reserve(m_arrReserveExtData, m_nReservedExtData, t, MainBackpack(), kBackpackKinds,
            u"Debug: ReserveBackpackExtData() NotFound");
    K_GUARD_END(u"CItemManager::ReserveBackpackExtData")
}
void CItemManager::RestoreBackpackExtData(const SBackpackTransaction* t) {
    K_GUARD_BEGIN
    Restore(m_arrReserveExtData, m_nReservedExtData, t, MainBackpack(), kBackpackKinds,
            u"Debug: RestoreBackpackExtData() NotFound");
    K_GUARD_END(u"CItemManager::RestoreBackpackExtData")
}
void CItemManager::ReserveSotrageExtData(const SBackpackTransaction* t) {
    K_GUARD_BEGIN
    Reserve(m_arrReserveExtData, m_nReservedExtData, t, MainStorage(), kStorageKinds,
            u"Debug: ReserveSotrageExtData() NotFound");
    K_GUARD_END(u"CItemManager::ReserveSotrageExtData")
}
void CItemManager::RestoreSotrageExtData(const SBackpackTransaction* t) {
    K_GUARD_BEGIN
    Restore(m_arrReserveExtData, m_nReservedExtData, t, MainStorage(), kStorageKinds,
            u"Debug: RestoreSotrageExtData() NotFound");
    K_GUARD_END(u"CItemManager::RestoreSotrageExtData")
}
// The caller supplies the area because the guild storage does not belong to the main player. The
// transaction types are those of the normal storage.
void CItemManager::ReserveGuildSotrageExtData(const SBackpackTransaction* t, CItemAreaMain* area) {
    K_GUARD_BEGIN
    Reserve(m_arrReserveExtData, m_nReservedExtData, t, area, kStorageKinds,
            u"Debug: ReserveGuildSotrageExtData() NotFound");
    K_GUARD_END(u"CItemManager::ReserveGuildSotrageExtData")
}
void CItemManager::RestoreGuildSotrageExtData(const SBackpackTransaction* t, CItemAreaMain* area) {
    K_GUARD_BEGIN
    Restore(m_arrReserveExtData, m_nReservedExtData, t, area, kStorageKinds,
            u"Debug: RestoreGuildSotrageExtData() NotFound");
    K_GUARD_END(u"CItemManager::RestoreGuildSotrageExtData")
}

// ---------------------------------------------------------------- held-back responses

void CItemManager::AddItemMsgTempData(int32_t type, int32_t itemId, int32_t value1, int32_t value2, int32_t value3,
                                      int32_t slot) {
    // Holds an item response back until the item's extension has arrived; ShowItemMsgTempData then
    // picks it up by item id and slot. When the response cannot be held it is dropped here, with
    // only a debug line.
    K_GUARD_BEGIN
    CItemAreaMain* backpack = MainBackpack();
    // Without a main backpack, or with no empty place left in it, nothing is queued; the debug
    // line names a full backpack in both cases.
    if (!backpack || backpack->GetFirstEmptyIndex() == -1) {
        ItemMessageDebug(u"Debug: AddItemMsgTempData() SKIP, because BACKPACK FULL");
        return;
    }
    // Bounds the list, as entries leave it here only when matching extension data comes in. At the
    // limit the new entry is refused and the older ones stay.
    if (GetItemMsgTempCount() >= kMaxItemMsgTemp) {
        ItemMessageDebug(u"Debug: AddItemMsgTempData() max skip");
        return;
    }
    m_vecpItemMsgTemp.push_back(std::make_unique<SITEMMSGTEMP>(SITEMMSGTEMP{type, itemId, value1, value2, value3, slot}));
    K_GUARD_END(u"CItemManager::AddItemMsgTempData")
}

void CItemManager::ShowItemMsgTempData(uint32_t itemId, int32_t slot) {
    K_GUARD_BEGIN
    for (size_t i = 0; i < m_vecpItemMsgTemp.size(); ++i) {
        // The list owns its entries and this is only a reference into it, so it must not be used
        // after the erase below.
        const SITEMMSGTEMP& entry = *m_vecpItemMsgTemp[i];
        // Both id and slot must match: the same item id at another place has its own entry. If two
        // entries match, the one added first is shown and the other waits for the next call.
        if (uint32_t(entry.nItemID) != itemId || entry.nSlot != slot) continue;
        m_bShowItemMsgTemp = 1;
        // The item response's after-text, shown at once while the flag is set.
        if (KPlayerBase* main = KPlayerBase::s_pMainPlayer)
            main->ShowItemResponseAfter(entry.nType, 0, uint32_t(entry.nItemID), 0, 0, entry.nValue1,
                                        uint32_t(entry.nValue2), uint32_t(entry.nValue3), entry.nSlot, -1, 0);
        m_bShowItemMsgTemp = 0;
        m_vecpItemMsgTemp.erase(m_vecpItemMsgTemp.begin() + ptrdiff_t(i));
        // One call shows one response. Leaving right after the erase also means the loop does not
        // go on with an index that has shifted.
        return;
    }
    K_GUARD_END(u"CItemManager::ShowItemMsgTempData")
}

// ---------------------------------------------------------------- non-state items

int CItemManager::C2SBlockNonStateItem(KPlayerBase* player, uint8_t kind, int32_t block) {
    // Asks for non-state items to be blocked or released, for the function given by kind. The
    // local flag is not touched here; it changes in S2CBlockNonStateItem when the answer arrives.
    K_GUARD_BEGIN
    // Any non-zero flag goes out as a block (1), so it passes the same check.
    if (block != 0 && kind <= ENSIF_Crystalize && player && !player->CheckIsLegalCommand(kLegalNonStateItem)) return 0;
    SendRecord(kRequestRoute, kLifeSkillItemMain, 3, SBlockNonStateItemRequest{uint8_t(block ? 1 : 0), kind});
    return 0;
    K_GUARD_END(u"CItemManager::C2SBlockNonStateItem")
}

int CItemManager::S2CBlockNonStateItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SBlockNonStateItemAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    // A non-zero result leaves the block flag and the windows as they were, and counts as handled.
    if (answer.byResult != 0) return 0;
    if (answer.byBlock == 0) {
        // A release needs no kind, so it is handled before the kind is checked.
        SetBlockNonStateItem(0);
        return 0;
    }
    if (answer.byKind > ENSIF_PaymentUnbind) {
        ItemMessageDebug(u"Debug: S2CBlockNonStateItem() ENONSTATEITEMFUNC ERROR");
        return 0;
    }
    // Set after the kind is accepted and before any window is shown, so the windows open with the
    // block already in force.
    SetBlockNonStateItem(1);
    // The windows of the functions; a window that is not there is skipped.
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    // Captures the manager pointer by value and tests it, so a missing manager makes this and the
    // next helper do nothing.
    auto dockPages = [windows] {
        if (auto* backpack = windows ? windows->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind) : nullptr)
            backpack->ReceiveAllAlonePage();
    };
    auto show = [windows](uint16_t kind) {
        if (windows && windows->GetDialog(kind)) windows->ShowDialog(0x12, kind, 0);
    };
    switch (answer.byKind) {
        case ENSIF_Manufact:
            dockPages();
            show(kManufactDlg);
            // Looked up again after the show, because the dialog pointer is needed for its own
            // calls.
            if (auto* manufact = windows ? windows->FindDialog<KOrvanItemManufactDlg>(kManufactDlg) : nullptr) {
                manufact->SetManufactInfo(3);
                manufact->UpdateLifeSkillFlag(22);
                manufact->UpdateManufactUI();
                manufact->m_bGuideOff = 1;
                manufact->UpdateTriggerTip();
            }
            break;
        case ENSIF_Crystalize:
            dockPages();
            show(kCrystalizeDlg);
            break;
        default:
            // The unbind is blocked for the window: its kept answer goes back
            // to the player's handler as result 1 (the confirmation stage).
            if (auto* unbind = windows ? windows->FindDialog<KOrvanPaymentUnbindDlg>(KOrvanPaymentUnbindDlg::kKind) : nullptr)
                if (KPlayerBase* main = KPlayerBase::s_pMainPlayer) {
                    uint8_t kept[16];
                    // Works on a local copy: the changed byte 8 reaches the handler, while the
                    // answer stored in the window keeps its own result. The reader points at this
                    // array, which lives until the handler has returned.
                    std::memcpy(kept, unbind->m_abyResult, sizeof(kept));
                    kept[8] = 1;
                    CMessageReader replay(kept, sizeof(kept));
                    main->S2CPaymentUnbindResult(replay);
                }
            break;
    }
    return 0;
    K_GUARD_END(u"CItemManager::S2CBlockNonStateItem")
}

// ---------------------------------------------------------------- forbidden pages

int CItemManager::C2SForbidPack(KPlayerBase* player, uint8_t page, int32_t forbid) {
    K_GUARD_BEGIN
    (void)player;
    SendRecord(kRequestRoute, kBackpackMain, 15, SForbidPackRequest{uint8_t(forbid ? 1 : 0), page});
    return 0;
    K_GUARD_END(u"CItemManager::C2SForbidPack")
}

int CItemManager::S2CForbidPack(CMessageReader& message) {
    K_GUARD_BEGIN
    SForbidPackAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    if (answer.byResult != 0) return 0;
    // Checked before any flag is written, so a page number out of range leaves the current flags
    // untouched.
    if (answer.byPageID >= kPackPageCount) {
        ItemMessageDebug(u"Debug: S2CForbidPack() byPageID ERROR");
        return -1;
    }
    // The answer names the first forbidden page and rewrites all flags. With byForbid 1 and
    // byPageID 2, pages 0 and 1 are open and every page from 2 on is forbidden. With any other
    // byForbid all pages are open, whatever the page number.
    for (int32_t p = 0; p < kPackPageCount; ++p) m_arrbPackForbid[size_t(p)] = answer.byForbid == 1 && p >= answer.byPageID;
    // The shortcut pictures and the main player's update follow once all flags are written, so
    // neither sees a half-changed set.
    if (KWindowManager::Exists())
        if (KOrvanShortcutDlg* bar = KWindowManager::Instance()->FindDialog<KOrvanShortcutDlg>(KOrvanShortcutDlg::kKind))
            bar->RefreshShortcutPic();
    if (KPlayerBase::s_pMainPlayer && CModifyManager::Exists())
        CModifyManager::Instance()->RecvAllUpdateMessage(KPlayerBase::s_pMainPlayer, 43, 0);
    return 0;
    K_GUARD_END(u"CItemManager::S2CForbidPack")
}

// ---------------------------------------------------------------- account names

int CItemManager::S2CUpdateAccountPlayerName(CMessageReader& message) {
    K_GUARD_BEGIN
    SAccountPlayerNameHead head;
    if (!ReadRecord(message, head)) return -1;
    // Zero is refused like a count above the limit, so an empty answer does not clear the names
    // already held. The upper bound also limits the allocation below.
    if (head.byMemberCount == 0 || head.byMemberCount > SAccountPlayerNameHead::kMaxMembers) {
        ItemMessageDebug(u"Debug: S2CUpdateAccountPlayerName() byMemberCount");
        CLogManager::Instance()->LogMessage(LOG_ERROR, kItemMessageLogCategory,
                                            u"CItemManager::S2CUpdateAccountPlayerName byMemberCount=%d\n",
                                            int32_t(head.byMemberCount));
        return -1;
    }
    // Every record is read before the list is replaced.
    std::vector<SAccountPlayerNameRecord> records(head.byMemberCount);
    for (SAccountPlayerNameRecord& record : records)
        if (!ReadRecord(message, record)) return -1;
    ClearAccountPlayerName();
    for (const SAccountPlayerNameRecord& record : records) {
        auto entry = std::make_unique<SACCOUNTPLAYERNAME>();
        entry->n64PlayerUID = record.qwPlayerID;
        // Leaves one unit for the closing zero: a longer name is cut to kNameUnits - 1 units, and
        // szName[units] is still inside the array.
        const size_t units = std::min(record.strName.size(), size_t(SACCOUNTPLAYERNAME::kNameUnits - 1));
        std::copy(record.strName.begin(), record.strName.begin() + ptrdiff_t(units), entry->szName);
        entry->szName[units] = 0;
        m_vecpAccountPlayerName.push_back(std::move(entry));
    }
    return 0;
    K_GUARD_END(u"CItemManager::S2CUpdateAccountPlayerName")
}

void CItemManager::ClearAccountPlayerName() { K_GUARD_BEGIN m_vecpAccountPlayerName.clear();  K_GUARD_END(u"CItemManager::ClearAccountPlayerName") }

// Returns 0 and the entry, or -1 with out set to null. The entry stays owned by the list, so the
// pointer is good only until ClearAccountPlayerName or the next accepted
// S2CUpdateAccountPlayerName.
int CItemManager::GetAccountPlayerNameByUID(int32_t low, int32_t high, const SACCOUNTPLAYERNAME*& out) const {
    K_GUARD_BEGIN
    out = nullptr;
    const uint64_t id = uint64_t(uint32_t(low)) | uint64_t(uint32_t(high)) << 32;
    // Id 0 stands for no player here and is refused before the search, even if a record with that
    // id had been received.
    if (id == 0) return -1;
    for (const auto& entry : m_vecpAccountPlayerName)
        if (entry->n64PlayerUID == id) {
            out = entry.get();
            return 0;
        }
    return -1;
    K_GUARD_END(u"CItemManager::GetAccountPlayerNameByUID")
}
