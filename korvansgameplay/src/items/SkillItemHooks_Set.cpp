// The item area's answers to the skill table's equipment check
// (base/SkillItemHooks.h), set when the program loads.
#include "base/SkillItemHooks.h"
#include "items/BackpackTransaction.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "ui/KOrvanTipReferenceData.h"

namespace {

// The class-to-slot mapping is a static function, so this hook needs no manager instance, unlike
// the row and flag lookups below.
int32_t EquipSlotOf(uint16_t equipClass) { return CItemManager::TransEquipClassify2Index(equipClass); }

uint32_t ItemIdOf(const CCompItemData& item) { return item.GetItemID(); }

bool ItemManagerExists() { return CItemManager::Exists(); }

// Null covers both failures, no item manager yet and an id for which GetItemData returns something
// other than 0, so the skill side needs a single null test.
const SITEMATTR* ItemRow(uint32_t itemId) {
    const SITEMATTR* row = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, row) != 0) return nullptr;
    return row;
}

// Without a manager the flag reads as not set.
bool SystemFunctionFlag(uint32_t itemId, uint32_t mask) {
    return CItemManager::Exists() && CItemManager::Instance()->CheckSystemFunctionFlag(itemId, mask);
}

int32_t AreaItemByIdx(CItemAreaMain& area, int32_t index, CCompItemData*& out) { return area.GetItemByIdx(index, out); }

int32_t TransGlobalIndex2Page(const CItemAreaMain& area, int32_t index) { return area.TransGlobalIndex2Page(index); }

int32_t IsLoadedPageData(const CItemAreaMain& area, int32_t page) { return area.IsLoadedPageData(page); }

int32_t GetTotalPushedByItemID(const CItemAreaMain& area, uint32_t itemId) {
    return area.GetTotalPushedByItemID(itemId);
}

// Without a manager the answer is 0, the same value the caller would get from a manager that
// answers 0.
int32_t IsPackForbid(int32_t page) { return CItemManager::Exists() ? CItemManager::Instance()->IsPackForbid(page) : 0; }

uint16_t MergeIdOf(const CCompItemData* record) { return record->GetMergeID(); }

int32_t EquipPicShowType(const CCompItemData* record) {
    return CItemManager::Exists() ? CItemManager::Instance()->GetEquipPicShowType(record) : 0;
}

// GetItemByIDIndex_ITEM fills an SPLAYERITEM, which is dropped here; the caller gets just the
// return code and compares it with kFound.
int32_t AreaHoldsItemAt(const CItemAreaMain& area, uint32_t itemId, int32_t index) {
    SPLAYERITEM held;
    return area.GetItemByIDIndex_ITEM(itemId, index, held);
}

// Same lookup key as AreaHoldsItemAt, but this one gives the caller the record pointer along with
// the code.
int32_t AreaItemByIDIndex(const CItemAreaMain& area, uint32_t itemId, int32_t index, CCompItemData*& out) {
    return area.GetItemByIDIndex(itemId, index, out);
}

int32_t AreaTotalSize(const CItemAreaMain& area) { return area.GetTotalSize(); }

int32_t AreaPrevIndexByItemID(const CItemAreaMain& area, int32_t index, uint32_t itemId) {
    return area.GetPrevIndexByItemID(index, itemId);
}

// TransactionProcType passes the raw byte across, and the skill side compares it with its own
// kProc constants. These are second copies of the EIPT values, so a change to one set alone has to
// stop the build.
static_assert(SSkillItemHooks::kProcUseEquip == EIPT_UseEquip && SSkillItemHooks::kProcUnuseEquip == EIPT_UnuseEquip &&
              SSkillItemHooks::kProcPackMoveEmpty == EIPT_PackMoveEmpty &&
              SSkillItemHooks::kProcPackMoveOther == EIPT_PackMoveOther &&
              SSkillItemHooks::kProcPackMoveSwap == EIPT_PackMoveSwap);

uint8_t TransactionProcType(const SBackpackTransaction& t) { return t.byProcType; }

// This is the stored count, not cut to kMaxCommands. The two readers below do apply that limit and
// answer 0 past it.
int32_t TransactionCount(const SBackpackTransaction& t) { return t.byCmdCount; }

// An index must lie within the commands filled in and within the array itself. With byCmdCount 3
// and room for at least 3, the indices 0 to 2 pass while -1 and 3 fail.
bool CommandInCount(const SBackpackTransaction& t, int32_t i) {
    return i >= 0 && i < t.byCmdCount && i < SBackpackTransaction::kMaxCommands;
}

uint32_t TransactionItemId(const SBackpackTransaction& t, int32_t i) {
    return CommandInCount(t, i) ? t.arrCmd[size_t(i)].sItem.GetItemID() : 0;
}

// The 0 for an index outside the range looks the same as a stored nIndex of 0, so a caller that
// must tell them apart has to check against TransactionCount first.
int32_t TransactionIndex(const SBackpackTransaction& t, int32_t i) {
    return CommandInCount(t, i) ? t.arrCmd[size_t(i)].nIndex : 0;
}

// The area lookups above return their codes untranslated, so both sides must agree on the value
// that means found.
static_assert(SSkillItemHooks::kFound == CItemAreaMain::kFound);

// The two results are separate: the return value says whether the area held the item, and built
// carries the generator's own code. When the item is not found, neither tip nor built is touched.
bool AreaItemTip(const CItemAreaMain& area, uint32_t itemId, int32_t index, KOrvanTipReferenceData& tip,
                 const SItemTipArgument& arg, int32_t& built) {
    SPLAYERITEM item;
    if (area.GetItemByIDIndex_ITEM(itemId, index, item) != CItemAreaMain::kFound) return false;
    built = tip.GenerateItemTipData(item, &arg, nullptr);
    return true;
}

// The caller already holds the record, so there is no lookup that can fail and the generator's
// code is returned directly.
int32_t RecordItemTip(const CCompItemData& record, KOrvanTipReferenceData& tip, const SItemTipArgument& arg) {
    return tip.GenerateItemTipData(record.Head(), &arg, nullptr);
}

// The comma operators run the assignments one after another while this constant is initialised,
// and the closing true becomes its value. The order of initialisation between source files is not
// fixed, so another file's static initialiser must not rely on these hooks. A new hook needs its
// own assignment here.
const bool g_bSkillItemHooksSet = (SSkillItemHooks::s_pfnEquipSlotOf = EquipSlotOf,
                                   SSkillItemHooks::s_pfnItemIdOf = ItemIdOf,
                                   SSkillItemHooks::s_pfnItemManagerExists = ItemManagerExists,
                                   SSkillItemHooks::s_pfnItemRow = ItemRow,
                                   SSkillItemHooks::s_pfnSystemFunctionFlag = SystemFunctionFlag,
                                   SSkillItemHooks::s_pfnAreaItemByIdx = AreaItemByIdx,
                                   SSkillItemHooks::s_pfnTransGlobalIndex2Page = TransGlobalIndex2Page,
                                   SSkillItemHooks::s_pfnIsLoadedPageData = IsLoadedPageData,
                                   SSkillItemHooks::s_pfnGetTotalPushedByItemID = GetTotalPushedByItemID,
                                   SSkillItemHooks::s_pfnIsPackForbid = IsPackForbid,
                                   SSkillItemHooks::s_pfnEquipPicShowType = EquipPicShowType,
                                   SSkillItemHooks::s_pfnMergeIdOf = MergeIdOf,
                                   SSkillItemHooks::s_pfnAreaHoldsItemAt = AreaHoldsItemAt,
                                   SSkillItemHooks::s_pfnAreaItemByIDIndex = AreaItemByIDIndex,
                                   SSkillItemHooks::s_pfnAreaTotalSize = AreaTotalSize,
                                   SSkillItemHooks::s_pfnAreaPrevIndexByItemID = AreaPrevIndexByItemID,
                                   SSkillItemHooks::s_pfnTransactionProcType = TransactionProcType,
                                   SSkillItemHooks::s_pfnTransactionCount = TransactionCount,
                                   SSkillItemHooks::s_pfnTransactionItemId = TransactionItemId,
                                   SSkillItemHooks::s_pfnTransactionIndex = TransactionIndex,
                                   SSkillItemHooks::s_pfnAreaItemTip = AreaItemTip,
                                   SSkillItemHooks::s_pfnRecordItemTip = RecordItemTip, true);

}  // namespace
