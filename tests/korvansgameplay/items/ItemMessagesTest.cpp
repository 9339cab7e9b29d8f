// The wire layouts of the records the item handlers read themselves:
// storage (44/x), cool-downs (46/19, 46/20), serial numbers (59/x), and the
// forms the player reads and the local test server writes: the bit-packed
// count list (46/13) and the extension answer of bare items (50/14).
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "items/ItemMessages.h"

namespace {

TEST(ItemMessagesTest, RecordsKeepTheirWireLayout) {
    // These are the bytes of 0x0102030405060708 with the lowest first: byte 0 is 8 - 0 = 8 and
    // byte 7 is 1. Bytes 8 to 21 stay 0, so the row also pins what lies between the number and the
    // flag.
    std::vector<uint8_t> gift(23, 0);
    for (int i = 0; i < 8; ++i) gift[size_t(i)] = uint8_t(8 - i);
    gift[22] = 1;
    const SRecordLayoutCase cases[] = {
        RecordLayout("44/29: rights at 0 and 1, u16 items taken and quota at 4 and 6, gold at 8 and 12, hour at 16",
                     SGuildStorageStateRecord{1, 2, 0x0405, 0xFFFF, 0x11, 9999999, 0x33},
                     {1, 2, 0, 0, 5, 4, 0xFF, 0xFF, 0x11, 0, 0, 0, 0x7F, 0x96, 0x98, 0, 0x33, 0, 0, 0}),
        RecordLayout("46/19, 46/20: the item", SItemCoolDownRecord{0x01020304}, {4, 3, 2, 1}),
        RecordLayout("59/16: result at 8, answer box at 9", SSerialNumberResultRecord{0x0102030405060708ull, 36, 2},
                     {8, 7, 6, 5, 4, 3, 2, 1, 36, 2}),
        RecordLayout("59/27: the kept flag at 22", SGiftPackRecord{0x0102030405060708ull, 1}, gift),
        // 34 bits an entry: id 18, slot 8, count 8, least significant first.
        RecordLayout("46/13: three entries in 13 bytes", SBackpackCountListMessage::Sample(),
                     {3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0, 0, 0x10, 0x10, 0, 0xE0, 0xC1, 0}),
        RecordLayout("46/13: no entry", SBackpackCountListMessage::Of({}), {0, 0, 0, 0}),
        RecordLayout("50/14: the data length and count of two bare items", SItemExtensionBareAnswer::Sample(),
                     {5, 1, 6, 0, 2, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1, 3, 0, 0, 2, 1, 0}),
    };
    for (const SRecordLayoutCase& c : cases) {
        // Both checks are needed: a field written and read at the same wrong offset would still
        // read back, and only the literal bytes show it.
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
}

TEST(ItemMessagesTest, TheSharedFormsRefuseWhatDoesNotAddUp) {
    const struct {
        const char* name;
        std::vector<uint8_t> wire;
        // Three count entries take 3 * 34 = 102 bits, so 13 bytes; with 12 the last entry is not
        // whole. A bare item takes 3 bytes, so two need a data length of 6: 5 cuts the second
        // item, 6 with a count of 1 leaves 3 bytes over, and 60 runs past the 6 bytes that follow
        // the head.
        bool countList;  // 46/13, else 50/14
    } refused[] = {
        {"46/13: the last entry's byte missing", {3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0, 0, 0x10, 0x10, 0, 0xE0, 0xC1},
         true},
        {"46/13: the head cut", {3, 0}, true},
        {"50/14: a data length short of its items", {5, 1, 5, 0, 2, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1, 3, 0, 0, 2, 1, 0},
         false},
        {"50/14: a data length past its items", {5, 1, 6, 0, 1, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1, 3, 0, 0, 2, 1, 0},
         false},
        {"50/14: a data length past the message", {5, 1, 60, 0, 2, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1, 3, 0, 0, 2, 1, 0},
         false},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        CMessageReader in(c.wire.data(), c.wire.size());
        if (c.countList) {
            SBackpackCountListMessage list;
            EXPECT_FALSE(list.Read(in));
        } else {
            SItemExtensionBareAnswer answer;
            EXPECT_FALSE(answer.Read(in));
        }
    }
    // A head that disagrees with its list, or an id over 18 bits, is never
    // sent.
    SBackpackCountListMessage wideId = SBackpackCountListMessage::Of({{0x40000, 1, 1}});
    SBackpackCountListMessage wrongCount = SBackpackCountListMessage::Sample();
    // The sample holds three entries, so 2 contradicts the list. The id in wideId, 0x40000, is one
    // past the largest 18-bit value, 0x3FFFF.
    wrongCount.head.byCount = 2;
    SItemExtensionBareAnswer wrongLength = SItemExtensionBareAnswer::Sample();
    // Two bare items take 6 bytes, so 3 would cover just the first.
    wrongLength.head.wDataLen = 3;
    auto writes = [](const auto& record) {
        // A refusal shows in the writer's state, so each record gets a fresh writer.
        CMessageWriter w;
        record.Write(w);
        return w.Ok();
    };
    EXPECT_FALSE(writes(wideId));
    EXPECT_FALSE(writes(wrongCount));
    EXPECT_FALSE(writes(wrongLength));
    // The unchanged sample is written, so the refusal above comes from the changed length.
    EXPECT_TRUE(writes(SItemExtensionBareAnswer::Sample()));
}

}  // namespace
