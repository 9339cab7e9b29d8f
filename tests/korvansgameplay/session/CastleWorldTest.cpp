// The test server's castle warden and ranking pages: the say line "warden"
// brings him once, with the player's leadership and the begin of his
// talk; his castle function answers with the castle notice of war 1, then
// of war 2, and the castle data of those wars allow the bid and the
// recruitment; another NPC's function brings nothing; a ranking request
// (74/1) brings its type's page (74/2), three entries on page 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CastleWorld.h"
#include "PvpWorld.h"
#include "WarWorld.h"

namespace {

std::vector<uint8_t> WardenSay(const std::u16string& text) {
    std::vector<uint8_t> b = {3, 0, 20, 0x10, uint8_t(text.size()), 0, 0, 0};
    for (char16_t c : text) {
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
    }
    return b;
}

std::vector<uint8_t> Function(uint8_t function, uint64_t npc) {
    std::vector<uint8_t> b = {3, 0, 54, 1, function, 0, 0, 0};
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(npc >> (8 * i)));
    return b;
}

std::vector<std::vector<uint8_t>> Answer(testserver::CastleWorld& world, const std::vector<uint8_t>& bytes) {
    testserver::Message m;
    m.bytes = bytes;
    std::vector<std::vector<uint8_t>> replies;
    world.React(m, replies);
    return replies;
}

TEST(CastleWorld, TheWardenComesOnceAndHisCastleFunctionNamesWarOneThenTwo) {
    testserver::CastleWorld world;
    const uint64_t warden = testserver::CastleWorld::kWardenId;
    struct SCase {
        const char* name;
        std::vector<uint8_t> request;
        std::vector<std::vector<uint8_t>> heads;  // each reply's route, 0, main type, sub
        int war;                                  // the castle notice's war, 0 none
    } const cases[] = {
        {"another say line", WardenSay(u"hello"), {}, 0},
        {"the say line", WardenSay(u"warden"), {{9, 0, 7}, {9, 0, 26, 15}, {9, 0, 54, 0}}, 0},
        {"the say line again", WardenSay(u"warden"), {{9, 0, 26, 15}, {9, 0, 54, 0}}, 0},
        {"his castle function", Function(64, warden), {{9, 0, 76, 13}}, 1},
        {"again", Function(64, warden), {{9, 0, 76, 13}}, 2},
        {"another function", Function(7, warden), {}, 0},
        {"another NPC's castle function", Function(64, warden + 1), {}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::vector<uint8_t>> replies = Answer(world, c.request);
        ASSERT_EQ(replies.size(), c.heads.size());
        for (size_t r = 0; r < replies.size(); ++r) {
            ASSERT_GE(replies[r].size(), c.heads[r].size());
            EXPECT_EQ(std::vector<uint8_t>(replies[r].begin(), replies[r].begin() + std::ptrdiff_t(c.heads[r].size())),
                      c.heads[r]);
        }
        if (c.war) {
            ASSERT_EQ(replies[0].size(), 4u + 9u);
            EXPECT_EQ(replies[0][4 + 8], c.war);
            EXPECT_EQ(replies[0][4], uint8_t(testserver::WarWorld::kCastleGuildUID + uint64_t(c.war)));
        }
    }
    // War 1 takes bids, war 2 recruits (the castle data's state at +160).
    EXPECT_EQ(testserver::WarWorld::CastleInfo(1, false)[160], 0);
    EXPECT_EQ(testserver::WarWorld::CastleInfo(2, false)[160], 2);
    EXPECT_EQ(testserver::WarWorld::CastleInfo(3, true)[160], 1);
    EXPECT_EQ(testserver::WarWorld::CastleInfo(3, true).size(), 1905u);
}

TEST(CastleWorld, ARankingRequestBringsItsTypesPage) {
    struct SCase {
        uint8_t type, page;
        size_t entries;
    } const cases[] = {{1, 0, 3}, {5, 0, 3}, {7, 0, 3}, {1, 1, 0}};
    for (const SCase& c : cases) {
        testserver::Message m;
        m.bytes = {2, 0, 74, 1, c.type, 0, c.page, 0};
        std::vector<std::vector<uint8_t>> replies;
        ASSERT_TRUE(testserver::PvpWorld::React(m, 1, replies));
        ASSERT_EQ(replies.size(), 1u);
        const std::vector<uint8_t>& page = replies[0];
        ASSERT_EQ(page.size(), 4u + 4u + c.entries * testserver::PvpWorld::kRankEntryBytes) << int(c.type);
        EXPECT_EQ(page[3], 2);
        EXPECT_EQ(page[4], c.type);
        EXPECT_EQ(page[7], c.entries);
        if (c.entries) {
            EXPECT_EQ(page[8 + 1], 1) << "places from 1";
            EXPECT_EQ(page[8 + 44 + 1], 2);
            EXPECT_NE(page[8 + 8], 0) << "a name";
        }
    }
}

}  // namespace
