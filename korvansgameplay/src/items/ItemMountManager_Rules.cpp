// CItemMountManager (items/ItemMountManager.h): the socket checks and
// the result handlers. They read the item records and instances, the player
// and the socket windows, so they are defined with the item area.
#include "base/StringInfoManager.h"

#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "bridge/GameClientBridge.h"
#include "bridge/GameMessage.h"
#include "crafting/CraftingMessages.h"
#include "items/GrowWeaponManager.h"
#include "items/ItemMergeManager.h"
#include "items/ItemMountManager.h"
#include "items/KOrvanItemMountDlg.h"
#include "files/KSystemConfig.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "base/ItemRecords.h"
#include "base/KPlayerFace.h"
#include "skills/ConstSet.h"
#include "ui/KWindowManager.h"

namespace {

// Id 0, a missing item manager and a failed lookup all become null here and in the two lookups
// below, so the checks only test the pointer.
const SITEMATTR* MountItem(uint32_t id) {
    const SITEMATTR* attr = nullptr;
    if (id == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetItemData(id, attr) != 0) return nullptr;
    return attr;
}
const SEQUIPMENTATTR* MountEquipment(uint32_t id) {
    const SEQUIPMENTATTR* attr = nullptr;
    if (id == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetEquipmentData(id, attr) != 0) return nullptr;
    return attr;
}
const SMOUNTSTONEDATA* MountStoneRecord(uint32_t id) {
    const SMOUNTSTONEDATA* row = nullptr;
    if (id == 0 || !CItemManager::Exists() || CItemManager::Instance()->GetMountStoneData(id, row) != 0) return nullptr;
    return row;
}
// Grow weapons carry their level and socket data on the item instance, so several checks below
// read pGrowWeapon instead of the item row when this holds.
bool MountIsGrowWeapon(const SITEMATTR* attr) {
    return SITEMATTR::HasSystemFunctionFlag(attr, CGrowWeaponManager::kGrowWeaponFlag) != 0;
}
// The integer division makes the price rise by 500 every ten levels: levels 1 to 10 cost 1000, 11
// to 20 cost 1500, and level 45 gives 500 * (4 + 2) = 3000.
int64_t MountPrice(int32_t level) { return 500 * (int64_t((level - 1) / 10) + 2); }

void MountDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

}  // namespace

// The price follows the item row's minimum level, for grow weapons too; -1 stands for an unknown
// item and can't be mistaken for a price.
int64_t CItemMountManager::GetPunchCost(uint32_t equipItemId) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = MountItem(equipItemId);
    return attr ? MountPrice(attr->byMinLev) : -1;
    K_GUARD_END(u"CItemMountManager::GetPunchCost")
}

// A grow weapon with instance data is priced by its own level: with a minimum level of 1 but grown
// to 35 it costs 2500, not 1000. Without that data the minimum level is used.
int64_t CItemMountManager::GetMountCost(uint32_t equipItemId, const CCompItemData* equip) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = MountItem(equipItemId);
    if (!attr) return -1;
    if (MountIsGrowWeapon(attr) && equip && equip->pGrowWeapon) return MountPrice(equip->pGrowWeapon->byLev);
    return MountPrice(attr->byMinLev);
    K_GUARD_END(u"CItemMountManager::GetMountCost")
}

// Returns 0 when the gold covers the price, an exact match included, 8 when it falls short, and 15
// when the player, the equipment or its item row is missing.
int32_t CItemMountManager::CheckPunchCost(KPlayerFace player, const CCompItemData* equip) {
    K_GUARD_BEGIN
    if (!player || !equip) return 15;
    const int64_t price = GetPunchCost(equip->GetItemID());
    if (price == -1) return 15;
    return player.GetGold() >= price ? 0 : 8;
    K_GUARD_END(u"CItemMountManager::CheckPunchCost")
}

// Works like CheckPunchCost, but missing data gives 17 here, and the equipment itself is passed on
// so that a grow weapon's level counts.
int32_t CItemMountManager::CheckMountCost(KPlayerFace player, const CCompItemData* equip) {
    K_GUARD_BEGIN
    if (!player || !equip) return 17;
    const int64_t price = GetMountCost(equip->GetItemID(), equip);
    if (price == -1) return 17;
    return player.GetGold() >= price ? 0 : 8;
    K_GUARD_END(u"CItemMountManager::CheckMountCost")
}

// Dismounting costs a flat 1000 whatever the equipment. Its codes differ from the other two cost
// checks: 3 for too little gold, 5 for no player.
int32_t CItemMountManager::CheckDismountCost(KPlayerFace player, const CCompItemData* equip) {
    K_GUARD_BEGIN
    (void)equip;
    if (!player) return 5;
    return player.GetGold() >= 1000 ? 0 : 3;
    K_GUARD_END(u"CItemMountManager::CheckDismountCost")
}

// Compares the sockets already punched, filled or empty, with the most the item may have. With a
// capacity of 3, two sockets return 0 and three return 12; a capacity of 0 returns 14.
int32_t CItemMountManager::CheckPunchEquipment(const CCompItemData* equip) {
    K_GUARD_BEGIN
    if (!equip) return 15;
    const SITEMATTR* attr = MountItem(equip->GetItemID());
    const SEQUIPMENTATTR* record = MountEquipment(equip->GetItemID());
    if (!attr || !record) return 15;
    int32_t capacity = 0;
    // The order matters: with the switch on, the instance's additive value decides even for a grow
    // weapon. A grow weapon without instance data gets capacity 0 and so ends in 14.
    if (CSysFunctionManager::IsSwitchOn(FO_EQUIPIDENTIFYNPC))
        capacity = equip->GetEquipInfo_AdditiveValue(4);
    else if (MountIsGrowWeapon(attr))
        capacity = equip->pGrowWeapon ? equip->pGrowWeapon->arrbyGrowAttr[1] : 0;
    else
        capacity = record->nMaxHole;
    if (capacity == 0) return 14;
    return equip->GetMountStoneCount() < capacity ? 0 : 12;
    K_GUARD_END(u"CItemMountManager::CheckPunchEquipment")
}

int32_t CItemMountManager::CheckPunchHoleTool(const CCompItemData* equip, const CCompItemData* tool) {
    K_GUARD_BEGIN
    if (!equip || !tool) return 15;
    const SEQUIPMENTATTR* record = MountEquipment(equip->GetItemID());
    const SITEMATTR* toolAttr = MountItem(tool->GetItemID());
    if (!record || !toolAttr) return 15;
    // The tool's first argument must reach the equipment's rank, except that rank 6 accepts 3 and
    // up and rank 7 accepts 4 and up. Rank 5 needs at least 5, and rank 8 at least 8.
    const int32_t c = record->byEquipRank, t = toolAttr->GetArgument(0);
    if (t >= c || (c == 6 && t >= 3) || (c == 7 && t >= 4)) return 0;
    return 13;
    K_GUARD_END(u"CItemMountManager::CheckPunchHoleTool")
}

// Here 1 means the stone will do and 0 that it won't, the reverse of the checks that return 0 for
// success. No equipment or no stone chosen also gives 1.
int32_t CItemMountManager::CheckAntiDestroyStoneLev(const CCompItemData* equip, uint32_t stoneItemId) {
    K_GUARD_BEGIN
    if (!equip || stoneItemId == 0) return 1;
    const SITEMATTR* attr = MountItem(equip->GetItemID());
    const SITEMATTR* stone = MountItem(stoneItemId);
    if (!attr || !stone) return 0;
    // Each point of the stone's argument covers ten levels: a value of 4 is enough up to minimum
    // level 40 and fails at 41.
    return stone->GetArgument(2) * 10 >= int32_t(attr->byMinLev) ? 1 : 0;
    K_GUARD_END(u"CItemMountManager::CheckAntiDestroyStoneLev")
}

int32_t CItemMountManager::CheckMountEquipment(const CCompItemData* equip) {
    K_GUARD_BEGIN
    if (!equip || !MountItem(equip->GetItemID()) || !MountEquipment(equip->GetItemID())) return 17;
    // Equipment without sockets would also have no free one, so the count is tested first to tell
    // 16 (no sockets) from 12 (all filled).
    if (equip->GetMountStoneCount() == 0) return 16;
    return GetEquipHoleIndex4Mount(equip) < 0 ? 12 : 0;
    K_GUARD_END(u"CItemMountManager::CheckMountEquipment")
}

int32_t CItemMountManager::CheckMountStone(const CCompItemData* equip, const CCompItemData* stone) {
    K_GUARD_BEGIN
    if (!equip || !stone) return 17;
    const SITEMATTR* attr = MountItem(equip->GetItemID());
    const SITEMATTR* stoneAttr = MountItem(stone->GetItemID());
    if (!attr || !stoneAttr) return 17;
    const int32_t s = stoneAttr->GetArgument(0);
    // Stones below 5 fit any level, so they pass before a grow weapon's instance data is needed.
    if (s < 5) return 0;
    int32_t level = attr->byMinLev;
    if (MountIsGrowWeapon(attr)) {
        if (!equip->pGrowWeapon) return 17;
        level = equip->pGrowWeapon->byLev;
    }
    // From 5 on, the needed level rises by ten per stone level: 5 needs 41, 6 needs 51. Grow
    // weapons are measured by their own level.
    return level >= 10 * s - 9 ? 0 : 13;
    K_GUARD_END(u"CItemMountManager::CheckMountStone")
}

// The stone's row names one equipment kind, which must equal the kind derived from the equipment's
// classification; 14 reports a mismatch, 17 a missing record.
int32_t CItemMountManager::CheckMountStoneMatchEquip(uint32_t equipItemId, uint32_t stoneItemId) {
    K_GUARD_BEGIN
    const SITEMATTR* attr = MountItem(equipItemId);
    const SMOUNTSTONEDATA* row = MountStoneRecord(stoneItemId);
    if (!attr || !MountItem(stoneItemId) || !row) return 17;
    return row->nEquipKind == CItemManager::GetMountStoneEquipKind(attr->wClassify) ? 0 : 14;
    K_GUARD_END(u"CItemMountManager::CheckMountStoneMatchEquip")
}

// Finds the type by gathering the stone's add-on pairs into one attribute set and asking the merge
// manager which token matches that set. Every failure returns kNoAttribute, which callers must
// test before comparing types.
int32_t CItemMountManager::GetMountStoneAttrType(uint32_t stoneItemId) {
    K_GUARD_BEGIN
    const SMOUNTSTONEDATA* row = MountStoneRecord(stoneItemId);
    if (!row) {
        MountDebug(u"Debug:CItemMountManager::GetMountStoneAttrType() GetMountStoneData");
        return kNoAttribute;
    }
    SConstSet set;
    SConstSet::Clear(set);
    for (const SADDONDATA& pair : row->vecAddOn) {
        const std::pair<int32_t, int32_t> one(int32_t(pair.unType), pair.nValue);
        SConstSet::AddAdditiveList(set, &one, 1);
    }
    SAdditiveToken token;
    if (!CItemMergeManager::Exists() || CItemMergeManager::Instance()->GetAddiTokenDataByCapInfo(set, token) != 0) {
        MountDebug(u"DEBUG: CItemMountManager::GetMountStoneAttrType() GetAddiTokenDataByType");
        return kNoAttribute;
    }
    return token.nType;
    K_GUARD_END(u"CItemMountManager::GetMountStoneAttrType")
}

// Keeps two stones of the same attribute type out of one piece of equipment: 15 reports a
// duplicate, 12 equipment without sockets, 17 a type that can't be found.
int32_t CItemMountManager::CheckMountStoneSameAttr(const CCompItemData* equip, const CCompItemData* stone) {
    K_GUARD_BEGIN
    if (!equip || !stone) return 17;
    const int32_t wanted = GetMountStoneAttrType(stone->GetItemID());
    if (wanted == kNoAttribute) return 17;
    if (equip->GetMountStoneCount() == 0) return 12;
    for (int32_t i = 0; i < equip->GetMountStoneCount(); ++i) {
        const uint16_t id = equip->GetMountStone_StoneID(i);
        // Both 0 and kEmptySocket mean there is no stone to compare, so they are passed over.
        if (id == 0 || id == kEmptySocket) continue;
        const int32_t type = GetMountStoneAttrType(id);
        // A mounted stone of unknown type refuses the mount, since a duplicate could not be ruled
        // out.
        if (type == kNoAttribute) return 17;
        if (type == wanted) return 15;
    }
    return 0;
    K_GUARD_END(u"CItemMountManager::CheckMountStoneSameAttr")
}

// Gives the lowest free socket, or -1 when there is none. Only kEmptySocket counts as free here;
// an id of 0 does not.
int32_t CItemMountManager::GetEquipHoleIndex4Mount(const CCompItemData* equip) {
    K_GUARD_BEGIN
    if (!equip) return -1;
    for (int32_t i = 0; i < equip->GetMountStoneCount(); ++i)
        if (equip->GetMountStone_StoneID(i) == kEmptySocket) return i;
    return -1;
    K_GUARD_END(u"CItemMountManager::GetEquipHoleIndex4Mount")
}

int32_t CItemMountManager::CheckDismountEquipment(const CCompItemData* equip, uint32_t stoneItemId, int32_t socketIndex) {
    K_GUARD_BEGIN
    if (!equip || !MountItem(equip->GetItemID()) || !MountEquipment(equip->GetItemID())) return 5;
    // The index is checked before the socket is read. The id must still match, so a choice made
    // before the sockets changed is refused with 2, as is stone id 0, which has no record.
    if (socketIndex < 0 || socketIndex >= equip->GetMountStoneCount() ||
        equip->GetMountStone_StoneID(socketIndex) != stoneItemId || !MountStoneRecord(stoneItemId))
        return 2;
    return 0;
    K_GUARD_END(u"CItemMountManager::CheckDismountEquipment")
}

// Takes a server answer to the window of its operation: the message and data reset come first,
// then the effect on the character and in the window. Returns -1 when the record can't be read or
// the window isn't found, otherwise 0, even if the operation itself failed.
int CItemMountManager::HandleResult(int32_t operation, CMessageReader& message) {
    K_GUARD_BEGIN
    SItemMountResult result;
    // Copied before ReadRecord moves `message` on, so ClearData4Response can read the answer from
    // its start.
    CMessageReader payload(message);
    if (!ReadRecord(message, result)) return -1;
    if (!KWindowManager::Exists()) return -1;
    KWindowManager* windows = KWindowManager::Instance();
    KOrvanItemSocketDlgBase* dialog = nullptr;
    if (operation == 0) {
        if (KSystemConfig::IsEnglishRegionLoaded())
            dialog = windows->FindDialog<KOrvanItemPunchHoleExtendDlg>(KOrvanItemPunchHoleExtendDlg::kKind);
        else
            dialog = windows->FindDialog<KOrvanItemPunchHoleDlg>(KOrvanItemPunchHoleDlg::kKind);
    } else if (operation == 1) {
        dialog = windows->FindDialog<KOrvanItemMountDlg>(KOrvanItemMountDlg::kKind);
    } else {
        dialog = windows->FindDialog<KOrvanItemDismountDlg>(KOrvanItemDismountDlg::kKind);
    }
    if (!dialog) return -1;
    // Emptied first so that an answer without an effect, or without a main player, doesn't leave
    // the previous effect's name behind.
    m_strLastEffect = KBasicString();
    dialog->ShowResponseMessage(result.byResult);
    dialog->ClearData4Response(1, payload);
    const bool success = result.byResult == 0;
    // Only results 9 and 11 of a punch or mount play the failure effect. Other nonzero codes, and
    // every failed dismount, end after the message and the reset.
    const bool failure = operation != 2 && (result.byResult == 9 || result.byResult == 11);
    if (!success && !failure) return 0;
    const int32_t region = KSystemConfig::LoadedRegionNo();
    if (const KPlayerFace player = GameClientBridge::MainPlayer()) {
        m_strLastEffect = EffectName(operation, success, region);
        // The offset raises the effect by the character's pawn height.
        player.SpawnEffect(m_strLastEffect, KVector3{0.0f, 0.0f, player.GetPawnHeight()});
    }
    // The character's effect above plays even when the window is hidden; only the window's own
    // effect and texts depend on its being visible.
    if (dialog->IsVisible()) {
        if (success)
            dialog->ShowSuccessEffect();
        else
            dialog->ShowFailureEffect();
        dialog->UpdateRenderString();
    }
    return 0;
    K_GUARD_END(u"CItemMountManager::HandleResult")
}

// The numbers passed by these three handlers choose the window in HandleResult and index the
// region 4 names in EffectName, so both must change together with them.
int CItemMountManager::S2CItemPunchHole(CMessageReader& message) { K_GUARD_BEGIN return HandleResult(0, message);  K_GUARD_END(u"CItemMountManager::S2CItemPunchHole") }
int CItemMountManager::S2CItemMountStone(CMessageReader& message) { K_GUARD_BEGIN return HandleResult(1, message);  K_GUARD_END(u"CItemMountManager::S2CItemMountStone") }
int CItemMountManager::S2CItemDismountStone(CMessageReader& message) { K_GUARD_BEGIN return HandleResult(2, message);  K_GUARD_END(u"CItemMountManager::S2CItemDismountStone") }
