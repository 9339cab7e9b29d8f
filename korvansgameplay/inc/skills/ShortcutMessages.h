#pragma once
// The shortcut links on the wire (main type 51, sub command 0). Each payload
// starts with the player's object id (unset in requests) and the action byte.
#include <array>
#include <cstdint>

#include "bridge/GameMessage.h"

// One link: also the record the shortcut set keeps per slot (8 bytes).
struct SShortcutData {
    uint8_t byType = 0;   // drag type; 0 is an empty entry
    uint8_t byIndex = 0;  // backpack slot, equipment slot or skill level
    uint8_t abyReserved[2] = {};
    uint32_t unID = 0;    // item, skill, motion id or macro number
    GAME_RECORD_FIELDS(byType, byIndex, abyReserved, unID)
    bool operator==(const SShortcutData&) const = default;
};

enum EShortcutAction : uint8_t {
    eShortcutAction_Update = 0,
    eShortcutAction_Add = 1,
    eShortcutAction_Delete = 2,
    eShortcutAction_Swap = 3,
};

// Action 0, server to client: all sixty links in slot order (492 bytes).
struct SShortcutUpdateRecord {
    uint64_t qwObjectID = 0;
    uint8_t byAction = eShortcutAction_Update;
    std::array<SShortcutData, 60> aEntry{};
    GAME_RECORD(SShortcutUpdateRecord, qwObjectID, byAction, KPad{3}, aEntry)
};
GAME_MESSAGE_RECORD(SShortcutUpdateRecord);

// Actions 1 (add) and 2 (delete), both ways (20 bytes).
struct SShortcutLinkRecord {
    uint64_t qwObjectID = 0;
    uint8_t byAction = eShortcutAction_Add;
    uint8_t byType = 0;
    uint8_t byIndex = 0;
    uint8_t bySlot = 0;    // page * 10 + icon
    uint8_t byResult = 0;  // set by the server; non-zero: apply
    uint32_t unID = 0;
    GAME_RECORD(SShortcutLinkRecord, qwObjectID, byAction, byType, byIndex, bySlot, byResult, KPad{3}, unID)
};
GAME_MESSAGE_RECORD(SShortcutLinkRecord);

// Action 3, both ways (16 bytes): the second pair first, then the first.
struct SShortcutSwapRecord {
    uint64_t qwObjectID = 0;
    uint8_t byAction = eShortcutAction_Swap;
    uint8_t byType2 = 0;
    uint8_t byIndex2 = 0;
    uint8_t bySlot2 = 0;
    uint8_t byType1 = 0;
    uint8_t byIndex1 = 0;
    uint8_t bySlot1 = 0;
    uint8_t byResult = 0;
    GAME_RECORD(SShortcutSwapRecord, qwObjectID, byAction, byType2, byIndex2, bySlot2, byType1, byIndex1, bySlot1,
        byResult)
};
GAME_MESSAGE_RECORD(SShortcutSwapRecord);
