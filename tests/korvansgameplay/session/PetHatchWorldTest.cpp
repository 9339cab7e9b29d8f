// The test server's hatch keeper: the say line "hatch" brings her once
// with the hatching's gold, the egg and the skill book in their backpack
// slots and the begin of her talk; a hatch request (82/9) for the egg
// where it lies uses it up and answers with the gold after the cost and the
// hatching record (82/2, reason 0); a request for another slot or item, a
// second one once the egg is gone, or one after she left, hatches nothing;
// the end of her talk takes her away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemWorld.h"
#include "PetHatchWorld.h"
#include "pets/PetMessages.h"

namespace {

constexpr uint64_t kHatchMainId = 0x0000000100001234ull;
using testserver::PetHatchWorld;

std::vector<uint8_t> HatchSay(const std::u16string& text) {
    std::vector<uint8_t> b = {3, 0, 20, 0x10, uint8_t(text.size()), 0, 0, 0};
    for (char16_t c : text) {
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
    }
    return b;
}

std::vector<uint8_t> HatchAsk(uint8_t slot, uint32_t itemId) {
    return {3, 0, 82, 9, slot, 0, 0, 0, uint8_t(itemId), uint8_t(itemId >> 8), uint8_t(itemId >> 16),
            uint8_t(itemId >> 24)};
}

std::vector<uint8_t> HatchTalkEnd(uint64_t npc) {
    std::vector<uint8_t> b = {3, 0, 54, 3, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(npc >> (8 * i)));
    return b;
}

// The main type and sub command of every reply.
std::vector<std::pair<uint8_t, uint8_t>> HatchKinds(const std::vector<std::vector<uint8_t>>& replies) {
    std::vector<std::pair<uint8_t, uint8_t>> kinds;
    for (const auto& r : replies) kinds.emplace_back(r.size() > 3 ? r[2] : 0, r.size() > 3 ? r[3] : 0);
    return kinds;
}

TEST(PetHatchWorld, TheKeeperGivesTheEggAndHatchesItOnce) {
    PetHatchWorld world;
    testserver::ItemWorld items;
    using Kinds = std::vector<std::pair<uint8_t, uint8_t>>;
    const uint8_t egg = uint8_t(PetHatchWorld::kEggSlot);
    const struct SCase {
        const char* name;
        std::vector<uint8_t> request;
        bool handled;
        Kinds replies;
    } cases[] = {
        {"another say line", HatchSay(u"hello"), false, {}},
        {"the say line", HatchSay(u"hatch"), true, {{7, 2}, {36, 4}, {46, 12}, {46, 12}, {54, 0}}},
        {"the say line again", HatchSay(u"hatch"), false, {}},
        {"the book is no egg", HatchAsk(uint8_t(PetHatchWorld::kBookSlot), PetHatchWorld::kBookItemId), true, {}},
        {"another slot", HatchAsk(egg + 1, PetHatchWorld::kEggItemId), true, {}},
        {"a short request", {3, 0, 82, 9, egg, 0}, false, {}},
        {"the egg", HatchAsk(egg, PetHatchWorld::kEggItemId), true, {{46, 11}, {36, 4}, {82, 2}}},
        {"the egg is gone", HatchAsk(egg, PetHatchWorld::kEggItemId), true, {}},
        {"another talk's end", HatchTalkEnd(0x3000000000000020ull), false, {}},
        {"her talk's end", HatchTalkEnd(PetHatchWorld::kKeeperId), false, {{8, 0}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        testserver::Message m;
        m.bytes = c.request;
        std::vector<std::vector<uint8_t>> replies;
        EXPECT_EQ(world.React(m, kHatchMainId, items, replies), c.handled);
        EXPECT_EQ(HatchKinds(replies), c.replies);
    }
    // The four well-formed hatch requests are kept.
    EXPECT_EQ(world.Requests().size(), 4u);
    EXPECT_FALSE(world.KeeperHere());
    EXPECT_TRUE(items.At(PetHatchWorld::kEggSlot).empty());
    EXPECT_TRUE(items.Holds(PetHatchWorld::kBookSlot, PetHatchWorld::kBookItemId));

    // Once she left, an egg put back hatches nothing.
    items.Put(PetHatchWorld::kEggSlot, PetHatchWorld::kEggItemId, 1);
    testserver::Message again;
    again.bytes = HatchAsk(egg, PetHatchWorld::kEggItemId);
    std::vector<std::vector<uint8_t>> replies;
    EXPECT_TRUE(world.React(again, kHatchMainId, items, replies));
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(items.Holds(PetHatchWorld::kEggSlot, PetHatchWorld::kEggItemId));
}

TEST(PetHatchWorld, TheHatchingRecordReadsAsTheClientsBlock) {
    const std::vector<uint8_t> message = PetHatchWorld::HatchRecord();
    ASSERT_EQ(message.size(), 4u + SPetBlock::kBytes);
    EXPECT_EQ(message[2], 82);
    EXPECT_EQ(message[3], 2);
    const SPetBlock b = SPetBlock::Read(message.data() + 4);
    EXPECT_EQ(b.qwPetID, PetHatchWorld::kHatchPetId);
    EXPECT_EQ(b.byOperation, 0) << "an added record";
    EXPECT_EQ(b.byReason, 0) << "a hatching goes to the hatch list";
    EXPECT_EQ(b.wKindID, PetHatchWorld::kHatchKind);
    EXPECT_EQ(b.byLevel, 1);
    EXPECT_EQ(b.nAddTime, PetHatchWorld::kHatchEndMinute);
}

}  // namespace
