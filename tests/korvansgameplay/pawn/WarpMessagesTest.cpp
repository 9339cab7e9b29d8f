// The wire layouts of the warp answers the player reads (34/x, 37/9): each
// record writes exactly the bytes the server sends, and those bytes read
// back as the record.
#include <gtest/gtest.h>

#include <vector>

#include "GameMessageTestSupport.h"
#include "pawn/WarpMessages.h"

namespace {

// The id 0x0102030405060708 goes out low byte first, so it reads 8 down to 1, and a rest of {0, 1}
// puts the 1 at offset 9.
std::vector<uint8_t> WarpIdThen(std::vector<uint8_t> rest) {
    std::vector<uint8_t> bytes = {8, 7, 6, 5, 4, 3, 2, 1};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}
constexpr uint64_t kWarpRecordId = 0x0102030405060708ull;

TEST(WarpMessagesTest, AnswersKeepTheirWireLayout) {
    // The numbers show a swapped byte order: 300 is 0x012C and is written 2C 01, and 0x0304 is
    // written 4, 3. Gaps between fields must be written as zeros.
    const SRecordLayoutCase cases[] = {
        RecordLayout("34/7, 34/40, 34/42: the result at 9", SWarpAnswerRecord{kWarpRecordId, 1}, WarpIdThen({0, 1})),
        RecordLayout("34/12: active at 8, seconds at 10", SConcourseWarpInfoRecord{kWarpRecordId, 1, 300},
                     WarpIdThen({1, 0, 0x2C, 0x01})),
        RecordLayout("37/9: the count at 8, entries from 12", SEnableWarpRecord{kWarpRecordId, 2},
                     WarpIdThen({2, 0, 0, 0})),
        RecordLayout("37/9 entry: shown, the point at 2", SCarrierPointShownRecord{1, 0x0304}, {1, 0, 4, 3}),
        RecordLayout("34/45: point 0, code 3, branches at 12 and 16, no id", SBranchWarpRecord{0x0102, 45, 7, 9},
                     {2, 1, 0, 45, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0}),
        RecordLayout("34/46: the carrier point at 8, the instance at 12", SCommonInsWarpRecord{kWarpRecordId, 77, 5},
                     WarpIdThen({77, 0, 0, 0, 5, 0})),
    };
    for (const SRecordLayoutCase& c : cases) {
        // The bytes and the read-back are checked apart, since a record that wrote and read a
        // field at the same wrong offset would still pass a round trip.
        EXPECT_EQ(c.written, c.wire) << c.name;
        EXPECT_TRUE(c.readsBack) << c.name;
    }
}

}  // namespace
