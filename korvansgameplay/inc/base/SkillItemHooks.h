#pragma once
// What the skill area (the skill table's equipment check
// SSkillAttr::CheckEquipClass, the shortcut pictures KAcceleratePicture,
// the shortcut bar and the skill tree)
// asks of the item area without including it: the doll slot an equipment
// class is worn in, the item id of a record, the item table's row of an id
// and its system-function flags, and the record at a place of an item area,
// the page of a place, whether a page is loaded and the count of an item
// (the shortcut bar's backpack places, the skill tree's reduction item).
// The item area's source (items/SkillItemHooks_Set.cpp) sets the hooks when
// the program loads; without them no slot is known (-1), a record has id 0,
// no row is found, no flag is set, no place holds a record and the pages
// and counts are 0.
//
// Main thread only.
#include <cstdint>

class CCompItemData;
class CItemAreaMain;
struct SITEMATTR;

struct SSkillItemHooks {
    // CItemManager::TransEquipClassify2Index of the class.
    static int32_t EquipSlotOf(uint16_t equipClass) { return s_pfnEquipSlotOf ? s_pfnEquipSlotOf(equipClass) : -1; }
    // The record's item id (CCompItemData::GetItemID); 0 for null.
    static uint32_t ItemIdOf(const CCompItemData* item) { return item && s_pfnItemIdOf ? s_pfnItemIdOf(*item) : 0; }
    // CItemManager::Exists (false without the item area).
    static bool ItemManagerExists() { return s_pfnItemManagerExists && s_pfnItemManagerExists(); }
    // The item table's row of the id (CItemManager::GetItemData): null
    // without the item manager or for an id its table does not hold.
    static const SITEMATTR* ItemRow(uint32_t itemId) { return s_pfnItemRow ? s_pfnItemRow(itemId) : nullptr; }
    // The item manager exists and its table holds a row for the id.
    static bool ItemKnown(uint32_t itemId) { return ItemRow(itemId) != nullptr; }
    // The item manager exists and CItemManager::CheckSystemFunctionFlag of
    // the id and mask answers set.
    static bool SystemFunctionFlag(uint32_t itemId, uint32_t mask) {
        return s_pfnSystemFunctionFlag && s_pfnSystemFunctionFlag(itemId, mask);
    }
    // The record at the place of the area (CItemAreaMain::GetItemByIdx: 0
    // when found, out set); -1 for a null area or without the item area.
    static int32_t AreaItemByIdx(CItemAreaMain* area, int32_t index, CCompItemData*& out) {
        return area && s_pfnAreaItemByIdx ? s_pfnAreaItemByIdx(*area, index, out) : -1;
    }

    // CItemAreaMain::TransGlobalIndex2Page, IsLoadedPageData and
    // GetTotalPushedByItemID of an area (not null); 0 without the item area.
    static int32_t TransGlobalIndex2Page(CItemAreaMain* area, int32_t index) {
        return area && s_pfnTransGlobalIndex2Page ? s_pfnTransGlobalIndex2Page(*area, index) : 0;
    }
    static int32_t IsLoadedPageData(CItemAreaMain* area, int32_t page) {
        return area && s_pfnIsLoadedPageData ? s_pfnIsLoadedPageData(*area, page) : 0;
    }
    static int32_t GetTotalPushedByItemID(CItemAreaMain* area, uint32_t itemId) {
        return area && s_pfnGetTotalPushedByItemID ? s_pfnGetTotalPushedByItemID(*area, itemId) : 0;
    }

    static inline int32_t (*s_pfnEquipSlotOf)(uint16_t equipClass) = nullptr;
    static inline uint32_t (*s_pfnItemIdOf)(const CCompItemData& item) = nullptr;
    static inline bool (*s_pfnItemManagerExists)() = nullptr;
    static inline const SITEMATTR* (*s_pfnItemRow)(uint32_t itemId) = nullptr;
    static inline bool (*s_pfnSystemFunctionFlag)(uint32_t itemId, uint32_t mask) = nullptr;
    static inline int32_t (*s_pfnAreaItemByIdx)(CItemAreaMain& area, int32_t index, CCompItemData*& out) = nullptr;
    static inline int32_t (*s_pfnTransGlobalIndex2Page)(const CItemAreaMain& area, int32_t index) = nullptr;
    static inline int32_t (*s_pfnIsLoadedPageData)(const CItemAreaMain& area, int32_t page) = nullptr;
    static inline int32_t (*s_pfnGetTotalPushedByItemID)(const CItemAreaMain& area, uint32_t itemId) = nullptr;
};
