// CItemMergeManager: the parts of a merge id and the merge types' scrolls
// and attributes.
#include "base/StringInfoManager.h"
#include "crafting/ItemMergeManager.h"

namespace {
void MergeIdDebug(const char16_t* text, int32_t value) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists())
        CStringInfoManager::Instance()->ShowGameMessage(u"%s%d", text, value);
}

// The additive attribute of merge types 0-25.
constexpr int32_t kMergeTypeAdditive[26] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                            36, 29, 37, 30, 38, 31, 39, 32, 40, 33, 41, 44, 45};
}  // namespace

// A merge id is read as decimal parts: thousands are the merge type, hundreds the equipment type,
// the last two digits the level. 12304 gives type 12, equipment type 3 and level 4. Each getter
// checks only its own part, so one may succeed on an id that another refuses.
int32_t CItemMergeManager::GetMargeTypeByMergeID(uint16_t mergeId, int32_t& type) {
    if (mergeId == 0) {
        // Id 0 is no error. It gives 26, one past the last real type, which the two Trans
        // functions below answer with 13 and 93.
        type = 26;
        return 0;
    }
    // A 16-bit id can reach 65535, which would be type 65, so the range has to be tested; type
    // stays untouched on failure.
    if (mergeId / 1000 > 25) {
        MergeIdDebug(u"Debug：GetMargeTypeByMergeID() wMergeID=", mergeId);
        return -1;
    }
    type = mergeId / 1000;
    return 0;
}

int32_t CItemMergeManager::GetEquipTypeByMergeID(uint16_t mergeId, int32_t& type) {
    if (mergeId == 0) {
        // 6 is one past the highest equipment type, 5, and marks the empty id.
        type = 6;
        return 0;
    }
    if ((mergeId % 1000) / 100 > 5) {
        MergeIdDebug(u"Debug：GetEquipTypeByMergeID() wMergeID=", mergeId);
        return -1;
    }
    type = (mergeId % 1000) / 100;
    return 0;
}

int32_t CItemMergeManager::GetMargeLevByMergeID(uint16_t mergeId, int32_t& level) {
    if (mergeId == 0) {
        level = 0;
        return 0;
    }
    const int32_t value = mergeId % 100;
    // Levels run from 1 to 12, so 12300 and 12313 both fail; level 0 is given only for id 0.
    if (value < 1 || value > 12) {
        MergeIdDebug(u"Debug：GetMargeLevByMergeID() wMergeID=", mergeId);
        return -1;
    }
    level = value;
    return 0;
}

int32_t CItemMergeManager::TransMergeType2Scroll(int32_t mergeType) {
    // Two neighbouring types share a scroll: 12 and 13 both give 6, and 25 gives 12. That leaves
    // 13 free as the answer for a type out of range.
    if (mergeType >= 0 && mergeType <= 25) return mergeType / 2;
    MergeIdDebug(u"Debug：TransMergeType2Scroll() eMergeType=", mergeType);
    return 13;
}

int32_t CItemMergeManager::TransMergeType2Additive(int32_t mergeType) {
    // Type 12 gives additive number 28 and type 13 gives 36. The fallback below, 93, is one past
    // the last number in the additive table, so looking it up there fails.
    if (mergeType >= 0 && mergeType <= 25) return kMergeTypeAdditive[mergeType];
    MergeIdDebug(u"Debug：TransMergeType2Additive() eMergeType=", mergeType);
    return 93;
}
