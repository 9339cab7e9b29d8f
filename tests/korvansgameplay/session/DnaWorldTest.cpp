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


// The say line brings the second elder once with the begin of his talk; said
// again while he stands there it brings nothing; the end of another NPC's
// talk leaves him, the end of his takes him away, after which the say line
// brings him again.
TEST(DnaWorld, TheKeyElderComesOnceAndLeavesAtTheEndOfHisTalk) {
    auto say = [](const char* word) {
        testserver::Message m;
        m.bytes = {3, 0, 20, 0x10, 0, 0, 0, 0};
        for (const char* c = word; *c; ++c) m.bytes.insert(m.bytes.end(), {uint8_t(*c), 0});
        return m;
    };
    auto talkEnd = [](uint64_t npc) {
        testserver::Message m;
        m.bytes = {3, 0, 54, 3, 0, 0, 0, 0};
        for (int i = 0; i < 8; ++i) m.bytes.push_back(uint8_t(npc >> (8 * i)));
        return m;
    };
    const uint64_t id = testserver::DnaWorld::kKeyElderId;
    const struct {
        const char* name;
        testserver::Message m;
        bool handled;
        std::vector<std::pair<int, int>> replies;  // main type, sub
        bool hereAfter;
    } cases[] = {
        {"another say line", say("hello"), false, {}, false},
        {"the say line", say("dnakey"), true, {{7, 2}, {54, 0}}, true},
        {"said again", say("dnakey"), false, {}, true},
        {"another NPC's talk ends", talkEnd(id + 1), false, {}, true},
        {"his talk ends", talkEnd(id), false, {{8, 0}}, false},
        {"said once he left", say("dnakey"), true, {{7, 2}, {54, 0}}, true},
    };
    bool here = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_EQ(testserver::DnaWorld::ReactKeyElder(c.m, here, replies), c.handled);
        std::vector<std::pair<int, int>> kinds;
        for (const auto& r : replies) kinds.emplace_back(r.size() > 3 ? r[2] : -1, r.size() > 3 ? r[3] : -1);
        EXPECT_EQ(kinds, c.replies);
        EXPECT_EQ(here, c.hereAfter);
        if (replies.size() == 2) {
            // The spawn names the second elder's NPC id and object id.
            ASSERT_GE(replies[0].size(), 12u);
            uint64_t spawned = 0;
            for (int i = 0; i < 8; ++i) spawned |= uint64_t(replies[0][size_t(4 + i)]) << (8 * i);
            EXPECT_EQ(spawned, id);
        }
    }
}

}  // namespace
