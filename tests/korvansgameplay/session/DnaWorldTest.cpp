// The test server's DNA view pages: each page request of the view (31/28
// codes 2-7) is answered by its page's data, which the client's view reads
// as its texts; the reward codes bring nothing back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DnaWorld.h"

namespace {

constexpr uint64_t kDnaWorldId = 0x0000000100001234ull;

TEST(DnaWorld, EachPageRequestIsAnsweredByItsPage) {
    const struct {
        uint8_t code;
        size_t replies;
        uint8_t sub;
        size_t size;  // the whole message
        std::vector<uint8_t> from12;  // the bytes after the id
    } cases[] = {
        {2, 1, 15, 44, {1, 0, 2, 0, 3, 0}},
        {3, 1, 27, 20, {3, 1, 4, 1, 5, 0, 3, 0}},
        {4, 1, 34, 20, {4, 8, 15, 16, 23, 42, 7, 0}},
        {5, 1, 35, 20, {2, 4, 6, 8, 10}},
        {6, 1, 36, 16, {3}},
        {7, 1, 37, 16, {5}},
        {1, 0, 0, 0, {}},  // the guild buff reward
        {8, 0, 0, 0, {}},  // the bingo reward
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        testserver::Message m;
        m.bytes = {3, 0, 31, 28, c.code, 0, 0, 0};
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_TRUE(testserver::DnaWorld::React(m, kDnaWorldId, replies));
        ASSERT_EQ(replies.size(), c.replies);
        if (c.replies == 0) continue;
        const std::vector<uint8_t>& r = replies[0];
        ASSERT_EQ(r.size(), c.size);
        EXPECT_EQ(r[2], 31);
        EXPECT_EQ(r[3], c.sub);
        EXPECT_EQ(std::vector<uint8_t>(r.begin() + 4, r.begin() + 12),
                  (std::vector<uint8_t>{0x34, 0x12, 0, 0, 1, 0, 0, 0}));
        EXPECT_EQ(std::vector<uint8_t>(r.begin() + 12, r.begin() + 12 + std::ptrdiff_t(c.from12.size())), c.from12);
    }
    // The buff page lists the sample's sixteen buffs 1 to 16 in order.
    testserver::Message m;
    m.bytes = {3, 0, 31, 28, 2, 0, 0, 0};
    std::vector<std::vector<uint8_t>> replies;
    testserver::DnaWorld::React(m, kDnaWorldId, replies);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(replies[0][12 + 2 * size_t(i)], i + 1);
}

}  // namespace
