// The item area's answers to the skill table's equipment check
// (base/SkillItemHooks.h), set when the program loads.
#include "base/SkillItemHooks.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"

namespace {

int32_t EquipSlotOf(uint16_t equipClass) { return CItemManager::TransEquipClassify2Index(equipClass); }

uint32_t ItemIdOf(const CCompItemData& item) { return item.GetItemID(); }

bool ItemManagerExists() { return CItemManager::Exists(); }

const SITEMATTR* ItemRow(uint32_t itemId) {
    const SITEMATTR* row = nullptr;
    if (!CItemManager::Exists() || CItemManager::Instance()->GetItemData(itemId, row) != 0) return nullptr;
    return row;
}

bool SystemFunctionFlag(uint32_t itemId, uint32_t mask) {
    return CItemManager::Exists() && CItemManager::Instance()->CheckSystemFunctionFlag(itemId, mask);
}

int32_t AreaItemByIdx(CItemAreaMain& area, int32_t index, CCompItemData*& out) { return area.GetItemByIdx(index, out); }

int32_t TransGlobalIndex2Page(const CItemAreaMain& area, int32_t index) { return area.TransGlobalIndex2Page(index); }

int32_t IsLoadedPageData(const CItemAreaMain& area, int32_t page) { return area.IsLoadedPageData(page); }

int32_t GetTotalPushedByItemID(const CItemAreaMain& area, uint32_t itemId) {
    return area.GetTotalPushedByItemID(itemId);
}

const bool g_bSkillItemHooksSet = (SSkillItemHooks::s_pfnEquipSlotOf = EquipSlotOf,
                                   SSkillItemHooks::s_pfnItemIdOf = ItemIdOf,
                                   SSkillItemHooks::s_pfnItemManagerExists = ItemManagerExists,
                                   SSkillItemHooks::s_pfnItemRow = ItemRow,
                                   SSkillItemHooks::s_pfnSystemFunctionFlag = SystemFunctionFlag,
                                   SSkillItemHooks::s_pfnAreaItemByIdx = AreaItemByIdx,
                                   SSkillItemHooks::s_pfnTransGlobalIndex2Page = TransGlobalIndex2Page,
                                   SSkillItemHooks::s_pfnIsLoadedPageData = IsLoadedPageData,
                                   SSkillItemHooks::s_pfnGetTotalPushedByItemID = GetTotalPushedByItemID, true);

}  // namespace
