#pragma once
// The socket messages of main type 48: the punch (4), mount (5) and
// dismount (6) requests and their one result form.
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

    template <class F>
    void Fields(F& f) {
        f(byReserved, byEquipIndex, byLuckIndex, byAntiDestroyIndex, byToolIndex, KPad{3}, unEquipID, unLuckID,
          unAntiDestroyID, unToolID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemPunchHoleRequest&) const = default;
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

    template <class F>
    void Fields(F& f) {
        f(byReserved, byEquipIndex, byLuckIndex, byStoneIndex, unEquipID, unLuckID, unStoneID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemMountStoneRequest&) const = default;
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

    template <class F>
    void Fields(F& f) {
        f(byReserved, byEquipIndex, byPliersIndex, bySocketIndex, unEquipID, unPliersID, unStoneID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemDismountStoneRequest&) const = default;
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

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byUnread, byResult, byEquipIndex, KPad{5}, unEquipID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SItemMountResult&) const = default;
};
GAME_MESSAGE_RECORD(SItemMountResult);
