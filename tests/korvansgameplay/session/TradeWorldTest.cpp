/*
 * Plays the client's side of stalls, player trades and NPC sales against a TradeWorld held in
 * memory, with no network between. A request record is written behind a four-byte header and given
 * to React, which appends its replies to the caller's vector; the tests then read those back into
 * records. Because replies pile up, each step clears the vector before counting them. The main id
 * is set before the first request, since answers carry it. One world serves a whole test, so a
 * step depends on the ones before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "TradeWorld.h"
#include "trade/TradeMessages.h"

namespace {

using TradeBytes = std::vector<uint8_t>;
using testserver::TradeWorld;

// Both 32-bit halves are non-zero, so an id cut to 32 bits on its way through a record would not
// compare equal.
constexpr uint64_t kTradeTestMain = 0x0000000100000042ull;

// Works for any record with a Write taking a CMessageWriter; the payload starts at byte 4, where
// TradeRead begins.
template <class R>
testserver::Message TradeMsg(uint8_t main, uint8_t sub, const R& record) {
    CMessageWriter w;
    record.Write(w);
    testserver::Message m;
    m.bytes = {2, 0, main, sub};
    m.bytes.insert(m.bytes.end(), w.Data(), w.Data() + w.Length());
    return m;
}

// For messages that no record would write, such as those cut short.
testserver::Message TradeRaw(TradeBytes bytes) {
    testserver::Message m;
    m.bytes = std::move(bytes);
    return m;
}

bool TradeIs(const TradeBytes& m, uint8_t main, uint8_t sub) { return m.size() >= 4 && m[2] == main && m[3] == sub; }

// Skips the header without checking it, so the message must hold at least four bytes and its type
// is the caller's to test. A failed Read is reported but does not stop the test; the record is
// returned as far as it was filled.
template <class R>
R TradeRead(const TradeBytes& m) {
    CMessageReader r(m.data() + 4, m.size() - 4);
    R record;
    EXPECT_TRUE(record.Read(r));
    return record;
}

// The stall part of the played stage: preparing a stall brings Trader and
// his stall (once), the gold once; viewing Trader lists his two entries
// before the view answer; a purchase lowers the bought place; leaving the
// view is answered and Trader invites.
TEST(TradeWorldTest, StallsTraderAndHisInvitationFollowTheRequests) {
    TradeWorld world;
    world.SetMainId(kTradeTestMain);
    std::vector<TradeBytes> replies;
    // False means that the message is not this world's to answer; a request it takes returns true
    // even when no reply follows.
    EXPECT_FALSE(world.React(TradeRaw({3, 0, 46, 14, 0, 0, 0, 0}), replies));
    ASSERT_TRUE(world.React(TradeMsg(47, 0, SKeepStallRequest{0}), replies));
    ASSERT_EQ(replies.size(), 5u);
    ASSERT_TRUE(TradeIs(replies[0], 47, 12)) << "the stall size";
    EXPECT_EQ(TradeRead<SStallSizeRecord>(replies[0]), (SStallSizeRecord{1, TradeWorld::kPlayerStallSize, 0}));
    // With the size checked and dropped, the spawn, the opened stall, the gold and the answer
    // stand at 0 to 3.
    replies.erase(replies.begin());
    EXPECT_EQ(replies[0][2], 7) << "Trader's spawn";
    const auto opened = TradeRead<SStallOpenedRecord>(replies[1]);
    EXPECT_EQ(opened.qwObjectID, TradeWorld::kTraderId);
    EXPECT_EQ(opened.qwOwnerID, TradeWorld::kTraderId);
    EXPECT_TRUE(TradeIs(replies[2], 36, 4)) << "the gold";
    EXPECT_EQ(TradeRead<SKeepStallAnswer>(replies[3]), (SKeepStallAnswer{kTradeTestMain, 0, 0}));
    replies.clear();
    // Both requests run without a clear between them, so two replies mean one answer each, and the
    // second is at index 1.
    world.React(TradeMsg(47, 0, SKeepStallRequest{0}), replies);
    world.React(TradeMsg(47, 0, SKeepStallRequest{2}), replies);
    ASSERT_EQ(replies.size(), 2u) << "the size, Trader and the gold come once";
    EXPECT_EQ(TradeRead<SKeepStallAnswer>(replies[1]).byKind, 2);

    replies.clear();
    world.React(TradeMsg(47, 5, SStallOwnerRequest{0x1234}), replies);
    EXPECT_TRUE(replies.empty()) << "only Trader keeps a stall";
    world.React(TradeMsg(47, 5, SStallOwnerRequest{TradeWorld::kTraderId}), replies);
    ASSERT_EQ(replies.size(), 2u);
    ASSERT_TRUE(TradeIs(replies[0], 47, 10));
    // The header, a 12-byte head and two entries of fixed size: a text's length does not change
    // the size of the message.
    ASSERT_EQ(replies[0].size(), 4u + 12u + 2u * kStallWireEntryBytes);
    // One reader runs through head and entries; each Read moves it on, so they must be read in
    // this order.
    CMessageReader all(replies[0].data() + 4, replies[0].size() - 4);
    SStallUpdateAllHead head;
    ASSERT_TRUE(head.Read(all));
    EXPECT_EQ(head.qwOwnerID, TradeWorld::kTraderId);
    // Must hold before the loop, which reads exactly two entries.
    ASSERT_EQ(head.byCount, 2);
    for (uint8_t place = 0; place < 2; ++place) {
        SStallWireEntry entry;
        ASSERT_TRUE(entry.Read(all));
        EXPECT_EQ(entry.byPlace, place);
        EXPECT_GE(entry.unTextLength, 1u);
        EXPECT_LE(entry.unTextLength, kStallTextMaxLength);
        EXPECT_EQ(entry.strText.size(), entry.unTextLength);
    }
    EXPECT_EQ(TradeRead<SStallViewAnswer>(replies[1]), (SStallViewAnswer{kTradeTestMain, 0, TradeWorld::kTraderId}));

    // Purchases: place 0 holds 3; buying 2 leaves 1, buying 5 empties it;
    // a place Trader does not fill and another owner get nothing.
    struct Buy {
        uint64_t owner;
        uint8_t place, count;
        int left;  // -1: no answer
    };
    // The rows share one world, so their order matters: 3 - 2 leaves 1, and asking for 5 of that 1
    // gives 0, not a negative count.
    const Buy buys[] = {{TradeWorld::kTraderId, 0, 2, 1}, {TradeWorld::kTraderId, 0, 5, 0},
                        {TradeWorld::kTraderId, 7, 1, -1}, {0x99, 1, 1, -1}};
    for (const Buy& buy : buys) {
        replies.clear();
        world.React(TradeMsg(47, 4, SStallTradeRequest{buy.owner, 120, buy.place, buy.count, 0, TradeWorld::kTraderItemA}),
                    replies);
        if (buy.left < 0) {
            EXPECT_TRUE(replies.empty()) << int(buy.place);
            continue;
        }
        ASSERT_EQ(replies.size(), 1u);
        const auto one = TradeRead<SStallUpdateOneRecord>(replies[0]);
        EXPECT_EQ(one.byPlace, buy.place);
        EXPECT_EQ(one.byCount, buy.left);
        // The check value stays non-zero even in the update that reports a count of 0.
        EXPECT_NE(one.unCheck, 0u);
    }
    // The last purchase named place 1 under owner 0x99; had the owner been ignored, this count
    // would have dropped to 0.
    EXPECT_EQ(world.TraderCount(1), 1);

    replies.clear();
    world.React(TradeMsg(47, 7, SStallOwnerRequest{TradeWorld::kTraderId}), replies);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(TradeRead<SStallStopAnswer>(replies[0]).byResult, 0);
    const auto invite = TradeRead<SPCTOPCTradeInviteRecord>(replies[1]);
    EXPECT_EQ(invite.qwInviterID, TradeWorld::kTraderId);
    EXPECT_EQ(invite.strInviterName, u"Trader");
}

// The trade with Trader: an accepted invitation opens it, offer changes
// come back as the player's own, a confirm is matched by Trader's and a
// commit ends the trade done (result 6); a refusal opens nothing.
TEST(TradeWorldTest, TradeWithTraderOpensEchoesConfirmsAndEnds) {
    TradeWorld world;
    world.SetMainId(kTradeTestMain);
    std::vector<TradeBytes> replies;
    // Result 2 refuses. The same world then accepts with 0, so a refusal does not block a later
    // trade.
    world.React(TradeMsg(41, 2, SPCTOPCTradeAnswerRecord{TradeWorld::kTraderId, 2}), replies);
    EXPECT_TRUE(replies.empty());
    world.React(TradeMsg(41, 2, SPCTOPCTradeAnswerRecord{TradeWorld::kTraderId, 0}), replies);
    ASSERT_EQ(replies.size(), 1u);
    const auto open = TradeRead<SPCTOPCTradeResultRecord>(replies[0]);
    EXPECT_EQ(open.byResult, 0);
    EXPECT_EQ(open.byOwnOnLeft, 1);
    EXPECT_EQ(open.strPartnerName, u"Trader");

    replies.clear();
    SPCTOPCTRADESELECT select;
    // The object id and the own flag are not set here; the echo is expected to carry the main id
    // and 1 in them.
    select.byUpdateType = EPTU_Add;
    select.bySlot = 4;
    select.byCount = 5;
    select.unItemID = 2002;
    world.React(TradeMsg(41, 10, select), replies);
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_EQ(replies[0].size(), 152u);
    const auto echo = TradeRead<SPCTOPCTRADESELECT>(replies[0]);
    EXPECT_EQ(echo.qwObjectID, kTradeTestMain);
    EXPECT_EQ(echo.byIsOwn, 1);
    EXPECT_EQ(echo.bySlot, 4);
    EXPECT_EQ(echo.byCount, 5);
    EXPECT_EQ(echo.unItemID, 2002u);

    replies.clear();
    world.React(TradeMsg(41, 11, SPCTOPCTradeIdRecord{0}), replies);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(TradeIs(replies[0], 41, 11));
    replies.clear();
    // The commit follows the confirm in the same trade. Its answer is the record type that opened
    // the trade, and only byResult tells them apart: 0 then, 6 now.
    world.React(TradeMsg(41, 30, SPCTOPCTradeCommitRecord{}), replies);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(TradeRead<SPCTOPCTradeResultRecord>(replies[0]).byResult, 6);
}

// The NPC exchange and the portable sale are answered; messages too short
// for their records are kept but answered with nothing.
TEST(TradeWorldTest, ExchangeAndSaleAnsweredShortMessagesIgnored) {
    TradeWorld world;
    world.SetMainId(kTradeTestMain);
    std::vector<TradeBytes> replies;
    world.React(TradeMsg(55, 1, SExchangeSendRecord{}), replies);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(TradeIs(replies[0], 55, 1));
    EXPECT_EQ(replies[0][4], 1) << "done";
    replies.clear();
    world.React(TradeMsg(55, 2, SPortableTradeSaleHead{1}), replies);
    ASSERT_EQ(replies.size(), 1u);
    // The sale goes out as 55/2 but is answered under another main type, 50/8.
    EXPECT_TRUE(TradeIs(replies[0], 50, 8));
    EXPECT_EQ(replies[0][4 + 8], 66);

    replies.clear();
    // Each row stops before its record is complete; the first lacks even the sub command. React
    // must still return true for them all.
    const TradeBytes shorts[][2] = {{{2, 0, 47}}, {{2, 0, 47, 2, 1, 0, 0, 0}}, {{2, 0, 47, 4, 1}}, {{2, 0, 47, 5, 1, 2}},
                                    {{2, 0, 41, 10, 0, 0}}, {{2, 0, 41, 2, 1}}, {{2, 0, 55, 1, 0, 0, 0, 0}}, {{2, 0, 55, 2}}};
    for (const auto& bytes : shorts) EXPECT_TRUE(world.React(TradeRaw(bytes[0]), replies));
    EXPECT_TRUE(replies.empty());
    // The exchange and the sale above plus the eight short messages: a request is recorded whether
    // or not it can be read.
    EXPECT_EQ(world.Requests().size(), 10u);
    EXPECT_FALSE(world.React(TradeRaw({2, 0, 55, 0, 0, 0, 0, 0}), replies)) << "the shop's own";
}

}  // namespace
