#pragma once
// The least records: an object's 64-bit id alone, the id with one byte,
// with a 16-bit value or with a second id, and a lone byte. Many messages
// carry no more (the object goes, a player walks or runs, a shortcut
// action, a DNA orb or result, a PvP stage, a controlled mob, a sub type),
// or start with one of these and go on by their kind. Header-only: the
// local test server writes them too.
#include <cstdint>

#include "bridge/GameMessage.h"

// 8/0 (the object goes), and any message that names only its object.
struct SObjectIdRecord {
    uint64_t qwObjectID = 0;
    GAME_RECORD(SObjectIdRecord, qwObjectID)
};
GAME_MESSAGE_RECORD(SObjectIdRecord);

// The id and one byte: 35/2 the walk flag, 51/0 the shortcut action, 31/4,
// 31/11 and 31/16 a DNA orb, key or result.
struct SObjectByteRecord {
    uint64_t qwObjectID = 0;
    uint8_t byValue = 0;
    GAME_RECORD(SObjectByteRecord, qwObjectID, byValue)
};
GAME_MESSAGE_RECORD(SObjectByteRecord);

// The id and a count of the entries that follow from byte 12: 42/5 the
// pawn's states, 37/9 the carrier points shown or hidden.
struct SObjectCountRecord {
    uint64_t qwObjectID = 0;
    uint8_t byCount = 0;
    GAME_RECORD(SObjectCountRecord, qwObjectID, byCount, KPad{3})
};
GAME_MESSAGE_RECORD(SObjectCountRecord);

// The id and a 16-bit value: 61/0 another player's PvP stage.
struct SObjectWordRecord {
    uint64_t qwObjectID = 0;
    uint16_t wValue = 0;
    GAME_RECORD(SObjectWordRecord, qwObjectID, wValue)
};
GAME_MESSAGE_RECORD(SObjectWordRecord);

// The id and a second object's: 43/3 a pawn's target, 65/2 the mob the
// main player now controls.
struct SObjectPairRecord {
    uint64_t qwObjectID = 0;
    uint64_t qwOtherID = 0;
    GAME_RECORD(SObjectPairRecord, qwObjectID, qwOtherID)
};
GAME_MESSAGE_RECORD(SObjectPairRecord);

// A lone byte with no id: 56/25 whether the NPC menu needs the server,
// 45/x and 50/x the sub type that picks the record after it, 81/3 the
// social network's answer and its detail.
struct SByteRecord {
    uint8_t byValue = 0;
    GAME_RECORD(SByteRecord, byValue)
};
GAME_MESSAGE_RECORD(SByteRecord);
