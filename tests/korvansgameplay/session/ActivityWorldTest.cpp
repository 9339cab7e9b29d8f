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
#include "JewelRoundWorld.h"
#include "QuizWorld.h"
#include "activity/ActivityMessages.h"
#include "minigames/MinigameMessages.h"
#include "ItemWorld.h"
#include "MissionWorld.h"
#include "activity/ActivityMessages.h"
#include "world/UpdateInfoMessages.h"

namespace {

// Lays a request out as the worlds read it: route, a zero byte, main type 67, the sub, then the
// payload from byte 4. Offsets in a payload are therefore 4 less than in the packet: the entry at
// payload byte 8 stands at packet byte 12.
std::vector<uint8_t> Request(uint8_t route, uint8_t sub, std::vector<uint8_t> payload) {
    std::vector<uint8_t> b = {route, 0, 67, sub};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// Reads a reply's payload into the client's record R and expects the read to use up the bytes, so
// a field too many in the server's answer fails as surely as one too few. The checks are EXPECT
// because gtest's ASSERT macros cannot stand in a function that returns a value; a failed read
// still hands its record to the caller.
template <class R>
R ReadReply(const std::vector<uint8_t>& reply, uint8_t sub) {
    R record;
    EXPECT_GE(reply.size(), 4u);
    // Without this return the size less 4 would wrap around to a huge length and the reader would
    // start past the reply's end.
    if (reply.size() < 4) return record;
    EXPECT_EQ(reply[2], 67);
    EXPECT_EQ(reply[3], sub);
    CMessageReader reader(reply.data() + 4, reply.size() - 4);
    EXPECT_TRUE(record.Read(reader));
    EXPECT_EQ(reader.Remaining(), 0u);
    return record;
}

// One world takes the cases in turn, so its request log grows over the whole table and is counted
// after the loop. The page checks below call ListPage and PrizePage on the class and do not depend
// on what the cases did.
TEST(ActivityWorld, TheBoardsRequestsGetTheirAnswers) {
    testserver::ActivityWorld world;
    struct Case {
        const char* name;
        std::vector<uint8_t> request;
        // How many replies this world itself adds. The three mini games' joins expect 0 here
        // because the answer comes from another world.
        size_t replies;
    } const cases[] = {
        {"today's page 0", Request(2, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 1},
        {"the guild battles", Request(2, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}), 1},
        {"a list request cut short", Request(2, 0, {0, 0, 0}), 0},
        {"a join", Request(2, 2, std::vector<uint8_t>(16, 0)), 1},
        {"the quick question game's join: its world answers",
         Request(2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0}), 0},
        {"the jewel sniper's join: its world answers",
         Request(2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0}), 0},
        {"the jewel round's join: its world answers",
         Request(2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 31, 0, 0, 0, 0, 0, 0, 0}), 0},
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
    // Four of the ten requests are answered but eight are kept, so the log also holds requests
    // that bring no reply. A new case in the table may change this number.
    EXPECT_EQ(world.Requests().size(), 8u);

    // ListPage takes the list kind first and the page second, both from 0; the wrapped 0 after it
    // is the sub the reply must carry.
    const SActivityInfoPage today = ReadReply<SActivityInfoPage>(testserver::ActivityWorld::ListPage(0, 0), 0);
    ASSERT_EQ(today.vecLines.size(), 5u) << "five lines a page";
    // Six lines at five a page make two pages: five here and the sixth on page 1. A further
    // activity of this kind changes the line checks below, and a sixth line on page 1 would need a
    // third page.
    EXPECT_EQ(today.byPageCount, 2);
    EXPECT_EQ(today.vecLines[0], (SActivityInfoLine{4, 0, 1, 0}));
    EXPECT_EQ(today.vecLines[1].wActivityID, 12);
    // The second number is the entry that a join names: 17 here is the 17 at payload byte 8 of the
    // quick question game's join above, as 24 and 31 are for the jewel sniper and the jewel round.
    // The two must change together.
    EXPECT_EQ(today.vecLines[2], (SActivityInfoLine{14, 17, 1, 0})) << "the quick question game";
    EXPECT_EQ(today.vecLines[3], (SActivityInfoLine{13, 10, 1, 0})) << "the survival trial";
    EXPECT_EQ(today.vecLines[4], (SActivityInfoLine{15, 24, 1, 0})) << "the jewel sniper";
    const SActivityInfoPage second = ReadReply<SActivityInfoPage>(testserver::ActivityWorld::ListPage(0, 1), 0);
    EXPECT_EQ(second.byPage, 1);
    ASSERT_EQ(second.vecLines.size(), 1u);
    EXPECT_EQ(second.vecLines[0], (SActivityInfoLine{16, 31, 1, 0})) << "the jewel round";
    const SActivityInfoPage guild = ReadReply<SActivityInfoPage>(testserver::ActivityWorld::ListPage(1, 0), 0);
    EXPECT_EQ(guild.byListKind, 1);
    ASSERT_EQ(guild.vecLines.size(), 1u);
    EXPECT_EQ(guild.vecLines[0], (SActivityInfoLine{9, 2, 0, 3}));
    // A page past the last is still a whole record that reads to its end, with no lines in it.
    // Kind 0 ends after page 1, kind 1 after page 0.
    EXPECT_TRUE(ReadReply<SActivityInfoPage>(testserver::ActivityWorld::ListPage(0, 2), 0).vecLines.empty());
    EXPECT_TRUE(ReadReply<SActivityInfoPage>(testserver::ActivityWorld::ListPage(1, 1), 0).vecLines.empty());
    const SActivityPrizePage prizes = ReadReply<SActivityPrizePage>(testserver::ActivityWorld::PrizePage(1), 8);
    EXPECT_EQ(prizes.byListKind, 1);
    EXPECT_EQ(prizes.byPageCount, 1);
    // ASSERT, since the next line indexes the second prize and must not run on a shorter list.
    ASSERT_EQ(prizes.vecPrizes.size(), 2u);
    EXPECT_EQ(prizes.vecPrizes[1].aItems[0], (SActivityPrizeItem{2001, 2}));
}

// The quick question game opens on its activity's join: the quiz world
// answers the join of its entry with the start (96/0: result 1, start,
// game type 4) and the rank list; another entry's join, a join cut short
// or a say line start nothing.
TEST(ActivityWorld, TheQuizLinesJoinOpensTheQuiz) {
    // The entry is more than one byte, low byte first: 17, 1 is 17 + 256 = 273, which a check of
    // the low byte alone would take for 17. The cut-short join ends right after that low byte, so
    // it must be refused although the 17 is there.
    struct Case {
        const char* name;
        std::vector<uint8_t> request;
        bool opens;
    } const cases[] = {
        {"the quiz's entry", Request(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 17, 0, 0, 0, 0, 0, 0, 0}), true},
        {"the race's entry", Request(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0}), false},
        {"entry 273: not 17", Request(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 17, 1, 0, 0, 0, 0, 0, 0}), false},
        {"the sniper's entry", Request(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 24, 0, 0, 0, 0, 0, 0, 0}), false},
        {"a join cut short", Request(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 17}), false},
        {"a list request", Request(2, 0, {0, 0, 0, 0, 0, 0, 0, 0, 17, 0, 0, 0}), false},
        {"the say line", {2, 0, 20, 0x10, 'q', 0, 'u', 0, 'i', 0, 'z', 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so a quiz opened by one request cannot change how the next
        // one is taken.
        testserver::QuizWorld quiz;
        testserver::Message m;
        m.bytes = c.request;
        std::vector<std::vector<uint8_t>> replies;
        // The return value tells whether the world took the request; a refused one must also leave
        // the reply list empty.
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
        // The order counts: the start comes first, then the rank list, compared byte for byte with
        // the packet the world builds.
        EXPECT_EQ(replies[1], testserver::QuizWorld::RankList());
    }
}

// The jewel round opens on its line's join: the jewel round world answers
// the join of its entry with the start (90/0: result 1, start, game type 0)
// and nothing else; another entry's join, a join cut short, the old say line
// and a list request start nothing.
TEST(ActivityWorld, TheJewelRoundLinesJoinOpensTheJewelRound) {
    // As with the quiz, the high byte of the entry matters: 31, 1 is 31 + 256 = 287 and must not
    // open the round.
    struct Case {
        const char* name;
        std::vector<uint8_t> request;
        bool opens;
    } const cases[] = {
        {"the jewel round's entry", Request(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 31, 0, 0, 0, 0, 0, 0, 0}), true},
        {"the sniper's entry", Request(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 24, 0, 0, 0, 0, 0, 0, 0}), false},
        {"entry 287: not 31", Request(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 31, 1, 0, 0, 0, 0, 0, 0}), false},
        {"a join cut short", Request(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 31}), false},
        {"a list request", Request(2, 0, {0, 0, 0, 0, 0, 0, 0, 0, 31, 0, 0, 0}), false},
        {"the say line", {2, 0, 20, 0x10, 'j', 0, 'e', 0, 'w', 0, 'e', 0, 'l', 0, 's', 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testserver::JewelRoundWorld round;
        testserver::Message m;
        m.bytes = c.request;
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_EQ(round.React(m, replies), c.opens);
        if (!c.opens) {
            EXPECT_TRUE(replies.empty());
            continue;
        }
        // One reply, where the quiz sends two: a rank list added here would fail the test.
        ASSERT_EQ(replies.size(), 1u);
        ASSERT_GE(replies[0].size(), 4u);
        EXPECT_EQ(replies[0][2], 90);
        EXPECT_EQ(replies[0][3], 0);
        CMessageReader reader(replies[0].data() + 4, replies[0].size() - 4);
        SLittleGameRequestResult start;
        ASSERT_TRUE(start.Read(reader));
        // The same record type as the quiz's start; the third number, the game type, tells the two
        // games apart: 0 here, 4 there.
        EXPECT_EQ(start, (SLittleGameRequestResult{1, 0, 0}));
    }
}

// The sign-in and every-day answers: the record as it stands; a sign-in
// once a login (result 0 and the changed record, then result 1); a claim
// sets its flag; the every-day data and the chests by the points left.
TEST(ActivityWorld, SignInAndEveryDayRequestsGetTheirAnswers) {
    // The cases share this world and build on each other, so their order matters: the second
    // sign-in is refused because the first went through, and the bronze chest fails because the
    // silver one was opened before it.
    testserver::ActivityWorld world;
    struct Case {
        const char* name;
        std::vector<uint8_t> request;
        std::vector<std::pair<int, int>> replies;  // main type, sub
        // Compared as a prefix, so a case may give just the bytes it cares about. For the chests
        // these are the points left in two bytes, then the result: the silver chest takes the 60
        // points down to 10 with result 0, and bronze then leaves the 10 as they are with result
        // 1.
        std::vector<uint8_t> firstPayload;         // the first reply's payload start
    } const cases[] = {
        {"the record", {3, 0, 79, 2, 0, 0, 0, 0}, {{79, 2}}, {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 4, 0, 1, 0}},
        {"a sign-in", {3, 0, 79, 4, 0, 0, 0, 0}, {{79, 4}, {79, 1}}, {0}},
        {"signed in already", {3, 0, 79, 4, 0, 0, 0, 0}, {{79, 4}}, {1}},
        {"a claim of row 2", {3, 0, 79, 3, 2, 0, 0, 0}, {{79, 3}, {79, 1}}, {2}},
        {"the every-day data", {3, 0, 85, 0, 0, 0, 0, 0}, {{85, 1}}, {60, 0, 0, 0, 0xF2, 0x02}},
        {"the silver chest", {3, 0, 85, 2, 1, 0, 0, 0}, {{85, 3}}, {10, 0, 0}},
        {"too few points for bronze", {3, 0, 85, 2, 0, 0, 0, 0}, {{85, 3}}, {10, 0, 1}},
        {"no fourth chest", {3, 0, 85, 2, 3, 0, 0, 0}, {}, {}},
        {"another sign-in sub", {3, 0, 79, 9, 0, 0, 0, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testserver::Message m;
        m.bytes = c.request;
        std::vector<std::vector<uint8_t>> replies;
        world.React(m, replies);
        std::vector<std::pair<int, int>> kinds;
        // A reply too short to have a main type and sub becomes -1, -1, which matches no expected
        // pair, instead of being read past its end.
        for (const auto& r : replies) kinds.emplace_back(r.size() > 3 ? r[2] : -1, r.size() > 3 ? r[3] : -1);
        EXPECT_EQ(kinds, c.replies);
        if (replies.empty()) continue;
        // Must hold before the next statement, which builds a range of that length from byte 4.
        ASSERT_GE(replies[0].size(), 4 + c.firstPayload.size());
        EXPECT_EQ(std::vector<uint8_t>(replies[0].begin() + 4, replies[0].begin() + 4 + std::ptrdiff_t(c.firstPayload.size())),
                  c.firstPayload);
    }
    EXPECT_EQ(world.Sign().signedToday, 1);
    EXPECT_EQ(world.Sign().countB, 5);
    // Bit n stands for flag n: 2 + 8 for flags 1 and 3, and 4 for the claimed row 2, make 14,
    // which is 0x0E.
    EXPECT_EQ(world.Sign().flags[0], 0x0E) << "flags 1 and 3, and the claimed 2";
    EXPECT_EQ(world.EveryDayTotal(), 10);
    // Seven of the nine requests get a reply and eight are logged, so here too a request can be
    // kept without an answer.
    EXPECT_EQ(world.Requests().size(), 8u);
    // The record is 148 bytes of payload: the head and the 128 flag bytes.
    EXPECT_EQ(testserver::ActivityWorld::SignRecord().size(), 4u + 148u);
    EXPECT_EQ(testserver::ActivityWorld::EveryDayData(0).size(), 4u + 44u);
}

// Builds a say line: main type 20, sub 0x10, the length at byte 4 in characters, not bytes, and
// the text from byte 8 as UTF-16, low byte first. "ticket" gives length 6 and 12 text bytes, 20 in
// all. The length is a single byte, so a text must stay within 255 characters.
std::vector<uint8_t> TicketSay(const std::u16string& text) {
    std::vector<uint8_t> b = {3, 0, 20, 0x10, uint8_t(text.size()), 0, 0, 0};
    for (char16_t c : text) {
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
    }
    return b;
}

TEST(ActivityWorld, TheTicketSayLineFillsTheTicketSlotOnce) {
    // The backpack lives through all the cases: the third fills the slot, and that is what makes
    // the same line bring nothing in the fourth.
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
        // The id handed in is the player's; it must come back as the object of the state change
        // below.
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
        // Checked for refused lines too: they must neither fill the empty slot nor take away a
        // ticket already held.
        EXPECT_EQ(items.Holds(ActivityWorld::kTicketSlot, ActivityWorld::kTicketItemId), c.heldAfter);
    }
}

TEST(ActivityWorld, TheOnlineSayLineSendsBothPrizeUpdatesAndAClaimFinishesOne) {
    testserver::ActivityWorld world;
    // The id 0x0000000100001234 with its low byte first, the eight bytes that open a claim's
    // payload.
    const std::vector<uint8_t> id = {0x34, 0x12, 0, 0, 1, 0, 0, 0};
    // A claim is the id, the row at payload byte 8, the stage at 9 and two zero bytes. Sub 21
    // claims the online prize, which sub 20 updates; sub 23 claims the special-IP one, which sub
    // 22 updates.
    auto claim = [&](uint8_t sub, uint8_t row, uint8_t stage) {
        std::vector<uint8_t> payload = id;
        payload.insert(payload.end(), {row, stage, 0, 0});
        return Request(3, sub, payload);
    };
    struct SUpdate {
        // A negative sub marks a reply of another main type: -85 means main type 85, and row then
        // holds the expected sub, so {-85, 1, 0, 0, 0} stands for 85/1.
        int sub, row, stage, state;
        uint32_t seconds;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> request;
        // The updates in the order they must arrive. The online line sends the first prize in
        // state 2 and the second in state 1 with its countdown; the claim of sub 21 then moves
        // them to 3 and 2, and the countdown goes to 0.
        std::vector<SUpdate> updates;
    } cases[] = {
        {"another say line", TicketSay(u"offline"), {}},
        {"the say line", TicketSay(u"online"),
         {{20, 0, 1, 2, 0}, {22, 0, 1, 1, testserver::ActivityWorld::kOnlineCountdown}}},
        {"a claim", claim(21, 0, 1), {{20, 0, 1, 3, 0}, {22, 0, 1, 2, 0}}},
        {"a special-IP claim of stage 2", claim(23, 4, 2), {{22, 4, 2, 3, 0}}},
        {"a claim cut short", Request(3, 21, {1, 2, 3}), {}},
        {"the every-day say line", TicketSay(u"everyday"), {{-85, 1, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testserver::Message m;
        m.bytes = c.request;
        std::vector<std::vector<uint8_t>> replies;
        world.React(m, replies);
        // Has to stop the test on a mismatch, because the loop below indexes the expected updates
        // by the reply's place.
        ASSERT_EQ(replies.size(), c.updates.size());
        for (size_t i = 0; i < replies.size(); ++i) {
            if (c.updates[i].sub < 0) {  // another main type: its main type and sub
                EXPECT_EQ(replies[i][2], -c.updates[i].sub);
                EXPECT_EQ(replies[i][3], c.updates[i].row);
                // No chest was opened in this world, so the points are still the full kTotal and
                // the whole packet can be compared.
                EXPECT_EQ(replies[i], testserver::ActivityWorld::EveryDayData(testserver::ActivityWorld::kTotal));
                continue;
            }
            const auto update = ReadReply<SOnlineTimePrizeState>(replies[i], uint8_t(c.updates[i].sub));
            EXPECT_EQ(update.byRowIndex, c.updates[i].row);
            EXPECT_EQ(update.byStageIndex, c.updates[i].stage);
            EXPECT_EQ(update.byRewardState, c.updates[i].state);
            EXPECT_EQ(update.dwCountdown, c.updates[i].seconds);
        }
    }
    // Of the six requests the say lines and the claim cut short are not logged.
    EXPECT_EQ(world.Requests().size(), 2u) << "the two claims";
}


// The say line "eventtip" gives the fence round into the tip's slot (56/2
// accept), whose accept raises the text-and-image notice; other lines and
// other main types bring nothing.
TEST(ActivityWorld, TheEventTipSayLineGivesTheFenceRound) {
    using testserver::MissionWorld;
    // A correct say line with just the main type changed from 20 to 21, so nothing but the main
    // type can be the reason it is refused.
    std::vector<uint8_t> otherMain = TicketSay(u"eventtip");
    otherMain[2] = 21;
    const struct {
        const char* name;
        std::vector<uint8_t> request;
        bool given;
    } cases[] = {
        {"another say line", TicketSay(u"event"), false},
        {"another main type", otherMain, false},
        {"the say line", TicketSay(u"eventtip"), true},
    };
    // "event" is the beginning of "eventtip", so the first case also shows that a matching start
    // is not enough: the whole word must be there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testserver::Message m;
        m.bytes = c.request;
        std::vector<std::vector<uint8_t>> replies;
        // Called on the class with no world kept between the cases, so unlike the ticket's line
        // this one needs no order among them.
        EXPECT_EQ(MissionWorld::ReactTipWord(m, replies), c.given);
        ASSERT_EQ(replies.size(), c.given ? 1u : 0u);
        if (c.given)
            EXPECT_EQ(replies[0], MissionWorld::Change(eMISSION_Accept, MissionWorld::kTipSlot, MissionWorld::kFenceRoundId, {}));
    }
}

}  // namespace
