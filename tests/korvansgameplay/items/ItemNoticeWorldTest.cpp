// The test server's item messages read back with the client's records: the
// game clock, the item notice's head and item, the dice round that nobody
// wins (asked for in the session world, after the wolf's loot) and the
// shop's answer.
#include <gtest/gtest.h>

#include <vector>

#include "SessionWorldEntry.h"
#include "ItemNoticeWorld.h"
#include "SessionWorld.h"
#include "TestServer.h"

namespace {

// The payload after the 4-byte header, and the header's main type and sub.
struct SSent {
    uint8_t mainType = 0, sub = 0;
    std::vector<uint8_t> payload;
};
// Bytes 0 and 1 are skipped. A message shorter than its header gives type 0, sub 0 and an empty
// payload, which fails the type checks below instead of reading out of bounds. The payload is a
// copy, so it outlives a temporary message passed in.
SSent Split(const std::vector<uint8_t>& message) {
    SSent out;
    if (message.size() < 4) return out;
    out.mainType = message[2];
    out.sub = message[3];
    out.payload.assign(message.begin() + 4, message.end());
    return out;
}

TEST(ItemNoticeWorldTest, TheMessagesReadBackAsTheClientsRecords) {
    {
        // 9000000 does not fit in 16 bits, so a minute cut to a u16 on either side would not
        // compare equal.
        const SSent clock = Split(testserver::GameClock(9000000));
        EXPECT_EQ(clock.mainType, 73);
        EXPECT_EQ(clock.sub, 4);
        CMessageReader in(clock.payload.data(), clock.payload.size());
        SSystemValueRecord minute;
        ASSERT_TRUE(minute.Read(in));
        EXPECT_EQ(minute.nValue, 9000000);
        EXPECT_EQ(in.Remaining(), 0u);
    }
    struct NoticeCase {
        uint8_t kind;
        int32_t count;
        uint32_t item;
        // The ids are chosen by width: 1001 fits two bytes, 0x1F0A0 also needs the third, and
        // 0x20005 has bit 17 set, which appears as 0x40 in byte 5 while the first three bytes hold
        // just 5.
        std::vector<uint8_t> head;  // the item's 16-byte head, then its field count
    } const notices[] = {
        {0, 1, 1001, {0xE9, 0x03, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1, -3, 0x1F0A0, {0xA0, 0xF0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {2, 7, 0x20005, {0x05, 0x00, 0, 1, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const NoticeCase& c : notices) {
        SCOPED_TRACE(c.item);
        const SSent notice = Split(testserver::ItemNotice(c.kind, c.count, c.item));
        EXPECT_EQ(notice.mainType, 46);
        EXPECT_EQ(notice.sub, 47);
        CMessageReader in(notice.payload.data(), notice.payload.size());
        SItemNoticeRecord head;
        ASSERT_TRUE(head.Read(in));
        EXPECT_EQ(head.byKind, c.kind);
        EXPECT_EQ(head.nCount, c.count);
        // The client reads the item from where the head ends, so the reader must stand exactly at
        // kItemAt. Comparing everything that remains then also proves that nothing follows the
        // item's 17 bytes.
        EXPECT_EQ(in.Position(), size_t(SItemNoticeRecord::kItemAt));
        EXPECT_EQ(std::vector<uint8_t>(in.Current(), in.Current() + in.Remaining()), c.head);
    }
    {
        SNpcTradeAnswerRecord answer;
        answer.byTradeKind = 2;
        answer.byResult = 13;
        // An id wider than 32 bits shows that both halves survive the trip.
        answer.qwNpcID = 0x3000000000000009ull;
        const SSent sent = Split(testserver::NpcTradeAnswer(answer));
        EXPECT_EQ(sent.mainType, 55);
        EXPECT_EQ(sent.sub, 0);
        CMessageReader in(sent.payload.data(), sent.payload.size());
        SNpcTradeAnswerRecord back;
        ASSERT_TRUE(back.Read(in));
        EXPECT_EQ(back, answer);
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(ItemNoticeWorldTest, TheLootsDiceRoundFollowsTheLootNoticeWhenAskedForAndNobodyWins) {
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        testserver::SessionWorld::Options options;
        options.spawnSample = true;
        options.lootDiceRound = asked;
        // Each pass builds its own world, because the world carries the login and the fight from
        // one React call to the next. The three calls below must keep their order.
        testserver::SessionWorld world(options);
        testserver::Message login = SessionWorldEntryMessage();
        world.React(login, true);
        auto withWolf = [](std::vector<uint8_t> bytes) {
            testserver::Message m;
            m.bytes = std::move(bytes);
            // Appends the wolf's id as 8 bytes, lowest first, so the 8 bytes given below become a
            // message of 16.
            for (int i = 0; i < 8; ++i) m.bytes.push_back(uint8_t(testserver::SessionWorld::kWolfId >> (8 * i)));
            return m;
        };
        world.React(withWolf({3, 0, 43, 0, 3, 0, 0, 0}), false);
        const testserver::Reaction fight = world.React(withWolf({3, 0, 43, 1, 0x2c, 0x01, 0x04, 0x01}), false);
        ASSERT_GE(fight.replies.size(), 2u);
        // The first reply of main type 46 is taken as the loot notice. If there is none, the index
        // ends at the size and the assertion below stops the test before it is used.
        size_t notice = 0;
        while (notice < fight.replies.size() && Split(fight.replies[notice]).mainType != 46) ++notice;
        ASSERT_LT(notice, fight.replies.size());
        // The dice messages after the notice (the fight's other rewards may
        // come between).
        std::vector<std::vector<uint8_t>> after;
        // Starting one past the notice makes the order part of the test: a dice message sent
        // earlier would be left out, and the count of 2 below would fail.
        for (size_t i = notice + 1; i < fight.replies.size(); ++i)
            if (Split(fight.replies[i]).mainType == 93) after.push_back(fight.replies[i]);
        // Without the option there is nothing to unpack, and after[0] would be out of range.
        if (!asked) {
            EXPECT_TRUE(after.empty());
            continue;
        }
        ASSERT_EQ(after.size(), 2u);
        const SSent offer = Split(after[0]);
        EXPECT_EQ(offer.mainType, 93);
        EXPECT_EQ(offer.sub, 0);
        CMessageReader offerIn(offer.payload.data(), offer.payload.size());
        SDiceOfferRecord offered;
        ASSERT_TRUE(offered.Read(offerIn));
        EXPECT_EQ(offered.dwValue12, testserver::SessionWorld::kLootItemId);
        // The dice window keeps the row under the key for the offer's seconds.
        EXPECT_EQ(offered.byValue10, testserver::SessionWorld::kLootDiceKey);
        EXPECT_EQ(offered.wValue4, testserver::SessionWorld::kLootDiceSeconds);

        const SSent results = Split(after[1]);
        EXPECT_EQ(results.mainType, 93);
        EXPECT_EQ(results.sub, 1);
        CMessageReader in(results.payload.data(), results.payload.size());
        SDiceResultRecord result;
        ASSERT_TRUE(result.Read(in));
        EXPECT_EQ(result.byWinner, SDiceResultRecord::kNoWinner);
        EXPECT_EQ(result.dwItemID, testserver::SessionWorld::kLootItemId);
        // This has to be an assertion that stops the test: the count sizes the vector, and
        // rolls[1] is read below.
        ASSERT_EQ(result.byRollCount, 2);
        std::vector<SDiceRollRecord> rolls(result.byRollCount);
        // The rolls follow the result in the same payload, so the same reader goes on from where
        // the result ended, in wire order.
        for (SDiceRollRecord& roll : rolls) ASSERT_TRUE(roll.Read(in));
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(rolls[0], (SDiceRollRecord{u"Ann", 40, SDiceRollRecord::kRolled}));
        // Giving up is told by the state, not by the number 0. Ann's 40 is the only real roll, and
        // the result still names no winner.
        EXPECT_EQ(rolls[1], (SDiceRollRecord{u"Bram", 0, SDiceRollRecord::kGaveUp}));
    }
}

}  // namespace
