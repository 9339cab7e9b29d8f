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
// no item is checked. The dress-up window reads the item table's
// transformation and model checks, the resource names, and a worn record's
// grow state with the grow-weapon table's glow row (what each answers
// without the hooks is said beside it).
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"

class CCompItemData;
struct SEQUIPMENTATTR;
struct SGrowWeaponTurn;

struct SCharacterItemHooks {
    // The backpack window's confirm record (KOrvanBackpackMainDlg's
    // GetConfirmItemInfo) takes slot, extra (the picked record's fourth
    // byte) and itemId as its picked target and is set back; useItemId is
    // the record's item in use. False, and nothing changed, without the
    // backpack window.
    static bool SetConfirmTargetSlot(uint8_t slot, uint8_t extra, uint32_t itemId, uint32_t& useItemId) {
        return s_pfnSetConfirmTargetSlot && s_pfnSetConfirmTargetSlot(slot, extra, itemId, useItemId);
    }

    static inline bool (*s_pfnSetConfirmTargetSlot)(uint8_t slot, uint8_t extra, uint32_t itemId,
                                                    uint32_t& useItemId) = nullptr;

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
    // The keys of the player's forger and lowered-level records that an item
    // link of the record carries (its nForgeNameIdx and nLowerLevIdx, a
    // negative index as 0xFFFFFFFF, which finds no record); both 0xFFFFFFFF
    // for null or without the hook.
    static void LinkRecordKeys(const CCompItemData* record, uint32_t& forgeKey, uint32_t& lowerLevelKey) {
        forgeKey = lowerLevelKey = 0xFFFFFFFFu;
        if (record && s_pfnLinkRecordKeys) s_pfnLinkRecordKeys(*record, forgeKey, lowerLevelKey);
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
    static inline void (*s_pfnLinkRecordKeys)(const CCompItemData& record, uint32_t& forgeKey,
                                              uint32_t& lowerLevelKey) = nullptr;
    static inline KBasicString (*s_pfnGetRegionName)(int32_t region) = nullptr;
    static inline const SEQUIPMENTATTR* (*s_pfnEquipmentRow)(uint32_t itemId) = nullptr;
    static inline int32_t (*s_pfnIsNoConsumeEquip)(uint32_t itemId) = nullptr;

    // ---- asked by the dress-up window ----
    // The item manager's answers of these names: whether a transformation
    // item may be tried on (CItemManager::IsTurnEquipItem: 1, 0, or -1 for an
    // unknown item; 0 without the manager), whether an equipment position changes the model
    // (IsModelEquipPos) and the position of no equipment class
    // (kNoEquipPosition, the manager's value), and a resource name renamed for
    // a character build (AutoRenameItemResource). A worn record's grow state
    // (CCompItemData::IsGrowWeaponEmpty, and its grow level pGrowWeapon->byLev,
    // 0 when empty), the grow-weapon table's glow row and emitter name of a
    // record (CGrowWeaponManager::GetUpgrateInfo: 0 when found; -1 without the
    // table) and that row's lowest level and its two vectors (SGrowWeaponTurn's
    // nLowestLevel, arrfVector1, arrfVector2: the glow's offset and scale).
    // Unset: no item may be tried on as a transformation, no position changes
    // the model, a name stays as it is (0), a record has no grow weapon and
    // the table no row.
    static int32_t IsTurnEquipItem(uint32_t itemId) { return s_pfnIsTurnEquipItem ? s_pfnIsTurnEquipItem(itemId) : 0; }
    static int32_t IsModelEquipPos(int32_t position) {
        return s_pfnIsModelEquipPos ? s_pfnIsModelEquipPos(position) : 0;
    }
    static constexpr uint8_t kNoEquipPosition = 17;
    static int32_t AutoRenameItemResource(KBasicString& name, uint8_t build) {
        return s_pfnAutoRenameItemResource ? s_pfnAutoRenameItemResource(name, build) : 0;
    }
    static int32_t IsGrowWeaponEmpty(const CCompItemData& record) {
        return s_pfnIsGrowWeaponEmpty ? s_pfnIsGrowWeaponEmpty(record) : 1;
    }
    static uint8_t GrowWeaponLev(const CCompItemData& record) {
        return s_pfnGrowWeaponLev ? s_pfnGrowWeaponLev(record) : 0;
    }
    static int32_t GetUpgrateInfo(const CCompItemData* item, const SGrowWeaponTurn*& out, KBasicString& name) {
        return s_pfnGetUpgrateInfo ? s_pfnGetUpgrateInfo(item, out, name) : -1;
    }
    static int32_t GrowTurnLowestLevel(const SGrowWeaponTurn& row) {
        return s_pfnGrowTurnLowestLevel ? s_pfnGrowTurnLowestLevel(row) : 0;
    }
    static KVector3 GrowTurnVector1(const SGrowWeaponTurn& row) {
        return s_pfnGrowTurnVector1 ? s_pfnGrowTurnVector1(row) : KVector3{0.0f, 0.0f, 0.0f};
    }
    static KVector3 GrowTurnVector2(const SGrowWeaponTurn& row) {
        return s_pfnGrowTurnVector2 ? s_pfnGrowTurnVector2(row) : KVector3{0.0f, 0.0f, 0.0f};
    }

    static inline int32_t (*s_pfnIsTurnEquipItem)(uint32_t itemId) = nullptr;
    static inline int32_t (*s_pfnIsModelEquipPos)(int32_t position) = nullptr;
    static inline int32_t (*s_pfnAutoRenameItemResource)(KBasicString& name, uint8_t build) = nullptr;
    static inline int32_t (*s_pfnIsGrowWeaponEmpty)(const CCompItemData& record) = nullptr;
    static inline uint8_t (*s_pfnGrowWeaponLev)(const CCompItemData& record) = nullptr;
    static inline int32_t (*s_pfnGetUpgrateInfo)(const CCompItemData* item, const SGrowWeaponTurn*& out,
                                                 KBasicString& name) = nullptr;
    static inline int32_t (*s_pfnGrowTurnLowestLevel)(const SGrowWeaponTurn& row) = nullptr;
    static inline KVector3 (*s_pfnGrowTurnVector1)(const SGrowWeaponTurn& row) = nullptr;
    static inline KVector3 (*s_pfnGrowTurnVector2)(const SGrowWeaponTurn& row) = nullptr;
};
