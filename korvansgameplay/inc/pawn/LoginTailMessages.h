#pragma once
// The records of the login tail: the four lists that follow the main
// player's login record (skill cool-downs, skill states, defeat counts,
// item cool-downs). Each list starts with a SLoginTailListHead; its entries
// follow. Header-only: the local test server writes them too.
#include <cstdint>

#include "bridge/GameMessage.h"
#include "pawn/FightMessages.h"

// A list's head: the count of entries (one byte) and a byte of nothing.
struct SLoginTailListHead {
    uint8_t byCount = 0;
    GAME_RECORD(SLoginTailListHead, byCount, KPad{1})
};
GAME_MESSAGE_RECORD(SLoginTailListHead);

// List 0: a skill group's cool-down, in tenths of a second.
struct SLoginCoolDownEntry {
    uint16_t wGroupID = 0;
    uint16_t wTenths = 0;
    GAME_RECORD(SLoginCoolDownEntry, wGroupID, wTenths)
};
GAME_MESSAGE_RECORD(SLoginCoolDownEntry);

// List 1: skill states, SSkillStateEntry (pawn/FightMessages.h; state 0 is
// an empty slot).

// List 2: how often an NPC was defeated.
struct SLoginDefeatEntry {
    uint16_t wNpcID = 0;
    uint16_t wCount = 0;
    GAME_RECORD(SLoginDefeatEntry, wNpcID, wCount)
};
GAME_MESSAGE_RECORD(SLoginDefeatEntry);

// List 3: an item's cool-down, its remaining seconds.
struct SLoginItemCoolDownEntry {
    uint32_t dwItemID = 0;
    float fRemainTime = 0.0f;
    GAME_RECORD(SLoginItemCoolDownEntry, dwItemID, fRemainTime)
};
GAME_MESSAGE_RECORD(SLoginItemCoolDownEntry);
