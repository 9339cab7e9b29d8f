#pragma once
// What the character window's pages ask of the item area's windows without
// including them: the role page's manual repair marks the worn item it picked
// as the target of the backpack's pending use and reads the tool the use
// holds. The item area sets the hooks when the program loads
// (items/CharacterItemHooks_Set.cpp); without them, or without the backpack
// window, nothing is marked.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KMath.h"

// Taken by the dress-up window's readings below.
class CCompItemData;
struct SGrowWeaponTurn;

struct SCharacterItemHooks {
    // The backpack window's confirm record (KOrvanBackpackMainDlg's
    // GetConfirmItemInfo) takes slot as its target slot and is set back;
    // useItemId is the record's item in use. False, and nothing changed,
    // without the backpack window.
    static bool SetConfirmTargetSlot(uint8_t slot, uint32_t& useItemId) {
        return s_pfnSetConfirmTargetSlot && s_pfnSetConfirmTargetSlot(slot, useItemId);
    }

    static inline bool (*s_pfnSetConfirmTargetSlot)(uint8_t slot, uint32_t& useItemId) = nullptr;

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
