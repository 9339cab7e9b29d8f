#pragma once
// The file layer's word scrambler. Scrambled configuration files (".INC"),
// the data pack's index and entries are runs of little-endian 32-bit words;
// word i of a run with rotation key r and table key k is restored by
//   w = rotate-right(w, (r + i) & 31);  w ^= FileScrambleTable[(k + i) & 2047]
// The tools that write such files apply the inverse steps in reverse order.
// This is obfuscation, not protection: nothing secret belongs in such files.
#include <array>
#include <cstddef>
#include <cstdint>

#include "KByteOrder.h"

// The 2048-word table of the file layer. It is this project's own constant:
// the data producer (tools/treebuilder) and the readers share it; the
// transport keeps a separate table of its own.
constexpr size_t FILE_SCRAMBLE_TABLE_SIZE = 2048;
extern const std::array<uint32_t, FILE_SCRAMBLE_TABLE_SIZE> FileScrambleTable;

// The steps of both word scramblers; the transport's (NetScramble.h) uses
// them with a table of its own.

// Rotates the word right by (count & 31) bits.
inline void ScrambleRotateRightWord(uint32_t* word, uint32_t count) {
    const uint32_t n = count & 31;
    *word = n ? (*word >> n) | (*word << (32 - n)) : *word;
}
// Rotates the word left by (count & 31) bits.
inline void ScrambleRotateLeftWord(uint32_t* word, uint32_t count) {
    const uint32_t n = count & 31;
    *word = n ? (*word << n) | (*word >> (32 - n)) : *word;
}

// Exclusive or with entry (index & 0x7FF) of a 2048-word table.
inline void ScrambleXorTableWord(uint32_t* word, const std::array<uint32_t, 2048>& table, uint32_t index) {
    *word ^= table[index & 0x7FF];
}

// Replaces each of wordCount little-endian words of 'bytes' in place by
// step(word, i), i counting the words from 0.
template <class Step>
void TransformLeWords(uint8_t* bytes, size_t wordCount, Step step) {
    for (size_t i = 0; i < wordCount; ++i, bytes += 4) StoreLe32(bytes, step(LoadLe32(bytes), i));
}

// Exclusive or with entry (index & 0x7FF) of the file scramble table.
inline void ScrambleXorWord(uint32_t* word, uint32_t index) { ScrambleXorTableWord(word, FileScrambleTable, index); }

// Restores word number 'wordIndex' of a run with the given keys.
inline uint32_t DescrambleFileWord(uint32_t word, uint32_t wordIndex, uint32_t rotationKey, uint32_t tableKey) {
    ScrambleRotateRightWord(&word, rotationKey + wordIndex);
    ScrambleXorWord(&word, tableKey + wordIndex);
    return word;
}

// The inverse of DescrambleFileWord, for the writers of scrambled files.
inline uint32_t ScrambleFileWord(uint32_t word, uint32_t wordIndex, uint32_t rotationKey, uint32_t tableKey) {
    ScrambleXorWord(&word, tableKey + wordIndex);
    ScrambleRotateLeftWord(&word, rotationKey + wordIndex);
    return word;
}

// In place over wordCount little-endian words of 'bytes', numbering them from
// firstWordIndex.
void DescrambleFileWords(uint8_t* bytes, size_t wordCount, uint32_t rotationKey, uint32_t tableKey,
                         uint32_t firstWordIndex = 0);
void ScrambleFileWords(uint8_t* bytes, size_t wordCount, uint32_t rotationKey, uint32_t tableKey,
                       uint32_t firstWordIndex = 0);
