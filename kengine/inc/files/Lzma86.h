#pragma once
// The Lzma86 block form used by the data pack and by archive blocks:
//
//   offset 0   1 byte   filter: 1 = x86 branch filter applied before LZMA, 0 = none
//   offset 1   5 bytes  LZMA properties (lc/lp/pb byte, dictionary size LE32)
//   offset 6   8 bytes  unpacked size, LE64
//   offset 14  ...      raw LZMA stream, with or without an end marker
//
// Decoding and encoding run on liblzma's raw coder (LZMA1 with the known
// unpacked size, plus the x86 filter when the filter byte says so).
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t LZMA86_HEADER_SIZE = 14;
constexpr int LZMA86_FILTER_NONE = 0;
constexpr int LZMA86_FILTER_X86 = 1;
// What the level and code-book savers write: level 9, an 8 MB dictionary.
constexpr int LZMA86_SAVE_LEVEL = 9;
constexpr uint32_t LZMA86_SAVE_DICTIONARY = 8388608;

// The unpacked size announced by the header. -1 when fewer than 14 bytes are
// given, else 0.
int Lzma86_GetUnpackSize(const uint8_t* src, size_t srcLen, uint64_t* unpackSize);

// Decodes into a caller buffer of *destLen bytes, which must hold the whole
// unpacked size. On success *destLen is the unpacked size, *srcLen the bytes
// of input consumed (input past the stream, e.g. word padding, is left) and
// the result is 0; any damage gives -1.
int Lzma86_Decode(uint8_t* dest, size_t* destLen, const uint8_t* src, size_t* srcLen);

// Decodes into 'out', growing it as output actually arrives, so a header that
// announces a large size over a short or broken stream never causes a large
// allocation. A header size above maxUnpackSize is refused. 0 or -1.
int Lzma86_DecodeToVector(const uint8_t* src, size_t srcLen, uint64_t maxUnpackSize, std::vector<uint8_t>& out);

// Encodes srcLen bytes into dest (capacity *destLen). filterMode is
// LZMA86_FILTER_NONE or LZMA86_FILTER_X86. The stream carries no end marker
// unless withEndMarker is set. On success *destLen is the encoded size and the
// result 0; -1 when the output does not fit or the settings are invalid.
int Lzma86_Encode(uint8_t* dest, size_t* destLen, const uint8_t* src, size_t srcLen, int level, uint32_t dictSize,
                  int filterMode, bool withEndMarker = false);

// Convenience for tools and tests: the encoding in a vector (empty on failure).
std::vector<uint8_t> Lzma86_EncodeToVector(const uint8_t* src, size_t srcLen, int level = LZMA86_SAVE_LEVEL,
                                           uint32_t dictSize = LZMA86_SAVE_DICTIONARY,
                                           int filterMode = LZMA86_FILTER_NONE, bool withEndMarker = false);
