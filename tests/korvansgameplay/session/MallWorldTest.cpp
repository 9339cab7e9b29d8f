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

CMessageReader MallPayload(const MallBytes& m) { return CMessageReader(m.data() + 4, m.size() - 4); }

// The world answers the mall's open, page and close requests with the
// records the client reads, keeps every type-28 message, and sends a
// scripted answer with the next one.
TEST(MallWorldTest, OpenPageAndCloseAreAnsweredAndScriptedAnswersFollow) {
    testserver::MallWorld mall;
    std::vector<MallBytes> replies;
    EXPECT_FALSE(mall.React(MallMsg({3, 0, 46, 14, 0, 0, 0, 0}), replies));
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
    EXPECT_EQ(first.Remaining(), size_t(head.byCount) * 28);
    replies.clear();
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
    EXPECT_EQ(mall.Requests().All().size(), 4u);
    EXPECT_EQ(mall.Requests().Of(28, 5).size(), 2u);
}

}  // namespace
