#pragma once
// The records of the deity keys' messages (main type 32) that the player
// reads, and the key use request. Each server record starts with the
// player's 64-bit id; the offsets below count from the payload's first byte
// (the id). Header-only: the local test server writes them too.
#include <cstdint>

#include "bridge/GameMessage.h"

// One held deity key, 8 bytes: id, level, the key it is composed into (0:
// none), state (1: damaged, cannot be used now) and its value.
struct SDeityKeyWire {
    uint8_t byKeyID = 0;
    uint8_t byKeyLev = 0;
    uint8_t byComposeTo = 0;
    uint8_t byState = 0;
    uint32_t dwValue = 0;
    GAME_RECORD(SDeityKeyWire, byKeyID, byKeyLev, byComposeTo, byState, dwValue)
};
GAME_MESSAGE_RECORD(SDeityKeyWire);

// 32/0 (a key bought) and 32/14 (an elf bought): result, key or elf id.
struct SDeityKeyTradeRecord {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    uint8_t byID = 0;
    GAME_RECORD(SDeityKeyTradeRecord, qwObjectID, byResult, byID)
};
GAME_MESSAGE_RECORD(SDeityKeyTradeRecord);

// 32/1 feed, 32/2 compose, 32/3 discompose, 32/6 use, 32/7 repair: the
// result at 17 and the key at 18.
struct SDeityKeyResultRecord {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    uint8_t byKeyID = 0;
    GAME_RECORD(SDeityKeyResultRecord, qwObjectID, KPad{9}, byResult, byKeyID)
};
GAME_MESSAGE_RECORD(SDeityKeyResultRecord);

// 32/4: the key list update: a count (action 0), the action (0 replace the
// list, 1 add one key, 2 update one key), another player's composed count;
// the key records follow from 12 (as many as were received).
struct SDeityKeyUpdateRecord {
    uint64_t qwObjectID = 0;
    uint8_t byCount = 0;
    uint8_t byAction = 0;
    uint8_t byComposed = 0;
    GAME_RECORD(SDeityKeyUpdateRecord, qwObjectID, KPad{1}, byCount, byAction, byComposed)
};
GAME_MESSAGE_RECORD(SDeityKeyUpdateRecord);

// 32/5: the set-up result (0, 2, 3 refused; 1 done), the key taken off, the
// new aura record (level, composed count, the new set-up key); another
// player's composed keys follow from 16 as {level, id} pairs, as many as
// the composed count (and as were received).
struct SDeityKeySetupRecord {
    uint64_t qwObjectID = 0;
    uint8_t byResult = 0;
    uint8_t byTakenOff = 0;
    uint8_t byLevel = 0;
    uint8_t byComposed = 0;
    uint8_t byKeyID = 0;
    GAME_RECORD(SDeityKeySetupRecord, qwObjectID, byResult, byTakenOff, KPad{2}, byLevel, byComposed, byKeyID, KPad{1})
};
GAME_MESSAGE_RECORD(SDeityKeySetupRecord);

// One composed key of 32/5.
struct SDeityKeyPair {
    uint8_t byLevel = 0;
    uint8_t byKeyID = 0;
    GAME_RECORD(SDeityKeyPair, byLevel, byKeyID)
};
GAME_MESSAGE_RECORD(SDeityKeyPair);

// 32/20: the elves: a count, a kind (0 or 1; others are ignored); the
// entries follow from 12 (as many as were received).
struct SDeityKeyElfUpdateRecord {
    uint64_t qwObjectID = 0;
    uint8_t byCount = 0;
    uint8_t byKind = 0;
    GAME_RECORD(SDeityKeyElfUpdateRecord, qwObjectID, byCount, byKind, KPad{2})
};
GAME_MESSAGE_RECORD(SDeityKeyElfUpdateRecord);

// One elf of 32/20: its key, state (0 dormancy, 1 idle, 2 active), the
// energy-cap flag, energy and the server's time value.
struct SDeityKeyElfEntry {
    uint8_t byKeyID = 0;
    uint8_t byState = 0;
    uint8_t byCapFlag = 0;
    uint16_t wEnergy = 0;
    uint16_t wServerTime = 0;
    GAME_RECORD(SDeityKeyElfEntry, byKeyID, byState, byCapFlag, KPad{1}, wEnergy, wServerTime)
};
GAME_MESSAGE_RECORD(SDeityKeyElfEntry);

// 32/21: the elf strikes a target: the target's id, the elf, 1 to cast.
struct SDeityKeyElfStrikeRecord {
    uint64_t qwObjectID = 0;
    uint64_t qwTargetID = 0;
    uint8_t byElfID = 0;
    uint8_t byStrike = 0;
    GAME_RECORD(SDeityKeyElfStrikeRecord, qwObjectID, qwTargetID, byElfID, byStrike)
};
GAME_MESSAGE_RECORD(SDeityKeyElfStrikeRecord);

// 32/6 (client): use the set-up key; four zero bytes.
struct SDeityKeyUseRequestRecord {
    GAME_RECORD(SDeityKeyUseRequestRecord, KPad{4})
};
GAME_MESSAGE_RECORD(SDeityKeyUseRequestRecord);
