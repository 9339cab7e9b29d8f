// The test server's guild-house furniture: the NPC functions' lists name
// their windows, the requests are answered from the kept pieces, and every
// request is kept for counting.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FurnitureWorld.h"

namespace furniture_world_test {

testserver::Message Request(uint8_t sub, std::vector<uint8_t> payload) {
    testserver::Message m;
    m.bytes = {3, 0, 26, sub};
    m.bytes.insert(m.bytes.end(), payload.begin(), payload.end());
    return m;
}

// A request of the sale's form (26/74, 76, 78): own id, furniture id, value, slot.
std::vector<uint8_t> PieceRequest(uint16_t id, uint8_t slot, size_t size = 16) {
    std::vector<uint8_t> p(size, 0);
    p[8] = uint8_t(id);
    p[9] = uint8_t(id >> 8);
    p[12] = slot;
    return p;
}

TEST(FurnitureWorld, RequestsAreAnsweredFromTheKeptPieces) {
    testserver::FurnitureWorld world;
    struct Case {
        const char* name;
        uint8_t sub;
        std::vector<uint8_t> payload;
        std::vector<std::pair<int, int>> replies;  // main type and sub of each
        std::vector<uint8_t> firstPayload;         // the first reply's bytes after its header
    };
    const Case cases[] = {
        {"function 49", 80, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{26, 72}}, {2, 0, 9, 10, 1}},
        {"function 50", 80, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{26, 72}}, {2, 1, 9, 10, 1}},
        {"the edit territory is not these windows'", 80, {2}, {}, {}},
        {"a placed piece's data", 99, {1, 0, 0x2E, 1}, {{26, 100}}, {1, 0, 0, 0, 0x2E, 1, 0x2C, 1}},
        {"an unknown piece's data", 99, {9, 0, 0x2D, 1}, {}, {}},
        {"out of storage", 78, PieceRequest(401, 1, 20), {{26, 79}}, {0x91, 1, 1, 0}},
        {"into storage", 76, PieceRequest(401, 1, 20), {{26, 77}}, {0x91, 1, 1, 0}},
        {"wallpaper", 93, {0, 0, 0, 0, 0, 0, 0, 0, 102, 0, 1, 0}, {{26, 94}}, {102, 0, 1, 0}},
        {"manufacture", 0x51, std::vector<uint8_t>(16, 0), {{26, 82}}, {1}},
        {"placements", 71, {1, 1, 0, 0}, {}, {}},
        {"closing", 62, {109, 0, 0, 0}, {}, {}},
        {"a sale", 74, PieceRequest(401, 1), {{26, 75}}, {0x91, 1, 1, 0, 100, 0, 0, 0}},
        {"the sold piece again", 74, PieceRequest(401, 1), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_TRUE(world.React(Request(c.sub, c.payload), replies) || c.replies.empty());
        std::vector<std::pair<int, int>> kinds;
        for (const auto& r : replies) kinds.push_back({r[2], r[3]});
        EXPECT_EQ(kinds, c.replies);
        if (!replies.empty())
            EXPECT_EQ(std::vector<uint8_t>(replies[0].begin() + 4, replies[0].begin() + 4 + std::ptrdiff_t(c.firstPayload.size())),
                      c.firstPayload);
    }
    EXPECT_EQ(world.Pieces().size(), 8u) << "the sold vase left";
    for (uint8_t sub : {0x51, 71, 74, 78, 93, 99, 62}) EXPECT_GE(world.Count(sub), 1u) << int(sub);
    EXPECT_EQ(world.Count(74), 2u);
    EXPECT_EQ(world.Count(99), 2u);
    // Another main type or sub is none of its own.
    std::vector<std::vector<uint8_t>> replies;
    testserver::Message other;
    other.bytes = {3, 0, 44, 27};
    EXPECT_FALSE(world.React(other, replies));
    EXPECT_FALSE(world.React(Request(62, {46}), replies));
    EXPECT_TRUE(replies.empty());
    // The say line "edit home" starts the edit mode with the list naming
    // the controller windows.
    testserver::Message say;
    say.bytes = {3, 0, 20, 0x10, 0, 0};
    for (char c : std::string("edit home")) {
        say.bytes.push_back(uint8_t(c));
        say.bytes.push_back(0);
    }
    ASSERT_TRUE(world.React(say, replies));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(std::vector<uint8_t>(replies[0].begin() + 2, replies[0].begin() + 5), (std::vector<uint8_t>{26, 62, 83}));
    EXPECT_EQ(replies[1], world.EditList());
    replies.clear();
    // The edit mode's list names the controller windows.
    const std::vector<uint8_t> edit = world.EditList();
    ASSERT_GE(edit.size(), 20u);
    EXPECT_EQ(edit[4], 2);
    EXPECT_EQ(edit[5], 2);
    EXPECT_EQ(edit.size(), 4u + 16u + 12u * world.Pieces().size());
}

}  // namespace furniture_world_test
