// The test server's activities: a list request (67/0) answers the page of
// its kind, a join (67/2) its result, a prize page request (67/8) page 0 of
// its list unless it only tells of the closing; every answer reads whole
// as the client's record. Requests of another main type, or too short,
// bring nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActivityWorld.h"
#include "QuizWorld.h"
#include "activity/ActivityMessages.h"
#include "minigames/MinigameMessages.h"

namespace {

std::vector<uint8_t> Request(uint8_t route, uint8_t sub, std::vector<uint8_t> payload) {
    std::vector<uint8_t> b = {route, 0, 67, sub};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

template <class R>
R ReadReply(const std::vector<uint8_t>& reply, uint8_t sub) {
    R record;
    EXPECT_GE(reply.size(), 4u);
    if (reply.size() < 4) return record;
    EXPECT_EQ(reply[2], 67);
    EXPECT_EQ(reply[3], sub);
    CMessageReader reader(reply.data() + 4, reply.size() - 4);
    EXPECT_TRUE(record.Read(reader));
    EXPECT_EQ(reader.Remaining(), 0u);
    return record;
}

TEST(ActivityWorld, TheBoardsRequestsGetTheirAnswers) {
    testserver::ActivityWorld world;
    struct Case {
        const char* name;
        std::vector<uint8_t> request;
        size_t replies;
    } const cases[] = {
        {"today's page 0", Request(2, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 1},
        {"the guild battles", Request(2, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}), 1},
        {"a list request cut short", Request(2, 0, {0, 0, 0}), 0},
        {"a join", Request(2, 2, std::vector<uint8_t>(16, 0)), 1},
        {"the quick question game's join: its world answers",
         Request(2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0}), 0},
        {"the player's prizes", Request(3, 8, {0, 0, 0, 0}), 1},
        {"the closing notice", Request(3, 8, {0, 0, 1, 0}), 0},
        {"another main type", {3, 0, 68, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testserver::Message m;
        m.bytes = c.request;
        std::vector<std::vector<uint8_t>> replies;
        world.React(m, replies);
        EXPECT_EQ(replies.size(), c.replies);
    }
    EXPECT_EQ(world.Requests().size(), 6u);

    const SActivityInfoPage today = ReadReply<SActivityInfoPage>(testserver::ActivityWorld::ListPage(0, 0), 0);
    ASSERT_EQ(today.vecLines.size(), 3u);
    EXPECT_EQ(today.vecLines[0], (SActivityInfoLine{4, 0, 1, 0}));
    EXPECT_EQ(today.vecLines[1].wActivityID, 12);
    EXPECT_EQ(today.vecLines[2], (SActivityInfoLine{14, 10, 1, 0}));
    const SActivityInfoPage guild = ReadReply<SActivityInfoPage>(testserver::ActivityWorld::ListPage(1, 0), 0);
    EXPECT_EQ(guild.byListKind, 1);
    ASSERT_EQ(guild.vecLines.size(), 1u);
    EXPECT_EQ(guild.vecLines[0], (SActivityInfoLine{9, 2, 0, 3}));
    EXPECT_TRUE(ReadReply<SActivityInfoPage>(testserver::ActivityWorld::ListPage(0, 1), 0).vecLines.empty());
    const SActivityPrizePage prizes = ReadReply<SActivityPrizePage>(testserver::ActivityWorld::PrizePage(1), 8);
    EXPECT_EQ(prizes.byListKind, 1);
    EXPECT_EQ(prizes.byPageCount, 1);
    ASSERT_EQ(prizes.vecPrizes.size(), 2u);
    EXPECT_EQ(prizes.vecPrizes[1].aItems[0], (SActivityPrizeItem{2001, 2}));
}

// The quick question game opens on its activity's join: the quiz world
// answers the join of its entry with the start (96/0: result 1, start,
// game type 4) and the rank list; another entry's join, a join cut short
// or a say line start nothing.
TEST(ActivityWorld, TheQuizLinesJoinOpensTheQuiz) {
    struct Case {
        const char* name;
        std::vector<uint8_t> request;
        bool opens;
    } const cases[] = {
        {"the quiz's entry", Request(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 10, 0, 0, 0, 0, 0, 0, 0}), true},
        {"the race's entry", Request(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0}), false},
        {"entry 266: not 10", Request(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 10, 1, 0, 0, 0, 0, 0, 0}), false},
        {"a join cut short", Request(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 10}), false},
        {"a list request", Request(2, 0, {0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0}), false},
        {"the say line", {2, 0, 20, 0x10, 'q', 0, 'u', 0, 'i', 0, 'z', 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testserver::QuizWorld quiz;
        testserver::Message m;
        m.bytes = c.request;
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_EQ(quiz.React(m, replies), c.opens);
        if (!c.opens) {
            EXPECT_TRUE(replies.empty());
            continue;
        }
        ASSERT_EQ(replies.size(), 2u);
        ASSERT_GE(replies[0].size(), 4u);
        EXPECT_EQ(replies[0][2], 96);
        EXPECT_EQ(replies[0][3], 0);
        CMessageReader reader(replies[0].data() + 4, replies[0].size() - 4);
        SLittleGameRequestResult start;
        ASSERT_TRUE(start.Read(reader));
        EXPECT_EQ(start, (SLittleGameRequestResult{1, 0, 4}));
        EXPECT_EQ(replies[1], testserver::QuizWorld::RankList());
    }
}

}  // namespace
