// The test server's guild house: the travel warps into the territory, the
// arrival lists the pieces, the bench's pre-check and use are answered
// (the use with the edit mode's notice), a say line ends the edit mode;
// before the travel the territory's messages are not answered.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "GuildHouseWorld.h"

namespace guild_house_world_test {

testserver::Message Request(std::vector<uint8_t> bytes) {
    testserver::Message m;
    m.bytes = std::move(bytes);
    return m;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

constexpr uint64_t kMain = 0x0102030405060708ull;

TEST(GuildHouseWorld, TheTravelTheListTheBenchAndTheEditModeAreAnswered) {
    testserver::GuildHouseWorld world;
    std::vector<std::vector<uint8_t>> replies;
    const std::vector<uint8_t> precheck = {3, 0, 26, 83, 1, 0, 0, 0, 0, 0, 0x2E, 1, 8, 7, 6, 5, 4, 3, 2, 1};
    // Before the travel: no list on an arrival, no answer to the bench.
    EXPECT_FALSE(world.React(Request({3, 0, 34, 43, 0, 0, 0, 0}), kMain, replies));
    EXPECT_FALSE(world.React(Request(precheck), kMain, replies));
    // Another 26/62 extension, or the travel of another size, is not the travel.
    EXPECT_FALSE(world.React(Request({2, 0, 26, 62, 63, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), kMain, replies));
    EXPECT_FALSE(world.React(Request({2, 0, 26, 62, 0x51, 0, 0, 0}), kMain, replies));
    EXPECT_TRUE(replies.empty());

    ASSERT_TRUE(world.React(Request({2, 0, 26, 62, 0x51, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), kMain, replies));
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_GE(replies[0].size(), 16u);
    EXPECT_EQ(replies[0][2], 34);
    EXPECT_EQ(replies[0][3], 33);
    EXPECT_EQ(U32(replies[0], 12), testserver::GuildHouseWorld::kTerritoryMapId);
    EXPECT_FALSE(world.InTerritory());

    replies.clear();
    ASSERT_TRUE(world.React(Request({3, 0, 34, 43, 0, 0, 0, 0}), kMain, replies));
    ASSERT_EQ(replies.size(), 2u);
    const std::vector<uint8_t>& list = replies[0];
    // The furniture keeper (NPC 47) comes with the list.
    const std::vector<uint8_t>& keeper = replies[1];
    ASSERT_GE(keeper.size(), 4u + 8u + 16u);
    EXPECT_EQ(keeper[2], 7);
    uint64_t keeperId = 0;
    for (int i = 0; i < 8; ++i) keeperId |= uint64_t(keeper[size_t(4 + i)]) << (8 * i);
    EXPECT_EQ(keeperId, testserver::GuildHouseWorld::kKeeperId);
    EXPECT_EQ(keeper[12 + 14] | keeper[12 + 15] << 8, 47);
    const auto& pieces = testserver::GuildHouseWorld::Pieces();
    ASSERT_EQ(list.size(), 4 + 16 + 12 * pieces.size());
    EXPECT_EQ((std::vector<uint8_t>(list.begin(), list.begin() + 9)),
              (std::vector<uint8_t>{9, 0, 26, 72, 0, 0, uint8_t(pieces.size()), 10, 1}));
    // The bench: id 302 at slot 1, placed, on its cell.
    const size_t bench = 4 + 16 + 12 * 4;
    EXPECT_EQ(list[bench] | list[bench + 1] << 8, 302);
    EXPECT_EQ(list[bench + 5], 0);
    EXPECT_EQ(list[bench + 6], 1);
    EXPECT_EQ(U32(list, bench + 8), testserver::GuildHouseWorld::GridAt(-470.0f, -390.0f));
    EXPECT_EQ(testserver::GuildHouseWorld::GridAt(-470.0f, -430.0f), uint32_t((1024 - 430) / 4 * 512 + (1024 - 470) / 4));
    // A second arrival lists nothing again.
    replies.clear();
    EXPECT_FALSE(world.React(Request({3, 0, 34, 43, 0, 0, 0, 0}), kMain, replies));

    // The pre-check: allowed, seat point 0; a short one is not answered.
    EXPECT_FALSE(world.React(Request({3, 0, 26, 83, 1, 0, 0, 0}), kMain, replies));
    ASSERT_TRUE(world.React(Request(precheck), kMain, replies));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ((std::vector<uint8_t>(replies[0].begin() + 2, replies[0].end())),
              (std::vector<uint8_t>{26, 84, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
    // The use: the player on its seat with the request's yaw, then notice 83.
    replies.clear();
    ASSERT_TRUE(world.React(Request({3, 0, 26, 85, 1, 0, 0x40, 0, 0, 0, 0x2E, 1, 8, 7, 6, 5, 4, 3, 2, 1}), kMain,
                            replies));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ((std::vector<uint8_t>(replies[0].begin() + 2, replies[0].end())),
              (std::vector<uint8_t>{26, 86, 8, 7, 6, 5, 4, 3, 2, 1, 1, 0, 0x40, 1, 0x2E, 1}));
    EXPECT_EQ((std::vector<uint8_t>(replies[1].begin() + 2, replies[1].begin() + 5)), (std::vector<uint8_t>{26, 62, 83}));
    // Only the say line that holds "leave edit" ends the edit mode.
    replies.clear();
    std::vector<uint8_t> say = {2, 0, 20, 0x10, 0, 0};
    for (char c : std::string("hello")) say.insert(say.end(), {uint8_t(c), 0});
    EXPECT_FALSE(world.React(Request(say), kMain, replies));
    say.resize(6);
    for (char c : std::string("leave edit")) say.insert(say.end(), {uint8_t(c), 0});
    ASSERT_TRUE(world.React(Request(say), kMain, replies));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ((std::vector<uint8_t>(replies[0].begin() + 2, replies[0].begin() + 5)), (std::vector<uint8_t>{26, 62, 84}));
    // The travel, the pre-check and the use were kept.
    EXPECT_EQ(world.Requests().size(), 3u);
}

}  // namespace guild_house_world_test
