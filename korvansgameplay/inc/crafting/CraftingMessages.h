#pragma once
// The socket messages of main type 48: the punch (4), mount (5) and
// dismount (6) requests and their one result form; the manufacture (1),
// crystallize (2) and siege manufacture (7) requests and results, and the
// poison manufacture request and result (42/12).
#include <cstdint>

#include "bridge/GameMessage.h"

// 48/4 request (24 payload bytes).
struct SItemPunchHoleRequest {
    uint8_t byReserved = 0;
    uint8_t byEquipIndex = 0;
    uint8_t byLuckIndex = 0;
    uint8_t byAntiDestroyIndex = 0;
    uint8_t byToolIndex = 0;
    uint32_t unEquipID = 0;
    uint32_t unLuckID = 0;
    uint32_t unAntiDestroyID = 0;
    uint32_t unToolID = 0;
    GAME_RECORD(SItemPunchHoleRequest, byReserved, byEquipIndex, byLuckIndex, byAntiDestroyIndex, byToolIndex, KPad{3},
        unEquipID, unLuckID, unAntiDestroyID, unToolID)
};
GAME_MESSAGE_RECORD(SItemPunchHoleRequest);

// 48/5 request (16 payload bytes).
struct SItemMountStoneRequest {
    uint8_t byReserved = 0;
    uint8_t byEquipIndex = 0;
    uint8_t byLuckIndex = 0;
    uint8_t byStoneIndex = 0;
    uint32_t unEquipID = 0;
    uint32_t unLuckID = 0;
    uint32_t unStoneID = 0;
    GAME_RECORD(SItemMountStoneRequest, byReserved, byEquipIndex, byLuckIndex, byStoneIndex, unEquipID, unLuckID,
        unStoneID)
};
GAME_MESSAGE_RECORD(SItemMountStoneRequest);

// 48/6 request (16 payload bytes).
struct SItemDismountStoneRequest {
    uint8_t byReserved = 0;
    uint8_t byEquipIndex = 0;
    uint8_t byPliersIndex = 0;
    uint8_t bySocketIndex = 0;
    uint32_t unEquipID = 0;
    uint32_t unPliersID = 0;
    uint32_t unStoneID = 0;
    GAME_RECORD(SItemDismountStoneRequest, byReserved, byEquipIndex, byPliersIndex, bySocketIndex, unEquipID,
        unPliersID, unStoneID)
};
GAME_MESSAGE_RECORD(SItemDismountStoneRequest);

// 48/4-6 result (20 payload bytes): 0 done, 9 and 11 failures that play the
// failure effect, other codes refusals.
struct SItemMountResult {
    uint64_t qwObjectID = 0;
    uint8_t byUnread = 0;
    uint8_t byResult = 0;
    uint8_t byEquipIndex = 0;
    uint32_t unEquipID = 0;
    GAME_RECORD(SItemMountResult, qwObjectID, byUnread, byResult, byEquipIndex, KPad{5}, unEquipID)
};
GAME_MESSAGE_RECORD(SItemMountResult);

// 48/1 and 48/7 request (16 payload bytes): type, formula group, level and
// index, the lucky stone's backpack slot and item id.
struct SItemManufactRequest {
    uint8_t byReserved = 0;
    uint8_t byManufactType = 0;
    uint8_t byFormulaGroup = 0;
    uint8_t byFormulaLevel = 0;
    uint8_t byFormulaIndex = 0;
    uint8_t byLuckyStoneIndex = 0;
    uint8_t byZero = 0;
    uint8_t byReserved2 = 0;
    uint32_t unLuckyStoneID = 0;
    uint32_t unZero = 0;
    GAME_RECORD(SItemManufactRequest, byReserved, byManufactType, byFormulaGroup, byFormulaLevel, byFormulaIndex,
        byLuckyStoneIndex, byZero, byReserved2, unLuckyStoneID, unZero)
};
GAME_MESSAGE_RECORD(SItemManufactRequest);

// 48/1 and 48/7 result (16 payload bytes): the player, an unread byte, the
// outcome (0-7), the manufacture type (48/1), the special-success flag and
// the product.
struct SItemManufactResult {
    uint64_t qwObjectID = 0;
    uint8_t byUnread = 0;
    uint8_t byOutcome = 0;
    uint8_t byManufactType = 0;
    uint8_t bySpecial = 0;
    uint32_t unProductID = 0;
    GAME_RECORD(SItemManufactResult, qwObjectID, byUnread, byOutcome, byManufactType, bySpecial, unProductID)
};
GAME_MESSAGE_RECORD(SItemManufactResult);

// 48/2 result (10 payload bytes): the player, an unread byte, the result.
struct SAlchemyCrystalizeResult {
    uint64_t qwObjectID = 0;
    uint8_t byUnread = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SAlchemyCrystalizeResult, qwObjectID, byUnread, byResult)
};
GAME_MESSAGE_RECORD(SAlchemyCrystalizeResult);

// 42/12 request (12 payload bytes): the poison window's two bytes and the
// player's object id.
struct SPoisonManufactureRequest {
    uint8_t byFirst = 0;
    uint8_t bySecond = 0;
    uint64_t qwObjectID = 0;
    GAME_RECORD(SPoisonManufactureRequest, byFirst, bySecond, KPad{2}, qwObjectID)
};
GAME_MESSAGE_RECORD(SPoisonManufactureRequest);

// 42/12 result (9 payload bytes): the player and the result.
struct SPoisonManufactureResult {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SPoisonManufactureResult, qwObjectID, byResult)
};
GAME_MESSAGE_RECORD(SPoisonManufactureResult);
