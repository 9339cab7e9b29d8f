#include "NetScramble.h"

#include <cstring>

std::array<uint32_t, TRANSPORT_SCRAMBLE_TABLE_SIZE> TransportScrambleTable{};

void InstallTransportScrambleTable(const uint32_t* words) {
    if (words) std::memcpy(TransportScrambleTable.data(), words, sizeof(uint32_t) * TRANSPORT_SCRAMBLE_TABLE_SIZE);
}

void TransportScrambleWords(uint8_t* bytes, size_t wordCount, uint16_t* counter) {
    uint32_t c = *counter;
    TransformLeWords(bytes, wordCount, [&c](uint32_t w, size_t) {
        // Both steps take their operand from the same counter value.
        ScrambleRotateLeftWord(&w, c);
        ScrambleXorTransportWord(&w, c);
        c = (c + 1) & kScrambleCounterMask;
        return w;
    });
    *counter = uint16_t(c);
}

void TransportDescrambleWords(uint8_t* bytes, size_t wordCount, uint16_t* counter) {
    uint32_t c = *counter;
    TransformLeWords(bytes, wordCount, [&c](uint32_t w, size_t) {
        ScrambleXorTransportWord(&w, c);
        ScrambleRotateRightWord(&w, c);
        c = (c + 1) & kScrambleCounterMask;
        return w;
    });
    *counter = uint16_t(c);
}
