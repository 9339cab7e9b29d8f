#pragma once
// The rules the level lowering windows (806 and 816) decide by, apart from
// any window: the level text, the marks, the level band, the chance of the
// next lowering (built-in or from the item tables) and the agree checks.
//
// docs/crafting.md ("The level lowering windows") tells the rules.
#include <cstdint>

namespace EquipLowerLev {

inline constexpr int32_t kMaxLowered = 10, kBands = 10, kMarks = 10;
inline constexpr int64_t kCost = 1000;
inline constexpr uint32_t kPliers = 100060, kPliersOther = 125197;
inline constexpr uint32_t kChanceCaption = 51817, kGoldShort = 19349, kNoPliers = 19800;
// The chance of the next lowering in tenths of a percent, by lowered count
// (ENABLENEWLOWERLEVPROB off).
inline constexpr int32_t kBuiltInChance[kMaxLowered] = {1000, 1000, 700, 600, 500, 400, 300, 200, 100, 50};

// A lowered count from the server, kept to 0-10.
inline int32_t ClampLowered(int32_t lowered) {
    return lowered < 0 ? 0 : (lowered > kMaxLowered ? kMaxLowered : lowered);
}

// The required level shown: the level less the lowered count, at least 1.
inline int32_t ShownLevel(int32_t required, int32_t lowered) {
    lowered = ClampLowered(lowered);
    return lowered < required ? required - lowered : 1;
}

// Filled marks of the ten.
inline int32_t FilledMarks(int32_t lowered) { return ClampLowered(lowered); }

// The band of a required level: 1-10 band 0, 11-20 band 1, ...; level 0
// (and below) is band 0. Levels above 100 give bands above 9, which have
// no table column.
inline int32_t Band(int32_t required) {
    if (required <= 0) return 0;
    return required / 10 - (required % 10 == 0 ? 1 : 0);
}

// The chance text's parts: whether a percent follows 51817, and which.
struct SChanceText {
    bool bPercent = false;
    int32_t nPercent = 0;
    bool operator==(const SChanceText&) const = default;
};

// Chance (tenths of a percent) for a lowered count; -1 when there is none
// (10 or more lowered, or a count the table has no column for).
inline int32_t BuiltInChance(int32_t lowered) {
    return lowered >= 0 && lowered < kMaxLowered ? kBuiltInChance[lowered] : -1;
}

// From a table row's ten chances (null: the row is missing) and a band:
// -1 when the band, the row or the count has no entry.
inline int32_t TableChance(const int32_t* rowChances, int32_t band, int32_t lowered) {
    if (!rowChances || band < 0 || band >= kBands) return -1;
    if (lowered < 0 || lowered >= kMaxLowered) return -1;
    return rowChances[lowered];
}

// The shown text for a chance (-1: 51817 alone).
inline SChanceText ChanceText(int32_t chance) {
    SChanceText text;
    if (chance < 0) return text;
    text.bPercent = true;
    text.nPercent = int32_t((chance + 5) / 10);
    return text;
}

// What agree does. The gold is told first, also for an equipment that has
// left its slot since the button was enabled.
enum class EAgree { eSend, eRefusedSilent, eGoldShort };
inline EAgree AgreeCheck(bool hasEquip, uint32_t pliersId, int32_t lowered, int64_t gold) {
    if (gold < kCost) return EAgree::eGoldShort;
    if (!hasEquip || pliersId == 0 || lowered >= kMaxLowered) return EAgree::eRefusedSilent;
    return EAgree::eSend;
}

// The 16 bytes of 46/43 as handed to the bridge's Send: route 3, main type
// 46, sub command 43, the two indexes and the two item ids; bytes 1, 6 and
// 7 are zero.
inline constexpr int32_t kRequestSize = 16, kAnswerSize = 24;
inline void BuildRequest(uint8_t equipIndex, uint8_t pliersIndex, uint32_t equipId, uint32_t pliersId,
                         uint8_t (&out)[kRequestSize]) {
    for (uint8_t& b : out) b = 0;
    out[0] = 3;
    out[2] = 46;
    out[3] = 43;
    out[4] = equipIndex;
    out[5] = pliersIndex;
    for (int32_t k = 0; k < 4; ++k) {
        out[8 + k] = uint8_t(equipId >> (8 * k));
        out[12 + k] = uint8_t(pliersId >> (8 * k));
    }
}

// The answer's equipment index (byte 14) and item id (bytes 20-23), counted
// from the payload; false for a record too short to hold them.
inline bool ReadAnswer(const uint8_t* answer, int32_t size, uint8_t& index, uint32_t& itemId) {
    if (!answer || size < kAnswerSize) return false;
    index = answer[14];
    itemId = 0;
    for (int32_t k = 0; k < 4; ++k) itemId |= uint32_t(answer[20 + k]) << (8 * k);
    return true;
}

}  // namespace EquipLowerLev
