#include "files/FileScramble.h"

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

}  // namespace

constexpr std::array<uint32_t, FILE_SCRAMBLE_TABLE_SIZE> FileScrambleTable = MakeFileScrambleTable();

void DescrambleFileWords(uint8_t* bytes, size_t wordCount, uint32_t rotationKey, uint32_t tableKey,
                         uint32_t firstWordIndex) {
    TransformLeWords(bytes, wordCount, [=](uint32_t word, size_t i) {
        return DescrambleFileWord(word, firstWordIndex + uint32_t(i), rotationKey, tableKey);
    });
}

void ScrambleFileWords(uint8_t* bytes, size_t wordCount, uint32_t rotationKey, uint32_t tableKey,
                       uint32_t firstWordIndex) {
    TransformLeWords(bytes, wordCount, [=](uint32_t word, size_t i) {
        return ScrambleFileWord(word, firstWordIndex + uint32_t(i), rotationKey, tableKey);
    });
}
