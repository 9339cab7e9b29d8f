#include "NetScramble.h"

#include <cstring>

std::array<uint32_t, TRANSPORT_SCRAMBLE_TABLE_SIZE> TransportScrambleTable{};

void InstallTransportScrambleTable(const uint32_t* words) {
    if (words) std::memcpy(TransportScrambleTable.data(), words, sizeof(uint32_t) * TRANSPORT_SCRAMBLE_TABLE_SIZE);
}

namespace {
inline uint32_t LoadLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void StoreLE32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
}  // namespace

void TransportScrambleWords(uint8_t* bytes, size_t wordCount, uint16_t* counter) {
    uint32_t c = *counter;
    for (size_t i = 0; i < wordCount; ++i, bytes += 4) {
        uint32_t w = LoadLE32(bytes);
        // Both steps take their operand from the same counter value.
        ScrambleRotateLeftWord(&w, c);
        ScrambleXorTransportWord(&w, c);
        StoreLE32(bytes, w);
        c = (c + 1) & kScrambleCounterMask;
    }
    *counter = uint16_t(c);
}

void TransportDescrambleWords(uint8_t* bytes, size_t wordCount, uint16_t* counter) {
    uint32_t c = *counter;
    for (size_t i = 0; i < wordCount; ++i, bytes += 4) {
        uint32_t w = LoadLE32(bytes);
        ScrambleXorTransportWord(&w, c);
        const uint32_t n = c & 31;
        w = n ? (w >> n) | (w << (32 - n)) : w;
        StoreLE32(bytes, w);
        c = (c + 1) & kScrambleCounterMask;
    }
    *counter = uint16_t(c);
}
