// CItemMergeManager: the parts of a merge id and the merge types' scrolls
// and attributes.
#include "base/StringInfoManager.h"

#include "core/KException.h"
#include "base/SysFunctionManager.h"
#include "items/ItemMergeManager.h"

namespace {
// Packs and unpacks 16-bit merge ids and maps merge types to scrolls, attributes and equipment
// types. An id is type * 1000 + equipment type * 100 + level, so 13407 is type 13 on equipment
// type 4 at level 7. Id 0 means no merge and decodes to 26, 6 and 0, values outside the composed
// ranges. The decoders return -1 on a bad part, while the mapping functions answer with an
// out-of-range value or 0. Rejected input goes to the debug output, which needs both the debug
// switch and a live CStringInfoManager.
void MergeIdDebug(const char16_t* text, int32_t value) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(u"%s%d", text, value);
}

// The additive attribute of merge types 0-25.
constexpr int32_t kMergeTypeAdditive[26] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                            36, 29, 37, 30, 38, 31, 39, 32, 40, 33, 41, 44, 45};
}  // namespace

int32_t CItemMergeManager::GetMargeTypeByMergeID(uint16_t mergeId, int32_t& type) {
    K_GUARD_BEGIN
    if (mergeId == 0) {
        // 26 is one past the last real type, so an unmerged item cannot match a type from 0 to 25
        // when the two are compared.
        type = 26;
        return 0;
    }
    // A uint16_t reaches 65535, so ids from 26000 up can arrive here. They return -1 and leave
    // type as the caller set it.
    if (mergeId / 1000 > 25) {
        MergeIdDebug(u"Debug：GetMargeTypeByMergeID() wMergeID=", mergeId);
        return -1;
    }
    type = mergeId / 1000;
    return 0;
    K_GUARD_END(u"CItemMergeManager::GetMargeTypeByMergeID")
}

int32_t CItemMergeManager::GetEquipTypeByMergeID(uint16_t mergeId, int32_t& type) {
    K_GUARD_BEGIN
    if (mergeId == 0) {
        type = 6;
        return 0;
    }
    // The hundreds digit can be 0 to 9 but equipment types end at 5: 13407 gives 407 / 100 = 4,
    // while 13607 gives 6 and is refused.
    if ((mergeId % 1000) / 100 > 5) {
        MergeIdDebug(u"Debug：GetEquipTypeByMergeID() wMergeID=", mergeId);
        return -1;
    }
    type = (mergeId % 1000) / 100;
    return 0;
    K_GUARD_END(u"CItemMergeManager::GetEquipTypeByMergeID")
}

int32_t CItemMergeManager::GetMargeLevByMergeID(uint16_t mergeId, int32_t& level) {
    K_GUARD_BEGIN
    if (mergeId == 0) {
        level = 0;
        return 0;
    }
    const int32_t value = mergeId % 100;
    // Level 0 is valid only through id 0. A nonzero id such as 13400 has a level part of 0 and
    // fails, as does 13413 with 13.
    if (value < 1 || value > 12) {
        MergeIdDebug(u"Debug：GetMargeLevByMergeID() wMergeID=", mergeId);
        return -1;
    }
    level = value;
    return 0;
    K_GUARD_END(u"CItemMergeManager::GetMargeLevByMergeID")
}

// Each scroll covers two neighbouring merge types, so types 12 and 13 both give scroll 6. The
// failure value 13 lies just past the last scroll, 12.
int32_t CItemMergeManager::TransMergeType2Scroll(int32_t mergeType) {
    K_GUARD_BEGIN
    if (mergeType >= 0 && mergeType <= 25) return mergeType / 2;
    MergeIdDebug(u"Debug：TransMergeType2Scroll() eMergeType=", mergeType);
    return 13;
    K_GUARD_END(u"CItemMergeManager::TransMergeType2Scroll")
}

// The bounds check protects the table index. Type 13 gives 36, and a type outside 0-25, including
// the 26 of an unmerged item, gives 93.
int32_t CItemMergeManager::TransMergeType2Additive(int32_t mergeType) {
    K_GUARD_BEGIN
    if (mergeType >= 0 && mergeType <= 25) return kMergeTypeAdditive[mergeType];
    MergeIdDebug(u"Debug：TransMergeType2Additive() eMergeType=", mergeType);
    return 93;
    K_GUARD_END(u"CItemMergeManager::TransMergeType2Additive")
}

namespace {
// Equipment types 0-5 and whether each takes merges (the shield does not).
constexpr bool kEquipTypeEnabled[6] = {true, true, true, true, true, false};
// Merge types 0-25 by equipment type: bit e set when allowed on type e.
constexpr uint8_t W = 1, A = 2, P = 4, G = 8, B = 16, S = 32;
// The two types of one scroll, at 2k and 2k + 1, share no equipment bit.
// TransMergeScroll_Equip2Additive relies on this to get a single answer, so keep the pairs
// disjoint when editing.
constexpr uint8_t kMergeTypeEquip[26] = {W,         A | P | S,     G, B, G, W, W, A | P | S, G, B, G, W, W | G,
                                         A | P | B | S, W | G, A | P | B | S, W | G, A | P | B | S, W | G,
                                         A | P | B | S, W | G, A | P | B | S, W | G, A | P | B | S, B, G};
}  // namespace

int32_t CItemMergeManager::ComposeEquipMergeID(uint16_t& out, int32_t mergeType, int32_t equipType, int32_t level) {
    K_GUARD_BEGIN
    if (mergeType < 0 || mergeType > 25) {
        MergeIdDebug(u"Debug：ComposeEquipMergeID() eMergeType=", mergeType);
        return -1;
    }
    if (equipType < 0 || equipType > 5) {
        MergeIdDebug(u"Debug：ComposeEquipMergeID() eEquipType=", equipType);
        return -1;
    }
    if (level < 1 || level > 12) {
        MergeIdDebug(u"Debug：ComposeEquipMergeID() nMergeLev=", level);
        return -1;
    }
    // The largest result is 25 * 1000 + 5 * 100 + 12 = 25512, which fits uint16_t. Level is at
    // least 1, so the result is never 0, the unmerged id. Whether the type suits the equipment is
    // not tested here; CheckEquipAdditivePair answers that.
    out = uint16_t(mergeType * 1000 + equipType * 100 + level);
    return 0;
    K_GUARD_END(u"CItemMergeManager::ComposeEquipMergeID")
}

int32_t CItemMergeManager::TransEquipClassify2MergeEquipType(int32_t itemClass) {
    K_GUARD_BEGIN
    int32_t type = 6, number = 0;
    if (itemClass >= 0 && itemClass <= 14) {
        type = 0;
        number = FO_ENABLEMERGEEQUIPTYPE_WEAPON;
    } else if (itemClass >= 109 && itemClass <= 113) {
        // Classes 109-113 become types 1-5, so 111 gives 3. kSwitches must keep that order, since
        // it is indexed by type - 1.
        type = itemClass - 108;
        static constexpr int kSwitches[5] = {FO_ENABLEMERGEEQUIPTYPE_ARMOR, FO_ENABLEMERGEEQUIPTYPE_PANTS,
                                             FO_ENABLEMERGEEQUIPTYPE_GLOVE, FO_ENABLEMERGEEQUIPTYPE_BOOT,
                                             FO_ENABLEMERGEEQUIPTYPE_SHIELD};
        number = kSwitches[type - 1];
    } else {
        MergeIdDebug(u"Debug：TransEquipClassify2MergeEquipType() eClassify=", itemClass);
        return 6;
    }
    // A type whose switch is off gets the same 6 as an unknown class, but without a debug line.
    return CSysFunctionManager::SwitchValue(number) ? type : 6;
    K_GUARD_END(u"CItemMergeManager::TransEquipClassify2MergeEquipType")
}

int32_t CItemMergeManager::CheckEquipAdditivePair(int32_t equipType, int32_t mergeType) {
    K_GUARD_BEGIN
    if (equipType < 0 || equipType > 5) {
        MergeIdDebug(u"Debug：CheckEquipAdditivePair() eEquip=", equipType);
        return 0;
    }
    if (mergeType < 0 || mergeType > 25) {
        MergeIdDebug(u"Debug：CheckEquipAdditivePair() eAdditive=", mergeType);
        return 0;
    }
    // Both tables must agree. Type 1 on equipment 5 has its S bit set, yet the result is 0 because
    // kEquipTypeEnabled[5] is false.
    return kEquipTypeEnabled[equipType] && (kMergeTypeEquip[mergeType] >> equipType & 1) ? 1 : 0;
    K_GUARD_END(u"CItemMergeManager::CheckEquipAdditivePair")
}

int32_t CItemMergeManager::TransMergeScroll_Equip2Additive(int32_t equipType, int32_t scrollType) {
    K_GUARD_BEGIN
    if (equipType < 0 || equipType > 5) {
        MergeIdDebug(u"Debug：TransMergeScroll_Equip2Additive() eEquipType=", equipType);
        return 26;
    }
    if (scrollType < 0 || scrollType > 12) {
        MergeIdDebug(u"Debug：TransMergeScroll_Equip2Additive() eScrollType=", scrollType);
        return 26;
    }
    // Scroll 6 stands for types 12 and 13: equipment type 0 gets 12 and type 1 gets 13. If neither
    // type fits, as for equipment type 5, the result is 26.
    if (CheckEquipAdditivePair(equipType, 2 * scrollType)) return 2 * scrollType;
    if (CheckEquipAdditivePair(equipType, 2 * scrollType + 1)) return 2 * scrollType + 1;
    return 26;
    K_GUARD_END(u"CItemMergeManager::TransMergeScroll_Equip2Additive")
}

namespace {
int32_t ScrollName(int32_t scrollType, int32_t base, KBasicString& out) {
    if (scrollType < 0 || scrollType > 12) {
        MergeIdDebug(u"Debug：GetMergeScrollName() eMergeType=", scrollType);
        return -1;
    }
    // The text is cleared first, so without a string manager the caller gets an empty name and
    // still a 0 return. On a bad scroll type the text is left untouched.
    out = KBasicString();
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(base + scrollType), out);
    return 0;
}
}  // namespace

// String ids run from 15800 to 15812, one for each scroll; the second set of names below uses
// 15850 to 15862 in the same order.
int32_t CItemMergeManager::GetMergeScrollName(int32_t scrollType, KBasicString& out) {
    K_GUARD_BEGIN
    return ScrollName(scrollType, 15800, out);
    K_GUARD_END(u"CItemMergeManager::GetMergeScrollName")
}
int32_t CItemMergeManager::GetMergeScrollName2(int32_t scrollType, KBasicString& out) {
    K_GUARD_BEGIN
    return ScrollName(scrollType, 15850, out);
    K_GUARD_END(u"CItemMergeManager::GetMergeScrollName2")
}
