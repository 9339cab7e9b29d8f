#pragma once
// What the skill area (the skill table's equipment check
// SSkillAttr::CheckEquipClass, the shortcut pictures KAcceleratePicture,
// the shortcut bar and the skill tree)
// asks of the item area without including it: the doll slot an equipment
// class is worn in, the item id of a record, the item table's row of an id
// and its system-function flags, and the record at a place of an item area,
// the page of a place, whether a page is loaded and the count of an item
// (the shortcut bar's backpack places, the skill tree's reduction item);
// for the shortcut bar's refresh also the item manager's forbidden pages and
// picture kind of a record, an area's size, its search by id and index and
// its search backwards by id, and the readings of a backpack transaction the
// bar relinks its places by (its kind, its command count, each command's item
// id and place); for the shortcut page the tip of the item an area's place
// holds and the backpack window's use of a place.
// The item area's source (items/SkillItemHooks_Set.cpp) sets the hooks when
// the program loads; without them no slot is known (-1), a record has id 0,
// no row is found, no flag is set, no place holds a record and the pages,
// counts, sizes, picture kinds and transaction readings are 0 (a search
// answers -1).
//
// Main thread only.
#include <cstdint>

class CCompItemData;
class CItemAreaMain;
struct SBackpackTransaction;
class KOrvanTipReferenceData;
struct SItemTipArgument;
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

    // CItemManager::IsPackForbid of a page and GetEquipPicShowType of a
    // record; 0 without the item manager.
    static int32_t IsPackForbid(int32_t page) { return s_pfnIsPackForbid ? s_pfnIsPackForbid(page) : 0; }
    // The record's 16-bit merge id (0 without a record).
    static uint16_t MergeIdOf(const CCompItemData* record) {
        return record && s_pfnMergeIdOf ? s_pfnMergeIdOf(record) : 0;
    }
    static int32_t EquipPicShowType(const CCompItemData* record) {
        return s_pfnEquipPicShowType ? s_pfnEquipPicShowType(record) : 0;
    }
    // CItemAreaMain::GetItemByIDIndex_ITEM (0 when the place holds the
    // item's entry), GetItemByIDIndex (0 when found, out set), GetTotalSize
    // and GetPrevIndexByItemID of an area (not null); -1, 0 for the size,
    // without the item area.
    static int32_t AreaHoldsItemAt(CItemAreaMain* area, uint32_t itemId, int32_t index) {
        return area && s_pfnAreaHoldsItemAt ? s_pfnAreaHoldsItemAt(*area, itemId, index) : -1;
    }
    static int32_t AreaItemByIDIndex(CItemAreaMain* area, uint32_t itemId, int32_t index, CCompItemData*& out) {
        return area && s_pfnAreaItemByIDIndex ? s_pfnAreaItemByIDIndex(*area, itemId, index, out) : -1;
    }
    static int32_t AreaTotalSize(CItemAreaMain* area) {
        return area && s_pfnAreaTotalSize ? s_pfnAreaTotalSize(*area) : 0;
    }
    static int32_t AreaPrevIndexByItemID(CItemAreaMain* area, int32_t index, uint32_t itemId) {
        return area && s_pfnAreaPrevIndexByItemID ? s_pfnAreaPrevIndexByItemID(*area, index, itemId) : -1;
    }

    // A backpack transaction's kind (byProcType), its command count
    // (byCmdCount), and a command's item id and place (arrCmd[i].sItem's id,
    // nIndex; 0 for a command past the count).
    static uint8_t TransactionProcType(const SBackpackTransaction& t) {
        return s_pfnTransactionProcType ? s_pfnTransactionProcType(t) : 0;
    }
    static int32_t TransactionCount(const SBackpackTransaction& t) {
        return s_pfnTransactionCount ? s_pfnTransactionCount(t) : 0;
    }
    static uint32_t TransactionItemId(const SBackpackTransaction& t, int32_t i) {
        return s_pfnTransactionItemId ? s_pfnTransactionItemId(t, i) : 0;
    }
    static int32_t TransactionIndex(const SBackpackTransaction& t, int32_t i) {
        return s_pfnTransactionIndex ? s_pfnTransactionIndex(t, i) : 0;
    }
    // The answer of an area's search that found the record (CItemAreaMain::kFound).
    static constexpr int32_t kFound = 0;
    // The tip of the item entry the area's place holds for the id
    // (KOrvanTipReferenceData::GenerateItemTipData of the entry found by
    // CItemAreaMain::GetItemByIDIndex_ITEM, with the argument): true with
    // the tip's answer in built; false, nothing built, when the place does
    // not hold it or without the item area.
    static bool AreaItemTip(CItemAreaMain* area, uint32_t itemId, int32_t index, KOrvanTipReferenceData& tip,
                            const SItemTipArgument& arg, int32_t& built) {
        return area && s_pfnAreaItemTip && s_pfnAreaItemTip(*area, itemId, index, tip, arg, built);
    }
    // The tip of a record (GenerateItemTipData of its entry, with the
    // argument): the tip's answer; -1, nothing built, for null or without
    // the item area.
    static int32_t RecordItemTip(const CCompItemData* record, KOrvanTipReferenceData& tip,
                                 const SItemTipArgument& arg) {
        return record && s_pfnRecordItemTip ? s_pfnRecordItemTip(*record, tip, arg) : -1;
    }

    // The transaction kinds the shortcut bar relinks its places by (the item
    // area's EIPT_UseEquip, EIPT_UnuseEquip, EIPT_PackMoveEmpty,
    // EIPT_PackMoveOther and EIPT_PackMoveSwap; checked where the hooks are set).
    static constexpr uint8_t kProcUseEquip = 2;
    static constexpr uint8_t kProcUnuseEquip = 3;
    static constexpr uint8_t kProcPackMoveEmpty = 31;
    static constexpr uint8_t kProcPackMoveOther = 32;
    static constexpr uint8_t kProcPackMoveSwap = 33;

    static inline int32_t (*s_pfnEquipSlotOf)(uint16_t equipClass) = nullptr;
    static inline uint32_t (*s_pfnItemIdOf)(const CCompItemData& item) = nullptr;
    static inline bool (*s_pfnItemManagerExists)() = nullptr;
    static inline const SITEMATTR* (*s_pfnItemRow)(uint32_t itemId) = nullptr;
    static inline bool (*s_pfnSystemFunctionFlag)(uint32_t itemId, uint32_t mask) = nullptr;
    static inline int32_t (*s_pfnAreaItemByIdx)(CItemAreaMain& area, int32_t index, CCompItemData*& out) = nullptr;
    static inline int32_t (*s_pfnTransGlobalIndex2Page)(const CItemAreaMain& area, int32_t index) = nullptr;
    static inline int32_t (*s_pfnIsLoadedPageData)(const CItemAreaMain& area, int32_t page) = nullptr;
    static inline int32_t (*s_pfnGetTotalPushedByItemID)(const CItemAreaMain& area, uint32_t itemId) = nullptr;
    static inline int32_t (*s_pfnIsPackForbid)(int32_t page) = nullptr;
    static inline int32_t (*s_pfnEquipPicShowType)(const CCompItemData* record) = nullptr;
    static inline uint16_t (*s_pfnMergeIdOf)(const CCompItemData* record) = nullptr;
    static inline int32_t (*s_pfnAreaHoldsItemAt)(const CItemAreaMain& area, uint32_t itemId, int32_t index) = nullptr;
    static inline int32_t (*s_pfnAreaItemByIDIndex)(const CItemAreaMain& area, uint32_t itemId, int32_t index,
                                                    CCompItemData*& out) = nullptr;
    static inline int32_t (*s_pfnAreaTotalSize)(const CItemAreaMain& area) = nullptr;
    static inline int32_t (*s_pfnAreaPrevIndexByItemID)(const CItemAreaMain& area, int32_t index,
                                                        uint32_t itemId) = nullptr;
    static inline uint8_t (*s_pfnTransactionProcType)(const SBackpackTransaction& t) = nullptr;
    static inline int32_t (*s_pfnTransactionCount)(const SBackpackTransaction& t) = nullptr;
    static inline uint32_t (*s_pfnTransactionItemId)(const SBackpackTransaction& t, int32_t i) = nullptr;
    static inline int32_t (*s_pfnTransactionIndex)(const SBackpackTransaction& t, int32_t i) = nullptr;
    static inline bool (*s_pfnAreaItemTip)(const CItemAreaMain& area, uint32_t itemId, int32_t index,
                                           KOrvanTipReferenceData& tip, const SItemTipArgument& arg,
                                           int32_t& built) = nullptr;
    static inline int32_t (*s_pfnRecordItemTip)(const CCompItemData& record, KOrvanTipReferenceData& tip,
                                                const SItemTipArgument& arg) = nullptr;
};
