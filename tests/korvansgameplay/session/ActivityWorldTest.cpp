// The test server's activities: a list request (67/0) answers the page of
// its kind, a join (67/2) its result, a prize page request (67/8) page 0 of
// its list unless it only tells of the closing; every answer reads whole
// as the client's record. Requests of another main type, or too short,
// bring nothing. The say line "ticket" puts the survival ticket into its
// backpack slot while the slot is empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActivityWorld.h"
#include "ItemWorld.h"
#include "activity/ActivityMessages.h"
#include "world/UpdateInfoMessages.h"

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
    EXPECT_EQ(world.Requests().size(), 5u);

    const SActivityInfoPage today = ReadReply<SActivityInfoPage>(testserver::ActivityWorld::ListPage(0, 0), 0);
    ASSERT_EQ(today.vecLines.size(), 3u);
    EXPECT_EQ(today.vecLines[0], (SActivityInfoLine{4, 0, 1, 0}));
    EXPECT_EQ(today.vecLines[1].wActivityID, 12);
    EXPECT_EQ(today.vecLines[2], (SActivityInfoLine{13, 10, 1, 0})) << "the survival trial joins";
    const SActivityInfoPage guild = ReadReply<SActivityInfoPage>(testserver::ActivityWorld::ListPage(1, 0), 0);
    EXPECT_EQ(guild.byListKind, 1);
    ASSERT_EQ(guild.vecLines.size(), 1u);
    EXPECT_EQ(guild.vecLines[0].byJoinedCount, 3);
    EXPECT_TRUE(ReadReply<SActivityInfoPage>(testserver::ActivityWorld::ListPage(0, 1), 0).vecLines.empty());
    const SActivityPrizePage prizes = ReadReply<SActivityPrizePage>(testserver::ActivityWorld::PrizePage(1), 8);
    EXPECT_EQ(prizes.byListKind, 1);
    EXPECT_EQ(prizes.byPageCount, 1);
    ASSERT_EQ(prizes.vecPrizes.size(), 2u);
    EXPECT_EQ(prizes.vecPrizes[1].aItems[0], (SActivityPrizeItem{2001, 2}));
}

std::vector<uint8_t> TicketSay(const std::u16string& text) {
    std::vector<uint8_t> b = {3, 0, 20, 0x10, uint8_t(text.size()), 0, 0, 0};
    for (char16_t c : text) {
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
    }
    return b;
}

TEST(ActivityWorld, TheTicketSayLineFillsTheTicketSlotOnce) {
    testserver::ItemWorld items;
    using testserver::ActivityWorld;
    const struct {
        const char* name;
        std::vector<uint8_t> request;
        bool given;
        bool heldAfter;
    } cases[] = {
        {"another say line", TicketSay(u"hello"), false, false},
        {"another main type", {3, 0, 21, 0x10, 6, 0, 0, 0, 't', 0, 'i', 0, 'c', 0, 'k', 0, 'e', 0, 't', 0}, false, false},
        {"the say line", TicketSay(u"ticket"), true, true},
        {"the say line with the ticket held", TicketSay(u"ticket"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testserver::Message m;
        m.bytes = c.request;
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_EQ(ActivityWorld::ReactTicket(m, 0x0000000100001234ull, items, replies), c.given);
        ASSERT_EQ(replies.size(), c.given ? 2u : 0u);
        if (c.given) {
            // The ticket's transaction, then the player standing.
            EXPECT_EQ(replies[0][2], 46);
            EXPECT_EQ(replies[0][3], 12);
            EXPECT_EQ(replies[1][2], 36);
            EXPECT_EQ(replies[1][3], 4);
            CMessageReader reader(replies[1].data() + 4, replies[1].size() - 4);
            SChangeStateRecord state;
            ASSERT_TRUE(state.Read(reader));
            EXPECT_EQ(state.qwObjectID, 0x0000000100001234ull);
            EXPECT_EQ(state.dwStateWord, 2u);
        }
        EXPECT_EQ(items.Holds(ActivityWorld::kTicketSlot, ActivityWorld::kTicketItemId), c.heldAfter);
    }
}

}  // namespace
