#pragma once
// The records of the movement messages (main type 35). Header-only: the
// local test server and the scripts' move orders write them too.
#include <cstdint>

#include "bridge/GameMessage.h"

// 35/1, after the object's id: a walk from one point to another, in map
// values (map units x 8). Kind 4 and 5 flash the pawn to the start first
// (4 then stands); the range is how near the pawn stops. A script's move
// order is this record with kind 0.
struct SSpawnMoveRecord {
    uint8_t byKind = 0;
    uint8_t byReserved = 0;
    uint8_t byIdle = 0;
    uint8_t byRange = 0;
    uint16_t wStartX = 0;
    uint16_t wStartY = 0;
    uint16_t wTargetX = 0;
    uint16_t wTargetY = 0;

    static constexpr size_t kBytes = 12;
    GAME_RECORD_FIELDS(byKind, byReserved, byIdle, byRange, wStartX, wStartY, wTargetX, wTargetY)
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    // The 12 bytes, for a move order made in the client (scripts).
    void Pack(uint8_t out[kBytes]) const {
        KByteWriter bytes(out, kBytes);
        WriteFields(bytes, *this);
    }
    bool operator==(const SSpawnMoveRecord&) const = default;
};
GAME_MESSAGE_RECORD(SSpawnMoveRecord);

// The move record a script's move command hands to a pawn's S2CSpawnMove:
// the same 12 bytes as the server's move order (bytes 0-3 left 0, then the
// start and the target as 16-bit map values), under the name the scripts
// use.
using SScriptMoveRecord = SSpawnMoveRecord;
