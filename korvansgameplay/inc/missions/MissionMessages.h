#pragma once
// The records of the mission messages (main type 56) that the player reads
// itself. Header-only: the local test server writes them too.
#include <cstdint>

#include "bridge/GameMessage.h"

// 56/16: the game count-down: shown (0 removes the boxes), its seconds and
// the text of its title.
struct SGameCountDownRecord {
    uint64_t qwObjectID = 0;
    uint8_t byShow = 0;
    uint16_t wSeconds = 0;
    uint32_t dwTitleTextID = 0;

    template <class F>
    void Fields(F& f) {
        f(qwObjectID, byShow, KPad{1}, wSeconds, dwTitleTextID);
    }
    bool Read(CMessageReader& message) { return ReadFields(message, *this); }
    void Write(CMessageWriter& message) const { WriteFields(message, *this); }
    bool operator==(const SGameCountDownRecord&) const = default;
};
GAME_MESSAGE_RECORD(SGameCountDownRecord);
