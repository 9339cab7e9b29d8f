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

// The extension of a mission list: one for the two fixed lists together,
// one per unfixed record. The timer byte is set by the due date; the two
// 32-bit values are only cleared (with the timer byte) when the timed
// mission ends.
struct SMissionDataExt {
    uint8_t byTimerRunning = 0;
    uint8_t byBonusCount = 0;
    uint16_t wBonusQuestID = 0;
    uint8_t byBonusRounds = 0;
    uint32_t dwValue1 = 0;
    uint32_t dwValue2 = 0;
    bool operator==(const SMissionDataExt&) const = default;
};

// One record of the unfixed list: its kind (only 0 occurs), its twenty
// slots and its extension.
struct SUnfixMissionData {
    uint8_t byKind = 0;
    SPlayerMissionData sData;
    SMissionDataExt sExt;
};

// An escort mission the server reported, with its state byte.
struct SFollowMissionState {
    uint16_t wMissionID = 0;
    uint8_t byState = 0;
    bool operator==(const SFollowMissionState&) const = default;
};

// The data of one random-mission group (0-99) as the server sent it.
struct SMissionRankData {
    uint32_t dwValueA = 0;
    uint32_t dwValueB = 0;
    std::vector<uint32_t> vecValue;
    bool operator==(const SMissionRankData&) const = default;
};

// One battleground progress record: quest, battleground kind and band,
// result kind (1 joined, 2 won, 3 lost) and count.
struct SMissionBGData {
    uint32_t dwQuestID = 0;
    uint32_t dwBGKind = 0;
    uint32_t dwBGBand = 0;
    uint32_t dwResultKind = 0;
    uint32_t dwCount = 0;
    bool operator==(const SMissionBGData&) const = default;
};

// One repeat-mission group: two values and its entries, each an id in the
// low 16 bits and a value in bits 16-23.
struct SRepeatMissionData {
    uint8_t byValue1 = 0;
    uint8_t byValue2 = 0;
    std::vector<uint32_t> vecEntry;
    bool operator==(const SRepeatMissionData&) const = default;
};

