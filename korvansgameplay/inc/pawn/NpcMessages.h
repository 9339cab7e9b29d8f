#pragma once
// The records of the messages only an NPC pawn reads: its scripted motion
// (53/1). Header-only: the local test server writes them too.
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
