#pragma once
// The records of the connection's own messages (main type 1): the dispatch
// handshake. They travel unmapped, before the main-type permutation is
// known. The bridge writes the login and reads the result and the
// permutation; the local test server does the opposite with the same
// records (this header needs no library, only the readers and writers).
//
//     client -> dispatch server   04 00 01 05  SDispatchLoginRecord
//     dispatch server -> client   09 00 01 21  SMainTypePermutationRecord
//     dispatch server -> client   09 00 01 20  SDispatchResultRecord
#include <cstdint>

#include "bridge/GameMessage.h"

// 1/5: the login to the dispatch server, the six values the login step
// hands over, in argument order.
struct SDispatchLoginRecord {
    static constexpr uint8_t kCmdType = 5;
    int32_t anValue[6] = {};
    GAME_RECORD(SDispatchLoginRecord, anValue)
};
GAME_MESSAGE_RECORD(SDispatchLoginRecord);

// 1/21: the permutation of the 256 main-type values, triple-DES enciphered
// with the dispatch key (32 blocks of 8 bytes).
struct SMainTypePermutationRecord {
    static constexpr uint8_t kCmdType = 21;
    uint8_t abyEnciphered[256] = {};
    GAME_RECORD(SMainTypePermutationRecord, abyEnciphered)
};
GAME_MESSAGE_RECORD(SMainTypePermutationRecord);

// 1/20: the dispatch server's answer to the login; 1 accepts it.
struct SDispatchResultRecord {
    static constexpr uint8_t kCmdType = 20;
    uint8_t byAccepted = 0;
    GAME_RECORD(SDispatchResultRecord, byAccepted)
};
GAME_MESSAGE_RECORD(SDispatchResultRecord);
