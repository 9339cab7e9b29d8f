// The slogan record (60/x): the shown flag at 8, the text from 12 up to its
// zero unit, and a text cut short keeps the units that came.
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "pawn/SloganMessages.h"

namespace {

TEST(SloganMessagesTest, TheTextRunsFromTwelveToItsZeroUnit) {
    const std::vector<uint8_t> wire = {8, 7, 6, 5, 4, 3, 2, 1, 1, 0, 0, 0, 'H', 0, 'i', 0, 0, 0};
    const SRecordLayoutCase shown =
        RecordLayout("60: shown, \"Hi\"", SSloganRecord{0x0102030405060708ull, 1, u"Hi"}, wire);
    EXPECT_EQ(shown.written, shown.wire);
    EXPECT_TRUE(shown.readsBack);

    // Without its zero unit (and with half a unit) the record does not
    // read whole, but the text that came is kept.
    const std::vector<uint8_t> cut = {8, 7, 6, 5, 4, 3, 2, 1, 1, 0, 0, 0, 'H', 0, 'i'};
    CMessageReader in(cut.data(), cut.size());
    SSloganRecord slogan;
    EXPECT_FALSE(slogan.Read(in));
    EXPECT_EQ(slogan.strText, u"H");
    EXPECT_EQ(slogan.byShow, 1);
}

}  // namespace
