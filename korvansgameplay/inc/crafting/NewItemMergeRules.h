#pragma once
// The rules the two new merge windows (815 and 819) decide by, apart from
// any window: the chance text, the merge group refusal, when the first
// confirmation is asked and with which texts, and the 48/0 record they
// send. The windows read the items and switches and pass the plain values
// here, so every case can be tried without a backpack.
//
// docs/crafting.md ("The new merge windows") tells the rules.
#include <cstdint>

#include "crafting/ItemMergeMessages.h"

namespace NewItemMerge {

inline constexpr uint8_t kRequestMarker = 54;  // byte 27 of every request
inline constexpr int32_t kMaxKinds = 3;        // kinds 0-2 carry a kind text
inline constexpr uint32_t kKindText[kMaxKinds] = {20223, 20224, 20225};
inline constexpr uint32_t kConfirmText = 15863, kGroupRefused = 20227;

// The chance in percent: the row's probability and MERGERPROB both in
// tenths of a percent, capped at 100 (never below 0).
inline float ChancePercent(int32_t probability, int32_t mergerProb) {
    float p = float(probability) / 10.0f + float(mergerProb) / 10.0f;
    if (p > 100.0f) p = 100.0f;
    if (p < 0.0f) p = 0.0f;
    return p;
}
// The whole percent the chance text shows (halves up).
inline int32_t ShownPercent(float chance) { return int32_t(chance + 0.5f); }

inline bool SameMergeGroup(uint16_t a, uint16_t b) { return a / 100 == b / 100; }

// The kind text of a merge kind (0 for kinds without one).
inline uint32_t KindText(int32_t kind) { return kind >= 0 && kind < kMaxKinds ? kKindText[kind] : 0; }

// True when another kind than the window's already holds a merge of the
// new merge id's group. values[i] is kind i's current merge id (0: none).
inline bool GroupClash(uint16_t newId, const uint16_t* values, int32_t kinds, int32_t windowKind) {
    for (int32_t i = 0; i < kinds; ++i)
        if (i != windowKind && values[i] != 0 && SameMergeGroup(values[i], newId)) return true;
    return false;
}

// What the agree button leads to once the group check passed.
struct SAgreeStep {
    enum EKind { eGoOn, eAsk, eNothing } eStep = eGoOn;
    uint32_t unText = 0;      // the box's first text (0: none)
    uint32_t unKindText = 0;  // the kind text after it (0: none)
    bool operator==(const SAgreeStep&) const = default;
};

// newId c, current d of the window's kind, the switches.
inline SAgreeStep AgreeStep(uint16_t newId, uint16_t current, int32_t kind, bool confirmSwitch, int32_t maxKinds) {
    SAgreeStep step;
    if (confirmSwitch) {
        if (current == 0 || newId == uint16_t(current + 1)) return step;
        step.eStep = SAgreeStep::eAsk;
        step.unText = kConfirmText;
        if (maxKinds > 1) step.unKindText = KindText(kind);
        return step;
    }
    if (maxKinds < 2) return step;
    const uint32_t text = KindText(kind);
    if (text == 0) {
        step.eStep = SAgreeStep::eNothing;
        return step;
    }
    step.eStep = SAgreeStep::eAsk;
    step.unKindText = text;
    return step;
}

// The window's items as the request needs them.
struct SRequestInput {
    int32_t nScrollType = 13;
    uint8_t byEquipIndex = 0;
    uint32_t unEquipID = 0;
    bool bWorn = false;         // source kind 2
    bool bWornSwitch = false;   // ENABLEMERGEIDENTIFYFROMEQUIPED
    uint8_t byStoneIndex = 0;   // last index a stone was put in from
    uint32_t unStoneID = 0;
    uint16_t wCurrentMergeID = 0;  // of the window's kind
    int32_t nMergeKind = 0;
};

// The 32-byte 48/0 record (false: no scroll chosen, nothing to send).
// Bytes 3 and 16-19 carry the anti-destroy stone; every byte not named is
// zero and byte 27 is the marker.
inline bool BuildRequest(const SRequestInput& in, SItemMergeRequest& record) {
    record = SItemMergeRequest{};
    if (in.nScrollType < 0 || in.nScrollType > 12 || in.unEquipID == 0) return false;
    if (in.nMergeKind < 0 || in.nMergeKind > 255) return false;
    record.byScrollType = uint8_t(in.nScrollType);
    record.byEquipIndex = in.byEquipIndex;
    record.byLuckyIndex = in.byStoneIndex;
    record.byWorn = in.bWornSwitch && in.bWorn ? 1 : 0;
    record.wCurrentMergeID = in.wCurrentMergeID;
    record.byMergeKind = uint8_t(in.nMergeKind);
    record.unEquipID = in.unEquipID;
    record.unLuckyID = in.unStoneID;
    record.byMarker = kRequestMarker;
    return true;
}

// The answer's fields the windows read, counted from the payload (the
// 8-byte object id first): origin position at 13 (0 backpack, 1 worn),
// index at 14-15 (low 8 bits kept), item id at 20-23.
inline constexpr int32_t kAnswerSize = 24;
struct SAnswerPlace {
    uint8_t bySource = 0;  // 1 backpack, 2 worn, 0 an origin the window cannot use
    uint8_t byIndex = 0;
    uint32_t unItemID = 0;
    uint8_t byOrigin = 0;
};
// False for a record too short to read.
inline bool ReadAnswer(const uint8_t* answer, int32_t size, SAnswerPlace& place) {
    place = SAnswerPlace{};
    if (!answer || size < kAnswerSize) return false;
    place.byOrigin = answer[13];
    place.bySource = answer[13] == 0 ? 1 : (answer[13] == 1 ? 2 : 0);
    place.byIndex = answer[14];
    for (int32_t k = 0; k < 4; ++k) place.unItemID |= uint32_t(answer[20 + k]) << (8 * k);
    return true;
}

}  // namespace NewItemMerge
