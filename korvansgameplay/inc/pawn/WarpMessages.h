#pragma once
// The records of the warp messages (main type 34) and their neighbours:
// the server's warp orders and results, the client's requests and the
// arrival message (docs/warps.md).
#include <cmath>
#include <cstdint>

#include "bridge/GameMessage.h"
#include "bridge/ObjectMessages.h"

// 34/32: a warp within the map (21 bytes from the object id).
struct SSameMapWarpInfo {
    uint64_t qwObjectID = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    int32_t nYaw = 0;
    uint8_t byWarpEvent = 0;
    GAME_RECORD(SSameMapWarpInfo, qwObjectID, fX, fY, nYaw, byWarpEvent)
};
GAME_MESSAGE_RECORD(SSameMapWarpInfo);

// 34/33: a warp into another map (32 bytes from the object id).
struct SOtherMapWarpInfo {
    uint64_t qwObjectID = 0;
    uint32_t dwMapID = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    int32_t nYaw = 0;
    uint16_t wPathFrom = 0;  // world-map path keys: map group x 100 + index
    uint16_t wPathTo = 0;
    uint8_t byWarpEvent = 0;
    uint8_t byBranch = 0;
    uint8_t byClearDice = 0;
    uint8_t byReserved = 0;
    GAME_RECORD(SOtherMapWarpInfo, qwObjectID, dwMapID, fX, fY, nYaw, wPathFrom, wPathTo, byWarpEvent, byBranch,
        byClearDice, byReserved)
};
GAME_MESSAGE_RECORD(SOtherMapWarpInfo);

// 34/43 (client): the player stands ready after a warp. Byte 5 is 1 after
// a warp into another map, 0 within the map; then the map id.
struct SWarpArrivalRecord {
    uint8_t byReserved = 0;
    uint8_t byOtherMap = 0;
    uint16_t wReserved = 0;
    uint32_t dwMapID = 0;
    GAME_RECORD(SWarpArrivalRecord, byReserved, byOtherMap, wReserved, dwMapID)
};
GAME_MESSAGE_RECORD(SWarpArrivalRecord);

// 34/0 (client): warp through the target carrier point. Mode 0 for a
// touched point or automatic travel, 1 and 2 the answers of the instance
// choice; the branch option byte.
struct SWarpBySelfRecord {
    uint16_t wReserved = 0;
    uint8_t byMode = 0;
    uint8_t byBranchOption = 1;
    uint32_t dwCarrierPointID = 0;
    GAME_RECORD(SWarpBySelfRecord, wReserved, byMode, byBranchOption, dwCarrierPointID)
};
GAME_MESSAGE_RECORD(SWarpBySelfRecord);

// A server message of a pawn that carries one result byte at message offset
// 12 (34/0 code, 34/6) or 13 (34/40, 34/42, 34/7): the object id, then the
// bytes up to the result and the one after it (34/0's instance id at 14).
struct SWarpResultRecord {
    uint64_t qwObjectID = 0;
    uint8_t byCode = 0;
    uint8_t bySecond = 0;
    uint16_t wInstanceID = 0;
    GAME_RECORD(SWarpResultRecord, qwObjectID, byCode, bySecond, wInstanceID)
};
GAME_MESSAGE_RECORD(SWarpResultRecord);

// 34/41 (server): the revive offer: kind at 14, the seconds at 16.
struct SReviveOfferRecord {
    uint64_t qwObjectID = 0;
    uint16_t wReserved = 0;
    uint16_t wKind = 0;
    float fSeconds = 0.0f;
    GAME_RECORD(SReviveOfferRecord, qwObjectID, wReserved, wKind, fSeconds)
};
GAME_MESSAGE_RECORD(SReviveOfferRecord);

// 34/44 (server): the server's correction of the pawn's position.
struct SSetPosRecord {
    uint64_t qwObjectID = 0;
    uint32_t dwReserved = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    GAME_RECORD(SSetPosRecord, qwObjectID, dwReserved, fX, fY)
};
GAME_MESSAGE_RECORD(SSetPosRecord);

// 3/0 (server): the logout answer: byte 5 accepted (1), byte 6 the answer kind.
struct SLogoutAnswerRecord {
    uint8_t byReserved = 0;
    uint8_t byAccepted = 0;
    uint8_t byKind = 0;
    GAME_RECORD(SLogoutAnswerRecord, byReserved, byAccepted, byKind)
};
GAME_MESSAGE_RECORD(SLogoutAnswerRecord);

// A position from the server is used only when it is a finite number.
inline bool IsFiniteWarpPoint(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

// 34/7 (server): the answer to a warp by passport; 34/40 the answer to a
// revive by another player; 34/42 the revive point set: the result at 9.
struct SWarpAnswerRecord {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SWarpAnswerRecord, qwObjectID, KPad{1}, byResult)
};
GAME_MESSAGE_RECORD(SWarpAnswerRecord);

// 34/12 (server): the concourse warp: whether its timer runs and its
// seconds.
struct SConcourseWarpInfoRecord {
    uint64_t qwObjectID = 0;
    uint8_t byActive = 0;
    uint16_t wSeconds = 0;
    GAME_RECORD(SConcourseWarpInfoRecord, qwObjectID, byActive, KPad{1}, wSeconds)
};
GAME_MESSAGE_RECORD(SConcourseWarpInfoRecord);

// 37/9 (server): the carrier points that show or hide: a count, then the
// entries (SCarrierPointShownRecord).
using SEnableWarpRecord = SObjectCountRecord;

// One entry of 37/9: shown (non-zero) or hidden, and the carrier point.
struct SCarrierPointShownRecord {
    uint8_t byShown = 0;
    uint16_t wPointID = 0;
    GAME_RECORD(SCarrierPointShownRecord, byShown, KPad{1}, wPointID)
};
GAME_MESSAGE_RECORD(SCarrierPointShownRecord);

// 34/45 (server, no object id): a branch offer for the target carrier
// point, the branch code and the two branches; the branch list that the
// warp records read follows in the same payload.
struct SBranchWarpRecord {
    uint16_t wCarrierPointID = 0;
    uint8_t byBranchCode = 0;
    uint32_t dwFirst = 0;
    uint32_t dwSecond = 0;
    GAME_RECORD(SBranchWarpRecord, wCarrierPointID, KPad{1}, byBranchCode, KAt{12}, dwFirst, dwSecond)
};
GAME_MESSAGE_RECORD(SBranchWarpRecord);

// 34/46 (server): the common instance offered: the target carrier point
// and the instance.
struct SCommonInsWarpRecord {
    uint64_t qwObjectID = 0;
    uint32_t dwCarrierPointID = 0;
    uint16_t wInstanceID = 0;
    GAME_RECORD(SCommonInsWarpRecord, qwObjectID, dwCarrierPointID, wInstanceID)
};
GAME_MESSAGE_RECORD(SCommonInsWarpRecord);

// 34/5 (server): the passport window's contents: how many entries follow
// from byte 12, whether the server has them (0: it failed), and the
// passport item's backpack slot.
struct SPassportInfoRecord {
    uint64_t qwObjectID = 0;
    uint8_t byCount = 0;
    uint8_t byHasData = 0;
    uint8_t bySlot = 0;
    GAME_RECORD(SPassportInfoRecord, qwObjectID, byCount, byHasData, bySlot, KPad{1})
};
GAME_MESSAGE_RECORD(SPassportInfoRecord);

// One entry of 34/5 (8 bytes): its kind (0 the last use, 1 the last death,
// 2 a saved place), the saved place's index and the map.
struct SPassportEntryRecord {
    uint8_t byKind = 0;
    uint8_t byIndex = 0;
    uint32_t dwMapID = 0;
    GAME_RECORD(SPassportEntryRecord, byKind, byIndex, KPad{2}, dwMapID)
};
GAME_MESSAGE_RECORD(SPassportEntryRecord);

// 34/8 (server): the offer of a passport warp (12 bytes, kept whole by the
// Yes/No box): the warp's kind and the passport item's slot.
struct SPassportOfferRecord {
    uint64_t qwObjectID = 0;
    uint8_t byKind = 0;
    uint8_t bySlot = 0;
    uint16_t wReserved = 0;
    GAME_RECORD(SPassportOfferRecord, qwObjectID, byKind, bySlot, wReserved)
};
GAME_MESSAGE_RECORD(SPassportOfferRecord);

// 34/7 and 34/10 (client): a passport warp: the kind (34/10: the saved
// place chosen), whether the player confirmed the offer, the request (0
// ask, 1 accept the offer, 2 refuse it) and the passport's slot.
struct SPassportWarpRequestRecord {
    uint8_t byFirst = 0;
    uint8_t byConfirmed = 0;
    uint8_t byRequest = 0;
    uint8_t bySlot = 0;
    GAME_RECORD(SPassportWarpRequestRecord, byFirst, byConfirmed, byRequest, bySlot)
};
GAME_MESSAGE_RECORD(SPassportWarpRequestRecord);

// 34/6: save the map the player is on into a passport slot: the map id, the
// passport item's backpack slot and the saved slot index 0-4.
struct SPassportSetPositionRecord {
    uint32_t dwMapID = 0;
    uint8_t bySlot = 0;
    uint8_t byIndex = 0;
    GAME_RECORD(SPassportSetPositionRecord, dwMapID, bySlot, byIndex, KPad{2})
};
GAME_MESSAGE_RECORD(SPassportSetPositionRecord);
