// The wire layouts of the system notices (73/x), game-master replies (70)
// and the game count-down (56/16): each record writes exactly the bytes the servers send, and those
// bytes read back as the record.
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "missions/MissionMessages.h"
#include "pawn/SystemMessages.h"

namespace {

TEST(SystemMessagesTest, RecordsKeepTheirWireLayout) {
    SGMReplyRecord cells;
    cells.byWordType = 32;
    cells.bySmallValue = 5;
    cells.wTextID = 3;  // the cell count in the cell form
    cells.wCommandID = 3;
    cells.nValue = 1;
    cells.fSecond = 2.0f;
    const SRecordLayoutCase cases[] = {
        RecordLayout("73/0, 73/2, 73/4: the value after four bytes", SSystemValueRecord{0x01020304},
                     {0, 0, 0, 0, 0x04, 0x03, 0x02, 0x01}),
        RecordLayout("73/3: detail at 2, cause at 4, value at 8", SDropPlayerRecord{53, 3, -2},
                     {0, 0, 53, 0, 3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}),
        RecordLayout("73/5: seconds, then whether it closes", SServerCloseRecord{300, 1}, {0x2C, 0x01, 0, 0, 1}),
        RecordLayout("56/16: shown at 8, seconds at 10, the title at 12",
                     SGameCountDownRecord{0x0102030405060708ull, 1, 300, 0x11223344},
                     {8, 7, 6, 5, 4, 3, 2, 1, 1, 0, 0x2C, 0x01, 0x44, 0x33, 0x22, 0x11}),
        RecordLayout("70: word type, small value, text or count, command at 4, value at 8, second at 12", cells,
                     {32, 5, 3, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x40}),
    };
    for (const SRecordLayoutCase& c : cases) {
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
    EXPECT_EQ(cells.CellCount(), 3);
}

}  // namespace
