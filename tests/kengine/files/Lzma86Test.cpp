#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/FileScramble.h"
#include "files/Lzma86.h"

namespace {

std::vector<uint8_t> SampleBytes(size_t n, uint32_t seed) {
    // Compressible but not trivial: text-like runs with a drifting value.
    std::vector<uint8_t> v(n);
    uint32_t s = seed;
    for (size_t i = 0; i < n; ++i) {
        s = s * 1103515245u + 12345u;
        v[i] = uint8_t((i % 97 < 60) ? ('a' + (i / 7) % 26) : (s >> 24));
    }
    return v;
}

// x86-looking code: many E8 (call) opcodes followed by relative addresses, so
// the branch filter changes the bytes it is given.
std::vector<uint8_t> CallHeavyBytes(size_t n) {
    std::vector<uint8_t> v(n, 0x90);
    for (size_t i = 0; i + 5 <= n; i += 16) {
        v[i] = 0xE8;
        const uint32_t rel = uint32_t(0x1000 - i);
        std::memcpy(&v[i + 1], &rel, 4);
    }
    return v;
}

TEST(Lzma86Test, RoundTripsWithAndWithoutEndMarkerAndFilter) {
    struct Case {
        size_t size;
        int filter;
        bool endMarker;
    } cases[] = {{0, 0, false}, {0, 0, true}, {1, 0, false}, {5000, 0, false}, {5000, 0, true},
                 {70000, 1, false}, {70000, 1, true}, {3, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " filter " << c.filter << " eopm " << c.endMarker);
        const auto plain = c.filter ? CallHeavyBytes(c.size) : SampleBytes(c.size, 7);
        const auto packed = Lzma86_EncodeToVector(plain.data(), plain.size(), 9, LZMA86_SAVE_DICTIONARY, c.filter, c.endMarker);
        ASSERT_GE(packed.size(), LZMA86_HEADER_SIZE);
        EXPECT_EQ(packed[0], c.filter);
        EXPECT_EQ(packed[1], 0x5D);  // lc 3, lp 0, pb 2
        uint32_t dict = 0;
        std::memcpy(&dict, &packed[2], 4);
        EXPECT_EQ(dict, 8388608u);
        uint64_t size = 0;
        ASSERT_EQ(Lzma86_GetUnpackSize(packed.data(), packed.size(), &size), 0);
        EXPECT_EQ(size, c.size);

        std::vector<uint8_t> out(c.size + 1);
        size_t outLen = out.size();
        size_t inLen = packed.size();
        ASSERT_EQ(Lzma86_Decode(out.data(), &outLen, packed.data(), &inLen), 0);
        EXPECT_EQ(outLen, c.size);
        EXPECT_EQ(inLen, packed.size());
        out.resize(outLen);
        EXPECT_EQ(out, plain);

        std::vector<uint8_t> grown;
        ASSERT_EQ(Lzma86_DecodeToVector(packed.data(), packed.size(), 1 << 20, grown), 0);
        EXPECT_EQ(grown, plain);
    }
}

TEST(Lzma86Test, FilterByteDecidesWhetherTheBranchFilterRuns) {
    const auto plain = CallHeavyBytes(4096);
    auto packed = Lzma86_EncodeToVector(plain.data(), plain.size(), 9, LZMA86_SAVE_DICTIONARY, LZMA86_FILTER_X86);
    ASSERT_FALSE(packed.empty());
    // Same LZMA stream read as unfiltered: decodes, but to the filtered bytes.
    packed[0] = 0;
    std::vector<uint8_t> raw;
    ASSERT_EQ(Lzma86_DecodeToVector(packed.data(), packed.size(), 1 << 20, raw), 0);
    EXPECT_NE(raw, plain);
    // Any other filter byte is refused.
    packed[0] = 2;
    EXPECT_EQ(Lzma86_DecodeToVector(packed.data(), packed.size(), 1 << 20, raw), -1);
}

TEST(Lzma86Test, TrailingPaddingIsLeftUnread) {
    const auto plain = SampleBytes(1234, 3);
    auto packed = Lzma86_EncodeToVector(plain.data(), plain.size());
    const size_t streamLen = packed.size();
    packed.resize(streamLen + 3, 0);  // rounded up to words, as in the data pack
    std::vector<uint8_t> out(plain.size());
    size_t outLen = out.size(), inLen = packed.size();
    ASSERT_EQ(Lzma86_Decode(out.data(), &outLen, packed.data(), &inLen), 0);
    EXPECT_EQ(inLen, streamLen);
    EXPECT_EQ(out, plain);
}

TEST(Lzma86Test, RefusesDamagedStreams) {
    const auto plain = SampleBytes(20000, 11);
    const auto good = Lzma86_EncodeToVector(plain.data(), plain.size());
    ASSERT_FALSE(good.empty());
    std::vector<uint8_t> out;

    // Short header.
    EXPECT_EQ(Lzma86_GetUnpackSize(good.data(), 13, nullptr), -1);
    EXPECT_EQ(Lzma86_DecodeToVector(good.data(), 13, 1 << 20, out), -1);
    // Truncated stream.
    EXPECT_EQ(Lzma86_DecodeToVector(good.data(), good.size() / 2, 1 << 20, out), -1);
    EXPECT_TRUE(out.empty());
    // Invalid property byte.
    auto bad = good;
    bad[1] = 225;
    EXPECT_EQ(Lzma86_DecodeToVector(bad.data(), bad.size(), 1 << 20, out), -1);
    // Header announces more than the stream holds.
    bad = good;
    bad[6] ^= 0x01;
    bad[8] ^= 0x10;
    EXPECT_EQ(Lzma86_DecodeToVector(bad.data(), bad.size(), 1 << 30, out), -1);
    // Header announces less than the stream holds (no end marker where it stops).
    bad = Lzma86_EncodeToVector(plain.data(), plain.size(), 9, LZMA86_SAVE_DICTIONARY, 0, true);
    bad[6] = uint8_t(bad[6] - 1);
    EXPECT_EQ(Lzma86_DecodeToVector(bad.data(), bad.size(), 1 << 20, out), -1);
    // Size above the caller's limit is refused before any decoding.
    EXPECT_EQ(Lzma86_DecodeToVector(good.data(), good.size(), plain.size() - 1, out), -1);
    // A huge announced size with a tiny stream allocates nothing large.
    bad = good;
    for (int i = 6; i < 14; ++i) bad[i] = 0xFF;
    bad[13] = 0x00;
    EXPECT_EQ(Lzma86_DecodeToVector(bad.data(), 40, UINT64_MAX, out), -1);
    // Caller buffer smaller than the unpacked size.
    std::vector<uint8_t> small(plain.size() - 1);
    size_t outLen = small.size(), inLen = good.size();
    EXPECT_EQ(Lzma86_Decode(small.data(), &outLen, good.data(), &inLen), -1);
    // Corrupted body bytes: refused or decoded to the announced size, never more.
    for (size_t pos = LZMA86_HEADER_SIZE; pos < good.size(); pos += 97) {
        bad = good;
        bad[pos] ^= 0x5A;
        if (Lzma86_DecodeToVector(bad.data(), bad.size(), 1 << 20, out) == 0) {
            EXPECT_EQ(out.size(), plain.size());
        }
    }
}

TEST(Lzma86Test, EncoderRefusesAnOutputThatDoesNotFit) {
    const auto plain = SampleBytes(1000, 5);
    std::vector<uint8_t> out(20);
    size_t len = out.size();
    EXPECT_EQ(Lzma86_Encode(out.data(), &len, plain.data(), plain.size(), 9, LZMA86_SAVE_DICTIONARY, 0), -1);
    len = out.size();
    EXPECT_EQ(Lzma86_Encode(out.data(), &len, plain.data(), plain.size(), 9, LZMA86_SAVE_DICTIONARY, 7), -1);
}

TEST(FileScrambleTest, WordStepsInvertAndFollowTheKeys) {
    // The table is a fixed constant: spot-check that it is populated and stable.
    EXPECT_NE(FileScrambleTable[0], FileScrambleTable[1]);
    EXPECT_EQ(FileScrambleTable.size(), 2048u);

    uint32_t w = 0x80000001u;
    ScrambleRotateRightWord(&w, 33);  // count & 31 = 1
    EXPECT_EQ(w, 0xC0000000u);
    w = 0x12345678u;
    ScrambleRotateRightWord(&w, 32);
    EXPECT_EQ(w, 0x12345678u);
    w = 0;
    ScrambleXorWord(&w, 2048 + 5);  // index & 0x7FF
    EXPECT_EQ(w, FileScrambleTable[5]);

    // Descramble = rotate right by (r + i), then xor with table[(k + i) & 2047].
    const uint32_t r = 250, k = 2046, i = 3;
    uint32_t stored = 0xDEADBEEFu;
    uint32_t expected = stored;
    ScrambleRotateRightWord(&expected, r + i);
    expected ^= FileScrambleTable[(k + i) & 2047];
    EXPECT_EQ(DescrambleFileWord(stored, i, r, k), expected);
    EXPECT_EQ(ScrambleFileWord(DescrambleFileWord(stored, i, r, k), i, r, k), stored);

    std::vector<uint8_t> bytes(64);
    for (size_t n = 0; n < bytes.size(); ++n) bytes[n] = uint8_t(n * 7);
    auto copy = bytes;
    ScrambleFileWords(copy.data(), 16, 9, 2040);
    EXPECT_NE(copy, bytes);
    DescrambleFileWords(copy.data(), 16, 9, 2040);
    EXPECT_EQ(copy, bytes);
    // Words are little-endian: word 0 of the run is bytes 0..3.
    copy = bytes;
    DescrambleFileWords(copy.data(), 1, 1, 0);
    uint32_t w0 = (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
    w0 = DescrambleFileWord(w0, 0, 1, 0);
    EXPECT_EQ(copy[0], uint8_t(w0));
    EXPECT_EQ(copy[3], uint8_t(w0 >> 24));
}

}  // namespace
