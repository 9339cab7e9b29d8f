#pragma once
// The transport's block scrambler. When the server switches it on in its
// session setup, every block (head included, padded with zeros to whole
// words) is scrambled as little-endian 32-bit words with a running 11-bit
// counter per direction:
//   sender:   w = rotl(w, c & 31) ^ T[c & 2047];  c = (c + 1) & 2047
//   receiver: w = rotr(w ^ T[c & 2047], c & 31);  c = (c + 1) & 2047
// This is obfuscation that the server expects, not protection.
//
// The table T is a setting shared with the server (TransportSettings.h),
// installed once at start-up before any connection is made. It is all zero
// until then, which makes scrambling a plain rotation.
#include <array>
#include <cstddef>
#include <cstdint>

#include "files/FileScramble.h"  // the rotation and table steps

constexpr size_t TRANSPORT_SCRAMBLE_TABLE_SIZE = 2048;
constexpr uint16_t kScrambleCounterMask = 2047;

// The installed table. Written only by InstallTransportScrambleTable.
extern std::array<uint32_t, TRANSPORT_SCRAMBLE_TABLE_SIZE> TransportScrambleTable;

// Copies a table in; call before the first connection (not thread-safe
// against running connections).
void InstallTransportScrambleTable(const uint32_t* words);

// Exclusive or with entry (index & 2047) of the transport table.
inline void ScrambleXorTransportWord(uint32_t* word, uint32_t index) {
    ScrambleXorTableWord(word, TransportScrambleTable, index);
}

// Scrambles wordCount little-endian words of 'bytes' in place, advancing
// the send counter by one per word.
void TransportScrambleWords(uint8_t* bytes, size_t wordCount, uint16_t* counter);
// The receiver's inverse, advancing the receive counter by one per word.
void TransportDescrambleWords(uint8_t* bytes, size_t wordCount, uint16_t* counter);
