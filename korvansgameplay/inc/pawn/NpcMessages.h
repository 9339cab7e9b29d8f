#pragma once
// The records of the messages only an NPC pawn reads: its scripted motion
// (53/1) and the resource count of a battleground's grab point (29/4).
// Header-only: the local test server writes them too.
#include <cstdint>

#include "bridge/GameMessage.h"

// 53/1 to an NPC: the motion its held skill plays.
struct SNpcPlayMotionRecord {
    uint64_t qwObjectID = 0;
    uint8_t byMotion = 0;

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, KPad{3}, byMotion);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SNpcPlayMotionRecord&) const = default;
};
GAME_MESSAGE_RECORD(SNpcPlayMotionRecord);

// 29/4 to an NPC (32 bytes): of kind 5, the grab point's head number: hidden
// when the flag is set, else the count.
struct SBattleGrabResourceRecord {
    uint64_t qwObjectID = 0;
    uint8_t byKind = 0;
    uint8_t byHidden = 0;
    int32_t nCount = 0;

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, KPad{1}, byKind, KPad{1}, byHidden, nCount, KAt{32});
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBattleGrabResourceRecord&) const = default;
};
GAME_MESSAGE_RECORD(SBattleGrabResourceRecord);
