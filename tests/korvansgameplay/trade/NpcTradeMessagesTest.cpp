// The wire layouts of NPC trade (55/x): each record writes exactly the
// bytes the server sends, and those bytes read back as the record.
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "trade/NpcTradeMessages.h"

namespace {

TEST(NpcTradeMessagesTest, RecordsKeepTheirWireLayout) {
    const SRecordLayoutCase cases[] = {
        RecordLayout("55/1: the result", SNpcExchangeResultRecord{1}, {1}),
        RecordLayout("55/3: count, result, shop", SNpcLimitTradeRecord{2, 0, 77}, {2, 0, 77, 0}),
        RecordLayout("55/3 entry: item, page at 4, count left at 6", SNpcLimitGoodsRecord{500, 2, 9},
                     {0xF4, 1, 0, 0, 2, 0, 9, 0}),
        RecordLayout("55/0: kind 5, result 6, menu value 10, seller 11, the NPC at 16",
                     SNpcTradeAnswerRecord{2, 7, 3, 4, 0x0102030405060708ull},
                     {0, 0, 0, 0, 0, 2, 7, 0, 0, 0, 3, 4, 0, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}),
    };
    for (const SRecordLayoutCase& c : cases) {
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
}

}  // namespace
