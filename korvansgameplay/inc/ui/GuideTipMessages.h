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

// Tells the server a guide tip was read or asks for an event tip's message
// (40/byCmdType, the kind and the value as bytes): SendRecord's result.
inline int SendGuideTipRecord(uint8_t byCmdType, int32_t kind, int32_t value) {
    SGuideTipRecord record;
    record.byKind = uint8_t(kind);
    record.byValue = uint8_t(value);
    return SendRecord(eDestServerType_Game, kGuideTipMainType, byCmdType, record);
}
