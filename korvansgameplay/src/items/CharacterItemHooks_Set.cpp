// The backpack window and the item records and tables answer the character
// window's pages (base/CharacterItemHooks.h), set when the program loads.
#include "base/CharacterItemHooks.h"
#include "items/CompItemData.h"
#include "items/GrowWeaponManager.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "ui/KWindowManager.h"

namespace {

// Fills in the target of the pending confirmation and hands back the item that is to be used on
// it. When the backpack window is missing it returns false and leaves useItemId untouched.
bool SetConfirmTargetSlot(uint8_t slot, uint8_t extra, uint32_t itemId, uint32_t& useItemId) {
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    auto* backpack = windows ? windows->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind) : nullptr;
    if (!backpack) return false;
    // Works on a copy and writes the whole record back, so the fields not set here, dwUseItemID
    // among them, keep their values.
    KOrvanBackpackMainDlg::SConfirmItemInfo info = backpack->GetConfirmItemInfo();
    info.byTargetSlot = slot;
    info.byTargetExtra = extra;
    info.dwTargetItemID = itemId;
    backpack->SetConfirmItemInfo(info);
    useItemId = info.dwUseItemID;
    return true;
}

// The comma operator makes the assignment first and then yields true, so the hook is set as a side
// effect of initialising this constant.
const bool g_bCharacterItemHooksSet = (SCharacterItemHooks::s_pfnSetConfirmTargetSlot = &SetConfirmTargetSlot, true);

// The item manager, the worn records and the grow-weapon table answer the
// dress-up window.
static_assert(SCharacterItemHooks::kNoEquipPosition == CItemManager::kNoEquipPosition);

// Without the grow-weapon table the answer is -1, and neither out nor name is written.
int32_t GetUpgrateInfo(const CCompItemData* item, const SGrowWeaponTurn*& out, KBasicString& name) {
    return CGrowWeaponManager::Exists() ? CGrowWeaponManager::Instance()->GetUpgrateInfo(item, out, name) : -1;
}

// Taking the array by reference fixes its length at three, so an array of another size does not
// compile.
KVector3 VectorOf(const float (&v)[3]) { return KVector3{v[0], v[1], v[2]}; }

// The hooks that need a manager instance or a record's optional block go through a wrapper that
// supplies a fallback: 0 for a missing item manager, and level 0 for a record without a grow
// block. The two CItemManager functions named directly are installed with no such test.
const bool g_bCharacterItemDressUpHooksSet =
    (SCharacterItemHooks::s_pfnIsTurnEquipItem =
         [](uint32_t itemId) { return CItemManager::Exists() ? CItemManager::Instance()->IsTurnEquipItem(itemId) : 0; },
     SCharacterItemHooks::s_pfnIsModelEquipPos = &CItemManager::IsModelEquipPos,
     SCharacterItemHooks::s_pfnAutoRenameItemResource = &CItemManager::AutoRenameItemResource,
     SCharacterItemHooks::s_pfnIsGrowWeaponEmpty =
         [](const CCompItemData& record) { return record.IsGrowWeaponEmpty(); },
     SCharacterItemHooks::s_pfnGrowWeaponLev =
         [](const CCompItemData& record) -> uint8_t { return record.pGrowWeapon ? record.pGrowWeapon->byLev : 0; },
     SCharacterItemHooks::s_pfnGetUpgrateInfo = &GetUpgrateInfo,
     SCharacterItemHooks::s_pfnGrowTurnLowestLevel = [](const SGrowWeaponTurn& row) { return row.nLowestLevel; },
     SCharacterItemHooks::s_pfnGrowTurnVector1 = [](const SGrowWeaponTurn& row) { return VectorOf(row.arrfVector1); },
     SCharacterItemHooks::s_pfnGrowTurnVector2 = [](const SGrowWeaponTurn& row) { return VectorOf(row.arrfVector2); },
     true);

}  // namespace

// Ties the hook header's copy of the size to the record's own, so a change on one side alone stops
// the build instead of giving chat link buffers of the wrong length.
static_assert(SCharacterItemHooks::kChatLinkSize == CCompItemData::kChatLinkSize);

namespace {

KBasicString RolePageRegionName(int32_t region) {
    return CItemManager::Exists() ? CItemManager::Instance()->GetRegionName(region) : KBasicString();
}

// Null stands both for a missing manager and for an item without an equipment row; callers cannot
// tell the two apart.
const SEQUIPMENTATTR* RolePageEquipmentRow(uint32_t itemId) {
    const SEQUIPMENTATTR* row = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetEquipmentData(itemId, row) != 0) return nullptr;
    return row;
}

// Answers -1 without a manager, unlike the turn-equip hook above, which answers 0. A caller that
// only tests for non-zero would take -1 as a yes.
int32_t RolePageNoConsumeEquip(uint32_t itemId) {
    return CItemManager::Exists() ? CItemManager::Instance()->IsNoConsumeEquip(itemId) : -1;
}

// The record getters need no manager and are wrapped only to turn member functions into plain
// ones. The last three hooks ask the item manager and use the guarded functions above.
const bool g_bRolePageItemHooksSet =
    (SCharacterItemHooks::s_pfnGetMergeID = [](const CCompItemData& record) { return record.GetMergeID(); },
     SCharacterItemHooks::s_pfnGetCount = [](const CCompItemData& record) { return record.GetCount(); },
     SCharacterItemHooks::s_pfnGetEndurance = [](const CCompItemData& record) { return record.GetEndurance(); },
     SCharacterItemHooks::s_pfnGetMaxEndurance = [](const CCompItemData& record) { return record.GetMaxEndurance(); },
     SCharacterItemHooks::s_pfnPackInChat_New =
         [](const CCompItemData& record, uint8_t* buffer, int32_t limit) {
             return record.PackInChat_New(buffer, limit);
         },
     SCharacterItemHooks::s_pfnLinkRecordKeys =
         [](const CCompItemData& record, uint32_t& forgeKey, uint32_t& lowerLevelKey) {
             // Every negative index becomes the one key 0xFFFFFFFF, which stands for none. A bare
             // cast would do that only for -1; -7 would turn into 0xFFFFFFF9 and look like a real
             // key. An index of 12 stays 12.
             forgeKey = record.nForgeNameIdx >= 0 ? uint32_t(record.nForgeNameIdx) : 0xFFFFFFFFu;
             lowerLevelKey = record.nLowerLevIdx >= 0 ? uint32_t(record.nLowerLevIdx) : 0xFFFFFFFFu;
         },
     SCharacterItemHooks::s_pfnGetRegionName = &RolePageRegionName,
     SCharacterItemHooks::s_pfnEquipmentRow = &RolePageEquipmentRow,
     SCharacterItemHooks::s_pfnIsNoConsumeEquip = &RolePageNoConsumeEquip, true);

}  // namespace
