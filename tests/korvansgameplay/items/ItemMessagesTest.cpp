// The wire layouts of the records the item handlers read themselves:
// storage (44/x), cool-downs (46/19, 46/20) and serial numbers (59/x).
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "items/ItemMessages.h"

namespace {

TEST(ItemMessagesTest, RecordsKeepTheirWireLayout) {
    std::vector<uint8_t> gift(23, 0);
    for (int i = 0; i < 8; ++i) gift[size_t(i)] = uint8_t(8 - i);
    gift[22] = 1;
    const SRecordLayoutCase cases[] = {
        RecordLayout("44/29: the player's values at 4, 8 and 16", SGuildStorageStateRecord{0x11, 0x22, 0x33},
                     {0, 0, 0, 0, 0x11, 0, 0, 0, 0x22, 0, 0, 0, 0, 0, 0, 0, 0x33, 0, 0, 0}),
        RecordLayout("46/19, 46/20: the item", SItemCoolDownRecord{0x01020304}, {4, 3, 2, 1}),
        RecordLayout("59/16: result at 8, answer box at 9", SSerialNumberResultRecord{0x0102030405060708ull, 36, 2},
                     {8, 7, 6, 5, 4, 3, 2, 1, 36, 2}),
        RecordLayout("59/27: the kept flag at 22", SGiftPackRecord{0x0102030405060708ull, 1}, gift),
    };
    for (const SRecordLayoutCase& c : cases) {
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
}

}  // namespace
