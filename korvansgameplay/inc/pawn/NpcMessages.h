#pragma once
// The records of the messages only an NPC pawn reads: its scripted motion
// (53/1). Header-only: the local test server writes them too.
#include <cstdint>

#include "bridge/GameMessage.h"

// 53/1 to an NPC: the motion its held skill plays.
struct SNpcPlayMotionRecord {
    uint64_t qwObjectID = 0;
    uint8_t byMotion = 0;
    GAME_RECORD(SNpcPlayMotionRecord, qwObjectID, KPad{3}, byMotion)
};
GAME_MESSAGE_RECORD(SNpcPlayMotionRecord);
