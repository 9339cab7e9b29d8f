// The test server's gift keeper: the say line "gifts" brings her once with
// the begin of her talk; a well-formed redeem request (59/22, 30 bytes) is
// redeemed (59/22 result 1), the used code refused for the input window
// (59/16 result 1, window 31); the history's first page (59/12) lists the
// codes redeemed so far; requests of the wrong size bring nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GiftCodeWorld.h"

namespace {

constexpr uint64_t kId = 0x0000000100001234ull;

std::vector<uint8_t> Redeem(const std::string& code) {
    std::vector<uint8_t> b = {3, 0, 59, 22, 1, 0, 0xEA, 0};
    b.insert(b.end(), code.begin(), code.end());
    b.resize(30, 0);
    return b;
}

std::vector<uint8_t> Say(const std::u16string& text) {
    std::vector<uint8_t> b = {3, 0, 20, 0x10, uint8_t(text.size()), 0, 0, 0};
    for (char16_t c : text) {
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
    }
    return b;
}

TEST(GiftCodeWorld, TheKeeperComesOnceAndCodesAreRedeemedOrRefused) {
    testserver::GiftCodeWorld world;
    const std::vector<uint8_t> id = {0x34, 0x12, 0, 0, 1, 0, 0, 0};
    struct SCase {
        const char* name;
        std::vector<uint8_t> request;
        size_t replies;
        std::vector<uint8_t> first;  // the first reply's leading bytes
    };
    std::vector<uint8_t> redeemed = {9, 0, 59, 22};
    redeemed.insert(redeemed.end(), id.begin(), id.end());
    redeemed.push_back(1);
    std::vector<uint8_t> refused = {9, 0, 59, 16};
    refused.insert(refused.end(), id.begin(), id.end());
    refused.push_back(1);
    refused.push_back(31);
    const SCase cases[] = {
        {"another say line", Say(u"hello"), 0, {}},
        {"the say line", Say(u"gifts"), 2, {9, 0, 7}},
        {"the say line again", Say(u"gifts"), 0, {}},
        {"a code", Redeem("ABCDEFGHIJ0123456789"), 1, redeemed},
        {"the used code", Redeem(testserver::GiftCodeWorld::kUsedCode), 1, refused},
        {"a short request", std::vector<uint8_t>{3, 0, 59, 22, 1, 0}, 0, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        testserver::Message m;
        m.bytes = c.request;
        std::vector<std::vector<uint8_t>> replies;
        world.React(m, kId, replies);
        ASSERT_EQ(replies.size(), c.replies);
        if (!c.first.empty()) {
            ASSERT_GE(replies[0].size(), c.first.size());
            EXPECT_EQ(std::vector<uint8_t>(replies[0].begin(), replies[0].begin() + std::ptrdiff_t(c.first.size())), c.first);
        }
    }
    EXPECT_EQ(world.Requests().size(), 2u);
    // The history's first page lists the one redeemed code, no more pages.
    testserver::Message ask;
    ask.bytes = {3, 0, 59, 11, 0, 0, 0, 0};
    std::vector<std::vector<uint8_t>> replies;
    ASSERT_TRUE(world.React(ask, kId, replies));
    ASSERT_EQ(replies.size(), 1u);
    const std::vector<uint8_t>& page = replies[0];
    ASSERT_EQ(page.size(), 4u + 492u);
    EXPECT_EQ(page[3], 12);
    EXPECT_EQ(page[4 + 8], 0);   // no further page
    EXPECT_EQ(page[4 + 9], 1);   // one entry
    EXPECT_EQ(page[4 + 10], 0);  // page 0
    EXPECT_EQ(std::string(page.begin() + 4 + 16, page.begin() + 4 + 36), "ABCDEFGHIJ0123456789");
    EXPECT_EQ(page[4 + 36], 0);
    // A later page is empty.
    ask.bytes[4] = 1;
    replies.clear();
    ASSERT_TRUE(world.React(ask, kId, replies));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][4 + 9], 0);
}

}  // namespace
