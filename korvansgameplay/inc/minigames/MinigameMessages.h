#pragma once
// The records of the little-game messages (main types 90 jewel round, 92
// jewel king, 94 find the difference, 95 jewel sniper, 96 quick question).
// Sub commands are one number space across the five main types. Sizes are
// the payload's (after the 4-byte header); every reserved byte goes out as 0.
// Names arrive in fixed UTF-16 fields; a name is kept within its field and
// always terminated (at most units - 1 characters).
#include <array>
#include <cstdint>
#include <string>

#include "bridge/GameMessage.h"

namespace MinigameWire {
// Keeps a received name within its field, terminated.
inline void TrimName(std::u16string& name, size_t units) {
    if (name.size() > units - 1) name.resize(units - 1);
}
}  // namespace MinigameWire

// ---- client to server ------------------------------------------------------

// Sub 0, 12 bytes: the end request (byRequest 1) of game type 0, 1 or 3.
struct SLittleGameRequest {
    uint64_t qwObjectID = 0;
    uint8_t byRequest = 0;
    uint8_t byLittleGameType = 0;
    GAME_RECORD(SLittleGameRequest, qwObjectID, byRequest, byLittleGameType, KPad{2})
};
GAME_MESSAGE_RECORD(SLittleGameRequest);

// Sub 1, 4 bytes: the jewel round's count-down request.
struct SLittleGameCountDown {
    uint8_t byValue = 1;
    uint8_t byLittleGameType = 0;
    GAME_RECORD(SLittleGameCountDown, byValue, byLittleGameType, KPad{2})
};
GAME_MESSAGE_RECORD(SLittleGameCountDown);

// Sub 2, 8 bytes: the jewel round's question column request.
struct SJewelRoundQuestionColNum {
    int32_t nScore = 0;
    uint8_t byValue = 1;
    uint8_t byLevel = 0;
    GAME_RECORD(SJewelRoundQuestionColNum, nScore, byValue, byLevel, KPad{2})
};
GAME_MESSAGE_RECORD(SJewelRoundQuestionColNum);

// Sub 3, 4 bytes: the jewel round's level-clear report.
struct SJewelRoundClearLevel {
    uint8_t byValue = 1;
    GAME_RECORD(SJewelRoundClearLevel, byValue, KPad{3})
};
GAME_MESSAGE_RECORD(SJewelRoundClearLevel);

// Subs 4, 9 and 16, 12 bytes: an item used (1 chance, 2 destiny), the
// destiny's target row, the jewel sniper's item kind.
struct SLittleGameUseItem {
    uint8_t byItem = 0;
    uint8_t byTarget = 0;
    uint8_t byKind = 0;
    GAME_RECORD(SLittleGameUseItem, KPad{8}, byItem, byTarget, byKind, KPad{1})
};
GAME_MESSAGE_RECORD(SLittleGameUseItem);

// Sub 7, 20 bytes: the jewel round's player data.
struct SJewelRoundPlayerData {
    int32_t nScore = 0;
    double dTimeLeft = 0.0;
    uint8_t byChanceLeft = 0;
    uint8_t byDestinyLeft = 0;
    uint8_t byLevel = 0;
    uint8_t byFreeze = 0;
    uint8_t byUpdateReason = 0;  // 0 quit, 1 freeze ended, 2 level cleared
    GAME_RECORD(SJewelRoundPlayerData, nScore, dTimeLeft, byChanceLeft, byDestinyLeft, byLevel, byFreeze,
        byUpdateReason, KPad{3})
};
GAME_MESSAGE_RECORD(SJewelRoundPlayerData);

// Sub 11, 12 bytes: the jewel king's player data.
struct SJewelKingPlayerData {
    int32_t nScore = 0;
    uint8_t byChanceLeft = 0;
    uint8_t byDestinyLeft = 0;
    uint8_t byLevel = 0;
    uint8_t byProtect = 0;
    uint8_t byUpdateReason = 0;  // 0 quit, 1 items added, 2 level change, 3 protection
    GAME_RECORD(SJewelKingPlayerData, nScore, byChanceLeft, byDestinyLeft, byLevel, byProtect, byUpdateReason, KPad{3})
};
GAME_MESSAGE_RECORD(SJewelKingPlayerData);

// One difference of the find-the-difference player data (8 bytes).
struct SFindDifferentSpotRecord {
    uint16_t wSpotID = 0;
    int16_t nHitX = 0;
    int16_t nHitY = 0;
    uint8_t byFlags = 0;
    GAME_RECORD_FIELDS(wSpotID, nHitX, nHitY, byFlags, KPad{1})
    bool operator==(const SFindDifferentSpotRecord&) const = default;
};

// Sub 13, 100 bytes: the find-the-difference player data.
struct SFindDifferentPlayerData {
    int32_t nScore = 0;
    int32_t nMisses = 0;
    uint8_t byHints = 0;
    uint8_t byStage = 0;
    uint8_t byCount = 0;
    uint8_t byLives = 0;
    float fElapsed = 0.0f;
    std::array<SFindDifferentSpotRecord, 10> aSpot{};
    uint8_t byUpdateReason = 0;  // 0 final, 1 after a stage
    GAME_RECORD(SFindDifferentPlayerData, nScore, nMisses, byHints, byStage, byCount, byLives, fElapsed, aSpot,
        byUpdateReason, KPad{3})
};
GAME_MESSAGE_RECORD(SFindDifferentPlayerData);

// Sub 18, 8 bytes: the jewel sniper's player data.
struct SJewelSniperPlayerData {
    int32_t nScore = 0;
    uint8_t byUpdateReason = 0;  // 0 quit, 1 periodic
    GAME_RECORD(SJewelSniperPlayerData, nScore, byUpdateReason, KPad{3})
};
GAME_MESSAGE_RECORD(SJewelSniperPlayerData);

// Sub 20, 8 bytes: the quick question game's player data.
struct SQuickQAPlayerData {
    int32_t nScore = 0;
    uint16_t wAnswered = 0;
    uint8_t byUpdateReason = 0;  // 0 game ended, 1 during play
    GAME_RECORD(SQuickQAPlayerData, nScore, wAnswered, byUpdateReason, KPad{1})
};
GAME_MESSAGE_RECORD(SQuickQAPlayerData);

// Subs 8, 12, 15 and 22, 4 bytes: the rank mode, 1 or 2.
struct SLittleGameRankMode {
    uint8_t byMode = 1;
    GAME_RECORD(SLittleGameRankMode, byMode, KPad{3})
};
GAME_MESSAGE_RECORD(SLittleGameRankMode);

// ---- server to client ------------------------------------------------------

// Sub 0, 3 bytes read: the answer to a start or end.
struct SLittleGameRequestResult {
    uint8_t byResult = 0;
    uint8_t byRequest = 0;
    uint8_t byLittleGameType = 0;
    GAME_RECORD(SLittleGameRequestResult, byResult, byRequest, byLittleGameType)
};
GAME_MESSAGE_RECORD(SLittleGameRequestResult);

// Sub 1, 3 bytes read: the count-down answer.
struct SLittleGameCountDownResult {
    uint8_t byResult = 0;
    uint8_t bySeconds = 0;
    uint8_t byLittleGameType = 0;
    GAME_RECORD(SLittleGameCountDownResult, byResult, bySeconds, byLittleGameType)
};
GAME_MESSAGE_RECORD(SLittleGameCountDownResult);

// Sub 2, 2 bytes read: the next board's question columns.
struct SJewelRoundQuestionColNumResult {
    uint8_t byColumns = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SJewelRoundQuestionColNumResult, byColumns, byResult)
};
GAME_MESSAGE_RECORD(SJewelRoundQuestionColNumResult);

// Sub 3, 3 bytes read: the level-clear answer with the items left.
struct SJewelRoundClearLevelResult {
    uint8_t byResult = 0;
    uint8_t byDestinyLeft = 0;
    uint8_t byChanceLeft = 0;
    GAME_RECORD(SJewelRoundClearLevelResult, byResult, byDestinyLeft, byChanceLeft)
};
GAME_MESSAGE_RECORD(SJewelRoundClearLevelResult);

// Subs 4 and 9, 38 bytes read: an item's outcome. The name field is 17
// UTF-16 units.
struct SJewelItemUseResult {
    static constexpr size_t kNameUnits = 17;
    std::u16string strName;
    uint8_t byItem = 0;
    uint8_t byIndex = 0;
    uint8_t byResult = 0;
    uint8_t byTarget = 0;
    GAME_RECORD_FIELDS(KWideField{kNameUnits, strName}, byItem, byIndex, byResult, byTarget)
    bool Read(CMessageReader& message) {
        const bool ok = ReadFields(message, *this);
        MinigameWire::TrimName(strName, kNameUnits);
        return ok;
    }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SJewelItemUseResult&) const = default;
};
GAME_MESSAGE_RECORD(SJewelItemUseResult);

// Sub 16, 36 bytes read: the jewel sniper's item outcome (a 16-unit name).
struct SJewelSniperItemUseResult {
    static constexpr size_t kNameUnits = 16;
    std::u16string strName;
    uint8_t byItem = 0;
    uint8_t byKind = 0;
    uint8_t byResult = 0;
    uint8_t byTarget = 0;
    GAME_RECORD_FIELDS(KWideField{kNameUnits, strName}, byItem, byKind, byResult, byTarget)
    bool Read(CMessageReader& message) {
        const bool ok = ReadFields(message, *this);
        MinigameWire::TrimName(strName, kNameUnits);
        return ok;
    }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SJewelSniperItemUseResult&) const = default;
};
GAME_MESSAGE_RECORD(SJewelSniperItemUseResult);

// One 48-byte rank entry: two values kept with the row, the score shown and
// an 18-unit name.
struct SLittleGameRankEntry {
    static constexpr size_t kNameUnits = 18;
    int32_t nValue1 = 0;
    int32_t nValue2 = 0;
    int32_t nScore = 0;
    std::u16string strName;
    GAME_RECORD_FIELDS(nValue1, nValue2, nScore, KWideField{kNameUnits, strName})
    bool Read(CMessageReader& message) {
        const bool ok = ReadFields(message, *this);
        MinigameWire::TrimName(strName, kNameUnits);
        return ok;
    }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SLittleGameRankEntry&) const = default;
};
GAME_MESSAGE_RECORD(SLittleGameRankEntry);

// Subs 6, 10, 14, 17 and 21, 480 bytes: the ten rank entries.
struct SLittleGameRankList {
    static constexpr size_t kRows = 10;
    std::array<SLittleGameRankEntry, kRows> aEntry{};
    GAME_RECORD_FIELDS(KNeeds{kRows * 48}, aEntry)
    bool Read(CMessageReader& message) {
        const bool ok = ReadFields(message, *this);
        for (SLittleGameRankEntry& entry : aEntry) MinigameWire::TrimName(entry.strName, SLittleGameRankEntry::kNameUnits);
        return ok;
    }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SLittleGameRankList&) const = default;
};
GAME_MESSAGE_RECORD(SLittleGameRankList);

