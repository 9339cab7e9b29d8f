// A record's one field list serves both directions: written, its bytes are
// exactly the layout the list names; read back, the same values; a short
// buffer fails and stays failed, with every later field zero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KRecordFields.h"

namespace {

enum class ERecordKind : uint16_t { None = 0, Big = 0x0201 };

struct SInnerPair {
    uint8_t byA = 0;
    int16_t sB = 0;
    template <class F>
    void Fields(F& f) {
        f(sB, byA);  // wire order need not be declaration order
    }
    bool operator==(const SInnerPair&) const = default;
};

// Every kind of entry a list may hold.
struct SFieldsSample {
    uint32_t dwId = 0;
    ERecordKind eKind = ERecordKind::None;
    float fScale = 0.0f;
    uint8_t abyTag[3] = {};
    char16_t szCode[2] = {};
    SInnerPair aPair[2] = {};
    uint8_t byAtTwelve = 0;
    std::u16string strFixed;
    std::u16string strEnded;
    std::vector<SInnerPair> vecList;

    template <class F>
    void Fields(F& f) {
        f(dwId, eKind, KPad{2}, fScale);  // 0..11
        f(KAt{12}, byAtTwelve, abyTag, szCode, aPair, KWideField{3, strFixed}, KZeroEndedText{strEnded},
          KCounted<uint8_t>(vecList));
    }
    bool operator==(const SFieldsSample&) const = default;
};

const SFieldsSample kSample{0x04030201u, ERecordKind::Big, 1.0f, {0xA1, 0xA2, 0xA3}, {u'x', u'y'},
                            {{0x11, 0x2221}, {0x33, -2}}, 0x7F, u"ab", u"Hi", {{5, 6}}};

const std::vector<uint8_t> kSampleBytes = {
    0x01, 0x02, 0x03, 0x04,              // dwId
    0x01, 0x02,                          // eKind
    0x00, 0x00,                          // KPad{2}
    0x00, 0x00, 0x80, 0x3F,              // fScale
    0x7F,                                // byAtTwelve (KAt{12}: already there)
    0xA1, 0xA2, 0xA3,                    // abyTag
    'x', 0, 'y', 0,                      // szCode
    0x21, 0x22, 0x11, 0xFE, 0xFF, 0x33,  // aPair: sB, byA each
    'a', 0, 'b', 0, 0, 0,                // KWideField{3}
    'H', 0, 'i', 0, 0, 0,                // KZeroEndedText
    0x01, 0x06, 0x00, 0x05,              // KCounted<uint8_t>: 1 item
};

TEST(RecordFields, OneListWritesTheLayoutAndReadsBackTheSameValues) {
    std::vector<uint8_t> bytes;
    KByteWriter out(bytes);
    ASSERT_TRUE(WriteFields(out, kSample));
    EXPECT_EQ(bytes, kSampleBytes);

    SFieldsSample read;
    KByteReader in(bytes);
    ASSERT_TRUE(ReadFields(in, read));
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(read, kSample);

    std::vector<uint8_t> again;
    KByteWriter out2(again);
    ASSERT_TRUE(WriteFields(out2, read));
    EXPECT_EQ(again, kSampleBytes);
}

TEST(RecordFields, EveryShortBufferFailsAndStaysFailedWithLaterFieldsZero) {
    // Written into a fixed buffer one byte too small, the writer fails.
    std::vector<uint8_t> cramped(kSampleBytes.size() - 1);
    KByteWriter tight(cramped.data(), cramped.size());
    EXPECT_FALSE(WriteFields(tight, kSample));

    for (size_t size = 0; size < kSampleBytes.size(); ++size) {
        SCOPED_TRACE(size);
        SFieldsSample read = kSample;
        KByteReader in(kSampleBytes.data(), size);
        EXPECT_FALSE(ReadFields(in, read));
        EXPECT_FALSE(in.Ok());
        // Reading on does not mend the failure, whatever still fits.
        SInnerPair more{9, 9};
        EXPECT_FALSE(ReadFields(in, more));
        EXPECT_EQ(more, SInnerPair{});
    }
    // Cut inside the first pair: the fields before it read, the rest are zero.
    SFieldsSample read = kSample;
    KByteReader in(kSampleBytes.data(), 21);
    EXPECT_FALSE(ReadFields(in, read));
    EXPECT_EQ(read.byAtTwelve, 0x7F);
    EXPECT_EQ(read.szCode[1], u'y');
    EXPECT_EQ(read.aPair[0], SInnerPair{});
    EXPECT_EQ(read.aPair[1], SInnerPair{});
    EXPECT_TRUE(read.strFixed.empty());
    EXPECT_TRUE(read.strEnded.empty());
    EXPECT_TRUE(read.vecList.empty());
}

// A fixed layout: fields at offsets from the record's own start, a whole
// size checked before any field is read.
struct SFixedBlock {
    uint8_t byHead = 0;
    uint32_t dwAtFour = 0;
    uint16_t wAtTen = 0;
    template <class F>
    void Fields(F& f) {
        f(KNeeds{16}, byHead, KAt{4}, dwAtFour, KAt{10}, wAtTen, KAt{16});
    }
    bool operator==(const SFixedBlock&) const = default;
};

struct SBackwards {
    uint32_t dw = 0;
    template <class F>
    void Fields(F& f) {
        f(dw, KAt{2});
    }
};

struct SCountedWide {
    std::vector<uint16_t> vecWords;
    template <class F>
    void Fields(F& f) {
        f(KCounted<uint8_t>(vecWords));
    }
};

TEST(RecordFields, OffsetsCountFromTheRecordAndBadListsOrCountsFail) {
    // After two leading bytes, the offsets still count from the record.
    std::vector<uint8_t> bytes = {0xEE, 0xEE};
    KByteWriter out(bytes);
    ASSERT_TRUE(WriteFields(out, SFixedBlock{1, 0x05040302u, 0x0706}));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xEE, 0xEE, 1, 0, 0, 0, 2, 3, 4, 5, 0, 0, 6, 7, 0, 0, 0, 0}));
    KByteReader in(bytes);
    ASSERT_TRUE(in.Skip(2));
    SFixedBlock read;
    ASSERT_TRUE(ReadFields(in, read));
    EXPECT_EQ(read, (SFixedBlock{1, 0x05040302u, 0x0706}));

    // 15 bytes of a 16-byte block: nothing is read, not even the head.
    KByteReader cut(bytes.data() + 2, 15);
    SFixedBlock none{9, 9, 9};
    EXPECT_FALSE(ReadFields(cut, none));
    EXPECT_EQ(none, SFixedBlock{});
    EXPECT_EQ(cut.Position(), 0u);

    // An offset behind the position is a wrong list: both directions fail.
    std::vector<uint8_t> back;
    KByteWriter backOut(back);
    EXPECT_FALSE(WriteFields(backOut, SBackwards{1}));
    SBackwards b;
    KByteReader backIn(bytes);
    EXPECT_FALSE(ReadFields(backIn, b));

    // A count over what is left is refused before any item is made; a list
    // longer than its count holds is not written.
    const uint8_t tooMany[] = {200, 1, 0, 2, 0};
    KByteReader countIn(tooMany, sizeof tooMany);
    SCountedWide counted;
    EXPECT_FALSE(ReadFields(countIn, counted));
    EXPECT_TRUE(counted.vecWords.empty());
    std::vector<uint8_t> listed;
    KByteWriter listOut(listed);
    EXPECT_FALSE(WriteFields(listOut, SCountedWide{std::vector<uint16_t>(256, 1)}));
    EXPECT_TRUE(listed.empty());
}

// A list whose count sits in a head before other fields.
struct SHeadCounted {
    uint8_t byCount = 0;
    uint8_t byKind = 0;
    std::vector<SInnerPair> vecPair;
    template <class F>
    void Fields(F& f) {
        f(byCount, byKind, KPad{2}, KCountedBy(byCount, vecPair));
    }
    bool operator==(const SHeadCounted&) const = default;
};

TEST(RecordFields, AListCountedByAnEarlierFieldReadsThatManyAndWritesOnlyAMatchingCount) {
    const SHeadCounted sample{2, 9, {{1, 0x0302}, {4, -1}}};
    const std::vector<uint8_t> wire = {2, 9, 0, 0, 0x02, 0x03, 1, 0xFF, 0xFF, 4};
    std::vector<uint8_t> bytes;
    KByteWriter out(bytes);
    ASSERT_TRUE(WriteFields(out, sample));
    EXPECT_EQ(bytes, wire);
    SHeadCounted read;
    KByteReader in(wire);
    ASSERT_TRUE(ReadFields(in, read));
    EXPECT_EQ(read, sample);
    EXPECT_EQ(in.Remaining(), 0u);

    struct SCase {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const SCase refused[] = {
        {"a count over what is left", {200, 9, 0, 0, 1, 2, 3}},
        {"the last item cut", {2, 9, 0, 0, 0x02, 0x03, 1, 0xFF, 0xFF}},
        {"the head cut", {2, 9, 0}},
    };
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.name);
        SHeadCounted r;
        KByteReader cut(c.bytes);
        EXPECT_FALSE(ReadFields(cut, r));
        EXPECT_FALSE(cut.Ok());
    }
    // A count that is not the list's size is not written.
    for (uint8_t count : {uint8_t(0), uint8_t(1), uint8_t(3)}) {
        SCOPED_TRACE(int(count));
        SHeadCounted wrong = sample;
        wrong.byCount = count;
        std::vector<uint8_t> none;
        KByteWriter badOut(none);
        EXPECT_FALSE(WriteFields(badOut, wrong));
    }
}

// A list packed bit after bit: an id of 10 bits and a flag of 3.
struct SBitEntry {
    uint16_t wId = 0;
    uint8_t byFlag = 0;
    template <class F>
    void BitFields(F& f) {
        f(wId, 10);
        f(byFlag, 3);
    }
    bool operator==(const SBitEntry&) const = default;
};
struct SBitList {
    uint8_t byCount = 0;
    std::vector<SBitEntry> vecEntry;
    template <class F>
    void Fields(F& f) {
        f(byCount, KBitsBy(byCount, vecEntry));
    }
    bool operator==(const SBitList&) const = default;
};

TEST(RecordFields, ABitPackedListTakesItsBitsInOrderAndEndsAtAWholeByte) {
    // 0x3FF|5<<10 = 13 bits, then 1|2<<10: 26 bits in 4 bytes.
    const SBitList sample{2, {{0x3FF, 5}, {1, 2}}};
    const std::vector<uint8_t> wire = {2, 0xFF, 0x37, 0x00, 0x01};
    std::vector<uint8_t> bytes;
    KByteWriter out(bytes);
    ASSERT_TRUE(WriteFields(out, sample));
    EXPECT_EQ(bytes, wire);
    SBitList read;
    KByteReader in(wire);
    ASSERT_TRUE(ReadFields(in, read));
    EXPECT_EQ(read, sample);
    EXPECT_EQ(in.Remaining(), 0u);

    struct SCase {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const SCase refused[] = {
        {"the block one byte short", {2, 0xFF, 0x37, 0x00}},
        {"a count over what is left", {200, 1, 2}},
        {"no block", {1}},
    };
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.name);
        SBitList r;
        KByteReader cut(c.bytes);
        EXPECT_FALSE(ReadFields(cut, r));
        EXPECT_TRUE(r.vecEntry.empty());
    }
    const struct {
        const char* name;
        SBitList list;
    } unwritable[] = {
        {"an id wider than its 10 bits", {1, {{0x400, 0}}}},
        {"a flag wider than its 3 bits", {1, {{1, 8}}}},
        {"a count that is not the list's size", {3, {{1, 1}}}},
    };
    for (const auto& c : unwritable) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> none;
        KByteWriter badOut(none);
        EXPECT_FALSE(WriteFields(badOut, c.list));
    }
}

// A counted list in a block whose size an earlier field holds, and a list
// of fixed-size items whose byte size (its own 2 included) comes first.
struct SSizedBlock {
    uint8_t byCount = 0;
    uint16_t wBytes = 0;
    std::vector<SInnerPair> vecPair;
    template <class F>
    void Fields(F& f) {
        f(byCount, wBytes, KSizedBy(wBytes, KCountedBy(byCount, vecPair)));
    }
    bool operator==(const SSizedBlock&) const = default;
};
struct SSizedPairs {
    std::vector<SInnerPair> vecPair;
    template <class F>
    void Fields(F& f) {
        f(KSizedList<uint16_t>(vecPair, 2));
    }
    bool operator==(const SSizedPairs&) const = default;
};

TEST(RecordFields, ABlockMustTakeTheBytesItsSizeNamesAndASizedListHoldsWhatFits) {
    SSizedBlock block{2, 0, {{1, 2}, {3, 4}}};
    block.wBytes = uint16_t(KSizeOfField(KCountedBy(block.byCount, block.vecPair)));
    EXPECT_EQ(block.wBytes, 6);
    const std::vector<uint8_t> blockWire = {2, 6, 0, 2, 0, 1, 4, 0, 3};
    std::vector<uint8_t> bytes;
    KByteWriter out(bytes);
    ASSERT_TRUE(WriteFields(out, block));
    EXPECT_EQ(bytes, blockWire);
    SSizedBlock readBlock;
    KByteReader in(blockWire);
    ASSERT_TRUE(ReadFields(in, readBlock));
    EXPECT_EQ(readBlock, block);

    struct SCase {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const SCase badBlocks[] = {
        {"a size over what is left", {2, 60, 0, 2, 0, 1, 4, 0, 3}},
        {"a size under what the list takes", {2, 5, 0, 2, 0, 1, 4, 0, 3}},
        {"a size past the list", {1, 6, 0, 2, 0, 1, 4, 0, 3}},
    };
    for (const SCase& c : badBlocks) {
        SCOPED_TRACE(c.name);
        SSizedBlock r;
        KByteReader cut(c.bytes);
        EXPECT_FALSE(ReadFields(cut, r));
    }
    SSizedBlock wrongSize = block;
    wrongSize.wBytes = 7;
    std::vector<uint8_t> none;
    KByteWriter badOut(none);
    EXPECT_FALSE(WriteFields(badOut, wrongSize));

    // The sized list: its size written from the items, read back to them.
    const SSizedPairs pairs{{{1, 2}, {3, 4}}};
    std::vector<uint8_t> pairBytes;
    KByteWriter pairOut(pairBytes);
    ASSERT_TRUE(WriteFields(pairOut, pairs));
    EXPECT_EQ(pairBytes, (std::vector<uint8_t>{8, 0, 2, 0, 1, 4, 0, 3}));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        size_t items;
        size_t left;  // bytes after the list
    } sized[] = {
        {"two items", {8, 0, 2, 0, 1, 4, 0, 3}, true, 2, 0},
        {"no items", {2, 0, 9}, true, 0, 1},
        {"a last item that does not fit whole stays unread", {7, 0, 2, 0, 1, 4, 0, 3}, true, 1, 3},
        {"a size under its own bytes", {1, 0, 2, 0, 1}, false, 0, 0},
        {"items past what is left", {11, 0, 2, 0, 1, 4, 0, 3}, false, 0, 0},
        {"the size cut", {8}, false, 0, 0},
    };
    for (const auto& c : sized) {
        SCOPED_TRACE(c.name);
        SSizedPairs r;
        KByteReader cut(c.bytes);
        EXPECT_EQ(ReadFields(cut, r), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(r.vecPair.size(), c.items);
        EXPECT_EQ(cut.Remaining(), c.left);
    }
}

}  // namespace
