#pragma once
// The merge messages of main type 48: the 48/0 request (32 payload bytes)
// and its answer (24 payload bytes).
#include <cstdint>

#include "bridge/GameMessage.h"

// 48/0 request. An empty stone slot sends id 0 and the index the slot last
// held; the reserved bytes are zero.
struct SItemMergeRequest {
    uint8_t byReserved = 0;
    uint8_t byScrollType = 0;    // 0-12
    uint8_t byEquipIndex = 0;    // global backpack index, or the equipment slot when worn
    uint8_t byLuckyIndex = 0;
    uint8_t byAntiDestroyIndex = 0;
    uint8_t byWorn = 0;          // 1: worn equipment (ENABLEMERGEIDENTIFYFROMEQUIPED)
    uint16_t wCurrentMergeID = 0;
    uint8_t byMergeKind = 0;
    uint32_t unEquipID = 0;
    uint32_t unLuckyID = 0;
    uint32_t unAntiDestroyID = 0;
    uint8_t byAssuranceIndex = 0;
    uint8_t byMarker = 0;        // byte 27: 0 from window 769, 54 from the new windows
    uint32_t unAssuranceID = 0;
    GAME_RECORD(SItemMergeRequest, byReserved, byScrollType, byEquipIndex, byLuckyIndex, byAntiDestroyIndex, byWorn,
        wCurrentMergeID, byMergeKind, KPad{3}, unEquipID, unLuckyID, unAntiDestroyID, byAssuranceIndex, KPad{2},
        byMarker, unAssuranceID)
};
GAME_MESSAGE_RECORD(SItemMergeRequest);

// 48/0 answer, counted from the payload: [9] result, [10] the item's new
// merge id (0 unchanged), [12] its equipment position (result 0), [13] where
// the item now is (0 backpack, 1 worn), [14] its index (16-bit; also the
// equipment position of result 17), [16] non-zero: not worn, [20] item id.
struct SItemMergeResult {
    uint64_t qwObjectID = 0;
    uint8_t byUnread = 0;
    uint8_t byResult = 0;
    uint16_t wNewMergeID = 0;
    uint8_t byPosition = 0;
    uint8_t byOriginPositionType = 0;
    uint16_t wIndex = 0;
    uint8_t byNotWorn = 0;
    uint32_t unItemID = 0;
    GAME_RECORD(SItemMergeResult, qwObjectID, byUnread, byResult, wNewMergeID, byPosition, byOriginPositionType, wIndex,
        byNotWorn, KPad{3}, unItemID)
};
GAME_MESSAGE_RECORD(SItemMergeResult);
