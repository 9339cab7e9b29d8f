/*
 * Drives the test server's mall through two conversations of type-28 messages and checks the
 * answers both as raw bytes and by reading them back through the record types. The mall keeps its
 * state between calls (the session, the held purchases, the request log, a queued answer), so the
 * steps build on each other and can't be reordered freely. Each test has its own mall and
 * therefore opens the session itself before it asks for anything else. The reply list is emptied
 * between answered steps, so that each size check counts one step's answers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MallWorld.h"

namespace {

using MallBytes = std::vector<uint8_t>;

testserver::Message MallMsg(MallBytes bytes) {
    testserver::Message m;
    m.bytes = std::move(bytes);
    return m;
}

// Skips the four header bytes, so that a record's Read starts at its first field. The message must
// hold at least four bytes, because the unsigned subtraction would wrap on a shorter one.
CMessageReader MallPayload(const MallBytes& m) { return CMessageReader(m.data() + 4, m.size() - 4); }

// The world answers the mall's open, page and close requests with the
// records the client reads, keeps every type-28 message, and sends a
// scripted answer with the next one.
TEST(MallWorldTest, OpenPageAndCloseAreAnsweredAndScriptedAnswersFollow) {
    testserver::MallWorld mall;
    std::vector<MallBytes> replies;
    // A message of another main type is declined, and it is also missing from the log counted at
    // the end.
    EXPECT_FALSE(mall.React(MallMsg({3, 0, 46, 14, 0, 0, 0, 0}), replies));
    // True here means the message was taken, not that it was answered: the reply list stays empty.
    EXPECT_TRUE(mall.React(MallMsg({3, 0, 28, 5, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), replies));
    EXPECT_TRUE(replies.empty()) << "no page before the session opened";
    EXPECT_TRUE(mall.React(MallMsg({3, 0, 28, 1, 3, 0, 0, 0, 1, 0, 0, 0, 0x59, 0x1d, 0, 0, 2, 0, 0, 0, 0x9b, 0x11, 0, 0,
                                3, 0, 0, 0, 0xb2, 4, 0, 0}),
                           replies));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(MallBytes(replies[0].begin(), replies[0].begin() + 4), (MallBytes{9, 0, 28, 2}));
    CMessageReader first = MallPayload(replies[0]);
    SIBFirstPageHead head;
    ASSERT_TRUE(head.Read(first));
    EXPECT_EQ(head.SessionKey[0], testserver::MallWorld::kKeyLow);
    EXPECT_EQ(head.unMustBuyItemID, testserver::MallWorld::kMustBuyItem);
    // After the head has been read, exactly 28 bytes per counted entry must be left, so a wrong
    // count or a stray byte fails here.
    EXPECT_EQ(first.Remaining(), size_t(head.byCount) * 28);
    replies.clear();
    // Queued before the request, the scripted answer goes out after the page's own reply and so is
    // expected at index 1.
    mall.Script(testserver::MallWorld::Result(15, 7));
    EXPECT_TRUE(mall.React(MallMsg({3, 0, 28, 5, 1, 1, 0, 0, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55}), replies));
    ASSERT_EQ(replies.size(), 2u);
    CMessageReader page = MallPayload(replies[0]);
    SIBStuffPageHead pageHead;
    ASSERT_TRUE(pageHead.Read(page));
    SIBGoodsEntry goods;
    ASSERT_TRUE(goods.Read(page));
    EXPECT_EQ(goods.byMoneyKind, 1) << "the credit page";
    EXPECT_EQ(replies[1], (MallBytes{9, 0, 28, 16, 15, 0, 0, 0, 7, 0, 0, 0}));
    replies.clear();
    EXPECT_TRUE(mall.React(MallMsg({3, 0, 28, 3, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55}), replies));
    EXPECT_EQ(replies, (std::vector<MallBytes>{{9, 0, 28, 4}}));
    EXPECT_FALSE(mall.SessionOpen());
    // Four are the early page request, the open, the second page request and the close; the
    // unanswered early one counts too, which gives two of 28/5.
    EXPECT_EQ(mall.Requests().All().size(), 4u);
    EXPECT_EQ(mall.Requests().Of(28, 5).size(), 2u);
}

// Builds a request as header, record, then cart lines. The count in the record is not taken from
// the lines, so the caller has to set it to match, as with byCount 2 and two lines below.
template <class R>
MallBytes MallRequest(uint8_t sub, const R& record, const std::vector<SIBBuyCartLine>& lines = {}) {
    CMessageWriter w;
    for (uint8_t b : {uint8_t(3), uint8_t(0), uint8_t(28), sub}) w.WriteU8(b);
    record.Write(w);
    for (const SIBBuyCartLine& l : lines) l.Write(w);
    return MallBytes(w.Data(), w.Data() + w.Length());
}

// The cart's purchase fills the holding area with one record per entry;
// a move whose index and number do not match is not answered, a matching
// one gets 50/3; history pages of 14 (more) and 7; a play gets its prize.
TEST(MallWorldTest, TheCartHoldingAreaHistoryAndLuckyBarAreAnswered) {
    testserver::MallWorld mall;
    std::vector<MallBytes> replies;
    ASSERT_TRUE(mall.React(MallMsg({3, 0, 28, 1, 3, 0, 0, 0, 1, 0, 0, 0, 0x59, 0x1d, 0, 0, 2, 0, 0, 0, 0x9b, 0x11, 0, 0,
                                    3, 0, 0, 0, 0xb2, 4, 0, 0}),
                           replies));
    ASSERT_TRUE(mall.SessionOpen());
    replies.clear();
    const SIBGoodsEntry goods = testserver::MallWorld::Goods(0, 1).at(0);
    SIBBuyCartLine line;
    line.unStuffID = goods.unStuffID;
    line.byMoneyKind = 0;
    line.byCategory = 1;
    line.byBundleCount = 5;
    SIBBuyCartHead head;
    head.byCount = 2;
    ASSERT_TRUE(mall.React(MallMsg(MallRequest(7, head, {line, line})), replies));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][3], 8);
    // Two identical lines stay two records, each with its own count of 5; they are not merged into
    // one of 10.
    ASSERT_EQ(mall.Held().size(), 2u);
    EXPECT_EQ(mall.Held()[0].unItemID, goods.unItemID);
    EXPECT_EQ(mall.Held()[1].byCount, 5);
    replies.clear();
    SIBPutInBackpackRequest move;
    // Index 1 is paired with the number of record 0, so the move is taken but nothing leaves the
    // holding area.
    move.byIndex = 1;
    move.unCartTempID = mall.Held()[0].unCartTempID;
    ASSERT_TRUE(mall.React(MallMsg(MallRequest(19, move)), replies));
    EXPECT_TRUE(replies.empty()) << "index and number do not match";
    move.byIndex = 0;
    move.unItemID = goods.unItemID;
    ASSERT_TRUE(mall.React(MallMsg(MallRequest(19, move)), replies));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(MallBytes(replies[0].begin(), replies[0].begin() + 4), (MallBytes{9, 0, 50, 3}));
    EXPECT_EQ(replies[0].size(), 24u);
    // Compared with the number copied into the request, since the moved record is no longer in the
    // list by now.
    EXPECT_EQ(replies[0][16], uint8_t(move.unCartTempID));
    EXPECT_EQ(mall.Held().size(), 1u);
    replies.clear();
    for (uint8_t page : {0, 1}) {
        SIBHistoryRequest request;
        request.byPage = page;
        ASSERT_TRUE(mall.React(MallMsg(MallRequest(11, request)), replies));
        ASSERT_EQ(replies.size(), 1u);
        CMessageReader reader = MallPayload(replies[0]);
        SIBHistoryHead history;
        ASSERT_TRUE(history.Read(reader));
        EXPECT_EQ(history.byCount, page == 0 ? 14 : 7);
        EXPECT_EQ(history.byMore, page == 0 ? 1 : 0);
        // The two pages carry 14 and 7 entries, 21 in all, and each must end exactly after its
        // last entry.
        EXPECT_EQ(reader.Remaining(), size_t(history.byCount) * SIBHistoryEntry::kBytes);
        replies.clear();
    }
    SIBPlayLuckyBarRequest play;
    play.byBar = 2;
    ASSERT_TRUE(mall.React(MallMsg(MallRequest(14, play)), replies));
    ASSERT_EQ(replies.size(), 1u);
    CMessageReader reader = MallPayload(replies[0]);
    SIBLuckyBarResult result;
    ASSERT_TRUE(result.Read(reader));
    EXPECT_EQ(result.byBar, 2);
    EXPECT_EQ(result.prize.unItemID, testserver::MallWorld::kLuckyPrizeItem);
}

}  // namespace
