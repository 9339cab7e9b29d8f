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

    template <class F>
    void Fields(F& f) {
        f(byCount, KPad{1});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SLoginTailListHead&) const = default;
};
GAME_MESSAGE_RECORD(SLoginTailListHead);

// List 0: a skill group's cool-down, in tenths of a second.
struct SLoginCoolDownEntry {
    uint16_t wGroupID = 0;
    uint16_t wTenths = 0;

    template <class F>
    void Fields(F& f) {
        f(wGroupID, wTenths);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SLoginCoolDownEntry&) const = default;
};
GAME_MESSAGE_RECORD(SLoginCoolDownEntry);

// List 1: skill states, SSkillStateEntry (pawn/FightMessages.h; state 0 is
// an empty slot).

// List 2: how often an NPC was defeated.
struct SLoginDefeatEntry {
    uint16_t wNpcID = 0;
    uint16_t wCount = 0;

    template <class F>
    void Fields(F& f) {
        f(wNpcID, wCount);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SLoginDefeatEntry&) const = default;
};
GAME_MESSAGE_RECORD(SLoginDefeatEntry);

// List 3: an item's cool-down, its remaining seconds.
struct SLoginItemCoolDownEntry {
    uint32_t dwItemID = 0;
    float fRemainTime = 0.0f;

    template <class F>
    void Fields(F& f) {
        f(dwItemID, fRemainTime);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SLoginItemCoolDownEntry&) const = default;
};
GAME_MESSAGE_RECORD(SLoginItemCoolDownEntry);
