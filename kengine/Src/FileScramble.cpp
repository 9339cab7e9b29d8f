#include "FileScramble.h"

namespace {

// The table is generated at compile time from a fixed seed (SplitMix32 steps)
// rather than spelled out: the values are this project's own choice, and any
// producer that links this file writes what the readers expect.
constexpr uint32_t kFileScrambleSeed = 0x4B525644u;

constexpr std::array<uint32_t, FILE_SCRAMBLE_TABLE_SIZE> MakeFileScrambleTable() {
    std::array<uint32_t, FILE_SCRAMBLE_TABLE_SIZE> table{};
    uint32_t state = kFileScrambleSeed;
    for (auto& entry : table) {
        state += 0x9E3779B9u;
        uint32_t z = state;
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        entry = z ^ (z >> 16);
    }
    return table;
}

inline uint32_t LoadLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void StoreLe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

}  // namespace

constexpr std::array<uint32_t, FILE_SCRAMBLE_TABLE_SIZE> FileScrambleTable = MakeFileScrambleTable();

void DescrambleFileWords(uint8_t* bytes, size_t wordCount, uint32_t rotationKey, uint32_t tableKey,
                         uint32_t firstWordIndex) {
    for (size_t i = 0; i < wordCount; ++i, bytes += 4)
        StoreLe32(bytes, DescrambleFileWord(LoadLe32(bytes), firstWordIndex + uint32_t(i), rotationKey, tableKey));
}

void ScrambleFileWords(uint8_t* bytes, size_t wordCount, uint32_t rotationKey, uint32_t tableKey,
                       uint32_t firstWordIndex) {
    for (size_t i = 0; i < wordCount; ++i, bytes += 4)
        StoreLe32(bytes, ScrambleFileWord(LoadLe32(bytes), firstWordIndex + uint32_t(i), rotationKey, tableKey));
}
