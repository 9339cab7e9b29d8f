// The wire layout of the item notice (46/47): the record writes exactly
// the 16 bytes the server sends before the item, and they read back as the
// record.
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "items/ItemNoticeMessages.h"

namespace {

TEST(ItemNoticeMessagesTest, TheHeadKeepsItsWireLayout) {
    const SRecordLayoutCase cases[] = {
        RecordLayout("46/47: kind 4, lowered level 5-6, forge name 7-8, count 12", SItemNoticeRecord{2, 1, 30, 1, 5, -3},
                     {0, 0, 0, 0, 2, 1, 30, 1, 5, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF}),
    };
    for (const SRecordLayoutCase& c : cases) {
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
    EXPECT_EQ(SItemNoticeRecord::kItemAt, LeastRecordBytes<SItemNoticeRecord>());
    EXPECT_EQ(SItemNoticeRecord::kForgeNameAt, 256);
}

}  // namespace
