#pragma once
// The records of the equipment messages (main type 46: put on and take off,
// their answers, worn-item changes, hiding, the transformation model) and
// of the view of another player's equipment (main type 87). Payload
// offsets (the 4-byte header is not part of a record). Header-only: the
// local test server writes and reads them too.
#include <cstdint>
#include <string>

#include "bridge/GameMessage.h"

// 46/8 put on: direction 1, the backpack slot, the confirmed flag (1 after
// the player answered a binding question), the doll position, the item.
struct SUseEquipRequest {
    uint8_t byDirection = 1;
    uint8_t bySlot = 0;
    uint8_t byConfirmed = 0;
    uint8_t byPosition = 17;
    uint32_t dwItemID = 0;
    GAME_RECORD(SUseEquipRequest, byDirection, bySlot, byConfirmed, byPosition, dwItemID)
};
GAME_MESSAGE_RECORD(SUseEquipRequest);

// 46/8 take off: direction 0, the doll position, 0, 17, the worn item.
struct SUnuseEquipRequest {
    uint8_t byDirection = 0;
    uint8_t byPosition = 0;
    uint8_t byZero = 0;
    uint8_t bySeventeen = 17;
    uint32_t dwItemID = 0;
    GAME_RECORD(SUnuseEquipRequest, byDirection, byPosition, byZero, bySeventeen, dwItemID)
};
GAME_MESSAGE_RECORD(SUnuseEquipRequest);

// 46/9: the put-on answer. Result 0 done, 2 and 3 a binding question, else
// an item-response code. byDollPosition 17 means: byPosition.
struct SUseEquipAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    uint8_t bySlot = 0;
    uint8_t bySwapped = 0;
    uint8_t byPosition = 0;
    uint16_t wMergeID = 0;
    uint8_t bySecondGrow = 0;
    uint8_t byDollPosition = 17;
    uint8_t byGrowLevel = 0;
    uint32_t dwItemID = 0;
    uint32_t arrdwCheckSum[8] = {};
    uint16_t wHideMask = 0;
    GAME_RECORD(SUseEquipAnswer, qwObjectID, byResult, bySlot, bySwapped, byPosition, wMergeID, bySecondGrow, KPad{3},
        byDollPosition, byGrowLevel, dwItemID, arrdwCheckSum, wHideMask)
};
GAME_MESSAGE_RECORD(SUseEquipAnswer);

// 46/10: the take-off answer; the item enters bySlot.
struct SUnuseEquipAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    uint8_t bySlot = 0;
    uint16_t wHideMask = 0;
    uint32_t dwPosition = 0;
    uint32_t arrdwCheckSum[8] = {};
    GAME_RECORD(SUnuseEquipAnswer, qwObjectID, byResult, bySlot, wHideMask, dwPosition, arrdwCheckSum)
};
GAME_MESSAGE_RECORD(SUnuseEquipAnswer);

// 46/48: equipment lost to another player; the receiver's name ends with a
// zero unit (a name without one drops the message).
struct SPvpLoseEquipAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    uint8_t byAnnounceOnly = 0;
    uint16_t wHideMask = 0;
    uint32_t dwPosition = 0;
    uint32_t arrdwCheckSum[8] = {};
    uint64_t qwReceiverID = 0;
    std::u16string strReceiverName;
    GAME_RECORD(SPvpLoseEquipAnswer, qwObjectID, byResult, byAnnounceOnly, wHideMask, dwPosition, arrdwCheckSum,
        qwReceiverID, KZeroEndedText{strReceiverName})
    static SPvpLoseEquipAnswer Sample() {
        SPvpLoseEquipAnswer a;
        a.qwObjectID = 0x1122334455667788ull;
        a.dwPosition = 6;
        a.qwReceiverID = 7;
        a.strReceiverName = u"Rob";
        return a;
    }
};
GAME_MESSAGE_RECORD(SPvpLoseEquipAnswer);

// 46/46: a worn item deleted.
struct SDeleteEquipAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byPosition = 0;
    GAME_RECORD(SDeleteEquipAnswer, qwObjectID, byPosition)
};
GAME_MESSAGE_RECORD(SDeleteEquipAnswer);

// 46/7: changes of worn items; byCount entries of SModifyEquipEntry follow.
struct SModifyEquipHead {
    uint8_t byModifyType = 0;
    uint8_t byReserved = 0;
    uint8_t byCount = 0;
    GAME_RECORD(SModifyEquipHead, byModifyType, byReserved, byCount, KPad{1})
};
GAME_MESSAGE_RECORD(SModifyEquipHead);

struct SModifyEquipEntry {
    uint8_t byPosition = 0;
    uint8_t byReserved = 0;
    uint16_t wValue = 0;
    uint32_t dwItemID = 0;
    GAME_RECORD(SModifyEquipEntry, byPosition, byReserved, wValue, dwItemID)
};
GAME_MESSAGE_RECORD(SModifyEquipEntry);

// 46/17: the hiding request (the main player's object id).
struct SEquipHideRequest {
    uint64_t qwObjectID = 0;
    GAME_RECORD(SEquipHideRequest, qwObjectID)
};
GAME_MESSAGE_RECORD(SEquipHideRequest);

// 46/18: the hiding state of a player (bit b hides the model of display
// index b); byOwnChange: the main player changed it.
struct SEquipHideAnswer {
    uint64_t qwObjectID = 0;
    uint16_t wHideMask = 0;
    uint8_t byOwnChange = 0;
    GAME_RECORD(SEquipHideAnswer, qwObjectID, wHideMask, byOwnChange)
};
GAME_MESSAGE_RECORD(SEquipHideAnswer);

// 46/29: the transformation model the turn-equipment bar picked (0 none,
// 1-3 a group), then 1 and two bytes not written.
struct SAssignTurnModelRequest {
    uint8_t byIndex = 0;
    uint8_t byOne = 1;
    GAME_RECORD(SAssignTurnModelRequest, byIndex, byOne, KPad{2})
};
GAME_MESSAGE_RECORD(SAssignTurnModelRequest);

// 46/31: the assigned transformation model of a player.
struct SAssignTurnModelAnswer {
    uint64_t qwObjectID = 0;
    uint8_t byIndex = 0;
    uint8_t bySecondIndex = 0;
    GAME_RECORD(SAssignTurnModelAnswer, qwObjectID, byIndex, bySecondIndex)
};
GAME_MESSAGE_RECORD(SAssignTurnModelAnswer);

// 49/s: a repair request of the repair window (its sub command), one
// argument byte.
struct SRepairEquipRequest {
    uint8_t byArgument = 0;
    GAME_RECORD(SRepairEquipRequest, KPad{1}, byArgument, KPad{2})
};
GAME_MESSAGE_RECORD(SRepairEquipRequest);

// 49/0-6, 49/7, 49/9: a repair answer (the value: a cost).
struct SRepairEquipAnswer {
    uint8_t byResult = 0;
    uint32_t dwValue = 0;
    GAME_RECORD(SRepairEquipAnswer, byResult, KPad{3}, dwValue)
};
GAME_MESSAGE_RECORD(SRepairEquipAnswer);

// 49/7 (and 49/9 with source 0): repair or un-identify one item.
struct SManualRepairRequest {
    uint8_t bySource = 0;  // 0 backpack, 1 equipment
    uint8_t bySlot = 0;
    uint32_t dwPendingSlot = 0;
    uint32_t dwPendingItemID = 0;
    GAME_RECORD(SManualRepairRequest, bySource, bySlot, KPad{2}, dwPendingSlot, dwPendingItemID)
};
GAME_MESSAGE_RECORD(SManualRepairRequest);

// 49/8: repair a backpack item with a repair item (the mount form).
struct SItemRepairRequest {
    uint32_t dwRepairItemID = 0;  // the backpack window's pending repair item
    uint32_t dwTargetItemID = 0;
    uint8_t byRepairSlot = 0;
    uint8_t byTargetSlot = 0;
    GAME_RECORD(SItemRepairRequest, dwRepairItemID, dwTargetItemID, byRepairSlot, byTargetSlot, KPad{2})
};
GAME_MESSAGE_RECORD(SItemRepairRequest);

// 82/17: use the pet hatching tool that started the select mode on a
// backpack item (16 bytes with the header).
struct SPetHatchToolRequest {
    uint8_t byTargetSlot = 0;
    uint32_t dwToolSlot = 0;    // the backpack window's pending tool
    uint32_t dwToolItemID = 0;
    GAME_RECORD(SPetHatchToolRequest, byTargetSlot, KPad{3}, dwToolSlot, dwToolItemID)
};
GAME_MESSAGE_RECORD(SPetHatchToolRequest);

// 87/0: ask for another player's equipment.
struct SObserveRoleRequest {
    uint64_t qwObjectID = 0;
    GAME_RECORD(SObserveRoleRequest, qwObjectID)
};
GAME_MESSAGE_RECORD(SObserveRoleRequest);

// 87/1: the observed player's equipment, 4200 bytes: the object id, then
// per doll position 0-16 a 244-byte entry {u16 item length, 2 bytes, the
// 232-byte wire form, 8 bytes}, then the totals of the additive types
// 61-82 (signed 16-bit).
struct SObserveRoleLayout {
    static constexpr int32_t kPayloadBytes = 4200;
    static constexpr int32_t kEntryOffset = 8;
    static constexpr int32_t kEntryBytes = 244;
    static constexpr int32_t kItemOffset = 4;
    static constexpr int32_t kItemBytes = 232;
    static constexpr int32_t kStatOffset = 4156;
    static constexpr int32_t kFirstStat = 61;
    static constexpr int32_t kLastStat = 82;
};
