// The test server's answers to the guild setup window, through the session
// world: once the player joined the guild, the guild key's request makes
// the player the leader and opens the window; the window's requests are
// answered as the played session expects.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SessionWorld.h"

namespace guild_setup_world_test {

testserver::Message Request(std::vector<uint8_t> bytes) {
    testserver::Message m;
    m.bytes = std::move(bytes);
    return m;
}

std::vector<std::pair<int, int>> Kinds(const testserver::Reaction& r) {
    std::vector<std::pair<int, int>> out;
    for (const auto& reply : r.replies)
        if (reply.size() >= 4) out.push_back({reply[2], reply[3]});
    return out;
}

TEST(GuildSetupWorld, TheGuildKeyMakesTheMemberLeaderAndTheRequestsAreAnswered) {
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    testserver::SessionWorld world(options);
    testserver::Message login;
    login.bytes = {4, 0, 1, 5};
    for (uint32_t word : {0x11u, 0x22u, 0x1234u, 0x1u, 0x44u, 0x55u})
        for (int i = 0; i < 4; ++i) login.bytes.push_back(uint8_t(word >> (8 * i)));
    world.React(login, true);
    const std::vector<uint8_t> key = {2, 0, 26, 62, 111, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Outside a guild the key's request goes unanswered.
    EXPECT_TRUE(Kinds(world.React(Request(key), false)).empty() ||
                Kinds(world.React(Request(key), false))[0].second != 15);
    std::vector<uint8_t> join = {2, 0, 26, 3, 0, 0, 0, 0, 0x77, 0x07, 0, 0, 1, 0, 0, 0};
    world.React(Request(join), false);
    const testserver::Reaction opened = world.React(Request(key), false);
    const std::vector<std::pair<int, int>> kinds = Kinds(opened);
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds[0], (std::pair<int, int>{26, 15}));
    EXPECT_EQ(kinds[1], (std::pair<int, int>{26, 25}));
    EXPECT_EQ(kinds[2], (std::pair<int, int>{26, 12}));
    EXPECT_EQ(opened.replies[2][4], 1);      // the open flag
    EXPECT_EQ(opened.replies[2][4 + 187], 0);  // the leader's rank
    const auto answer = [&](std::vector<uint8_t> bytes) { return Kinds(world.React(Request(std::move(bytes)), false)); };
    EXPECT_EQ(answer({2, 0, 26, 62, 38, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}), (std::vector<std::pair<int, int>>{{26, 48}}));
    EXPECT_EQ(answer({2, 0, 26, 62, 53, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), (std::vector<std::pair<int, int>>{{26, 51}}));
    EXPECT_EQ(answer({2, 0, 26, 102, 0, 0, 0, 0}), (std::vector<std::pair<int, int>>{{26, 103}}));
    EXPECT_EQ(answer({2, 0, 26, 17, 1, 0, 2, 0, 0, 0, 0, 0, 8, 0}), (std::vector<std::pair<int, int>>{{26, 17}}));
    const testserver::Reaction names = world.React(Request({2, 0, 26, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false);
    ASSERT_EQ(Kinds(names), (std::vector<std::pair<int, int>>{{26, 25}}));
    EXPECT_GE(names.replies[0].size(), 4u + 14u);  // what the client's reader needs of a count of 0
    EXPECT_EQ(opened.replies[1].size(), 4u + 14u + 22u * 6u);
}

}  // namespace guild_setup_world_test
