// The test server's equipment messages: its answers to the look-at, hiding
// and turn-model requests in the client's own layouts, the messages it
// sends of its own, and the requests it keeps.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "EquipWorld.h"
#include "items/CompItemData.h"
#include "items/EquipMessages.h"

namespace {

using testserver::EquipWorld;
using testserver::Message;

constexpr uint64_t kMain = 0x1000000000000001ull, kOther = 0x1000000000000009ull;

Message Request(std::vector<uint8_t> bytes) {
    Message m;
    m.bytes = std::move(bytes);
    return m;
}

std::vector<uint8_t> WithId(uint8_t main, uint8_t sub, uint64_t id) {
    std::vector<uint8_t> m = {3, 0, main, sub};
    for (int i = 0; i < 8; ++i) m.push_back(uint8_t(id >> (8 * i)));
    return m;
}

uint64_t IdAt(const std::vector<uint8_t>& m, size_t at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | m[at + size_t(i)];
    return v;
}

TEST(EquipWorldTest, TheObservedPlayersItemsAndTotalsInTheRolePagesLayout) {
    EquipWorld world(kMain);
    std::array<uint32_t, EquipWorld::kPositions> items{};
    items[6] = 1001;
    items[11] = 1201;
    items[12] = 0x20001;  // an id above 17 bits
    std::array<int16_t, 22> totals{};
    totals[0] = 150;
    totals[21] = -15;
    world.SetObserved(items, totals);
    std::vector<std::vector<uint8_t>> replies;
    EXPECT_TRUE(world.React(Request(WithId(87, 0, kOther)), replies));
    ASSERT_EQ(replies.size(), 1u);
    const std::vector<uint8_t>& m = replies[0];
    ASSERT_EQ(m.size(), 4u + size_t(SObserveRoleLayout::kPayloadBytes));
    EXPECT_EQ(m[2], 87);
    EXPECT_EQ(m[3], 1);
    EXPECT_EQ(IdAt(m, 4), kOther);
    const uint8_t* payload = m.data() + 4;
    for (int p = 0; p < EquipWorld::kPositions; ++p) {
        SCOPED_TRACE(p);
        const uint8_t* entry = payload + SObserveRoleLayout::kEntryOffset + SObserveRoleLayout::kEntryBytes * p;
        const int32_t length = entry[0] | entry[1] << 8;
        if (!items[size_t(p)]) {
            EXPECT_EQ(length, 0);
            continue;
        }
        CCompItemData item;
        ASSERT_EQ(item.Unpack_New3(1, entry + SObserveRoleLayout::kItemOffset, length), length) << "read whole";
        EXPECT_EQ(item.GetItemID(), items[size_t(p)]);
    }
    auto total = [&](int type) {
        const uint8_t* v = payload + SObserveRoleLayout::kStatOffset + 2 * (type - SObserveRoleLayout::kFirstStat);
        return int16_t(v[0] | v[1] << 8);
    };
    EXPECT_EQ(total(61), 150);
    EXPECT_EQ(total(82), -15);
    // A look-at request without its id: kept, not answered.
    replies.clear();
    EXPECT_TRUE(world.React(Request({3, 0, 87, 0, 1, 2}), replies));
    EXPECT_TRUE(replies.empty());
}

TEST(EquipWorldTest, HidingAndTurnModelRequestsAreAnsweredAndEveryRequestKept) {
    EquipWorld world(kMain);
    world.SetHidingMask(0x0080);
    struct Case {
        std::vector<uint8_t> request;
        bool answered;
        std::vector<uint8_t> reply;
    } const cases[] = {
        {WithId(46, 17, kMain), true, EquipWorld::HidingState(kMain, 0x0080, 1)},
        {{3, 0, 46, 29, 2, 1, 0, 0}, true, EquipWorld::TurnModelState(kMain, 2, 0)},
        {{3, 0, 46, 29, 4, 1, 0, 0}, true, {}},  // index 4: kept, no answer
        {{3, 0, 46, 8, 1, 1, 0, 17, 0xE9, 3, 0, 0}, false, {}},  // the backpack answers
        {{3, 0, 49, 7, 1, 6, 0, 0}, false, {}},
        {{3, 0, 46, 5, 0, 0}, false, {}},  // not an equipment request
    };
    size_t kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.request[3]));
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_EQ(world.React(Request(c.request), replies), c.answered);
        if (c.reply.empty()) EXPECT_TRUE(replies.empty());
        else EXPECT_EQ(replies, std::vector<std::vector<uint8_t>>{c.reply});
        if (c.request[2] != 46 || c.request[3] != 5) ++kept;
        EXPECT_EQ(world.Requests().size(), kept);
    }
    EXPECT_EQ(world.Requests().back(), cases[4].request);
}

TEST(EquipWorldTest, TheWorldsOwnMessagesCarryTheirFields) {
    const std::vector<uint8_t> modify = EquipWorld::ModifyWorn(0, {{6, 420, 1001}, {12, 7, 1105}});
    ASSERT_EQ(modify.size(), 24u);
    EXPECT_EQ(std::vector<uint8_t>(modify.begin(), modify.begin() + 8), (std::vector<uint8_t>{9, 0, 46, 7, 0, 0, 2, 0}));
    EXPECT_EQ(std::vector<uint8_t>(modify.begin() + 8, modify.begin() + 16),
              (std::vector<uint8_t>{6, 0, 0xA4, 0x01, 0xE9, 0x03, 0, 0}));
    const std::vector<uint8_t> deleted = EquipWorld::DeleteWorn(kMain, 11);
    ASSERT_EQ(deleted.size(), 13u);
    EXPECT_EQ(IdAt(deleted, 4), kMain);
    EXPECT_EQ(deleted[12], 11);
    const std::vector<uint8_t> lost = EquipWorld::LostToPlayer(kMain, 0, 6, kOther, u"Rook");
    ASSERT_EQ(lost.size(), 60u + 10u);
    EXPECT_EQ(IdAt(lost, 52), kOther);
    EXPECT_EQ(lost[16], 6);
    EXPECT_EQ(lost[60], 'R');
    EXPECT_EQ(lost[68], 0);
    EXPECT_EQ(EquipWorld::LostToPlayer(kMain, 1, 6, kOther, u"Rook", false).size(), 68u) << "no terminator";
}

}  // namespace
