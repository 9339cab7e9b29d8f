/*
 * Checks little-endian reading and writing of byte buffers through a bounds-checked reader, a
 * writer over a fixed buffer or a growing vector, and plain load and store functions. An access
 * that does not fit moves no position and leaves Ok() false; afterwards the reader still serves
 * reads that fit, while the writer refuses further writes. Literal byte arrays pin the byte order
 * itself, and feeding the writer's output to the reader shows that both agree on the layout.
 */
#include <gtest/gtest.h>

#include "KByteOrder.h"

TEST(ByteReader, ReadsLittleEndianFieldsAndStaysFailedAfterAShortRead) {
    // The fields lie end to end without padding: 1 + 2 + 4 + 4 bytes make 11, which leaves 0xAA as
    // the one byte for the short read below.
    const uint8_t bytes[] = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3f, 0xAA};
    KByteReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.U8(), 0x01);
    EXPECT_EQ(r.U16(), 0x1234);
    EXPECT_EQ(r.U32(), 0x12345678u);
    float f = 0;
    EXPECT_TRUE(r.ReadF32(f));
    EXPECT_EQ(f, 1.0f);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 1u);

    // Preset to a non-zero value, so the zero seen afterwards must come from the failed read.
    uint32_t big = 7;
    EXPECT_FALSE(r.ReadU32(big));  // 1 byte left: nothing read, output zeroed
    EXPECT_EQ(big, 0u);
    EXPECT_EQ(r.Position(), 11u);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.U8(), 0xAA);  // later reads that fit still read...
    EXPECT_FALSE(r.Ok());     // ...but the failure stays
}

TEST(ByteReader, WideFieldsSkipAndSeekAreBounded) {
    // Four UTF-16 units. The string ends at the zero unit, yet the position moves over the whole
    // field, 4 * 2 = 8 bytes, so the 'x' behind the terminator is passed over and not returned.
    const uint8_t text[] = {'h', 0, 'i', 0, 0, 0, 'x', 0};
    KByteReader r(text, sizeof text);
    std::u16string s;
    EXPECT_TRUE(r.ReadWideField(4, s));
    EXPECT_EQ(s, u"hi");
    EXPECT_EQ(r.Position(), 8u);
    EXPECT_TRUE(r.Seek(0));
    // Five units need 10 bytes and there are 8. The field is refused whole: s, which still held
    // "hi", is emptied.
    EXPECT_FALSE(r.ReadWideField(5, s));
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(r.Position(), 0u);

    KByteReader z(nullptr, 100);  // no data: no length either
    EXPECT_EQ(z.Size(), 0u);
    EXPECT_FALSE(z.Skip(1));
    uint16_t at = 1;
    // Two bytes at offset 7 would end one past the 8-byte array; offset 6 is the last that fits.
    EXPECT_FALSE(KByteReader(text, sizeof text).ReadAt<uint16_t>(7, at));
    EXPECT_TRUE(KByteReader(text, sizeof text).ReadAt<uint16_t>(6, at));
    EXPECT_EQ(at, 'x');
}

TEST(ByteWriter, FixedBufferRefusesWhatDoesNotFitAndStaysFailed) {
    uint8_t buf[6] = {};
    KByteWriter w(buf, sizeof buf);
    EXPECT_TRUE(w.WriteU16(0xBEEF));
    EXPECT_TRUE(w.WriteU16(0x0102));
    EXPECT_FALSE(w.WriteU32(0xFFFFFFFF));  // 2 bytes left
    EXPECT_FALSE(w.Ok());
    // One byte would still fit at position 4 of 6, so this refusal comes from the earlier failure
    // alone.
    EXPECT_FALSE(w.WriteU8(9));  // nothing more after a failure
    EXPECT_EQ(w.Position(), 4u);
    const uint8_t want[6] = {0xEF, 0xBE, 0x02, 0x01, 0, 0};
    EXPECT_EQ(0, std::memcmp(buf, want, 6));
}

TEST(ByteWriter, AppendingWriterRoundTripsThroughTheReader) {
    // The byte already present shows that the writer appends. Patch offsets count from the start
    // of the vector, so the count written first sits at offset 1.
    std::vector<uint8_t> out{0x55};
    KByteWriter w(out, 64);
    w.WriteU32(0);  // a count patched later
    w.WriteI64(-2);
    w.WriteF32(-0.5f);
    w.WriteWideField(3, u"abcd");  // cut to the field
    w.WriteZeros(2);
    EXPECT_TRUE(w.PatchLe<uint32_t>(1, 3));
    // Four bytes starting two before the end would run past what was written.
    EXPECT_FALSE(w.PatchLe<uint32_t>(w.Position() - 2, 1));
    ASSERT_EQ(out.size(), 1u + 4 + 8 + 4 + 6 + 2);

    KByteReader r(out);
    EXPECT_EQ(r.U8(), 0x55);
    EXPECT_EQ(r.U32(), 3u);
    EXPECT_EQ(r.I64(), -2);
    EXPECT_EQ(r.F32(), -0.5f);
    std::u16string s;
    // A full field has no terminator; the reader stops at the field's width.
    r.ReadWideField(3, s);
    EXPECT_EQ(s, u"abc");
    EXPECT_TRUE(r.Skip(2));
    EXPECT_TRUE(r.Ok());

    std::vector<uint8_t> small;
    KByteWriter capped(small, 3);
    EXPECT_FALSE(capped.WriteU32(1));
    EXPECT_TRUE(small.empty());
}

TEST(ByteOrder, LoadAndStoreOfEveryWidthAreLittleEndianAtAnyOffset) {
    struct Case {
        size_t offset;
        uint64_t value;
    };
    const Case cases[] = {
        {0, 0}, {1, 0x0102030405060708ull}, {3, ~0ull}, {5, 0x8000000000000001ull}, {7, 0x00FF00FF00FF00FFull}};
    for (const Case& c : cases) {
        uint8_t buffer[16] = {};
        StoreLe<uint64_t>(buffer + c.offset, c.value);
        for (size_t i = 0; i < 8; ++i) EXPECT_EQ(buffer[c.offset + i], uint8_t(c.value >> (8 * i))) << c.offset;
        EXPECT_EQ(LoadLe<uint64_t>(buffer + c.offset), c.value);
        EXPECT_EQ(LoadLe<int64_t>(buffer + c.offset), int64_t(c.value));
        // Narrower loads from the same address get the low bytes: 0x0102030405060708 gives
        // 0x05060708 as 32 bits and 0x08 as 8 bits.
        EXPECT_EQ(LoadLe<uint32_t>(buffer + c.offset), uint32_t(c.value));
        EXPECT_EQ(LoadLe<int32_t>(buffer + c.offset), int32_t(uint32_t(c.value)));
        EXPECT_EQ(LoadLe<uint16_t>(buffer + c.offset), uint16_t(c.value));
        EXPECT_EQ(LoadLe<int16_t>(buffer + c.offset), int16_t(uint16_t(c.value)));
        EXPECT_EQ(LoadLe<int8_t>(buffer + c.offset), int8_t(uint8_t(c.value)));
        EXPECT_EQ(LoadLe32(buffer + c.offset), uint32_t(c.value));
        EXPECT_EQ(LoadLe64(buffer + c.offset), c.value);

        // The stores fill bytes 1 to 4 and 5 to 6, so bytes 0 and 7 reveal a write outside.
        uint8_t narrow[8] = {};
        StoreLe<int32_t>(narrow + 1, int32_t(uint32_t(c.value)));
        StoreLe<int16_t>(narrow + 5, int16_t(uint16_t(c.value >> 16)));
        EXPECT_EQ(LoadLe32(narrow + 1), uint32_t(c.value)) << c.offset;
        EXPECT_EQ(LoadLe16(narrow + 5), uint16_t(c.value >> 16)) << c.offset;
        EXPECT_EQ(narrow[0], 0);
        EXPECT_EQ(narrow[7], 0);
    }
}

TEST(ByteOrder, FixedWidthStoresRoundTripAtEveryOffsetAndTouchOnlyTheirBytes) {
    // Each fixed width against a value wider than it: the store keeps the
    // low bytes (StoreLe16 of a 32-bit argument drops the upper half), writes
    // nothing outside its own bytes, and its load reads the same value back.
    struct Width {
        const char* name;
        size_t bytes;
        void (*store)(uint8_t*, uint64_t);
        uint64_t (*load)(const uint8_t*);
    };
    const Width widths[] = {
        {"16", 2, [](uint8_t* p, uint64_t v) { StoreLe16(p, uint32_t(v)); },
         [](const uint8_t* p) { return uint64_t(LoadLe16(p)); }},
        {"32", 4, [](uint8_t* p, uint64_t v) { StoreLe32(p, uint32_t(v)); },
         [](const uint8_t* p) { return uint64_t(LoadLe32(p)); }},
        {"64", 8, [](uint8_t* p, uint64_t v) { StoreLe64(p, v); }, [](const uint8_t* p) { return LoadLe64(p); }},
    };
    const uint64_t values[] = {0, 0x0102030405060708ull, ~0ull, 0x8000000180018001ull, 0x00000000DEADBEEFull};
    const uint8_t guard = 0xA5;
    for (const Width& w : widths) {
        for (const uint64_t value : values) {
            // Shifting a 64-bit one by 64 is undefined, so the widest case skips the mask. For two
            // bytes the mask is 0xFFFF.
            const uint64_t kept = w.bytes == 8 ? value : value & ((uint64_t(1) << (8 * w.bytes)) - 1);
            for (size_t offset = 0; offset < 8; ++offset) {
                // Eight guard bytes in front, an offset of at most 7 and a store of at most 8 end
                // at byte 23, so a guard byte remains behind.
                uint8_t buffer[24];
                std::memset(buffer, guard, sizeof buffer);
                w.store(buffer + 8 + offset, value);
                for (size_t i = 0; i < sizeof buffer; ++i) {
                    const bool inside = i >= 8 + offset && i < 8 + offset + w.bytes;
                    const uint8_t want = inside ? uint8_t(kept >> (8 * (i - 8 - offset))) : guard;
                    EXPECT_EQ(buffer[i], want) << w.name << " offset " << offset << " byte " << i;
                }
                EXPECT_EQ(w.load(buffer + 8 + offset), kept) << w.name << " offset " << offset;
            }
        }
    }
}
