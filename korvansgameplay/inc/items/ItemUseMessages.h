#pragma once
// The records of item use and of the payment-unbind, ticket, identify and
// grow-weapon messages (main type 46). Payload offsets; the client's
// requests start after the 4-byte header. Header-only: the local test
// server writes and reads them too.
#include <cstdint>
#include <vector>

#include "bridge/GameMessage.h"

// ---------------------------------------------------------------- item use

// 46/8: use the item in a backpack slot. Bytes 0 and 3 are fixed (1 and 17).
struct SUseItemRequest {
    uint8_t byOne = 1;
    uint8_t bySlot = 0;
    uint8_t byConfirmed = 0;  // 1: the player answered the server's question with OK
    uint8_t bySeventeen = 17;
    uint32_t dwItemID = 0;
    GAME_RECORD(SUseItemRequest, byOne, bySlot, byConfirmed, bySeventeen, dwItemID)
};
GAME_MESSAGE_RECORD(SUseItemRequest);

// 46/11: the answer to a use. Type 0 used (with the backpack's block sums),
// 1 a skill item to cast, 2 and 3 a question, any other a result code.
struct SUseItemAnswer {
    uint8_t byType = 0;
    uint32_t arrdwCheckSum[8] = {};
    uint8_t bySlot = 0;
    uint8_t byCount = 0;  // bytes 37-39 travel into the pending use record
    uint8_t byThird = 0;
    uint8_t byFourth = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SUseItemAnswer, byType, KPad{3}, arrdwCheckSum, bySlot, byCount, byThird, byFourth, dwItemID)
};
GAME_MESSAGE_RECORD(SUseItemAnswer);

// ---------------------------------------------------------------- the two lists

// 46/22 and 46/26: the head of a whole list; n entries of 8 bytes follow.
struct SItemListHead {
    uint8_t byCount = 0;
    GAME_RECORD(SItemListHead, KPad{8}, byCount, KPad{3})
};
GAME_MESSAGE_RECORD(SItemListHead);

// One entry of either list: the backpack slot and the end (hour or minute).
struct SItemListEntry {
    uint16_t wBackpackIndex = 0;
    uint16_t wSpare = 0;
    uint32_t dwEnd = 0;
    GAME_RECORD(SItemListEntry, wBackpackIndex, wSpare, dwEnd)
};
GAME_MESSAGE_RECORD(SItemListEntry);

// 46/22 and 46/26 whole: the head, then the entries its byCount counts.
struct SItemListMessage {
    SItemListHead head;
    std::vector<SItemListEntry> vecEntry;
    GAME_RECORD(SItemListMessage, head, KCountedBy(head.byCount, vecEntry))
};
GAME_MESSAGE_RECORD(SItemListMessage);

// 46/21 and 46/25: one entry added (type 0: the item's slot and the end) or
// deleted (type 1: the entry's list index).
struct SItemListUpdate {
    uint8_t byUpdateType = 0;
    uint16_t wValue = 0;
    uint32_t dwEnd = 0;
    GAME_RECORD(SItemListUpdate, KPad{8}, byUpdateType, KPad{1}, wValue, dwEnd)
};
GAME_MESSAGE_RECORD(SItemListUpdate);

// ---------------------------------------------------------------- the services

// 46/24: unbind the equipment with the scroll (the unbind window's record).
struct SPaymentUnbindRequest {
    uint8_t byItemSlot = 0;
    uint8_t byItemUnset = 0;
    uint32_t dwItemID = 0;
    uint8_t byScrollSlot = 0;
    uint8_t byScrollUnset = 0;
    uint32_t dwScrollID = 0;
    GAME_RECORD(SPaymentUnbindRequest, byItemSlot, KPad{2}, byItemUnset, dwItemID, byScrollSlot, KPad{2}, byScrollUnset,
        dwScrollID)
};
GAME_MESSAGE_RECORD(SPaymentUnbindRequest);

// 46/23: the unbind answer (0 done, 1 a scroll offered, 2 cancelled).
struct SPaymentUnbindResult {
    uint8_t arrbyKept[8] = {};
    uint8_t byResult = 0;
    uint8_t byScrollLev = 0;
    uint16_t wScrollSlot = 0;
    uint32_t dwScrollID = 0;
    GAME_RECORD(SPaymentUnbindResult, arrbyKept, byResult, byScrollLev, wScrollSlot, dwScrollID)
};
GAME_MESSAGE_RECORD(SPaymentUnbindResult);

// One slot and item of a service request (8 bytes).
struct SServiceItemPair {
    uint8_t bySlot = 0;
    uint8_t byFlag = 0;  // the identify request's byte 6 in its first pair, else 0
    uint8_t byZero = 0;
    uint8_t byUnset = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD_FIELDS(bySlot, byZero, byFlag, byUnset, dwItemID)
    bool operator==(const SServiceItemPair&) const = default;
};

// 46/32: identify with up to three items (the identify window's record).
struct SEquipIdentifyRequest {
    SServiceItemPair arrItem[3];
    GAME_RECORD(SEquipIdentifyRequest, arrItem)
};
GAME_MESSAGE_RECORD(SEquipIdentifyRequest);

// 46/33: the identify answer (0 done).
struct SEquipIdentifyResult {
    uint8_t byResult = 0;
    GAME_RECORD(SEquipIdentifyResult, byResult)
};
GAME_MESSAGE_RECORD(SEquipIdentifyResult);

// 46/45: upgrade (byUpgrade 1) or restore (0) a grow weapon.
struct SGrowWeaponUpgradeRequest {
    uint8_t byMaterialChoice = 0;
    uint8_t byUnset7 = 0;
    uint8_t byWeaponSlot = 0;
    uint32_t dwWeaponID = 0;
    uint8_t byUpgrade = 0;
    uint32_t dwMaterialID = 0;
    GAME_RECORD(SGrowWeaponUpgradeRequest, byMaterialChoice, KPad{2}, byUnset7, byWeaponSlot, KPad{3}, dwWeaponID,
        KPad{1}, byUpgrade, KPad{2}, dwMaterialID)
};
GAME_MESSAGE_RECORD(SGrowWeaponUpgradeRequest);

// 46/44: the grow-weapon answer.
struct SGrowWeaponUpgradeResult {
    uint8_t byOperation = 0;  // not 0 upgrade, 0 restore
    uint8_t byResult = 0;
    uint8_t byItemChanged = 0;
    uint32_t dwNewItemID = 0;
    int32_t nNewSlot = 0;
    uint32_t dwOldItemID = 0;
    uint8_t byOldSlot = 0;
    uint32_t dwKeyLow = 0;
    uint32_t dwKeyHigh = 0;
    GAME_RECORD(SGrowWeaponUpgradeResult, KPad{8}, byOperation, byResult, byItemChanged, KPad{1}, dwNewItemID, nNewSlot,
        dwOldItemID, byOldSlot, KPad{3}, dwKeyLow, dwKeyHigh)
};
GAME_MESSAGE_RECORD(SGrowWeaponUpgradeResult);
