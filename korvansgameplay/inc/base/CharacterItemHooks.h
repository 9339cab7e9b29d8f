#pragma once
// What the character window's pages ask of the item area's windows without
// including them: the role page's manual repair marks the worn item it picked
// as the target of the backpack's pending use and reads the tool the use
// holds. The item area sets the hooks when the program loads
// (items/CharacterItemHooks_Set.cpp); without them, or without the backpack
// window, nothing is marked.
// The role page also reads the worn records (their merge level, count,
// endurance and chat link), an equipment position's name, the equipment
// table's row and the no-wear check: without the hooks or the item manager
// a record reads 0 and packs nothing, a name is empty, no row is found and
// no item is checked.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"

class CCompItemData;
struct SEQUIPMENTATTR;

struct SCharacterItemHooks {
    // The backpack window's confirm record (KOrvanBackpackMainDlg's
    // GetConfirmItemInfo) takes slot as its target slot and is set back;
    // useItemId is the record's item in use. False, and nothing changed,
    // without the backpack window.
    static bool SetConfirmTargetSlot(uint8_t slot, uint32_t& useItemId) {
        return s_pfnSetConfirmTargetSlot && s_pfnSetConfirmTargetSlot(slot, useItemId);
    }

    static inline bool (*s_pfnSetConfirmTargetSlot)(uint8_t slot, uint32_t& useItemId) = nullptr;

    // ---- the role page's worn records and tables ----
    // A record's CCompItemData::GetMergeID, GetCount, GetEndurance and
    // GetMaxEndurance; 0 for null.
    static uint16_t GetMergeID(const CCompItemData* record) {
        return record && s_pfnGetMergeID ? s_pfnGetMergeID(*record) : 0;
    }
    static uint8_t GetCount(const CCompItemData* record) {
        return record && s_pfnGetCount ? s_pfnGetCount(*record) : 0;
    }
    static uint16_t GetEndurance(const CCompItemData* record) {
        return record && s_pfnGetEndurance ? s_pfnGetEndurance(*record) : 0;
    }
    static uint16_t GetMaxEndurance(const CCompItemData* record) {
        return record && s_pfnGetMaxEndurance ? s_pfnGetMaxEndurance(*record) : 0;
    }
    // The record's chat link packed into buffer, at most limit bytes
    // (CCompItemData::PackInChat_New: below 0 when it does not fit); -1,
    // nothing written, for null. kChatLinkSize is the record's
    // CCompItemData::kChatLinkSize, checked where the hooks are set.
    static constexpr int32_t kChatLinkSize = 232;
    static int32_t PackInChat_New(const CCompItemData* record, uint8_t* buffer, int32_t limit) {
        return record && s_pfnPackInChat_New ? s_pfnPackInChat_New(*record, buffer, limit) : -1;
    }
    // The name of an equipment position (CItemManager::GetRegionName); empty
    // without the item manager.
    static KBasicString GetRegionName(int32_t region) {
        return s_pfnGetRegionName ? s_pfnGetRegionName(region) : KBasicString();
    }
    // The equipment table's row of the id (CItemManager::GetEquipmentData):
    // null without the item manager or for an id it does not hold.
    static const SEQUIPMENTATTR* EquipmentRow(uint32_t itemId) {
        return s_pfnEquipmentRow ? s_pfnEquipmentRow(itemId) : nullptr;
    }
    // CItemManager::IsNoConsumeEquip of the id (201 when the equipment does
    // not wear, 200 when it does, -1 for no equipment row); -1 without the
    // item manager.
    static int32_t IsNoConsumeEquip(uint32_t itemId) {
        return s_pfnIsNoConsumeEquip ? s_pfnIsNoConsumeEquip(itemId) : -1;
    }

    static inline uint16_t (*s_pfnGetMergeID)(const CCompItemData& record) = nullptr;
    static inline uint8_t (*s_pfnGetCount)(const CCompItemData& record) = nullptr;
    static inline uint16_t (*s_pfnGetEndurance)(const CCompItemData& record) = nullptr;
    static inline uint16_t (*s_pfnGetMaxEndurance)(const CCompItemData& record) = nullptr;
    static inline int32_t (*s_pfnPackInChat_New)(const CCompItemData& record, uint8_t* buffer, int32_t limit) = nullptr;
    static inline KBasicString (*s_pfnGetRegionName)(int32_t region) = nullptr;
    static inline const SEQUIPMENTATTR* (*s_pfnEquipmentRow)(uint32_t itemId) = nullptr;
    static inline int32_t (*s_pfnIsNoConsumeEquip)(uint32_t itemId) = nullptr;
};
