#pragma once
// The repeat rules the manufacture windows share: how many repetitions a
// formula offers from the runs the backpack's materials allow, the states of
// the plus, minus and max buttons, and what each siege manufacture answer
// (48/7) shows and whether the repeated run goes on.
//
// Plain values only, so the item manufacture window and the siege
// manufacture handling use one rule and tests read it directly.
#include <cstdint>

// The repetition count and its maximum of a chosen formula.
struct SManufactRepeat {
    int32_t nTimes = 0;
    int32_t nMax = 0;
    friend bool operator==(const SManufactRepeat&, const SManufactRepeat&) = default;
};

inline constexpr int32_t kManufactMaxRepeat = 99;

// runs: how many times the held materials allow the formula (999 for one
// without materials, 0 or less when a material is short). At least 100
// offers 1 of 99; none offers 0 of 0; otherwise 1 of runs.
constexpr SManufactRepeat ManufactRepeatFromRuns(int32_t runs) {
    if (runs >= 100) return {1, kManufactMaxRepeat};
    if (runs <= 0) return {0, 0};
    return {1, runs};
}

// Button states (0 normal, 2 disabled) of the count buttons.
struct SManufactCountButtons {
    int32_t nPlus = 2;
    int32_t nMinus = 2;
    int32_t nMax = 2;
    friend bool operator==(const SManufactCountButtons&, const SManufactCountButtons&) = default;
};

constexpr SManufactCountButtons ManufactCountButtons(int32_t times, int32_t max) {
    SManufactCountButtons out;
    if (times < max) out.nPlus = 0;
    if (times > 1) out.nMinus = 0;
    if (max != 0 && max != times) out.nMax = 0;
    return out;
}

// What one siege manufacture answer does: the message it shows (with the
// product's name when bWithProduct), the effect it plays (-1 none, 0 or 1
// success, 2 failure) and whether the run ends (bInterrupt) or goes on.
// Result 0 (the request could not be made) ends the run after its message,
// as every refusal does: a run left waiting would refuse all input.
struct SSiegeManufactAnswer {
    uint32_t unStringID = 0;
    bool bWithProduct = false;
    int32_t nEffect = -1;
    bool bInterrupt = true;
    bool bKnown = true;
    friend bool operator==(const SSiegeManufactAnswer&, const SSiegeManufactAnswer&) = default;
};

constexpr SSiegeManufactAnswer SiegeManufactAnswer(int32_t result, bool special) {
    switch (result) {
    case 0: return {2350, false, -1, true, true};
    case 2: return {2354, true, special ? 1 : 0, false, true};
    case 3: return {2356, true, special ? 1 : 0, false, true};
    case 4: return {2360, false, -1, true, true};
    case 5: return {2362, false, -1, true, true};
    case 6: return {2364, false, 2, false, true};
    case 7: return {2366, false, -1, true, true};
    default: return {0, false, -1, true, false};
    }
}
