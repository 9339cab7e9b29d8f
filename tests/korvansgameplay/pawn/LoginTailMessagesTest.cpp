// The wire layouts of the login tail's list heads and entries: each record
// writes exactly the bytes the server sends, and those bytes read back as
// the record.
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "pawn/LoginTailMessages.h"

namespace {

TEST(LoginTailMessagesTest, RecordsKeepTheirWireLayout) {
    const SRecordLayoutCase cases[] = {
        RecordLayout("list head: the count, then a byte of nothing", SLoginTailListHead{7}, {7, 0}),
        RecordLayout("cool-down: the group at 0, tenths at 2", SLoginCoolDownEntry{0x0102, 0x0304}, {2, 1, 4, 3}),
        RecordLayout("skill state: id 0, value 4, parameters 8 and 10, 16 bytes",
                     SSkillStateEntry{0x0C, 0x11223344, -2, 3},
                     {0x0C, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 3, 0, 0, 0, 0, 0}),
        RecordLayout("defeat: the NPC at 0, the count at 2", SLoginDefeatEntry{0x0303, 9}, {3, 3, 9, 0}),
        RecordLayout("item cool-down: the item at 0, seconds at 4", SLoginItemCoolDownEntry{5001, 1.5f},
                     {0x89, 0x13, 0, 0, 0, 0, 0xC0, 0x3F}),
    };
    for (const SRecordLayoutCase& c : cases) {
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
}

}  // namespace
