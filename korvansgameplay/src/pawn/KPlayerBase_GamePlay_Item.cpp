// The player's item services: its item areas, the weapon motion kind of an
// item, the dice offers and results (93), the item notice with its chat
// link (46/47). The NPC shop's answer (55/0) is the shop's
// (trade/GameClientBridge_NpcTrade.cpp).
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "KByteOrder.h"
#include "base/HyperLinkData.h"
#include "base/PlayerChatHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "items/ItemNoticeMessages.h"
#include "items/KOrvanItemMergeDlg.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerBoxAnswers.h"
#include "pawn/PlayerItemHelpers.h"
#include "skills/ConstSet.h"

#include <cstdint>
#include "skills/PlayerShortcut.h"
#include "team/DiceMessages.h"
#include "team/KOrvanDiceAllocateDlg.h"
#include "trade/NpcTradeMessages.h"
#include "ui/KWindowManager.h"

#include "audio/KAudioManager.h"
#include "character/ModifyManager.h"
#include "files/KSystemConfig.h"
#include "base/NpcShopHooks.h"
#include "guild/GuildManager.h"
#include "items/BackpackTransaction.h"
#include "items/ItemAreaMain.h"
#include "items/ItemMessages.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/PlayerItemState.h"
#include "ui/KOrvansWindowManager.h"
#include "pawn/PlayerEquipState.h"

namespace {

constexpr int kItemServiceLogCategory = 13;

void ItemServiceDebugLine(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// A record that does not fit the message (short, or a count naming more
// entries than came): -1 and a line.
int ShortMessage(const char16_t* name, int32_t size, int32_t needed) {
    CLogManager::Instance()->LogMessage(LOG_ERROR, kItemServiceLogCategory, u"%s: %d bytes, %d needed\n", name, size,
                                        needed);
    return -1;
}

const SITEMATTR* ItemOf(uint32_t itemId) {
    const SITEMATTR* attr = nullptr;
    if (itemId == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, attr) != 0) return nullptr;
    return attr;
}

}  // namespace

// ---------------------------------------------------------------- item areas

// The main player's item areas (a second call keeps them and re-owns them).
int KPlayerBase::InitItem() {
    K_GUARD_BEGIN
    ItemState().m_nBackpackSize = kBackpackSlots;
    ItemState().m_nStorageSize = kStorageSlots;
    GetItemAreaMain()->SetOwner(0, this);
    GetStorageArea()->SetOwner(1, this);
    CreateStallItemList();
    CreatePortableTradeList();
    // The equipment's sums start empty; the worn items fill them again.
    SConstSet::Clear(m_EquipConst);
    return 0;
    K_GUARD_END(u"KPlayerBase::InitItem")
}

void KPlayerBase::DestroyItem() {
    K_GUARD_BEGIN
    DestroyStallItemList();
    DestroyPortableTradeList();
    ItemState().m_pItemAreaMain.reset();
    ItemState().m_pStorageArea.reset();
    K_GUARD_END(u"KPlayerBase::DestroyItem")
}

int32_t KPlayerBase::GetItemMotion(uint32_t key) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = ItemOf(key);
    if (!attr) return 0;
    const bool twoHanded = CItemManager::IsPlayerAttachTwoHandWeapon(this) != 0;
    switch (attr->wClassify) {
        case 0: return twoHanded || EquipState().m_bTempEquip ? 14 : 1;
        case 1: return twoHanded ? 11 : 10;
        case 2: return twoHanded ? 11 : 9;
        case 3: return 3;
        case 4: return 5;
        case 5: return 4;
        case 6: return 7;
        case 7: return 8;
        case 9: return 12;
        case 10: return 13;
        case 12: return 2;
        case 13: return 6;
        default: return 15;  // 8, 11 and above 13
    }
    K_GUARD_END(u"KPlayerBase::GetItemMotion")
}

// ---------------------------------------------------------------- dice

int KPlayerBase::DicePickItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SDiceOfferRecord offer;
    if (!offer.Read(message))
        return ShortMessage(u"KPlayerBase::DicePickItem", int32_t(message.Size()), LeastRecordBytes<SDiceOfferRecord>());
    if (!KWindowManager::Exists()) return 0;
    auto* dice = KWindowManager::Instance()->FindDialog<KOrvanDiceAllocateDlg>(KOrvanDiceAllocateDlg::kKind);
    if (!dice) return 0;
    SItemBufferNotify notify;
    notify.byChange = SItemBufferNotify::kAdded;
    notify.byPicture = offer.byValue8;
    notify.bTakeBind = offer.byValue9;
    notify.byKeyNew = offer.byValue10;
    notify.wSeconds = offer.wValue4;
    notify.dwItemID = offer.dwValue12;
    dice->UpdateItem(notify);
    return 0;
    K_GUARD_END(u"KPlayerBase::DicePickItem")
}

int KPlayerBase::S2CDicePickItemRes(CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t size = int32_t(message.Size());
    SDiceResultRecord result;
    if (!result.Read(message))
        return ShortMessage(u"KPlayerBase::S2CDicePickItemRes", size, LeastRecordBytes<SDiceResultRecord>());
    // Every roll the count names must be in the message.
    const int32_t rollBytes = LeastRecordBytes<SDiceRollRecord>();
    std::vector<SDiceRollRecord> rolls(result.byRollCount);
    for (SDiceRollRecord& roll : rolls) roll.Read(message);
    if (!message.Ok())
        return ShortMessage(u"KPlayerBase::S2CDicePickItemRes rolls", size,
                            LeastRecordBytes<SDiceResultRecord>() + rollBytes * int32_t(rolls.size()));
    CStringInfoManager* strings = CStringInfoManager::Exists() ? CStringInfoManager::Instance() : nullptr;
    if (!strings) return 0;
    const SITEMATTR* attr = ItemOf(result.dwItemID);
    const int32_t count = result.byCount;
    KBasicString rolled;
    strings->GetStringInfoData(1201, rolled);
    for (const SDiceRollRecord& roll : rolls) {
        const KBasicString name(roll.strName.c_str());
        if (roll.byChoice == SDiceRollRecord::kRolled)
            strings->ShowGameMessage(1200, name, rolled, int32_t(roll.byValue));
        else if (roll.byChoice == SDiceRollRecord::kGaveUp && attr && CSysFunctionManager::IsSwitchOn(FO_ENABLEGIVEUPROLLDICE))
            strings->ShowGameMessage(1400, name, attr->strItemName, count);
    }
    if (!attr || result.byWinner == SDiceResultRecord::kNoWinner) return 0;
    if (result.byWinner >= rolls.size()) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kItemServiceLogCategory,
                                            u"KPlayerBase::S2CDicePickItemRes winner %d of %d rolls\n",
                                            int32_t(result.byWinner), int32_t(rolls.size()));
        return -1;
    }
    const KBasicString winnerName(rolls[result.byWinner].strName.c_str());
    if (winnerName == m_ActorName)
        strings->ShowGameMessage(50005, attr->strItemName, count);
    else
        strings->ShowGameMessage(1203, winnerName, int32_t(result.dwItemID), count);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CDicePickItemRes")
}

// ---------------------------------------------------------------- item notice

int KPlayerBase::S2CItemMessageRes(CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t size = int32_t(message.Size());
    SItemNoticeRecord notice;
    // The head and at least one byte of the item.
    if (!notice.Read(message) || message.Remaining() == 0)
        return ShortMessage(u"KPlayerBase::S2CItemMessageRes", size, LeastRecordBytes<SItemNoticeRecord>() + 1);
    const uint8_t kind = notice.byKind;
    const int32_t count = notice.nCount;
    CCompItemData item;
    const int32_t rest = int32_t(message.Remaining());
    const int32_t body = rest < SItemNoticeRecord::kItemBytes ? rest : SItemNoticeRecord::kItemBytes;
    if (item.Unpack_New3(1, message.Current(), body) < 0) {
        ItemServiceDebugLine(u"Debug: KPlayerBase::S2CItemMessageRes() Unpack_New");
        return -1;
    }
    uint8_t block[CCompItemData::kChatLinkSize + 2] = {};
    if (item.PackInChat_New(block, CCompItemData::kChatLinkSize) < 0) {
        ItemServiceDebugLine(u"Debug: KPlayerBase::S2CItemMessageRes() PackInChat");
        return -1;
    }
    SChatItemPack pack;
    for (int32_t i = 0; i < SItemLinkSplitRecord::kPackedUnits; ++i)
        pack.m_awPackData[i] = char16_t(LoadLe<uint16_t>(block + 2 * i));
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEFORGENAME) && notice.byHasForgeName != 0) {
        const int32_t length = notice.byForgeNameLength;
        pack.m_nForgeNameLength = length;
        if (length >= 1 && length <= SItemLinkSplitRecord::kMaxForgeNameUnits) {
            // The name is copied only when the message holds it whole.
            CMessageReader name(message.Data(), message.Size());
            name.Skip(size_t(SItemNoticeRecord::kForgeNameAt));
            char16_t units[SItemLinkSplitRecord::kMaxForgeNameUnits] = {};
            for (int32_t i = 0; i < length; ++i) {
                uint16_t unit = 0;
                name.ReadU16(unit);
                units[i] = char16_t(unit);
            }
            if (name.Ok())
                for (int32_t i = 0; i < length; ++i) pack.m_awForgeName[i] = units[i];
            else
                pack.m_nForgeNameLength = 0;
        }
    }
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEEQUIPLOWERLEV) && notice.byHasLowerLevel != 0)
        pack.m_nLowerLevel = notice.byLowerLevel;
    if (kind > 2) {
        ItemServiceDebugLine(u"DEBUG: KPlayerBase::S2CItemMessageRes() undefine");
        return -1;
    }
    int32_t id = 0, shown = 0;
    if (kind == 0 && count > 0) id = 3, shown = count;
    // The loss is shown positive; the lowest count would not negate.
    else if (kind == 1 && count < 0) id = 1002, shown = count == INT32_MIN ? INT32_MAX : -count;
    else if (kind == 2 && count < 0) id = 50038;
    else if (kind == 2 && count > 0) id = 3, shown = count;
    if (id == 0 || !CStringInfoManager::Exists()) return 0;
    SPlayerChatHooks::SetPendingItemLink(pack);
    if (id == 50038)
        CStringInfoManager::Instance()->ShowGameMessage(id, u"\\T\\");
    else
        CStringInfoManager::Instance()->ShowGameMessage(id, u"\\T\\", shown);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CItemMessageRes")
}

namespace {

// The shop page's limited entry of an item and the guild rank it asks
// (0 leader .. 5), -1 when the page does not limit it, or
// SNpcShopHooks::kNoShopPage without the shop window, its page or list.
int32_t NpcTradeRankNeeded(uint32_t itemId) { return SNpcShopHooks::GoodsGuildRank(itemId); }

// The name of a guild rank for the refusal 84702: the guild's own name of
// the rank (CGuildManager::GetStrGuildRank), the rank's default text
// (strings 3031-3036) while no guild has named its ranks, else the number.
KBasicString NpcTradeRankName(const CGuildManager* guild, int32_t rank) {
    KBasicString name;
    if (guild) guild->GetStrGuildRank(name, rank);
    if (name.IsEmpty() && rank <= 5 && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->GetStringInfoData(uint32_t(3031 + rank), name);
    if (name.IsEmpty()) name.sprintf(u"%d", rank);
    return name;
}

}  // namespace

// A purchase or sale at an NPC shop as 55/0: -1 without sending when
// the event state forbids command 16, or for a sale whose backpack slot
// does not hold the item (26, 11) or whose item NPCs may not take (26,
// 17); 0 when sent.
int KPlayerBase::C2SNPCTradeReq(const SNPCTRADEREQ& request) {
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(16)) return -1;
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLENPCLIMITTRADE)) {
        const int32_t rank = NpcTradeRankNeeded(request.unItemID);
        if (rank == SNpcShopHooks::kNoShopPage) return -1;
        if (rank >= 0) {
            const CGuildManager* guild = CGuildManager::Exists() ? CGuildManager::Instance() : nullptr;
            const bool inGuild = guild && guild->m_bHasGuild != 0;
            if (!inGuild || guild->GetMainPlayerRank() > rank) {
                if (CStringInfoManager::Exists())
                    CStringInfoManager::Instance()->ShowGameMessage(84702, NpcTradeRankName(guild, rank));
                return -1;
            }
        }
    }
    if (request.byTradeKind == 2) {
        SPLAYERITEM held;
        CItemAreaMain* backpack = GetItemAreaMain();
        if (!backpack || backpack->GetItemByIDIndex_ITEM(request.unItemID, request.byIndex, held) != 0) {
            ShowItemResponseError(26, 11, request.unItemID, request.byIndex);
            return -1;
        }
        if (CItemManager::Exists() && CItemManager::Instance()->CheckUserFunctionFlag(request.unItemID, 0x10)) {
            ShowItemResponseError(26, 17, request.unItemID, request.byIndex);
            return -1;
        }
        // The item's locks (rent, binding state) may forbid selling it.
        CCompItemData* item = nullptr;
        if (CItemManager::Exists() && backpack->GetItemByIDIndex(request.unItemID, request.byIndex, item) == 0 && item &&
            CItemManager::Instance()->CheckItemDynamicFunction(4, item, this) == 0) {
            CLogManager::Instance()->LogMessage(LOG_DEBUG, 1, u"KPlayerBase::C2SNPCTradeReq() ID(%d), Idx(%d) EIFF_NpcTrade Lock \n",
                                                int32_t(request.unItemID), int32_t(request.byIndex));
            ShowItemResponseError(26, 34, request.unItemID, request.byIndex);
            return -1;
        }
    }
    SendRecord(eDestServerType_Game, eMainFuncType_NPCTrade, 0, request);
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SNPCTradeReq")
}

// ---------------------------------------------------------------- backpack requests

namespace {

constexpr uint8_t kBackpackMainType = 46;
constexpr uint8_t kBackpackRequestRoute = 3;
constexpr int32_t kLegalBackpackCommand = 7;
constexpr int32_t kLegalDropCommand = 6;
constexpr int32_t kBackpackLastSlot = 139;
constexpr int32_t kBackpackLastPage = 6;
constexpr int32_t kDropBoxString = 18924;
constexpr uint32_t kDropBoxType = 24;
constexpr uint16_t kDropBoxCode = 2;
constexpr int32_t kItemAnswerConfirmed = 8;

template <class... A>
void BackpackDebugLine(const char16_t* format, A... args) {
    if (!IsDebugOutputOn() || !CStringInfoManager::Exists()) return;
    KBasicString line;
    line.sprintf(format, args...);
    CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
}

// Shown whatever the debug setting is.
void BackpackAlwaysLine(const char16_t* text) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// A refused message or step: an ERROR line in the log, and the debug line.
template <class... A>
int BackpackRefused(const char16_t* format, A... args) {
    KBasicString line;
    line.sprintf(format, args...);
    CLogManager::Instance()->LogMessage(LOG_ERROR, kItemServiceLogCategory, u"%s\n", line.c_str());
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(line.c_str());
    return -1;
}

// The same where the log line adds what was found (the value after the
// text) and the debug line is the text alone.
template <class... A>
int BackpackRefusedWith(const char16_t* text, const char16_t* detail, A... args) {
    KBasicString found;
    found.sprintf(detail, args...);
    CLogManager::Instance()->LogMessage(LOG_ERROR, kItemServiceLogCategory, u"%s %s\n", text, found.c_str());
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
    return -1;
}

void ShowBackpackResponseError(int32_t kind, int32_t code, uint32_t itemId, int32_t slot) {
    if (KPlayerBase* main = KPlayerBase::s_pMainPlayer) main->ShowItemResponseError(kind, code, itemId, slot);
}

KOrvanBackpackMainDlg* BackpackWindow() {
    return KWindowManager::Exists()
               ? KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind)
               : nullptr;
}

void RefreshBackpackUI(KPlayerBase* player) {
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateBackpackUI(player);
}

bool IsGrowWeapon(uint32_t itemId) {
    return CItemManager::Exists() && CItemManager::Instance()->CheckSystemFunctionFlag(itemId, ESFF_GrowWeapon) != 0;
}

}  // namespace

int KPlayerBase::C2SMovePackItem(uint32_t itemId, uint8_t from, uint8_t to, uint8_t count) {
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(kLegalBackpackCommand)) return -1;
    CItemAreaMain* backpack = GetItemAreaMain();
    if (itemId == 0 || from >= backpack->GetTotalSize() || to >= backpack->GetTotalSize()) {
        BackpackDebugLine(u"Debug：C2SMovePackItem() unItemIDFrom");
        return -1;
    }
    SPLAYERITEM head;
    if (backpack->GetItemByIDIndex_ITEM(itemId, from, head) != 0) {
        ShowBackpackResponseError(EIPT_PackMoveSwap, 11, itemId, from);
        return -1;
    }
    SendRecord(kBackpackRequestRoute, kBackpackMainType, 0, SBackpackMoveRequest{from, to, count, itemId});
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SMovePackItem")
}

int KPlayerBase::C2SCutPackItem(uint32_t itemId, uint8_t slot, uint8_t count) {
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(kLegalBackpackCommand)) return -1;
    CItemAreaMain* backpack = GetItemAreaMain();
    if (itemId == 0 || slot >= backpack->GetTotalSize()) {
        BackpackDebugLine(u"Debug：C2SCutPackItem() unItemID");
        return -1;
    }
    if (!CItemManager::Exists() || !CItemManager::Instance()->CheckSystemFunctionFlag(itemId, ESFF_Pushable)) {
        BackpackDebugLine(u"Debug：C2SCutPackItem() ESFF_Pushable");
        return -1;
    }
    SPLAYERITEM head;
    if (backpack->GetItemByIDIndex_ITEM(itemId, slot, head) != 0) {
        ShowBackpackResponseError(EIPT_PackCutItem, 11, itemId, slot);
        return -1;
    }
    SendRecord(kBackpackRequestRoute, kBackpackMainType, 4, SBackpackSlotRequest{slot, count, 0, itemId});
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SCutPackItem")
}

int KPlayerBase::C2SSortPackItem(uint8_t page) {
    K_GUARD_BEGIN
    if (!CheckIsLegalCommand(kLegalBackpackCommand)) return -1;
    SendRecord(kBackpackRequestRoute, kBackpackMainType, 1, SBackpackPageRequest{page});
    return 0;
    K_GUARD_END(u"KPlayerBase::C2SSortPackItem")
}

// 46/14, at most once a page until the backpack is emptied whole.
void KPlayerBase::C2SUpdateBackpackPage(uint32_t page) {
    K_GUARD_BEGIN
    if (page > uint32_t(kBackpackLastPage)) {
        BackpackDebugLine(u"Debug: C2SUpdateBackpackPage() nPageID");
        return;
    }
    CItemAreaMain* backpack = GetItemAreaMain();
    if (backpack->IsSentPageReq(int32_t(page))) return;
    backpack->SetSentPageReq(int32_t(page));
    if (backpack->GetItemSavedByPage(int32_t(page)) == 0) {
        BackpackDebugLine(u"Debug: C2SUpdateBackpackPage() EMPTY OK");
        backpack->SetLoadedPageData(int32_t(page));
    }
    SendRecord(kBackpackRequestRoute, kBackpackMainType, 14, SBackpackPageRequest{uint8_t(page)});
    K_GUARD_END(u"KPlayerBase::C2SUpdateBackpackPage")
}

// Opens the drop's confirmation box (its answer sends 46/2): 0 when
// opened or one is already open, -1 when refused.
int KPlayerBase::ProcDropItem(uint32_t itemId, uint16_t slot, uint16_t count) {
    K_GUARD_BEGIN
    CItemAreaMain* backpack = GetItemAreaMain();
    if (!CheckIsLegalCommand(kLegalDropCommand) || itemId == 0 || slot >= backpack->GetTotalSize() || count == 0)
        return -1;
    CCompItemData* item = nullptr;
    if (backpack->GetItemByIDIndex(itemId, slot, item) != 0 || !item) {
        ShowBackpackResponseError(EIPT_DropItem, 11, itemId, slot);
        return -1;
    }
    if (CItemManager::Exists() && CItemManager::Instance()->CheckUserFunctionFlag(itemId, 4)) {
        ShowBackpackResponseError(EIPT_DropItem, 15, itemId, slot);
        return -1;
    }
    // The item's dynamic rule for a drop (a rented or bound item may say no).
    if (CItemManager::Exists() && CItemManager::Instance()->CheckItemDynamicFunction(1, item, this) == 0) {
        ShowBackpackResponseError(EIPT_DropItem, 34, itemId, slot);
        return -1;
    }
    if (m_bConfirmBoxOpen) return 0;
    KOrvanBackpackMainDlg* window = BackpackWindow();
    if (!window) return -1;
    m_bConfirmBoxOpen = 1;
    KOrvanBackpackMainDlg::SConfirmItemInfo info;
    info.byUseSlot = uint8_t(slot);
    info.byUseCount = uint8_t(count);
    info.dwUseItemID = itemId;
    window->SetConfirmItemInfo(info);
    KOrvansWindowManager::MessageBox(kDropBoxString, nullptr, nullptr, 0, kDropBoxType, this,
                                     &KPlayerBase::MessageDlgCallBack, 4, 4, 1, 0, kDropBoxCode, 0, nullptr, 0, 0.0f,
                                     0, 0, 0);
    return 0;
    K_GUARD_END(u"KPlayerBase::ProcDropItem")
}

int C2SDropItem(uint16_t slot, uint8_t count, uint8_t extra, uint32_t itemId) {
    SendRecord(kBackpackRequestRoute, kBackpackMainType, 2, SBackpackSlotRequest{slot, count, extra, itemId});
    return 0;
}

// ---------------------------------------------------------------- transactions

int ReadBackpackTransaction(CMessageReader& message, SBackpackTransaction& t) {
    SBackpackTransactionHead head;
    if (!ReadRecord(message, head)) return -1;
    t = SBackpackTransaction{};
    std::copy(std::begin(head.unCheckSum), std::end(head.unCheckSum), t.unCheckSum);
    t.byProcType = head.byProcType;
    t.byShowMode = head.byShowMode;
    const uint8_t flags = head.byFlags;
    auto readItem = [&](SItemTransCmd& c) {
        if (flags & SBackpackTransactionHead::kIdOnly) {
            SItemIDField id;
            if (!ReadRecord(message, id)) return false;
            c.sItem.SetItemID(id.dwItemID);
            return true;
        }
        SItemHeadField item;
        if (!ReadRecord(message, item)) return false;
        std::memcpy(c.sItem.m_abyHead, item.abyHead, sizeof(item.abyHead));
        return true;
    };
    // In the list form 0xFFFF is any slot and a slot past the backpack
    // drops the message; the single form keeps the slot as sent (the
    // backpack's simulation refuses one it does not have).
    auto readSlot = [&](SItemTransCmd& c, bool single) {
        SItemSlotField slot;
        if (!ReadRecord(message, slot)) return false;
        if (single) {
            c.nIndex = slot.wSlot;
            return true;
        }
        if (slot.wSlot == SItemSlotField::kAnySlot) {
            c.nIndex = -1;
            return true;
        }
        if (slot.wSlot > kBackpackLastSlot) {
            BackpackRefusedWith(u"Debug：S2CRecvItemCmd_Backpack() nIndex", u"%d", int32_t(slot.wSlot));
            return false;
        }
        c.nIndex = slot.wSlot;
        return true;
    };
    SItemTransCmd& first = t.arrCmd[0];
    if (flags & SBackpackTransactionHead::kShortForm) {
        SByteRecord result;
        if (!ReadRecord(message, result)) return -1;
        t.byResult = result.byValue;
        if (flags & SBackpackTransactionHead::kIdOnly) {
            SItemIDField id;
            if (!ReadRecord(message, id)) return -1;
            first.sItem.SetItemID(id.dwItemID);
        }
        first.nIndex = -1;
        first.nCount = 0;
        t.byCmdCount = 1;
        return 0;
    }
    if (flags & SBackpackTransactionHead::kPartner) {
        SPartnerField partner;
        if (!ReadRecord(message, partner)) return -1;
        t.dwPartnerLow = partner.dwLow;
        t.dwPartnerHigh = partner.dwHigh;
    }
    if (flags & SBackpackTransactionHead::kSingle) {
        t.byCmdCount = 1;
        if (!readItem(first)) return -1;
        if ((flags & SBackpackTransactionHead::kSlot) && !readSlot(first, true)) return -1;
        if (flags & SBackpackTransactionHead::kUnitCount) {
            first.nCount = (flags & SBackpackTransactionHead::kUnitGain) ? 1 : -1;
        } else {
            SItemCountField count;
            if (!ReadRecord(message, count)) return -1;
            first.nCount = count.nCount;
        }
        return 0;
    }
    SByteRecord count;
    if (!ReadRecord(message, count)) return -1;
    if (count.byValue == 0) return BackpackRefused(u"Debug：S2CRecvItemCmd_Backpack() nCmdSize");
    // Every command's fields must be in the message before any is read.
    const size_t itemBytes = (flags & SBackpackTransactionHead::kIdOnly) ? 4 : 16;
    const size_t commandBytes = itemBytes + ((flags & SBackpackTransactionHead::kSlot) ? 2 : 0) + 2;
    if (!message.Has(commandBytes * count.byValue))
        return BackpackRefused(u"KPlayerBase::S2CRecvItemCmd_Backpack %d commands of %d bytes past the %d received",
                               int32_t(count.byValue), int32_t(commandBytes), int32_t(message.Size()));
    t.byCmdCount = count.byValue;
    for (int32_t i = 0; i < t.byCmdCount; ++i) {
        SItemTransCmd& c = t.arrCmd[size_t(i)];
        if (!readItem(c)) return -1;
        const SITEMATTR* attr = ItemOf(c.sItem.GetItemID());
        if (!attr)
            return BackpackRefusedWith(u"Debug：S2CRecvItemCmd_Backpack() GetItemID", u"%d", int32_t(c.sItem.GetItemID()));
        if ((flags & SBackpackTransactionHead::kSlot) && !readSlot(c, false)) return -1;
        SItemCountField n;
        if (!ReadRecord(message, n)) return -1;
        if (n.nCount == 0) return BackpackRefused(u"Debug：S2CRecvItemCmd_Backpack() nCount");
        c.nCount = n.nCount;
    }
    return 0;
}

int KPlayerBase::S2CRecvItemCmd_Backpack(CMessageReader& message) {
    K_GUARD_BEGIN
    SBackpackTransactionHead head;
    {
        CMessageReader peek(message);
        if (!head.Read(peek)) head = SBackpackTransactionHead{};
    }
    auto transaction = std::make_unique<SBackpackTransaction>();
    if (ReadBackpackTransaction(message, *transaction) != 0) return -1;
    const int32_t region = KSystemConfig::LoadedRegionNo();
    if (region == 7) {
        // The gain sound, once for every command of a noticed item.
        const bool single = (head.byFlags & SBackpackTransactionHead::kSingle) != 0;
        const bool gains = (head.byFlags & (SBackpackTransactionHead::kSingle | SBackpackTransactionHead::kUnitGain)) != 0;
        for (int32_t i = 0; i < transaction->byCmdCount; ++i) {
            const SITEMATTR* attr = ItemOf(transaction->arrCmd[size_t(i)].sItem.GetItemID());
            if (!attr) {
                if (single) return -1;
                continue;
            }
            if (attr->bGainNotice != 0 && gains && KAudioManager::Exists())
                KAudioManager::Instance()->Play2DSound(nullptr, u"MSYS01", u"0141", 1, nullptr, nullptr, 0.0, 0);
        }
    }
    return ProcTransaction_Backpack(*transaction);
    K_GUARD_END(u"KPlayerBase::S2CRecvItemCmd_Backpack")
}

int KPlayerBase::GetUpdateBackpackPageID(const SBackpackTransaction& t) const {
    K_GUARD_BEGIN
    int32_t page = -1;
    for (int32_t i = 0; i < t.byCmdCount; ++i) {
        const int32_t slot = t.arrCmd[size_t(i)].nIndex;
        if (slot == -1) return -1;
        const int32_t p = slot / kBackpackPageSlots;
        if (page == -1)
            page = p;
        else if (p != page)
            return -1;
    }
    return page;
    K_GUARD_END(u"KPlayerBase::GetUpdateBackpackPageID")
}

namespace {

// Asks again for the pages whose block sums differ from the server's
// (docs/items.md, "Backpack transactions").
void ReloadBackpackPages(KPlayerBase& player, const uint32_t (&serverSums)[8], const SBackpackTransaction* t) {
    CItemAreaMain* backpack = player.GetItemAreaMain();
    uint32_t pages = 0;
    for (int32_t b = 0; b <= kBackpackLastPage; ++b)
        if (backpack->GenerateCheckSum(b) != serverSums[b]) pages |= 1u << b;
    if (pages == 0 && t)
        for (int32_t i = 0; i < t->byCmdCount && i < SBackpackTransaction::kMaxCommands; ++i) {
            const int32_t slot = t->arrCmd[size_t(i)].nIndex;
            pages |= slot < 0 || slot >= backpack->GetTotalSize() ? 0x7Fu : 1u << backpack->TransGlobalIndex2Page(slot);
        }
    if (pages == 0) pages = 0x7F;
    for (int32_t p = 0; p <= kBackpackLastPage && p < backpack->GetMaxPage(); ++p) {
        if (!(pages & (1u << p)) || (player.ItemState().m_dwBackpackReloadPages & (1u << p))) continue;
        player.ItemState().m_dwBackpackReloadPages |= 1u << p;
        SendRecord(kBackpackRequestRoute, kBackpackMainType, 14, SBackpackPageRequest{uint8_t(p)});
    }
}

// The phases of a transaction; apply false for equipment lost in combat
// (nothing applied, the sums of the unchanged backpack compared).
int RunBackpackTransaction(KPlayerBase& player, SBackpackTransaction& t, bool apply) {
    CItemAreaMain* backpack = player.GetItemAreaMain();
    CItemManager* items = CItemManager::Exists() ? CItemManager::Instance() : nullptr;
    BackpackDebugLine(u"DEBUG:Receive Backpack Basedata, ProcType=%d, CmdCount=%d", int32_t(t.byProcType),
                      int32_t(t.byCmdCount));
    const int32_t commands = std::min<int32_t>(t.byCmdCount, SBackpackTransaction::kMaxCommands);
    auto growWeapon = [&] {
        for (int32_t i = 0; i < commands; ++i)
            if (IsGrowWeapon(t.arrCmd[size_t(i)].sItem.GetItemID())) return 1;
        return 0;
    };
    // The picked-up item's landing slot, carried from the before-texts to
    // the after-texts.
    int32_t before = -1;
    auto headWord = [&](int32_t i, int32_t at) {
        return LoadLe<uint32_t>(t.arrCmd[size_t(i)].sItem.m_abyHead + at);
    };
    if (t.ShowsBefore()) {
        const int32_t grow = growWeapon();
        for (int32_t i = 0; i < commands; ++i) {
            const SItemTransCmd& cmd = t.arrCmd[size_t(i)];
            player.ShowItemResponseBefore(t.byProcType, t.byResult, cmd.sItem.GetItemID(), headWord(i, 8),
                                          headWord(i, 12), cmd.nCount, t.dwPartnerLow, t.dwPartnerHigh, cmd.nIndex,
                                          before, grow);
        }
    }
    std::vector<SItemTransCmd> list;
    if (t.Applies()) {
        if (t.byProcType == EIPT_InitPackAll) {
            BackpackDebugLine(u"Debug: Backpack EIPT_InitPackAll OK");
            backpack->EraseAll();
        } else if (t.byProcType == EIPT_InitPackPage) {
            const int32_t page = player.GetUpdateBackpackPageID(t);
            if (page == -1 || page >= backpack->GetPageCount()) {
                BackpackAlwaysLine(u"ERROR: Backpack nPageID_Init");
            } else {
                backpack->ErasePageItem(page);
                backpack->SetLoadedPageData(page);
                player.ItemState().m_dwBackpackReloadPages &= ~(1u << page);
                BackpackDebugLine(u"DEBUG:Backpack EIPT_InitPackPage, Page=%d", page);
                const uint64_t id = player.GetObjectID();
                CItemManager::C2SGetItemExtension(CItemManager::EIRA_Backpack, uint8_t(page), int32_t(uint32_t(id)),
                                                  int32_t(uint32_t(id >> 32)), 0);
            }
        }
        // Equipment lost in combat is not applied: nothing to keep across.
        if (items && apply) items->ReserveBackpackExtData(&t);
        if (t.byResult != 0) return -1;
        list.assign(t.arrCmd.begin(), t.arrCmd.begin() + commands);
        if (apply) {
            std::vector<SItemTransCmd> work = list;
            int32_t code = backpack->SimSetAllItem_FULL(work, ESST_SIM);
            if (code != 0) {
                BackpackRefusedWith(u"ERROR: Backpack ESST_SIM", u"%d", code);
                ReloadBackpackPages(player, t.unCheckSum, &t);
                return -1;
            }
            code = backpack->SimSetAllItem_FULL(work, ESST_SET);
            if (code != 0) {
                // The commands before the failing one stay applied.
                BackpackRefusedWith(u"ERROR: Backpack ESST_SET", u"%d", code);
                ReloadBackpackPages(player, t.unCheckSum, &t);
                return -1;
            }
            if (items) items->RestoreBackpackExtData(&t);
        }
        for (int32_t i = 0; i < 8; ++i) {
            const uint32_t mine = backpack->GenerateCheckSum(i);
            if (mine != t.unCheckSum[i]) {
                BackpackRefused(u"ERROR: Backpack unCheckSum[%d] ERROR, Srv=%d, Cli=%d", i, int32_t(t.unCheckSum[i]),
                                int32_t(mine));
                ReloadBackpackPages(player, t.unCheckSum, &t);
                return -1;
            }
        }
    }
    BackpackDebugLine(u"Debug: Back All CheckSum OK");
    if (t.ShowsAfter()) {
        const int32_t grow = growWeapon();
        for (int32_t i = 0; i < commands; ++i) {
            const SItemTransCmd& cmd = t.arrCmd[size_t(i)];
            player.ShowItemResponseAfter(t.byProcType, t.byResult, cmd.sItem.GetItemID(), headWord(i, 8),
                                         headWord(i, 12), cmd.nCount, t.dwPartnerLow, t.dwPartnerHigh, cmd.nIndex,
                                         before, grow);
        }
    }
    if (!t.Applies()) return 0;
    RefreshBackpackUI(&player);
    if (t.byProcType != EIPT_InitPackPage) {
        player.UpdateMissionItemState(t, commands);
        player.GetPlayerShortcut()->RelinkItemShortCut(&player, t);
        // Both lists follow their items (docs/items.md, "Backpack transactions").
        player.RefreshPaymentUnbindDataByBackpack();
        RefreshTimeLimitTicketDataByBackpack(player);
    }
    const uint64_t id = player.GetObjectID();
    const int32_t low = int32_t(uint32_t(id)), high = int32_t(uint32_t(id >> 32));
    if (commands > 0) {
        const SITEMATTR* attr = ItemOf(t.arrCmd[0].sItem.GetItemID());
        if (!attr) return -1;
        if (CModifyManager::Exists())
            CModifyManager::Instance()->RecvAllUpdateMessage(&player, attr->wClassify <= 116 ? 3 : 2, 0);
    }
    if (t.byProcType == EIPT_UseEquip || t.byProcType == EIPT_UnuseEquip)
        for (int32_t i = 0; i < 2 && i < commands; ++i) {
            const SItemTransCmd& c = t.arrCmd[size_t(i)];
            if (c.nCount == 1 && c.nIndex >= 0 && c.nIndex < backpack->GetTotalSize())
                CItemManager::C2SGetItemExtension(CItemManager::EIRA_Backpack,
                                                  uint8_t(backpack->TransGlobalIndex2Page(c.nIndex)), low, high, 0);
        }
    if (KOrvanBackpackMainDlg* window = BackpackWindow()) {
        for (int32_t p = 0; p < backpack->GetMaxPage(); ++p) player.C2SUpdateBackpackPage(uint32_t(p));
        CItemManager::C2SGetItemExtension(CItemManager::EIRA_Backpack, uint8_t(window->GetCurrentPage()), low, high, 0);
    }
    return 0;
}

}  // namespace

// Runs a transaction's phases on the backpack: 0, or -1 (refused,
// failed or sums that differ; the pages are then asked for again).
int KPlayerBase::ProcTransaction_Backpack(SBackpackTransaction& transaction) {
    K_GUARD_BEGIN
    return RunBackpackTransaction(*this, transaction, true);
    K_GUARD_END(u"KPlayerBase::ProcTransaction_Backpack")
}

// The same for equipment lost in combat: nothing applied, the sums
// compared with the unchanged backpack.
int KPlayerBase::ProcTransaction_Backpack_PVPDropEquip(SBackpackTransaction& transaction) {
    K_GUARD_BEGIN
    return RunBackpackTransaction(*this, transaction, false);
    K_GUARD_END(u"KPlayerBase::ProcTransaction_Backpack_PVPDropEquip")
}

// ---------------------------------------------------------------- the backpack's other answers

int KPlayerBase::S2CSortPackItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SBackpackSortAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    if (answer.byResult == 1) {
        BackpackAlwaysLine(u"DebugMessage：S2CSortPackItem() Sorting ERROR");
        return 0;
    }
    if (answer.byResult != 0) return BackpackRefusedWith(u"Debug：S2CSortPackItem() TYPE", u"%d", int32_t(answer.byResult));
    CItemAreaMain* backpack = GetItemAreaMain();
    if (answer.byPage >= backpack->GetPageCount())
        return BackpackRefused(u"Debug：S2CSortPackItem() page %d", int32_t(answer.byPage));
    struct SGrow {
        SPLAYERITEM head;
        int32_t slot;
    };
    std::vector<SGrow> grown;
    for (int32_t i = 0; i < backpack->GetTotalSize(); ++i) {
        SPLAYERITEM head;
        if (backpack->GetItemByIdx_ITEM(i, head) == 0 && IsGrowWeapon(head.GetItemID())) grown.push_back({head, i});
    }
    if (backpack->SortAreaByPage(answer.byPage) != 0) {
        BackpackRefused(u"Debug：S2CSortPackItem() SortAreaByPage() Failed");
        ReloadBackpackPages(*this, answer.unCheckSum, nullptr);
        return -1;
    }
    for (int32_t i = 0; i < 8; ++i)
        if (backpack->GenerateCheckSum(i) != answer.unCheckSum[i]) {
            BackpackRefusedWith(u"Debug：S2CSortPackItem() S2CSortPackItem() unCheckSum", u"block %d", i);
            ReloadBackpackPages(*this, answer.unCheckSum, nullptr);
            return -1;
        }
    BackpackDebugLine(u"DebugMessage：S2CSortPackItem() Back Sort CheckSum OK");
    // The shortcuts of grow weapons follow them to their new slots.
    for (const SGrow& g : grown) {
        if (g.head.GetKey64() == 0) continue;
        for (int32_t k = 0; k < backpack->GetTotalSize(); ++k) {
            SPLAYERITEM now;
            if (backpack->GetItemByIdx_ITEM(k, now) == 0 &&
                std::memcmp(now.m_abyHead + 8, g.head.m_abyHead + 8, 8) == 0)
                GetPlayerShortcut()->UpdateDragItem(now.GetItemID(), CPlayerShortcut::kPlaceBackpack,
                                                    uint8_t(g.slot), CPlayerShortcut::kPlaceBackpack, uint8_t(k), 1);
        }
    }
    GetPlayerShortcut()->UpdateShortcut(-1);
    RefreshBackpackUI(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSortPackItem")
}

int KPlayerBase::S2CDropItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SBackpackDropAnswer answer;
    if (!ReadRecord(message, answer)) return -1;
    if (answer.byResult == 0) return 0;
    ShowBackpackResponseError(EIPT_DropItem, answer.byResult, answer.dwItemID, answer.wSlot);
    return -1;
    K_GUARD_END(u"KPlayerBase::S2CDropItem")
}

int KPlayerBase::S2CSetPackSize(CMessageReader& message) {
    K_GUARD_BEGIN
    SBackpackSizeRecord size;
    if (!ReadRecord(message, size)) return -1;
    // Dropped, never fatal (docs/items.md, "Backpack transactions").
    if (size.bySize == 0 || size.bySize > kBackpackSlots)
        return BackpackRefused(u"KPlayerBase::S2CSetPackSize size %d outside 1-%d", int32_t(size.bySize),
                               kBackpackSlots);
    ItemState().m_byBackpackSize = size.bySize;
    GetItemAreaMain()->SetMaxArea(size.bySize);
    // Laid out again on its page whether it is shown or not.
    if (KOrvanBackpackMainDlg* window = BackpackWindow()) window->RefreshSwitchPage(window->GetCurrentPage());
    RefreshBackpackUI(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSetPackSize")
}

int KPlayerBase::S2CModifyAllItem(CMessageReader& message) {
    K_GUARD_BEGIN
    SBackpackModifyHead head;
    if (!ReadRecord(message, head)) return -1;
    if (head.byResult != 0) return 0;
    std::vector<SItemModifyEntry> list;
    list.reserve(head.byCount);
    // Every entry is read, and every slot checked, before any is applied.
    for (int32_t i = 0; i < head.byCount; ++i) {
        SBackpackModifyEntry entry;
        if (!ReadRecord(message, entry)) return -1;
        if (entry.byIndex > kBackpackLastSlot)
            return BackpackRefused(u"KPlayerBase::S2CModifyAllItem slot %d", int32_t(entry.byIndex));
        SItemModifyEntry e;
        e.byIndex = entry.byIndex;
        e.wArgument = entry.wArgument;
        list.push_back(e);
    }
    const int32_t code = GetItemAreaMain()->SimModifyAllItem(list, head.byType);
    if (code != 0) {
        BackpackDebugLine(u"Debug：S2CModifyAllItem() eEir=%d", code);
        return -1;
    }
    // A new merge value shows in the open merge window (once per item).
    if (head.byType == 1)
        for (size_t i = 0; i < list.size(); ++i) KOrvanItemMergeDlg::RefreshOpen();
    RefreshBackpackUI(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CModifyAllItem")
}

int KPlayerBase::S2CUpdateBckpackItemCount(CMessageReader& message) {
    K_GUARD_BEGIN
    SBackpackCountListMessage counts;
    if (!counts.Read(message))
        return BackpackRefused(u"KPlayerBase::S2CUpdateBckpackItemCount %d entries need %d bytes, %d received",
                               int32_t(counts.head.byCount),
                               int32_t(4 + SBackpackCountListHead::BitBytes(counts.head.byCount)),
                               int32_t(message.Size()));
    std::vector<SItemTransCmd> list(counts.vecEntry.size());
    for (size_t i = 0; i < counts.vecEntry.size(); ++i) {
        const SBackpackCountEntry& entry = counts.vecEntry[i];
        SItemTransCmd& c = list[i];
        c.sItem.SetItemID(entry.dwItemId);
        c.nIndex = int32_t(entry.bySlot);
        c.nCount = int32_t(entry.byCount);
    }
    // Checked whole before the backpack is emptied (docs/items.md): the
    // trial on an empty area of the backpack's size refuses an unknown item
    // (5), a slot past the backpack (4) and a count of 0 (7) with the same
    // line as a list that does not fit.
    CItemAreaMain* backpack = GetItemAreaMain();
    {
        CItemAreaMain scratch(backpack->GetCapacity(), backpack->GetPageSize());
        scratch.SetMaxArea(backpack->GetTotalSize());
        std::vector<SItemTransCmd> trial = list;
        const int32_t code = scratch.SimSetAllItem_FULL(trial, ESST_SIM);
        if (code != 0)
            return BackpackRefused(u"Debug: S2CUpdateBckpackItemCount() SimSetAllItem ESST_SIM ERROR, eEir=%d", code);
    }
    backpack->EraseAll();
    int32_t code = backpack->SimSetAllItem_FULL(list, ESST_SIM);
    if (code != 0)
        return BackpackRefused(u"Debug: S2CUpdateBckpackItemCount() SimSetAllItem ESST_SIM ERROR, eEir=%d", code);
    code = backpack->SimSetAllItem_FULL(list, ESST_SET);
    if (code != 0)
        return BackpackRefused(u"Debug: S2CUpdateBckpackItemCount() SimSetAllItem ESST_SET ERROR, eEir=%d", code);
    RefreshBackpackUI(this);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateBckpackItemCount")
}
