#pragma once
// The records of the dice rolls for a dropped item (main type 93): the
// offer the dice window takes (93/0) and the results (93/1), the rolls
// following the result's head. Header-only: the local test server writes
// them too.
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/GameMessage.h"

// 93/0: a dice offer (16 bytes). The dice window keeps its values as they
// come: the 16-bit value at 4, the bytes at 8, 9 and 10, the 32-bit value at
// 12.
struct SDiceOfferRecord {
    uint16_t wValue4 = 0;
    uint8_t byValue8 = 0;
    uint8_t byValue9 = 0;
    uint8_t byValue10 = 0;
    uint32_t dwValue12 = 0;
    GAME_RECORD(SDiceOfferRecord, KPad{4}, wValue4, KPad{2}, byValue8, byValue9, byValue10, KPad{1}, dwValue12)
};
GAME_MESSAGE_RECORD(SDiceOfferRecord);

// 93/1: the results (20 bytes, then the rolls): how many rolls follow, the
// winning roll's index (kNoWinner: none), the item's count and the item.
struct SDiceResultRecord {
    static constexpr uint8_t kNoWinner = 255;
    uint8_t byRollCount = 0;
    uint8_t byWinner = 0;
    uint8_t byCount = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SDiceResultRecord, KPad{12}, byRollCount, byWinner, byCount, KPad{1}, dwItemID)
};
GAME_MESSAGE_RECORD(SDiceResultRecord);

// One roll of 93/1 (36 bytes): the roller's name (17 units with its
// terminator), the dice value and the choice (0 rolled, 2 gave up).
struct SDiceRollRecord {
    static constexpr size_t kNameUnits = 17;
    static constexpr uint8_t kRolled = 0;
    static constexpr uint8_t kGaveUp = 2;
    std::u16string strName;
    uint8_t byValue = 0;
    uint8_t byChoice = 0;
    GAME_RECORD(SDiceRollRecord, KWideField{kNameUnits, strName}, byValue, byChoice)
};
GAME_MESSAGE_RECORD(SDiceRollRecord);

// 93/1 whole: the result, then the rolls its byRollCount counts.
struct SDiceResultMessage {
    SDiceResultRecord result;
    std::vector<SDiceRollRecord> vecRoll;
    GAME_RECORD(SDiceResultMessage, result, KCountedBy(result.byRollCount, vecRoll))
};
GAME_MESSAGE_RECORD(SDiceResultMessage);
