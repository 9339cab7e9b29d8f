#pragma once
// The records of the battleground's messages to pawns (main type 29): the
// resource count of a grab point (29/4, to an NPC), a player's vision
// (29/70) and battleground state (29/74). Header-only: the local test
// server writes them too.
#include <cstdint>

#include "bridge/GameMessage.h"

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

// 29/70 to a player: whether it is hidden from sight.
struct SBattleVisionRecord {
    uint64_t qwObjectID = 0;
    uint8_t byHidden = 0;

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, KPad{1}, byHidden);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBattleVisionRecord&) const = default;
};
GAME_MESSAGE_RECORD(SBattleVisionRecord);

// 29/74 to a player: its battleground state.
struct SBattleGroundStateRecord {
    uint64_t qwObjectID = 0;
    uint8_t byState = 0;

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byState);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SBattleGroundStateRecord&) const = default;
};
GAME_MESSAGE_RECORD(SBattleGroundStateRecord);
