// KPlayerBase: the lowered-level records of equipment (46/39-46/42). The
// server keeps, per item, the number of levels its level requirement is
// lowered by; the player holds one record list per item area (its own for
// the backpack and the worn items, the storage's, and the guild manager's
// for the guild storage), and each item keeps its record's position as its
// lowered-level index. The item checks, tool tips and item links read the
// records through GetEquipLowerLevData (kind, index).
#include "pawn/KPlayerBase.h"

#include "base/StringInfoManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanEquipLowerLevDlg.h"
#include "items/PlayerItemState.h"
#include "ui/KDialogBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

namespace {

constexpr int32_t kLowerLevLogCategory = 13;
constexpr uint16_t kLowerLevDlg = 806, kLowerLevExtendDlg = 816;
constexpr int32_t kNoEquipPosition = 17;

// Entry types 3-18 of the player's full list: the worn position each names
// (position 13 has no entry type).
constexpr int32_t kEntryTypePosition[16] = {6, 4, 7, 8, 9, 10, 0, 1, 2, 3, 11, 5, 12, 14, 15, 16};

int32_t EntryTypePosition(int32_t type) {
    return type >= 3 && type <= 18 ? kEntryTypePosition[type - 3] : kNoEquipPosition;
}

void LowerLevDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

void RefreshLowerLevBackpack(KPlayerBase* player) {
    if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->UpdateBackpackUI(player);
}

CItemAreaMain* GuildStorageArea() {
    return CGuildManager::Exists() ? CGuildManager::Instance()->m_pGuildStorageArea : nullptr;
}

// The kind's list, or null for another kind.
CEquipLowerLevList* EquipLowerLevList(const KPlayerBase& player, int32_t kind) {
    auto* self = const_cast<KPlayerBase*>(&player);
    switch (kind) {
    case 0: return &self->ItemState().m_vecEquipLowerLevData;
    case 1: return &self->ItemState().m_vecStorageEquipLowerLevData;
    case 2: return CGuildManager::Exists() ? &CGuildManager::Instance()->m_vecGuildStorageEquipLowerLevData : nullptr;
    default: return nullptr;
    }
}

}  // namespace

// Kind 0 the player's list (backpack and worn items), 1 the storage
// list, 2 the guild manager's guild-storage list. An item's
// lowered-level index is its record's position in the list of its area.
// The record at a position of a kind's list, or null (another kind, a
// position outside the list, a hole).
SEquipLowerLevData* KPlayerBase::GetEquipLowerLevData(int32_t kind, uint32_t index) const {
    K_GUARD_BEGIN
    const CEquipLowerLevList* list = EquipLowerLevList(*this, kind);
    return list && index <= uint32_t(INT32_MAX) ? list->At(int32_t(index)) : nullptr;
    K_GUARD_END(u"KPlayerBase::GetEquipLowerLevData")
}

// Adds a record for the item at the slot of the kind's item area and
// links the item to it: 0, or -1 (another kind, no area, no item).
int KPlayerBase::AddEquipLowerLevData(int32_t kind, int32_t slot, int32_t levels) {
    K_GUARD_BEGIN
    CItemAreaMain* area = nullptr;
    switch (kind) {
    case 0: area = GetItemAreaMain(); break;
    case 1: area = GetStorageArea(); break;
    case 2: area = GuildStorageArea(); break;
    default: return -1;
    }
    CEquipLowerLevList* list = EquipLowerLevList(*this, kind);
    if (!area || !list) return -1;
    CCompItemData* item = nullptr;
    if (area->GetItemByIdx(slot, item) != 0 || !item || item->GetItemID() == 0) return -1;
    const int32_t position =
        list->PushBack(SEquipLowerLevData{uint8_t(kind), uint8_t(levels), uint16_t(slot)});
    item->nLowerLevIdx = position;
    return 0;
    K_GUARD_END(u"KPlayerBase::AddEquipLowerLevData")
}

// Frees the record at the position, leaving a hole: 0, or -1 for
// another kind or a position outside the list.
int KPlayerBase::DelEquipLowerLevData(int32_t kind, int32_t index) {
    K_GUARD_BEGIN
    CEquipLowerLevList* list = EquipLowerLevList(*this, kind);
    return list && list->Free(index) ? 0 : -1;
    K_GUARD_END(u"KPlayerBase::DelEquipLowerLevData")
}

int KPlayerBase::S2CUpdateEquipLowerLevData(CMessageReader& message) {
    K_GUARD_BEGIN
    // [12] update type, [13] kind, [14..15] slot or position, [16] levels.
    constexpr int32_t kNeeded = 13;
    if (message.Size() < size_t(kNeeded))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CUpdateEquipLowerLevData", 39,
                                                      int32_t(message.Size()), kNeeded);
    const uint8_t* p = message.Data();
    const uint8_t type = p[8], kind = p[9];
    const uint16_t where = LoadLe16(p + 10);
    const uint8_t levels = p[12];
    switch (type) {
    case 0:
        if (AddEquipLowerLevData(kind, where, levels) != 0) {
            LowerLevDebug(u"Debug: S2CUpdateEquipLowerLevData() AddEquipLowerLevData error");
            return -1;
        }
        break;
    case 1:
        if (DelEquipLowerLevData(kind, where) != 0) {
            LowerLevDebug(u"Debug: S2CUpdateEquipLowerLevData() DelEquipLowerLevData error");
            return -1;
        }
        break;
    case 2:
        // A hole or a missing record is no failure.
        if (SEquipLowerLevData* record = GetEquipLowerLevData(kind, where)) record->m_byLowerLevel = levels;
        break;
    default:
        LowerLevDebug(u"Debug: S2CUpdateEquipLowerLevData() Unknown byUpdateType");
        return -1;
    }
    RefreshLowerLevBackpack(this);
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    auto* window = KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanEquipLowerLevVirClass>(
                                                  english ? kLowerLevExtendDlg : kLowerLevDlg)
                                            : nullptr;
    if (window && !window->IsHidden()) {
        window->ClearData4Response(1, p, int32_t(message.Size()));
        window->ShowSuccessEffect();
    }
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CUpdateEquipLowerLevData")
}

namespace {

// 46/40-46/42: the kind's list rebuilt from the message, its area's
// items linked anew.
int RebuildEquipLowerLevList(KPlayerBase& player, int32_t kind, CMessageReader& message, const char16_t* receiver) {
    // [12] entry count n; from [16] n entries: type, levels, u16 slot.
    constexpr int32_t kHead = 12;
    if (message.Size() < size_t(kHead - 3))
        return GameMessageReceivers::DropShortPayload(receiver, 40 + kind, int32_t(message.Size()), kHead - 3);
    const uint8_t* p = message.Data();
    const int32_t asked = p[8];
    const int32_t fits = message.Size() >= size_t(kHead) ? int32_t((message.Size() - kHead) / 4) : 0;
    const int32_t count = asked < fits ? asked : fits;
    if (count < asked)
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLowerLevLogCategory,
                                            u"%s: %d entries announced, %d in the message\n", receiver, asked, count);
    CEquipLowerLevList* list = EquipLowerLevList(player, kind);
    if (!list) return 0;
    // The items of the area lose their old links first: an item the new
    // list does not name keeps no stale position.
    auto unlink = [](CItemAreaMain* area) {
        if (!area) return;
        for (int32_t i = 0; i < area->GetCapacity(); ++i) {
            CCompItemData* item = nullptr;
            if (area->GetItemByIdx(i, item) == 0 && item) item->nLowerLevIdx = -1;
        }
    };
    if (kind == 0) {
        unlink(player.GetItemAreaMain());
        for (int32_t position = 0; position < kNoEquipPosition; ++position) {
            CCompItemData* worn = nullptr;
            if (player.GetDollEquip(position, worn) == 100 && worn) worn->nLowerLevIdx = -1;
        }
    } else {
        unlink(kind == 1 ? player.GetStorageArea() : GuildStorageArea());
    }
    list->Clear();
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* entry = p + kHead + 4 * i;
        const SEquipLowerLevData record{entry[0], entry[1], LoadLe16(entry + 2)};
        list->PushBack(record);
        CCompItemData* item = nullptr;
        if (kind == 0 && record.m_byKind == 0) {
            if (player.GetItemAreaMain()->GetItemByIdx(record.m_wSlot, item) != 0) item = nullptr;
        } else if (kind == 0) {
            const int32_t position = EntryTypePosition(record.m_byKind);
            CCompItemData* worn = nullptr;
            const SEQUIPMENTATTR* equip = nullptr;
            if (position != kNoEquipPosition && player.GetDollEquip(position, worn) == 100 && worn &&
                CItemManager::Exists() && CItemManager::Instance()->GetEquipmentData(worn->GetItemID(), equip) == 0 &&
                equip && equip->byEquipRank >= 2)
                item = worn;
        } else if (kind == 1 && record.m_byKind == 1) {
            if (player.GetStorageArea()->GetItemByIdx(record.m_wSlot, item) != 0) item = nullptr;
        } else if (kind == 2 && record.m_byKind == 2) {
            CItemAreaMain* guild = GuildStorageArea();
            if (!guild || guild->GetItemByIdx(record.m_wSlot, item) != 0) item = nullptr;
        }
        if (item) item->nLowerLevIdx = i;
    }
    RefreshLowerLevBackpack(&player);
    return 0;
}

}  // namespace

int KPlayerBase::S2CUpdateAllEquipLowerLevData(CMessageReader& message) {
    K_GUARD_BEGIN
    return RebuildEquipLowerLevList(*this, 0, message, u"KPlayerBase::S2CUpdateAllEquipLowerLevData");
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllEquipLowerLevData")
}

int KPlayerBase::S2CUpdateAllStorageEquipLowerLevData(CMessageReader& message) {
    K_GUARD_BEGIN
    return RebuildEquipLowerLevList(*this, 1, message, u"KPlayerBase::S2CUpdateAllStorageEquipLowerLevData");
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllStorageEquipLowerLevData")
}

int KPlayerBase::S2CUpdateAllGuildStorageEquipLowerLevData(CMessageReader& message) {
    K_GUARD_BEGIN
    return RebuildEquipLowerLevList(*this, 2, message, u"KPlayerBase::S2CUpdateAllGuildStorageEquipLowerLevData");
    K_GUARD_END(u"KPlayerBase::S2CUpdateAllGuildStorageEquipLowerLevData")
}
