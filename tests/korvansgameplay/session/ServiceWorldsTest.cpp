// The test server's answers for the look-changing items, the guide and
// lowered-level messages, the option window and NPC functions, and the
// titles and careers: each answer checked at the message offsets the
// client reads (not through the server's own records), and the requests
// kept whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "SessionWorldEntry.h"
#include "AppearanceWorld.h"
#include "CareerWorld.h"
#include "EquipWorld.h"
#include "GuideWorld.h"
#include "ItemWorld.h"
#include "OptionWorld.h"
#include "SessionWorld.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Stored low byte first, this id becomes 34 12 00 00 01 00 00 00, which is how the byte-for-byte
// expectations below spell it. Both 32-bit halves are non-zero, so a reply that dropped the upper
// half would not match.
constexpr uint64_t kMain = 0x0000000100001234ull;
// The top byte is set as well, so a request or answer that carried fewer than eight bytes of the
// id would not compare equal.
constexpr uint64_t kNpc = 0x3000000000000015ull;

// Fills in the bytes alone. They begin with a four-byte head whose third and fourth bytes are the
// two kinds: {3, 0, 46, 8} is a 46/8 message.
testserver::Message Msg(Bytes bytes) {
    testserver::Message m;
    m.bytes = std::move(bytes);
    return m;
}
// Low byte first: 0x1234 is appended as 34 12. The casts drop the higher bits on purpose.
void Put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// Appends at the current end with no padding, so a caller has to bring the vector to the field's
// offset before the call.
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put64(Bytes& b, uint64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Reads low byte first; the shift binds tighter than the or, so bytes 44 and 1 give 44 + 256 =
// 300. There is no range check: the message must reach at least at + 2 bytes.
uint16_t At16(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
// The upper half is widened before the shift, so a set top bit does not land in a signed int.
uint32_t At32(const Bytes& b, size_t at) { return uint32_t(At16(b, at)) | uint32_t(At16(b, at + 2)) << 16; }
uint64_t At64(const Bytes& b, size_t at) { return uint64_t(At32(b, at)) | uint64_t(At32(b, at + 4)) << 32; }
// A reply shorter than four bytes gives a shorter vector, so the comparison fails as an ordinary
// expectation instead of reading past the end.
Bytes Head(const Bytes& b) { return Bytes(b.begin(), b.begin() + std::min<size_t>(4, b.size())); }

// 46/8: the use of a backpack slot's item, as the client sends it.
testserver::Message Use(uint8_t slot, uint32_t item) {
    // The slot stands at 5 and the item id at 8 to 11, twelve bytes in all.
    Bytes b = {3, 0, 46, 8, 1, slot, 0, 17};
    Put32(b, item);
    return Msg(b);
}
// The dyes' decision (16 bytes).
testserver::Message Decide(uint8_t sub, uint8_t r, uint8_t g, uint8_t bl, uint8_t slot, uint32_t item) {
    // Byte 4 is the mark that makes this a decision. The colour stands at 6 to 8, the slot at 9,
    // and two zero bytes bring the item id to 12.
    Bytes b = {3, 0, 50, sub, 1, 0, r, g, bl, slot, 0, 0};
    Put32(b, item);
    return Msg(b);
}
// 54/x: the function, its value, the NPC.
testserver::Message NpcFunc(uint8_t sub, uint8_t function, uint8_t value = 0) {
    // The function is at 4, its value at 5, and the NPC's id fills 8 to 15.
    Bytes b = {3, 0, 54, sub, function, value, 0, 0};
    Put64(b, kNpc);
    return Msg(b);
}

// Plays both halves of a dye: the use of the item, answered with type 0, and then the decision,
// answered with type 2 and the result set on the world. The backpack and the world are built anew
// for each case, so colours and kept requests start empty.
TEST(AppearanceWorldTest, ADyeOpensAtItsUseAndTheDecisionIsAnsweredWithItsResult) {
    struct Case {
        uint8_t sub;
        uint32_t item;
        uint8_t result;  // the world's dye result
    } const cases[] = {
        {testserver::AppearanceWorld::kHorseDyeSub, testserver::AppearanceWorld::kHorseDyeId, 0},
        {testserver::AppearanceWorld::kHorseDyeSub, testserver::AppearanceWorld::kHorseDyeId, 2},
        {testserver::AppearanceWorld::kHairDyeSub, testserver::AppearanceWorld::kHairDyeId, 0},
        {testserver::AppearanceWorld::kHairDyeSub, testserver::AppearanceWorld::kHairDyeId, 1},
        {testserver::AppearanceWorld::kCloakDyeSub, testserver::AppearanceWorld::kCloakDyeId, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub " << int(c.sub) << " result " << int(c.result));
        testserver::ItemWorld backpack;
        // The use is answered because slot 61 holds this very item; the next test shows the same
        // use turned down for a slot that does not.
        backpack.Put(61, c.item, 1);
        testserver::AppearanceWorld world(backpack);
        world.SetMainId(kMain);
        // This sets how the decision ends, not the opening: byte 13 of the opening stays 0 even in
        // the cases whose result is 1 or 2.
        world.dyeResult = c.result;
        std::vector<Bytes> replies;
        ASSERT_TRUE(world.React(Use(61, c.item), replies));
        ASSERT_EQ(replies.size(), 1u);
        // The opening: 12 type 0, 13 result 0, 14 slot, 16 item id.
        const Bytes& open = replies[0];
        // An assertion that leaves the test, because the reads below go up to byte 19 and are not
        // range-checked.
        ASSERT_EQ(open.size(), 20u);
        EXPECT_EQ(Head(open), (Bytes{9, 0, 50, c.sub}));
        EXPECT_EQ(At64(open, 4), kMain);
        EXPECT_EQ(open[12], 0);
        EXPECT_EQ(open[13], 0);
        EXPECT_EQ(open[14], 61);
        EXPECT_EQ(At32(open, 16), c.item);
        // The decision: 12 type 2, 13 result, 14-16 the colour, 17 slot, 20 item.
        replies.clear();
        // React appends to the vector it is given, so without the clear above, replies[0] would
        // still be the opening.
        ASSERT_TRUE(world.React(Decide(c.sub, 10, 20, 30, 61, c.item), replies));
        ASSERT_EQ(replies.size(), 1u);
        const Bytes& result = replies[0];
        ASSERT_EQ(result.size(), 24u);
        EXPECT_EQ(Head(result), (Bytes{9, 0, 50, c.sub}));
        EXPECT_EQ(At64(result, 4), kMain);
        EXPECT_EQ(result[12], 2);
        EXPECT_EQ(result[13], c.result);
        // The colour goes back unchanged whatever the result is, so a refused dye also names the
        // colour that was asked for.
        EXPECT_EQ((Bytes(result.begin() + 14, result.begin() + 17)), (Bytes{10, 20, 30}));
        EXPECT_EQ(result[17], 61);
        EXPECT_EQ(At32(result, 20), c.item);
        // Only an applied dye becomes the player's colour.
        const uint8_t* kept = c.sub == 0 ? world.colours.horse : c.sub == 1 ? world.colours.hair : world.colours.cloak;
        // With result 2 for the horse or 1 for the hair, the kept colour stays at the three zeros
        // a new world starts with.
        EXPECT_EQ((Bytes(kept, kept + 3)), c.result == 0 ? (Bytes{10, 20, 30}) : (Bytes{0, 0, 0}));
        // The use is entry 0 and the decision entry 1. A refused decision is kept like an applied
        // one.
        ASSERT_EQ(world.Requests().All().size(), 2u);
        EXPECT_EQ(world.Requests().All()[1], Decide(c.sub, 10, 20, 30, 61, c.item).bytes);
    }
}

// Each request here differs in one respect from one the world would take, and must come back false
// so that another world can answer it.
TEST(AppearanceWorldTest, ItemsItDoesNotOwnOrTheBackpackDoesNotHoldAreNotItsToAnswer) {
    testserver::ItemWorld backpack;
    backpack.Put(61, testserver::AppearanceWorld::kHairDyeId, 1);
    testserver::AppearanceWorld world(backpack);
    std::vector<Bytes> replies;
    // Another slot, an ordinary item, a decision without its mark, a short decision.
    EXPECT_FALSE(world.React(Use(62, testserver::AppearanceWorld::kHairDyeId), replies));
    EXPECT_FALSE(world.React(Use(0, 2001), replies));
    testserver::Message unmarked = Decide(1, 1, 2, 3, 61, testserver::AppearanceWorld::kHairDyeId);
    // The rest of the decision is well formed, so the mark at byte 4 alone decides.
    unmarked.bytes[4] = 0;
    EXPECT_FALSE(world.React(unmarked, replies));
    // Seven bytes where a decision has sixteen: it must be turned down by its length, since the
    // slot and the item would lie past its end.
    EXPECT_FALSE(world.React(Msg({3, 0, 50, 1, 1, 0, 1}), replies));
    EXPECT_TRUE(replies.empty());
    // A request that is turned down leaves no trace: neither a reply nor an entry in the kept
    // requests.
    EXPECT_TRUE(world.Requests().All().empty());
}

TEST(AppearanceWorldTest, TheTicketsOpenTheirWindowsAndTheChoicesComeBackAsTheClientReadsThem) {
    testserver::ItemWorld backpack;
    backpack.Put(62, testserver::AppearanceWorld::kHairStyleTicketId, 1);
    backpack.Put(63, testserver::AppearanceWorld::kGenderTicketId, 1);
    testserver::AppearanceWorld world(backpack);
    world.SetMainId(kMain);
    // A non-zero value, so that byte 18 of the gender answer shows the flags were copied and not
    // just left at zero.
    world.hiddenFlags = 0x08;
    std::vector<Bytes> replies;
    ASSERT_TRUE(world.React(Use(62, testserver::AppearanceWorld::kHairStyleTicketId), replies));
    ASSERT_TRUE(world.React(Use(63, testserver::AppearanceWorld::kGenderTicketId), replies));
    // The slot is at 6, the chosen style 3 at 7 and the ticket's id at 8. The answer carries the
    // style at 14 instead.
    Bytes style = {3, 0, 50, 2, 0, 0, 62, 3};
    Put32(style, testserver::AppearanceWorld::kHairStyleTicketId);
    ASSERT_TRUE(world.React(Msg(style), replies));
    Bytes gender = {3, 0, 50, 19};
    // The number fills bytes 4 to 7, low byte first, starting with 194. Clearing byte 4 further
    // down therefore turns it into 99840 and the request is no longer recognised.
    Put32(gender, 100034);
    // These land at 8 to 15: the slot 63, the colour 40, 50, 60 at 9 to 11, then hair 7 and face
    // 2.
    gender.insert(gender.end(), {63, 40, 50, 60, 7, 2, 0, 0});
    ASSERT_TRUE(world.React(Msg(gender), replies));
    // Four calls into one vector, one reply each, so the index follows the order of the calls: two
    // openings, then two results.
    ASSERT_EQ(replies.size(), 4u);
    // 50/2 type 0: 13 the slot, 16 the ticket.
    EXPECT_EQ(Head(replies[0]), (Bytes{9, 0, 50, 2}));
    EXPECT_EQ(replies[0][12], 0);
    EXPECT_EQ(replies[0][13], 62);
    EXPECT_EQ(At32(replies[0], 16), testserver::AppearanceWorld::kHairStyleTicketId);
    // 50/19 byte 4 = 0 (no id): 5 the slot.
    EXPECT_EQ(replies[1], (Bytes{9, 0, 50, 19, 0, 63, 0, 0}));
    // 50/2 type 2: 14 the chosen style number as the argument index.
    EXPECT_EQ(replies[2][12], 2);
    EXPECT_EQ(replies[2][14], 3);
    EXPECT_EQ(At32(replies[2], 16), testserver::AppearanceWorld::kHairStyleTicketId);
    // 50/19 byte 4 = 1: 5-7 the colour, 8 the id, 16 hair, 17 face, 18 hiding flags.
    const Bytes& done = replies[3];
    ASSERT_EQ(done.size(), 20u);
    EXPECT_EQ(done[4], 1);
    EXPECT_EQ((Bytes(done.begin() + 5, done.begin() + 8)), (Bytes{40, 50, 60}));
    EXPECT_EQ(At64(done, 8), kMain);
    EXPECT_EQ(done[16], 7);
    EXPECT_EQ(done[17], 2);
    EXPECT_EQ(done[18], 0x08);
    // A world that leaves the choice unanswered takes it (noted, its colour
    // kept) and sends nothing: the window stays open.
    world.answerGender = false;
    replies.clear();
    // The first colour byte goes from 40 to 41, so the colour kept by this request can be told
    // from the one the answered request left behind.
    gender[9] = 41;
    ASSERT_TRUE(world.React(Msg(gender), replies));
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(world.colours.hair[0], 41);
    // The answered request and the unanswered one both count; being kept does not depend on
    // getting a reply.
    EXPECT_EQ(world.Requests().Of(50, 19).size(), 2u);
    // A gender request without its mark is not one.
    gender[4] = 0;
    EXPECT_FALSE(world.React(Msg(gender), replies));
    EXPECT_EQ(world.Requests().Of(50, 19).size(), 2u);
    // 44/10: the rent notice's result at 4.
    for (uint8_t result : {uint8_t(17), uint8_t(18), uint8_t(19), uint8_t(3)})
        EXPECT_EQ(testserver::AppearanceWorld::StorageRentNotice(result), (Bytes{9, 0, 44, 10, result}));
}

TEST(GuideWorldTest, TheGuideAndLoweredLevelMessagesStandWhereTheClientReadsThem) {
    using testserver::GuideWorld;
    // 75/0: 12 the code.
    for (uint8_t code : {uint8_t(22), uint8_t(43), uint8_t(82), uint8_t(99)}) {
        const Bytes m = GuideWorld::GuideResult(kMain, code);
        // Four bytes of head, eight of id, the code at 12 and three more bytes.
        ASSERT_EQ(m.size(), 16u);
        EXPECT_EQ(Head(m), (Bytes{9, 0, 75, 0}));
        EXPECT_EQ(m[12], code);
    }
    // 75/1: 4 the other's id, 12 the kind, 14 the name, zero-ended.
    {
        const Bytes m = GuideWorld::GuideNotice(0x77, 54, u"Ann");
        // Three letters and the ending zero make four units of two bytes, so the message's length
        // depends on the name.
        ASSERT_EQ(m.size(), 14u + 8u);
        EXPECT_EQ(At64(m, 4), 0x77u);
        EXPECT_EQ(m[12], 54);
        EXPECT_EQ((Bytes(m.begin() + 14, m.end())), (Bytes{'A', 0, 'n', 0, 'n', 0, 0, 0}));
    }
    // 75/2: 8 + 48n; the count at 4, the header values at 5 and 6; each
    // entry's id, value A at +8, name at +10 (17 units), value B at +44.
    for (size_t n : {size_t(0), size_t(1), size_t(12), size_t(13)}) {
        SCOPED_TRACE(n);
        std::vector<testserver::SGuideListEntry> entries;
        // Every field is derived from the index, so an entry written at the wrong stride shows up.
        // For i = 12 the id is 0x10c, value A is 72, the name ends in M and value B is 12.
        for (size_t i = 0; i < n; ++i)
            entries.push_back({0x100 + i, uint8_t(60 + i), u"Guide" + std::u16string(1, char16_t(u'A' + i)), uint8_t(i)});
        const Bytes m = GuideWorld::GuideList(5, 6, entries);
        ASSERT_EQ(m.size(), 8u + 48u * n);
        EXPECT_EQ(m[4], n);
        EXPECT_EQ(m[5], 5);
        EXPECT_EQ(m[6], 6);
        for (size_t i = 0; i < n; ++i) {
            const size_t e = 8 + 48 * i;
            EXPECT_EQ(At64(m, e), 0x100 + i);
            EXPECT_EQ(m[e + 8], 60 + i);
            EXPECT_EQ(At16(m, e + 10), u'G');
            // "Guide" takes five units, 10 bytes from e + 10, so the letter that differs is at e +
            // 20 and the ending zero at e + 22.
            EXPECT_EQ(At16(m, e + 20), u'A' + i);
            EXPECT_EQ(At16(m, e + 22), 0);
            EXPECT_EQ(m[e + 44], i);
        }
    }
    // 36/4 type 35: 13 the show flag, 16 the change, 20 the points.
    {
        // 33000 is above 32767, so the points must be treated as an unsigned 16-bit value. The
        // change of -25 travels as 32 bits and is cast back to a signed number.
        const Bytes m = GuideWorld::GuidePoints(kMain, true, -25, 33000);
        ASSERT_GE(m.size(), 22u);
        EXPECT_EQ(Head(m), (Bytes{9, 0, 36, 4}));
        EXPECT_EQ(m[12], 35);
        EXPECT_EQ(m[13], 1);
        EXPECT_EQ(int32_t(At32(m, 16)), -25);
        EXPECT_EQ(At16(m, 20), 33000);
    }
    // 50/3: 12 position, 16 serial, 20 item.
    {
        const Bytes m = GuideWorld::CartTemp(kMain, 2, 0, 1001);
        ASSERT_EQ(m.size(), 24u);
        EXPECT_EQ(m[12], 2);
        EXPECT_EQ(At32(m, 16), 0u);
        EXPECT_EQ(At32(m, 20), 1001u);
    }
    // 46/39: 12 type, 13 kind, 14 where, 16 levels.
    {
        const Bytes m = GuideWorld::LowerLevUpdate(kMain, 2, 1, 300, 7);
        ASSERT_GE(m.size(), 17u);
        EXPECT_EQ(Head(m), (Bytes{9, 0, 46, 39}));
        // The position 300 is 0x012C and appears as 44, 1 at bytes 14 and 15; the levels follow at
        // 16.
        EXPECT_EQ((Bytes(m.begin() + 12, m.begin() + 17)), (Bytes{2, 1, 44, 1, 7}));
    }
    // 46/40-42: 16 + 4n, the count at 12.
    for (uint8_t sub : {GuideWorld::kPlayerListSub, GuideWorld::kStorageListSub, GuideWorld::kGuildStorageListSub}) {
        // Two entries give 16 + 4 * 2 = 24 bytes. Each three-value entry is followed by a zero, so
        // {9, 2, 0} is written as 9, 2, 0, 0.
        const Bytes m = GuideWorld::LowerLevList(sub, kMain, {{0, 3, 5}, {9, 2, 0}});
        EXPECT_EQ(m, (Bytes{9, 0, 46, sub, 0x34, 0x12, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 3, 5, 0, 9, 2, 0, 0}));
    }
}

// React returning true means the world took the request, not that it sent anything: three are
// taken here and replies stays empty.
TEST(GuideWorldTest, TheGuideAndMallRequestsAreKeptWhole) {
    testserver::GuideWorld world;
    std::vector<Bytes> replies;
    Bytes busy = {2, 0, 75, 11};
    Put64(busy, 0x55);
    const Bytes mall = {3, 0, 28, 1, 0, 0, 0, 0};
    Bytes shop = {3, 0, 28, 101, 3};
    // Pads the request to 48 bytes. The comparison at the end covers the padding too, so a log
    // that kept just the leading fields would fail.
    shop.resize(48, 0);
    EXPECT_TRUE(world.React(Msg(busy), replies));
    EXPECT_TRUE(world.React(Msg(mall), replies));
    EXPECT_TRUE(world.React(Msg(shop), replies));
    // Same first kind as the two mall requests but another second kind; it is left to others and
    // must not appear among the kept requests.
    EXPECT_FALSE(world.React(Msg({3, 0, 28, 3, 0, 0, 0, 0}), replies));
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(world.Requests().All(), (std::vector<Bytes>{busy, mall, shop}));
}

TEST(OptionWorldTest, TheReviveOffersCarryTheirKindBitsAndCountdown) {
    using testserver::OptionWorld;
    for (uint16_t bits : {uint16_t(0x7), uint16_t(0x38), uint16_t(0x240), OptionWorld::kReviveBattle,
                          OptionWorld::kReviveAngelOnly, OptionWorld::kRevivePK, OptionWorld::kReviveActivityPK,
                          OptionWorld::kReviveGuildContest}) {
        SCOPED_TRACE(bits);
        const Bytes m = OptionWorld::ReviveOffer(kMain, bits, 300.0f);
        ASSERT_EQ(m.size(), 20u);
        EXPECT_EQ(Head(m), (Bytes{9, 0, 34, 41}));
        EXPECT_EQ(At64(m, 4), kMain);
        EXPECT_EQ(At16(m, 14), bits);
        float seconds = 0;
        const uint32_t raw = At32(m, 16);
        // The countdown travels as the raw bits of a float. Copying the bits avoids a numeric
        // conversion, and the exact comparison holds because 300 is representable without
        // rounding.
        std::memcpy(&seconds, &raw, sizeof seconds);
        EXPECT_EQ(seconds, 300.0f);
    }
    // 34/46: 12 the warp point, 16 the instance.
    const Bytes instance = OptionWorld::InstanceOffer(kMain, OptionWorld::kInstancePointId, OptionWorld::kInstanceId);
    // The instance is a 16-bit value at 16 and 17, the last two bytes of the message.
    ASSERT_EQ(instance.size(), 18u);
    EXPECT_EQ(At32(instance, 12), OptionWorld::kInstancePointId);
    EXPECT_EQ(At16(instance, 16), OptionWorld::kInstanceId);
    // 82/4: the three choices at 13-15 (payload 9-11), twelve payload bytes.
    EXPECT_EQ(OptionWorld::PetReviveOffer(kMain, true, false, true),
              (Bytes{9, 0, 82, 4, 0x34, 0x12, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1}));
}

TEST(OptionWorldTest, EachRequestIsKeptAndAnsweredByItsKind) {
    testserver::ItemWorld backpack;
    backpack.Put(70, testserver::OptionWorld::kWarpItemId, 1);
    backpack.Put(72, testserver::OptionWorld::kPetSalveId, 1);
    testserver::OptionWorld world(backpack);
    world.SetMainId(kMain);
    // Function 24 will be refused with 5. Function 10 is left unset and so is answered with 0, as
    // the table expects.
    world.SetFunctionResult(24, 5);
    Bytes revive = {3, 0, 34, 41, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 4, 0, 0, 0, 0, 0};
    Bytes instance = {3, 0, 34, 0, 0, 0, 2, 1};
    // The warp point lands at 8 to 11. The world claims 34/0 just for this point; the same kind
    // with point 3 is expected to go unhandled.
    Put32(instance, testserver::OptionWorld::kInstancePointId);
    Bytes otherPoint = {3, 0, 34, 0, 0, 0, 1, 1};
    Put32(otherPoint, 3);
    Bytes pet = {3, 0, 82, 0};
    Put64(pet, 0x99);
    pet.insert(pet.end(), {4, 2, 0, 0});
    // Whether a request is handled and what it is answered with are separate columns: the two
    // revive requests are handled with no answer at all.
    struct Case {
        const char* name;
        Bytes request;
        bool handled;
        std::vector<Bytes> answers;
    } const cases[] = {
        {"revive", revive, true, {}},
        {"instance declined", instance, true, {testserver::RecordMessage(34, 0, SWarpResultRecord{kMain, 0, 0, 0})}},
        {"another point", otherPoint, false, {}},
        {"pet revive", pet, true, {}},
        {"warp function", NpcFunc(1, 10).bytes, true, {testserver::OptionWorld::NpcFuncAnswer(1, 10, 0, kNpc)}},
        {"refused function", NpcFunc(1, 24, 1).bytes, true, {testserver::OptionWorld::NpcFuncAnswer(1, 24, 5, kNpc)}},
        {"function end", NpcFunc(2, 10).bytes, false, {}},
        {"rent state", {2, 0, 44, 25, 0, 0, 0, 0}, true, {Bytes{9, 0, 44, 25, 0}}},
        {"rent floor", {2, 0, 44, 26, 1, 0, 0, 0}, true, {Bytes{9, 0, 44, 26, 20}}},
        {"open guild storage", {3, 0, 44, 27, 0, 0, 0, 0}, true, {Bytes{9, 0, 44, 12, 9}}},
        {"warp item", Use(70, testserver::OptionWorld::kWarpItemId).bytes, true,
         {testserver::OptionWorld::ItemUseResult(kMain, 27, testserver::OptionWorld::kWarpItemId)}},
        {"warp item not held", Use(71, testserver::OptionWorld::kWarpItemId).bytes, false, {}},
        {"pet salve", Use(72, testserver::OptionWorld::kPetSalveId).bytes, true,
         {testserver::OptionWorld::PetReviveOffer(kMain, true, true, true)}},
        {"another item", Use(0, 2001).bytes, false, {}},
        {"item use ended", {3, 0, 50, 8, 0, 0, 17, 28}, true, {testserver::OptionWorld::ItemUseResult(kMain, 28, 0)}},
        {"reduction ended", {3, 0, 50, 8, 0, 0, 22, 41}, false, {}},
    };
    // One world serves the whole table, so its log grows from row to row and this counter has to
    // follow it. The rows depend on their order for that reason.
    size_t kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> replies;
        EXPECT_EQ(world.React(Msg(c.request), replies), c.handled);
        EXPECT_EQ(replies, c.answers);
        // Everything of these kinds is kept but what belongs to others
        // (another warp point, the end of a function, an item not held);
        // the reduction's end is kept though the session world answers it.
        if (c.handled || std::string(c.name) == "reduction ended") {
            ++kept;
            // Checked before the last entry is read, since back() on an empty log would be
            // undefined.
            ASSERT_EQ(world.Requests().All().size(), kept);
            EXPECT_EQ(world.Requests().All().back(), c.request);
        }
        // For a request that is turned down, the counter has not moved, so this shows that it was
        // not kept.
        EXPECT_EQ(world.Requests().All().size(), kept);
    }
    EXPECT_EQ(world.FunctionResult(24), 5);
    EXPECT_EQ(world.FunctionResult(29), 0);
}

TEST(CareerWorldTest, TitleBitsShownTitlesAndCareerKeysAreAnswered) {
    testserver::CareerWorld world;
    world.SetMainId(kMain);
    std::vector<Bytes> replies;
    // 63/6 as the client sends it: the file index at 16, 28 bytes.
    auto titleRequest = [](uint16_t file) {
        // Zeros up to 16, the file index at 16 and 17, then zeros again up to 28. The first resize
        // is what puts the index at its offset.
        Bytes b = {3, 0, 63, 6};
        b.resize(16, 0);
        Put16(b, file);
        b.resize(28, 0);
        return Msg(b);
    };
    // The values sit on both sides of the limit: 8 is the last file with titles and 9 the first
    // without. An unknown file still gets a full-size answer, with nothing set in its first byte.
    for (uint16_t file : {uint16_t(0), uint16_t(8), uint16_t(9), uint16_t(200)}) {
        SCOPED_TRACE(file);
        replies.clear();
        ASSERT_TRUE(world.React(titleRequest(file), replies));
        ASSERT_EQ(replies.size(), 1u);
        const Bytes& m = replies[0];
        ASSERT_EQ(m.size(), 4u + 12u + 256u);
        EXPECT_EQ(Head(m), (Bytes{9, 0, 63, 6}));
        EXPECT_EQ(At64(m, 4), kMain);
        EXPECT_EQ(m[12], uint8_t(file));
        // The files the client knows (0-8) hold their first two titles.
        EXPECT_EQ(m[16], file < 9 ? 0x03 : 0x00);
    }
    // 63/4: the title shown back; the clear form too.
    for (auto title : {std::array<uint16_t, 4>{3, 1, 4, 2}, std::array<uint16_t, 4>{255, 255, 0, 0}}) {
        // After an id of zero come six 16-bit values at 12 to 23 and four closing zeros. For {3,
        // 1, 4, 2} those twelve bytes are 3 0 0 0 1 0 4 0 0 0 2 0.
        Bytes b = {3, 0, 63, 4};
        Put64(b, 0);
        Put16(b, title[0]);
        Put16(b, 0);
        Put16(b, title[1]);
        Put16(b, title[2]);
        Put16(b, 0);
        Put16(b, title[3]);
        Put32(b, 0);
        replies.clear();
        ASSERT_TRUE(world.React(Msg(b), replies));
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(At64(replies[0], 4), kMain);
        // The answer repeats the request's bytes 12 to 23 and then ends, without the closing
        // zeros. The id in front is the player's own, though the request sent zero.
        EXPECT_EQ((Bytes(replies[0].begin() + 12, replies[0].end())), (Bytes(b.begin() + 12, b.begin() + 24)));
    }
    // 36/4 sub-code 43: a key whose slot is open becomes current (36/4 type
    // 43 kind 0); a closed one, the current one again and a key beyond the
    // slots get nothing.
    struct KeyCase {
        uint8_t key;
        bool answered;
    } const keys[] = {{2, false}, {1, true}, {1, false}, {0, true}, {7, false}};
    // The keys act on one world, so the order matters: key 1 becomes current, is then refused as
    // already current, and key 0 is answered because the slot left behind is open again.
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(int(k.key));
        replies.clear();
        // Taken in each case, even for key 7; what differs is whether a reply follows.
        EXPECT_TRUE(world.React(Msg({3, 0, 36, 4, 43, k.key, 0, 0}), replies));
        ASSERT_EQ(replies.size(), k.answered ? 1u : 0u);
        // An unanswered key leaves replies empty, so there is nothing to index below.
        if (!k.answered) continue;
        EXPECT_EQ(replies[0], testserver::ProgressWorld::SetCareerSlot(kMain, k.key, testserver::CareerWorld::kCareers[k.key], 0));
        EXPECT_EQ(world.SlotState(k.key), testserver::CareerWorld::kSlotCurrent);
    }
    // The points requests are kept too, byte for byte (18 bytes).
    Bytes points = {3, 0, 36, 4, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0};
    replies.clear();
    // False and yet kept: the request is logged here but left for another world to answer.
    EXPECT_FALSE(world.React(Msg(points), replies));
    EXPECT_TRUE(replies.empty());
    // The five keys, answered or not, and this points request make six.
    EXPECT_EQ(world.Requests().Of(36, 4).size(), 6u);
    EXPECT_EQ(world.Requests().Of(36, 4).back(), points);
    EXPECT_EQ(world.Requests().Of(63, 6).size(), 4u);
}

TEST(CareerWorldTest, TheCareerSlotsAfterTheSpawnHoldThreeCareersAndThePlayersPoints) {
    testserver::CareerWorld world;
    world.SetMainId(kMain);
    // Different non-zero values at indexes 0 and 2 show where each index lands: 16-bit values
    // starting 12 bytes into the first slot's entry, so index 2 is at + 16.
    const int16_t invested[5] = {1, 0, 2, 0, 0};
    const Bytes m = world.AfterSpawn(invested, 7);
    // The slots start at 24 and take 24 bytes each, at 24, 48 and 72, which ends the message at
    // 96.
    ASSERT_EQ(m.size(), 4u + 20u + 3u * 24u);
    EXPECT_EQ(Head(m), (Bytes{9, 0, 36, 4}));
    EXPECT_EQ(m[12], 44);
    EXPECT_EQ(m[13], 3);  // slots
    EXPECT_EQ(m[14], 0);  // the timer stopped
    double seconds = 0;
    const uint64_t raw = At64(m, 16);
    // The timer is a double sent as its eight raw bytes, so the bits are copied instead of
    // converting the integer.
    std::memcpy(&seconds, &raw, sizeof seconds);
    EXPECT_EQ(seconds, testserver::CareerWorld::kCareerTimerSeconds);
    const uint8_t states[3] = {0, 1, 2};
    for (size_t i = 0; i < 3; ++i) {
        const size_t e = 24 + 24 * i;
        EXPECT_EQ(m[e], testserver::CareerWorld::kCareers[i]);
        // The first slot has 1 in its second byte and the other two have 60.
        EXPECT_EQ(m[e + 1], i == 0 ? 1 : 60);
        EXPECT_EQ(m[e + 4], states[i]);
    }
    // The 7 points passed to AfterSpawn are looked for in the first slot's entry, which is also
    // where the invested values are read.
    EXPECT_EQ(At16(m, 24 + 2), 7);
    EXPECT_EQ(At16(m, 24 + 12), 1);
    EXPECT_EQ(At16(m, 24 + 16), 2);
}

// The session world hands these requests to their worlds once: a dye's use
// gets its opening and no backpack answer, an NPC function one answer.
TEST(ServiceWorldsInSessionTest, TheSessionWorldAnswersThroughTheServiceWorldsOnce) {
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    options.lookItems = true;
    testserver::SessionWorld world(options);
    testserver::Message login = SessionWorldEntryMessage();
    // The entry has to come first: it fills the backpack that the dye's use below relies on. The
    // second argument is true for this message and false for those that follow.
    const testserver::Reaction entered = world.React(login, true);
    // The fourth page (the dye) goes along with the others.
    EXPECT_TRUE(world.Items().Holds(testserver::SessionWorld::kLookItemSlot, testserver::AppearanceWorld::kHairDyeId));
    EXPECT_TRUE(world.Items().Holds(testserver::SessionWorld::kLookItemSlot + 1, testserver::OptionWorld::kPetSalveId));
    bool page3 = false;
    // Pages are counted from zero, so 3 is the fourth. The search does not depend on where the
    // page stands among the entry's replies.
    for (const Bytes& reply : entered.replies) page3 = page3 || reply == world.Items().PageTransaction(3);
    EXPECT_TRUE(page3);
    const testserver::Reaction used =
        world.React(Use(uint8_t(testserver::SessionWorld::kLookItemSlot), testserver::AppearanceWorld::kHairDyeId), false);
    // Exactly one reply: a second one from the backpack's own handling of 46/8 would fail here.
    ASSERT_EQ(used.replies.size(), 1u);
    EXPECT_EQ(used.replies[0], testserver::AppearanceWorld::DyeOpen(1, kMain, 0,
                                                                    uint8_t(testserver::SessionWorld::kLookItemSlot),
                                                                    testserver::AppearanceWorld::kHairDyeId));
    const testserver::Reaction warp = world.React(NpcFunc(1, 10), false);
    EXPECT_EQ(warp.replies, (std::vector<Bytes>{testserver::OptionWorld::NpcFuncAnswer(1, 10, 0, kNpc)}));
    EXPECT_EQ(world.Option().Requests().Of(54, 1).size(), 1u);
    // Still one after the NPC function, which shows that the warp request went to the option world
    // and was not logged by this one as well.
    EXPECT_EQ(world.Appearance().Requests().All().size(), 1u);
}

// A repair with a tool (49/7) mends a worn piece or a backpack piece to the
// sample's full endurance: result 1 and the piece's new endurance (46/7 for
// the doll, 46/6 for the backpack, type 0); an empty place gets result 0.
TEST(ServiceWorldsInSessionTest, ARepairWithAToolMendsThePieceAndSaysSo) {
    testserver::SessionWorld::Options options;
    options.spawnSample = true;
    testserver::SessionWorld world(options);
    testserver::Message login = SessionWorldEntryMessage();
    world.React(login, true);
    // Endurance is a ten-bit number: byte 4 holds the low eight bits and the lowest two bits of
    // byte 5 the rest, so 44 and 1 mean 300. The other six bits of byte 5 are masked off.
    auto endurance = [](const std::array<uint8_t, 16>& head) { return int(head[4] | (head[5] & 3) << 8); };
    // The repair has to start from 0, otherwise the 100 read afterwards would prove nothing.
    ASSERT_EQ(endurance(world.Items().WornHead(6)), 0) << "the sample sword enters worn out";
    // Source 1 names a worn piece and 0 a backpack slot; the place is then a position on the doll
    // or a slot. The tool's id goes last, at 12 to 15.
    auto repair = [](uint8_t source, uint8_t place) {
        Bytes b = {3, 0, 49, 7, source, place, 0, 0};
        Put32(b, 62);
        Put32(b, testserver::SessionWorld::kSampleRepairToolId);
        return Msg(b);
    };
    const Bytes done = {9, 0, 49, 7, 1, 0, 0, 0, 0, 0, 0, 0};
    const Bytes refused = {9, 0, 49, 7, 0, 0, 0, 0, 0, 0, 0, 0};
    const testserver::Reaction worn = world.React(repair(1, 6), false);
    // The result comes first and the piece's new endurance second; the checks below depend on that
    // order.
    ASSERT_EQ(worn.replies.size(), 2u);
    EXPECT_EQ(worn.replies[0], done);
    EXPECT_EQ(worn.replies[1], testserver::EquipWorld::ModifyWorn(0, {{6, 100, 1001}}));
    // Reads the server's own state too, so a reply that announced 100 without the piece being
    // mended would be caught.
    EXPECT_EQ(endurance(world.Items().WornHead(6)), 100);
    const int slot = 0;  // the sample's first stack
    // The slot has to hold something before its head is read and the repair is sent; otherwise the
    // refusal for an empty place would be what gets tested.
    ASSERT_FALSE(world.Items().At(slot).empty());
    const testserver::Reaction packed = world.React(repair(0, uint8_t(slot)), false);
    ASSERT_EQ(packed.replies.size(), 2u);
    EXPECT_EQ(packed.replies[0], done);
    EXPECT_EQ(packed.replies[1], testserver::ItemWorld::Modify(0, 0, {{slot, 100}}));
    EXPECT_EQ(endurance(world.Items().At(slot).head), 100);
    // The comparison is with the whole list, so a refusal must be the result alone, with no
    // endurance message after it.
    EXPECT_EQ(world.React(repair(1, 12), false).replies, std::vector<Bytes>{refused}) << "nothing worn there";
    // A place far outside the doll has to be refused in the same way as an empty one, not used as
    // an index.
    EXPECT_EQ(world.React(repair(1, 200), false).replies, std::vector<Bytes>{refused}) << "no such position";
}

}  // namespace
