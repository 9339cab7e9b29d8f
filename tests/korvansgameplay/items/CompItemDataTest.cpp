// The item record's head accessors and the chat-link block's item id.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "items/CompItemData.h"

namespace {

TEST(CompItemDataTest, TheHeadGivesTheEighteenBitIdAndTheEndurance) {
    uint8_t record[CCompItemData::kItemRecordSize] = {0xFF, 0xFF, 0x01, 1, 0xFF, 0x47};
    EXPECT_EQ(CCompItemData::GetItemID(record), 0x3FFFFu);
    EXPECT_EQ(CCompItemData::GetEndurance(record), 0x3FF);
    record[2] = 0xFE;  // the dynamic flags beside bit 16
    record[5] = 0x04;  // identified, id bit 17 clear
    EXPECT_EQ(CCompItemData::GetItemID(record), 0xFFFFu);
    EXPECT_EQ(CCompItemData::GetEndurance(record), 0xFF);
    EXPECT_EQ(CCompItemData::GetItemID(nullptr), 0u);
    EXPECT_EQ(CCompItemData::GetEndurance(nullptr), 0);
}

// A block of item 0x1234 with the given fields behind its head.
std::vector<uint8_t> ChatBlock(uint8_t fieldByte, const std::vector<uint8_t>& fields) {
    std::vector<uint8_t> block(CCompItemData::kChatLinkSize, 0xEF);
    const uint8_t head[8] = {0x34, 0x12, 0x00, 0x01, 0x00, 0xC0, 0xFF, 0xFF};
    std::copy(std::begin(head), std::end(head), block.begin());
    block[8] = fieldByte;
    std::copy(fields.begin(), fields.end(), block.begin() + 9);
    return block;
}

TEST(CompItemDataTest, TheChatLinkReaderWalksEveryFieldBeforeItGivesTheId) {
    // Tag 9: g = 1, level and five attributes, the experience, the grow
    // attribute, four lists (one entry in the first), six attack values, two
    // pair lists (one pair in the first), a byte list of two, g values.
    std::vector<uint8_t> grow = {9, 1, 2, 2, 2, 2, 2, 2, 1, 0x80, 0, 0x80, 2, 1, 2, 5, 1, 1, 1, 1};
    for (int i = 0; i < 12; ++i) grow.push_back(2);
    for (uint8_t b : {2, 3, 4, 5, 1, 3, 7, 7, 9, 9}) grow.push_back(b);
    struct Case {
        const char* name;
        uint8_t fieldByte;
        std::vector<uint8_t> fields;
        int32_t length;
        int32_t result;
    } const cases[] = {
        {"no fields", 1, {}, 232, 0},
        {"bind id, colours, merge value", 4, {1, 1, 2, 3, 4, 5, 6, 7, 8, 3, 1, 5, 1, 4, 9, 9}, 232, 0},
        {"rent block", 2, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0x80}, 232, 0},
        {"two sockets, an additive entry", 3, {6, 2, 1, 1, 2, 2, 7, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 9, 9}, 232, 0},
        {"merge list of two", 2, {10, 2, 1, 1, 1, 1, 2, 2, 2, 2}, 232, 0},
        {"grow body", 2, grow, 232, 0},
        {"field count byte 0", 0, {}, 232, -1},
        {"tag 11", 2, {11, 1, 1}, 232, -1},
        {"tag 0", 2, {0}, 232, -1},
        {"sockets past the length", 2, {6, 6, 1, 1}, 14, -1},
        {"a second field past the length", 3, {4, 1, 1}, 12, -1},
        {"length above 232", 1, {}, 233, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> block = ChatBlock(c.fieldByte, c.fields);
        std::vector<uint8_t> buffer(block);
        buffer.resize(240, 0);
        uint32_t id = 7;
        EXPECT_EQ(CCompItemData::ReadChatLinkItemID(buffer.data(), c.length, id), c.result);
        EXPECT_EQ(id, c.result == 0 ? 0x21234u : 7u);
    }
    // The grow body ends exactly where its sizes say.
    const std::vector<uint8_t> growBlock = ChatBlock(2, grow);
    const int32_t end = int32_t(9 + grow.size());
    uint32_t id = 0;
    EXPECT_EQ(CCompItemData::ReadChatLinkItemID(growBlock.data(), end, id), 0);
    EXPECT_EQ(CCompItemData::ReadChatLinkItemID(growBlock.data(), end - 1, id), -1);
    EXPECT_EQ(CCompItemData::ReadChatLinkItemID(nullptr, 232, id), -1);
}

}  // namespace
