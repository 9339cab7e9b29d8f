#pragma once
// The guide tips' message to the server (main type 40): sub command 1 a tip
// was read, 3 a forced tip was read, 4 an event tip's message is asked for.
#include <cstdint>

#include "bridge/GameMessage.h"

constexpr uint8_t kGuideTipMainType = 40;

// 40/1, 40/3, 40/4: the kind and the value in bytes 1 and 3; bytes 0 and 2
// are sent as zero.
struct SGuideTipRecord {
    uint8_t byReserved0 = 0;
    uint8_t byKind = 0;
    uint8_t byReserved2 = 0;
    uint8_t byValue = 0;
    GAME_RECORD(SGuideTipRecord, byReserved0, byKind, byReserved2, byValue)
};
GAME_MESSAGE_RECORD(SGuideTipRecord);
