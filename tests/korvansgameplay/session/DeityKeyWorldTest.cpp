// The test server's deity keys: the say line "keyring" brings the full key
// list; a set-up request is answered with its key set up (the one before
// taken off) and the list again.
#include <gtest/gtest.h>

#include <vector>

#include "DeityKeyWorld.h"
#include "ItemWorld.h"

namespace {

constexpr uint64_t kKeyWorldId = 0x0000000100001234ull;

testserver::Message KeyWorldSay(const char* word) {
    testserver::Message m;
    m.bytes = {3, 0, 20, 0x10, 0, 0, 0, 0};
    for (const char* c = word; *c; ++c) m.bytes.insert(m.bytes.end(), {uint8_t(*c), 0});
    return m;
}

// The 8-byte key records of a 32/4 from 16.
std::vector<std::vector<uint8_t>> KeyRecords(const std::vector<uint8_t>& r) {
    std::vector<std::vector<uint8_t>> keys;
    for (size_t at = 16; at + 8 <= r.size(); at += 8) keys.emplace_back(r.begin() + std::ptrdiff_t(at), r.begin() + std::ptrdiff_t(at + 8));
    return keys;
}

TEST(DeityKeyWorld, TheKeyringBringsTheFullListAndASetUpIsAnsweredWithIt) {
    std::vector<std::vector<uint8_t>> replies;
    ASSERT_TRUE(testserver::DeityKeyWorld::React(KeyWorldSay("keyring"), kKeyWorldId, replies));
    ASSERT_EQ(replies.size(), 1u);
    const std::vector<uint8_t> list = replies[0];
    ASSERT_GE(list.size(), 16u);
    EXPECT_EQ(list[2], 32);
    EXPECT_EQ(list[3], 4);
    EXPECT_EQ(list[13], std::size(testserver::DeityKeyWorld::kFullKeys));  // the count, action 0
    EXPECT_EQ(list[14], 0);
    const auto keys = KeyRecords(list);
    ASSERT_EQ(keys.size(), std::size(testserver::DeityKeyWorld::kFullKeys));
    // Element keys at levels 50, 20, 19, 80, 96, key 6 damaged; function
    // keys composed into keys 1 to 4 (four into key 4).
    EXPECT_EQ(keys[0], (std::vector<uint8_t>{1, 50, 0, 0, 100, 0, 0, 0}));
    EXPECT_EQ(keys[2], (std::vector<uint8_t>{3, 19, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(keys[4], (std::vector<uint8_t>{5, 96, 0, 0, 10, 0, 0, 0}));
    EXPECT_EQ(keys[5][3], 1);
    int intoFour = 0;
    for (const auto& k : keys) intoFour += k[2] == 4 ? 1 : 0;
    EXPECT_EQ(intoFour, 4);

    // The deity say line sets key 1 up; a request for key 2: result 1, key
    // 1 taken off, key 2's level and composed count, then the list.
    replies.clear();
    testserver::DeityKeyWorld::React(KeyWorldSay("deity"), kKeyWorldId, replies);
    struct Case {
        uint8_t asked;
        std::vector<uint8_t> answer;  // from 12: result, taken off, 2 bytes, level, composed, key, 1 byte
    };
    const Case cases[] = {{2, {1, 1, 0, 0, 20, 1, 2, 0}}, {0, {1, 2, 0, 0, 0, 0, 0, 0}}, {4, {1, 0, 0, 0, 80, 4, 4, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.asked));
        replies.clear();
        testserver::Message m;
        m.bytes = {3, 0, 32, 5, c.asked, 0, 0, 0};
        ASSERT_TRUE(testserver::DeityKeyWorld::React(m, kKeyWorldId, replies));
        ASSERT_EQ(replies.size(), 2u);
        EXPECT_EQ(replies[0][3], 5);
        EXPECT_EQ(std::vector<uint8_t>(replies[0].begin() + 12, replies[0].end()), c.answer);
        EXPECT_EQ(replies[1], list);
    }
}


// The say line brings the key smith once with the begin of his talk and
// the gold a repair costs (the player may have spent all of it); said
// again while he stands there it brings nothing; the end of another NPC's
// talk leaves him, the end of his takes him away, after which the say line
// brings him again.
TEST(DeityKeyWorld, TheKeySmithComesOnceAndLeavesAtTheEndOfHisTalk) {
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
    const uint64_t id = testserver::DeityKeyWorld::kKeySmithId;
    const struct {
        const char* name;
        testserver::Message m;
        bool handled;
        std::vector<std::pair<int, int>> replies;  // main type, sub
        bool hereAfter;
    } cases[] = {
        {"another say line", say("hello"), false, {}, false},
        {"the say line", say("keysmith"), true, {{7, 2}, {54, 0}, {36, 4}}, true},
        {"said again", say("keysmith"), false, {}, true},
        {"another NPC's talk ends", talkEnd(id + 1), false, {}, true},
        {"his talk ends", talkEnd(id), false, {{8, 0}}, false},
        {"said once he left", say("keysmith"), true, {{7, 2}, {54, 0}, {36, 4}}, true},
    };
    bool here = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_EQ(testserver::DeityKeyWorld::ReactKeySmith(c.m, kKeyWorldId, here, replies), c.handled);
        std::vector<std::pair<int, int>> kinds;
        for (const auto& r : replies) kinds.emplace_back(r.size() > 3 ? r[2] : -1, r.size() > 3 ? r[3] : -1);
        EXPECT_EQ(kinds, c.replies);
        EXPECT_EQ(here, c.hereAfter);
        if (replies.size() == 3) {
            // The spawn names the key smith's NPC id and object id.
            ASSERT_GE(replies[0].size(), 12u);
            uint64_t spawned = 0;
            for (int i = 0; i < 8; ++i) spawned |= uint64_t(replies[0][size_t(4 + i)]) << (8 * i);
            EXPECT_EQ(spawned, id);
            // The gold: the player's, type 1 (gold) and the amount from 12.
            ASSERT_GE(replies[2].size(), 20u);
            uint64_t player = 0;
            for (int i = 0; i < 8; ++i) player |= uint64_t(replies[2][size_t(4 + i)]) << (8 * i);
            EXPECT_EQ(player, kKeyWorldId);
            EXPECT_EQ(replies[2][12], 1);
            uint32_t gold = 0;
            for (int i = 0; i < 4; ++i) gold |= uint32_t(replies[2][size_t(16 + i)]) << (8 * i);
            EXPECT_EQ(gold, uint32_t(testserver::DeityKeyWorld::kKeySmithGold));
        }
    }
}

// The key functions change the player's records before their result
// comes, so the windows' refresh on the result shows the new state.
TEST(DeityKeyWorld, TheKeyFunctionsSendTheChangedKeyBeforeTheirResult) {
    const struct {
        std::vector<uint8_t> request;
        uint8_t key;    // the changed key
        uint8_t level;  // its new level
        uint8_t into;   // its new element key
    } cases[] = {
        {{3, 0, 32, 1, 2, 0, 0, 0, 0x6f, 0x0a, 0, 0}, 2, testserver::DeityKeyWorld::kKeyLevel + 1, 0},
        {{3, 0, 32, 2, 0, 0, 2, 40}, 40, testserver::DeityKeyWorld::kFunctionKeyLevel, 2},
        {{3, 0, 32, 3, 1, 32, 0, 0}, 32, testserver::DeityKeyWorld::kFunctionKeyLevel, 0},
        {{3, 0, 32, 7, 6, 0, 0, 0}, 6, testserver::DeityKeyWorld::kKeyLevel, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.request[3]));
        testserver::Message m;
        m.bytes = c.request;
        std::vector<std::vector<uint8_t>> replies;
        ASSERT_TRUE(testserver::DeityKeyWorld::ReactKeyFunction(m, kKeyWorldId, replies));
        ASSERT_EQ(replies.size(), 2u);
        // 32/4 action 2 with the key's record from 16, then the result
        // (1 at 21, the key at 22).
        ASSERT_GE(replies[0].size(), 20u);
        EXPECT_EQ(replies[0][3], 4);
        EXPECT_EQ(replies[0][14], 2);
        EXPECT_EQ(std::vector<uint8_t>(replies[0].begin() + 16, replies[0].begin() + 20),
                  (std::vector<uint8_t>{c.key, c.level, c.into, 0}));
        ASSERT_GE(replies[1].size(), 23u);
        EXPECT_EQ(replies[1][3], c.request[3]);
        EXPECT_EQ(replies[1][21], 1);
        EXPECT_EQ(replies[1][22], c.key);
    }
}

// The smith's call gives one key essence into its slot while the slot is
// empty; a feed with the essence uses it up, other feeds leave it.
TEST(DeityKeyWorld, TheSmithsCallGivesAnEssenceThatAFeedUsesUp) {
    using testserver::DeityKeyWorld;
    auto feed = [](uint32_t item) {
        testserver::Message m;
        m.bytes = {3, 0, 32, 1, 2, 0, 0, 0};
        for (int i = 0; i < 4; ++i) m.bytes.push_back(uint8_t(item >> (8 * i)));
        return m;
    };
    testserver::Message shortFeed;
    shortFeed.bytes = {3, 0, 32, 1, 2, 0, 0, 0, 0x6f, 0x0a};
    using Kinds = std::vector<std::pair<int, int>>;
    const struct {
        const char* name;
        testserver::Message m;
        bool handled;
        Kinds replies;
        bool heldAfter;
    } cases[] = {
        {"a feed before the call", feed(DeityKeyWorld::kEssenceItemId), false, {}, false},
        {"another say line", KeyWorldSay("hello"), false, {}, false},
        {"the call", KeyWorldSay("keysmith"), true, {{46, 12}}, true},
        {"the call again", KeyWorldSay("keysmith"), false, {}, true},
        {"a feed with another item", feed(DeityKeyWorld::kEssenceItemId + 1), false, {}, true},
        {"a short feed", shortFeed, false, {}, true},
        {"a feed with the essence", feed(DeityKeyWorld::kEssenceItemId), true, {{46, 11}}, false},
        {"the essence is gone", feed(DeityKeyWorld::kEssenceItemId), false, {}, false},
        {"a call gives another", KeyWorldSay("keysmith"), true, {{46, 12}}, true},
    };
    testserver::ItemWorld items;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_EQ(DeityKeyWorld::ReactKeyEssence(c.m, items, replies), c.handled);
        Kinds kinds;
        for (const auto& r : replies) kinds.emplace_back(r.size() > 3 ? r[2] : -1, r.size() > 3 ? r[3] : -1);
        EXPECT_EQ(kinds, c.replies);
        EXPECT_EQ(items.Holds(DeityKeyWorld::kEssenceSlot, DeityKeyWorld::kEssenceItemId), c.heldAfter);
    }
}

}  // namespace
