#pragma once
// The player's mission lists and the evaluated requirements of a quest.
//
// SPlayerMissionData is one list of twenty slots (a mission id, 0 empty,
// and ten progress bytes each). SMissionRequireState is a quest's
// requirements as the client evaluated them: seventy entries in seven
// groups of ten (items from 0, kills from 10, money and monster book from
// 20, team from 30, event flags from 40, battlegrounds from 50, map kills
// from 60), the timer state and the overall state.
#include <array>
#include <cstdint>
#include <vector>

struct SPlayerMissionData {
    static constexpr int32_t kSlots = 20;
    static constexpr int32_t kProgress = 10;
    std::array<uint16_t, kSlots> wMissionID{};
    std::array<std::array<uint8_t, kProgress>, kSlots> byProgress{};
};

// One evaluated requirement: twelve 32-bit values.
struct SMissionRequireEntry {
    int32_t nKind = 31;
    int32_t nKey = 0;
    int32_t nCurrent = 0;
    int32_t nRequired = 0;
    int32_t nDisplay = 2;
    int32_t bComplete = 0;
    int32_t nIndex = 0;
    int32_t nSubKind = 4;
    int32_t nBGKind = 0;
    int32_t nBGBand = 0;
    int32_t nBGRequired = 0;
    int32_t nBGCount = 0;
    bool operator==(const SMissionRequireEntry&) const = default;
};
static_assert(sizeof(SMissionRequireEntry) == 48);

struct SMissionRequireState {
    static constexpr int32_t kEntries = 70;
    uint16_t wMissionID = 0;
    std::array<SMissionRequireEntry, kEntries> arrEntry{};
    int32_t nTimerState = 0;
    int32_t nOverallState = 0;
};

// Requirement kinds the client evaluates.
enum EQuestCheckType : uint8_t {
    EQCT_KILL = 0,
    EQCT_ITEM = 1,
    EQCT_MONEY = 2,
};

// A mission record of the player's bonus cycles (the fixed bonus record or
// an unfixed slot): the mission (0 none) and its two end markers.
struct SMissionBonusState {
    uint16_t wMissionID = 0;
    uint8_t byEnd1 = 0;
    uint8_t byEnd2 = 0;
};

// One battleground count the server sent: quest, battleground kind, band,
// result (1 joined, 2 won, 3 lost) and count.
struct SMissionBGData {
    uint32_t dwQuestID = 0;
    uint32_t dwBGKind = 0;
    uint32_t dwBGBand = 0;
    uint32_t dwResultKind = 0;
    uint32_t dwCount = 0;
};

// One random-mission group's data: value A (the reports of the cycle),
// value B (the cycle value) and the values the server adds.
struct SMissionRankData {
    uint32_t dwValueA = 0;
    uint32_t dwValueB = 0;
    std::vector<uint32_t> vecValue;
};
