#pragma once
// The records of the domestic affairs and the finance office (main type
// 77, route 2). Offsets in the comments count from the payload's start
// (the message's byte 4). Page rows are read one whole row at a time and
// at most five, so a page cut inside a row keeps the rows before it.
// Header-only: the local test server writes them too.
#include <cstdint>
#include <string>

#include "bridge/GameMessage.h"

namespace DomesticWire {
constexpr uint8_t kMainType = 77;
constexpr uint8_t kRoute = 2;
constexpr int32_t kMaxRows = 5;
constexpr int32_t kNameUnits = 17;  // 34 bytes of UTF-16, the terminator included
}  // namespace DomesticWire

// 77/0 and 77/1: a result code and its argument (the item id of code 9,
// the close flag of code 12).
struct SDomesticResult {
    static constexpr size_t kBytes = 8;
    uint8_t byResult = 0;
    uint32_t dwArgument = 0;
    GAME_RECORD(SDomesticResult, KNeeds{kBytes}, byResult, KAt{4}, dwArgument)
};
GAME_MESSAGE_RECORD(SDomesticResult);

// The head of a page (77/2, 77/5): page count, current page, row count.
struct SDomesticPageHead {
    static constexpr size_t kBytes = 4;
    uint8_t byPageCount = 0;
    uint8_t byPage = 0;
    uint8_t byRowCount = 0;
    GAME_RECORD(SDomesticPageHead, KNeeds{kBytes}, byPageCount, byPage, byRowCount, KAt{kBytes})
};
GAME_MESSAGE_RECORD(SDomesticPageHead);

// One building of the building page (20 bytes): its castle, index and
// level, the contributions made at the level, the seconds left of the
// level-up timer and the two materials it asks for (0 none).
struct SDomesticBuildRow {
    static constexpr size_t kBytes = 20;
    uint8_t byCastleID = 0;
    uint8_t byBuildingIndex = 0;
    uint8_t byLevel = 0;
    int32_t nContributions = 0;
    uint32_t dwSecondsLeft = 0;
    uint32_t adwMaterial[2] = {};
    GAME_RECORD(SDomesticBuildRow, KNeeds{kBytes}, byCastleID, byBuildingIndex, byLevel, KAt{4}, nContributions,
        dwSecondsLeft, adwMaterial)
};
GAME_MESSAGE_RECORD(SDomesticBuildRow);

// The production page's head after the page head (16 bytes from payload
// offset 4): the running production's castle, building and level, the
// item being produced (no known item: none runs) and its seconds left.
struct SDomesticProducing {
    static constexpr size_t kBytes = 12;
    uint8_t byCastleID = 0;
    uint8_t byBuildingIndex = 0;
    uint8_t byLevel = 0;
    uint32_t dwItemID = 0;
    uint32_t dwSecondsLeft = 0;
    GAME_RECORD(SDomesticProducing, KNeeds{kBytes}, byCastleID, byBuildingIndex, byLevel, KAt{4}, dwItemID,
        dwSecondsLeft)
};
GAME_MESSAGE_RECORD(SDomesticProducing);

// One building of the production page, and the body of 77/6 and 77/8
// requests: castle, building, level, one byte.
struct SDomesticBuildingKey {
    static constexpr size_t kBytes = 4;
    uint8_t byCastleID = 0;
    uint8_t byBuildingIndex = 0;
    uint8_t byLevel = 0;
    GAME_RECORD(SDomesticBuildingKey, KNeeds{kBytes}, byCastleID, byBuildingIndex, byLevel, KAt{kBytes})
};
GAME_MESSAGE_RECORD(SDomesticBuildingKey);

// 77/3 reply: the contributed items and counts, the contributor (bounded
// to 17 units, read up to its terminator) and the building's key.
struct SDomesticContribution {
    static constexpr size_t kBytes = 47;
    uint32_t adwItemID[2] = {};
    uint8_t abyCount[2] = {};
    std::u16string strName;
    uint8_t byCastleID = 0;
    uint8_t byBuildingIndex = 0;
    uint8_t byLevel = 0;
    GAME_RECORD(SDomesticContribution, KNeeds{kBytes}, adwItemID, abyCount,
        KWideField{DomesticWire::kNameUnits, strName}, byCastleID, byBuildingIndex, byLevel)
};
GAME_MESSAGE_RECORD(SDomesticContribution);

// 77/4: the level a building reached.
struct SDomesticLevelUp {
    static constexpr size_t kBytes = 3;
    uint8_t byCastleID = 0;
    uint8_t byBuildingIndex = 0;
    uint8_t byLevel = 0;
    GAME_RECORD(SDomesticLevelUp, KNeeds{kBytes}, byCastleID, byBuildingIndex, byLevel)
};
GAME_MESSAGE_RECORD(SDomesticLevelUp);

// 77/6: a production began (or not): the product, its seconds left, the
// building and the result code (2, 3 or 4).
struct SDomesticProduceResult {
    static constexpr size_t kBytes = 13;
    uint32_t dwItemID = 0;
    uint32_t dwSecondsLeft = 0;
    uint8_t byCastleID = 0;
    uint8_t byBuildingIndex = 0;
    uint8_t byLevel = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SDomesticProduceResult, KNeeds{kBytes}, dwItemID, dwSecondsLeft, KAt{9}, byCastleID, byBuildingIndex,
        byLevel, byResult)
};
GAME_MESSAGE_RECORD(SDomesticProduceResult);

// 77/7: a time reduction's result (5 or 6) and the new seconds left.
struct SDomesticDeductResult {
    static constexpr size_t kBytes = 8;
    uint8_t byCastleID = 0;
    uint8_t byBuildingIndex = 0;
    uint8_t byLevel = 0;
    uint8_t byResult = 0;
    uint32_t dwSecondsLeft = 0;
    GAME_RECORD(SDomesticDeductResult, KNeeds{kBytes}, byCastleID, byBuildingIndex, byLevel, byResult, dwSecondsLeft)
};
GAME_MESSAGE_RECORD(SDomesticDeductResult);

// 77/8: a collection's result (7 or 8) in its fourth byte.
struct SDomesticRetrieveResult {
    static constexpr size_t kBytes = 4;
    uint8_t byResult = 0;
    GAME_RECORD(SDomesticRetrieveResult, KNeeds{kBytes}, KAt{3}, byResult)
};
GAME_MESSAGE_RECORD(SDomesticRetrieveResult);

// 77/11: the finance office's record. Amounts are 32-bit on the wire.
struct SDomesticFinanceRecord {
    static constexpr size_t kBytes = 36;
    uint8_t byStatus = 0;  // anything but 0: ignored
    uint8_t byValue5 = 0;
    uint8_t bDataEnable = 0;
    uint16_t wPeriod = 0;
    uint16_t wDays = 0;
    uint16_t wPrincipalDays = 0;
    uint32_t dwPrincipal = 0;
    uint32_t dwInterest = 0;
    float fInterestRate = 0.0f;
    uint32_t dwInterestStartMinute = 0;
    uint32_t dwPrincipalStartMinute = 0;
    uint32_t dwMaxPrincipal = 0;
    GAME_RECORD(SDomesticFinanceRecord, KNeeds{kBytes}, byStatus, byValue5, KAt{5}, bDataEnable, wPeriod, wDays,
        wPrincipalDays, dwPrincipal, dwInterest, fInterestRate, dwInterestStartMinute, dwPrincipalStartMinute,
        dwMaxPrincipal)
};
GAME_MESSAGE_RECORD(SDomesticFinanceRecord);

// 77/15: the finance operation's status in its second byte (0 success).
struct SDomesticFinanceResult {
    static constexpr size_t kBytes = 2;
    uint8_t byStatus = 0;
    GAME_RECORD(SDomesticFinanceResult, KNeeds{kBytes}, KAt{1}, byStatus)
};
GAME_MESSAGE_RECORD(SDomesticFinanceResult);

// Requests 77/2 and 77/5: castle, page (from 1), 0, one byte.
struct SDomesticPageRequest {
    static constexpr size_t kBytes = 4;
    uint8_t byCastleID = 0;
    uint8_t byPage = 0;
    GAME_RECORD(SDomesticPageRequest, byCastleID, byPage, KAt{kBytes})
};
GAME_MESSAGE_RECORD(SDomesticPageRequest);

// Request 77/7: the time-reduction item and the running production's key.
struct SDomesticDeductRequest {
    static constexpr size_t kBytes = 8;
    uint32_t dwItemID = 0;
    SDomesticBuildingKey key;
    GAME_RECORD(SDomesticDeductRequest, dwItemID, key)
};
GAME_MESSAGE_RECORD(SDomesticDeductRequest);

// Request 77/12: the operation (0 deposit, 1 take out the principal, 2 the
// interest) and the deposit's amount (0 for 1 and 2).
struct SDomesticFinanceRequest {
    static constexpr size_t kBytes = 8;
    uint8_t byOperation = 0;
    uint32_t dwAmount = 0;
    GAME_RECORD(SDomesticFinanceRequest, byOperation, KAt{4}, dwAmount)
};
GAME_MESSAGE_RECORD(SDomesticFinanceRequest);
