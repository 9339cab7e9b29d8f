// The test server's answers to the guild setup window, through the session
// world: once the player joined the guild, the guild key's request makes
// the player the leader and opens the window; the window's requests are
// answered as the played session expects.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SessionWorldEntry.h"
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
    testserver::Message login = SessionWorldEntryMessage();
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

// The information stage's requests: the board comes back as written, the
// gold offering with its amount, and a learned guild skill with its result
// and the guild's list, which keeps the level asked for.
TEST(GuildSetupWorld, TheBoardTheOfferingAndTheLearnedSkillAreAnswered) {
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    testserver::SessionWorld world(options);
    testserver::Message login = SessionWorldEntryMessage();
    world.React(login, true);
    // Outside a guild a learn request goes unanswered.
    const std::vector<uint8_t> learn = {2, 0, 83, 0, 0x58, 0x02, 0, 0, 2, 1, 0, 0};
    EXPECT_TRUE(Kinds(world.React(Request(learn), false)).empty());
    world.React(Request({2, 0, 26, 3, 0, 0, 0, 0, 0x77, 0x07, 0, 0, 1, 0, 0, 0}), false);
    // The guild key's answer ends with the player's 1,000 gold (36/4).
    const auto opened = Kinds(world.React(Request({2, 0, 26, 62, 111, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false));
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().first, 36);
    // 26/22 "Hi" by "Newbie": 26/23 with the length, the writer and the text.
    std::vector<uint8_t> board = {2, 0, 26, 22, 6, 0, 2, 0, 0, 0};
    for (char16_t c : std::u16string(u"Newbie")) board.insert(board.end(), {uint8_t(c), 0});
    board.resize(44, 0);
    for (char16_t c : {u'H', u'i', u'\0'}) board.insert(board.end(), {uint8_t(c), 0});
    const testserver::Reaction echoed = world.React(Request(board), false);
    ASSERT_EQ(Kinds(echoed), (std::vector<std::pair<int, int>>{{26, 23}}));
    const std::vector<uint8_t>& b = echoed.replies[0];
    ASSERT_GE(b.size(), 4u + 42u);
    EXPECT_EQ(b[4], 2);
    EXPECT_EQ(b[4 + 4], uint8_t('N'));
    EXPECT_EQ(b[4 + 38], uint8_t('H'));
    EXPECT_EQ(b[4 + 40], uint8_t('i'));
    // 26/40 of 100 gold: 26/43 with the amount at 44.
    const testserver::Reaction offered = world.React(Request({3, 0, 26, 40, 0, 0, 0, 0, 100, 0, 0, 0}), false);
    ASSERT_EQ(Kinds(offered), (std::vector<std::pair<int, int>>{{26, 43}}));
    EXPECT_EQ(offered.replies[0][4 + 44], 100);
    // 83/0 for skill 600 level 2, then level 3: 83/6 code 0 and 83/5 with
    // one entry at the level asked for.
    for (uint8_t level : {2, 3}) {
        std::vector<uint8_t> ask = learn;
        ask[8] = level;
        const testserver::Reaction learned = world.React(Request(ask), false);
        ASSERT_EQ(Kinds(learned), (std::vector<std::pair<int, int>>{{83, 6}, {83, 5}}));
        EXPECT_EQ(learned.replies[0][4 + 8], 0);
        const std::vector<uint8_t>& list = learned.replies[1];
        ASSERT_EQ(list.size(), 4u + 120u);
        EXPECT_EQ(list[4 + 16], 1) << "one skill";
        EXPECT_EQ(list[4 + 20], level);
        EXPECT_EQ(list[4 + 40] | (list[4 + 41] << 8), 600);
    }
}

}  // namespace guild_setup_world_test
