/*
 * Checks the rule functions of NewItemMerge and EquipLowerLev on plain numbers and byte buffers,
 * with no window or manager set up. Both halves follow one operation from the chance shown to the
 * player, through the check made on agreeing, to the exact request bytes and the reading of the
 * answer. Case tables sit on the boundaries, where one unit changes the result. Multi-byte fields
 * are spelled out low byte first, so a moved or resized field shows up as a byte mismatch.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MessageWriter.h"
#include "crafting/EquipLowerLevRules.h"
#include "crafting/ItemMergeMessages.h"
#include "crafting/NewItemMergeRules.h"

namespace {

// Goes through the record's own Write and keeps just the first Length() bytes, so both the size
// and the layout of what is written can be compared.
std::vector<uint8_t> Bytes(const SItemMergeRequest& record) {
    CMessageWriter writer;
    record.Write(writer);
    return std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().begin() + writer.Length());
}

TEST(NewItemMergeRules, ChanceIsCappedAndRoundedHalvesUp) {
    struct Case {
        // Probability and bonus are in tenths of a percent and are added before rounding: 300 + 25
        // is 32.5 percent, shown as 33, while 980 + 50 is held at 100 and -50 at 0.
        int32_t probability, bonus, shown;
    } const cases[] = {{980, 50, 100}, {455, 0, 46}, {454, 0, 45}, {1000, 0, 100}, {0, 0, 0}, {-50, 0, 0}, {300, 25, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probability);
        EXPECT_EQ(NewItemMerge::ShownPercent(NewItemMerge::ChancePercent(c.probability, c.bonus)), c.shown);
    }
}

TEST(NewItemMergeRules, AnotherKindInTheSameMergeGroupRefuses) {
    // MAXITEMMERGEKIND 2, the window on kind 1, the item's own merge 1203.
    const uint16_t values[2] = {1203, 0};
    // 1205 clashes because kind 0 already holds 1203 of the same group and the window is on kind
    // 1; 1305 belongs to another group.
    EXPECT_TRUE(NewItemMerge::GroupClash(1205, values, 2, 1));
    EXPECT_FALSE(NewItemMerge::GroupClash(1305, values, 2, 1));
    // The window's own kind never clashes with itself.
    EXPECT_FALSE(NewItemMerge::GroupClash(1204, values, 2, 0));
    // An empty kind never clashes, even with group 0.
    const uint16_t none[3] = {0, 0, 0};
    EXPECT_FALSE(NewItemMerge::GroupClash(5, none, 3, 0));
}

TEST(NewItemMergeRules, TheFirstConfirmationOnlyWhenTheMergeSkipsALevel) {
    using S = NewItemMerge::SAgreeStep;
    struct Case {
        uint16_t c, d;
        int32_t kind;
        bool confirm;
        int32_t maxKinds;
        // Holds the step, the confirmation text id and the kind text id, where 0 means no text. A
        // current merge d of 0 goes on even though c is far above d + 1, so the distance counts
        // only when that kind has a merge. The last row does nothing although 1204 directly
        // follows 1203: with the switch off and several kinds, the kind itself is refused.
        S want;
    } const cases[] = {
        {1204, 1203, 0, true, 3, {S::eGoOn, 0, 0}},          // c = d + 1
        {1204, 0, 1, true, 3, {S::eGoOn, 0, 0}},             // no merge of that kind
        {1206, 1203, 1, true, 3, {S::eAsk, 15863, 20224}},   // skips: asks, with the kind text
        {1206, 1203, 2, true, 1, {S::eAsk, 15863, 0}},       // one kind: no kind text
        {1206, 1203, 4, true, 3, {S::eAsk, 15863, 0}},       // a kind without a text
        {1206, 1203, 0, false, 1, {S::eGoOn, 0, 0}},         // switch off, one kind
        {1206, 1203, 0, false, 3, {S::eAsk, 0, 20223}},      // switch off: the kind text alone
        {1204, 1203, 3, false, 3, {S::eNothing, 0, 0}},      // switch off, kind above 2
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.c << " " << k.d << " kind " << k.kind);
        EXPECT_EQ(NewItemMerge::AgreeStep(k.c, k.d, k.kind, k.confirm, k.maxKinds), k.want);
    }
}

TEST(NewItemMergeRules, TheRequestCarriesTheStoneWhereTheOldWindowCarriesItsLuckyStone) {
    NewItemMerge::SRequestInput in;
    in.nScrollType = 6;
    in.byEquipIndex = 1;
    in.unEquipID = 0x01020304;
    in.byStoneIndex = 9;
    in.unStoneID = 0x0A0B0C0D;
    in.wCurrentMergeID = 0x1234;
    in.nMergeKind = 2;
    in.bWorn = true;  // without the switch byte 5 stays 0
    SItemMergeRequest record;
    ASSERT_TRUE(NewItemMerge::BuildRequest(in, record));
    const std::vector<uint8_t> b = Bytes(record);
    ASSERT_EQ(b.size(), 32u);
    // Byte 1 is the scroll, 2 the equipment index, 3 the stone index; the merge id starts at byte
    // 6, the kind at 8, the equipment id at 12 and the stone id at 16. The 54 at byte 27 comes
    // from BuildRequest, not from the input.
    const std::vector<uint8_t> want = {0, 6, 1, 9, 0, 0, 0x34, 0x12, 2, 0, 0, 0, 4, 3, 2, 1,
                                       0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 0};
    EXPECT_EQ(b, want);
    in.bWornSwitch = true;
    ASSERT_TRUE(NewItemMerge::BuildRequest(in, record));
    EXPECT_EQ(Bytes(record)[5], 1);
    // Nothing to send without a scroll or an equipment.
    in.nScrollType = 13;
    EXPECT_FALSE(NewItemMerge::BuildRequest(in, record));
    // Scroll 0 is a valid choice, so this refusal can come only from the equipment id of 0.
    in.nScrollType = 0;
    in.unEquipID = 0;
    EXPECT_FALSE(NewItemMerge::BuildRequest(in, record));
    // The old window's record keeps byte 27 at 0.
    EXPECT_EQ(Bytes(SItemMergeRequest{})[27], 0);
}

TEST(NewItemMergeRules, AnswersTooShortOrFromAnUnknownOriginAreNotTakenAsAPlace) {
    std::vector<uint8_t> answer(24, 0);
    // Origin 1 is turned into source 2. The index is read from byte 14, and the item id from byte
    // 20: 0x03E9 is 1001.
    answer[13] = 1;
    answer[14] = 0x25;
    answer[15] = 0x01;  // only the low 8 bits are kept
    answer[20] = 0xE9;
    answer[21] = 0x03;
    NewItemMerge::SAnswerPlace place;
    ASSERT_TRUE(NewItemMerge::ReadAnswer(answer.data(), 24, place));
    EXPECT_EQ(place.bySource, 2);
    EXPECT_EQ(place.byIndex, 0x25);
    EXPECT_EQ(place.unItemID, 1001u);
    answer[13] = 2;
    // An unknown origin still returns true, so a caller must look at bySource, which is 0 here,
    // and not at the return value alone.
    ASSERT_TRUE(NewItemMerge::ReadAnswer(answer.data(), 24, place));
    EXPECT_EQ(place.bySource, 0);
    EXPECT_EQ(place.byOrigin, 2);
    EXPECT_FALSE(NewItemMerge::ReadAnswer(answer.data(), 23, place));
    EXPECT_FALSE(NewItemMerge::ReadAnswer(nullptr, 24, place));
}

TEST(EquipLowerLevRules, LevelTextMarksAndBuiltInChance) {
    struct Case {
        // The lowered count is held to 0 to 10 before use, so 14 acts as 10 and -3 as 0. The shown
        // level is the required level less that count, but at least 1: 5 lowered by 7 shows 1.
        int32_t required, lowered, shown, marks, percent;  // percent -1: 51817 alone
    } const cases[] = {
        {30, 3, 27, 3, 60}, {30, 0, 30, 0, 100}, {30, 2, 28, 2, 70}, {30, 9, 21, 9, 5},
        {5, 7, 1, 7, 20},   {30, 10, 20, 10, -1}, {30, 14, 20, 10, -1}, {30, -3, 30, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.required << " lowered " << c.lowered);
        EXPECT_EQ(EquipLowerLev::ShownLevel(c.required, c.lowered), c.shown);
        EXPECT_EQ(EquipLowerLev::FilledMarks(c.lowered), c.marks);
        const EquipLowerLev::SChanceText text =
            EquipLowerLev::ChanceText(EquipLowerLev::BuiltInChance(EquipLowerLev::ClampLowered(c.lowered)));
        EXPECT_EQ(text.bPercent, c.percent >= 0);
        if (c.percent >= 0) EXPECT_EQ(text.nPercent, c.percent);
    }
}

TEST(EquipLowerLevRules, BandsAndTheTablePath) {
    struct Case {
        // Ten levels share a band, and the change comes after the round number: 20 is still band
        // 1, 21 is band 2. Levels of 0 and below fall into band 0, while 101 gives band 10, which
        // a row of ten columns does not have.
        int32_t level, band;
    } const bands[] = {{0, 0}, {1, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}, {100, 9}, {101, 10}, {-4, 0}};
    for (const Case& c : bands) EXPECT_EQ(EquipLowerLev::Band(c.level), c.band) << c.level;
    const int32_t row[10] = {900, 800, 700, 600, 500, 400, 300, 200, 100, 55};
    // The last argument is the band and picks the column, in tenths of a percent; the one before
    // it is the lowered count.
    EXPECT_EQ(EquipLowerLev::TableChance(row, 1, 0), 900);
    EXPECT_EQ(EquipLowerLev::ChanceText(EquipLowerLev::TableChance(row, 2, 9)).nPercent, 6);  // 5.5 rounds up
    // A band without a column, a missing row and 10 or more lowered have no chance: 51817 alone.
    for (const int32_t chance : {EquipLowerLev::TableChance(row, 10, 0), EquipLowerLev::TableChance(nullptr, 0, 0),
                                 EquipLowerLev::TableChance(row, 0, 10), EquipLowerLev::TableChance(row, 0, 12)})
        EXPECT_FALSE(EquipLowerLev::ChanceText(chance).bPercent);
}

TEST(EquipLowerLevRules, AgreeChecksAndTheExactRequest) {
    using A = EquipLowerLev::EAgree;
    // The price in these cases is 1000, and having exactly that much is enough.
    EXPECT_EQ(EquipLowerLev::AgreeCheck(true, 100060, 3, 1000), A::eSend);
    EXPECT_EQ(EquipLowerLev::AgreeCheck(true, 100060, 3, 999), A::eGoldShort);
    EXPECT_EQ(EquipLowerLev::AgreeCheck(true, 0, 3, 5000), A::eRefusedSilent);
    EXPECT_EQ(EquipLowerLev::AgreeCheck(false, 100060, 3, 5000), A::eRefusedSilent);
    EXPECT_EQ(EquipLowerLev::AgreeCheck(true, 100060, 10, 5000), A::eRefusedSilent);
    // The gold is told before the equipment is looked for.
    EXPECT_EQ(EquipLowerLev::AgreeCheck(false, 100060, 3, 999), A::eGoldShort);
    uint8_t out[EquipLowerLev::kRequestSize];
    for (uint8_t& b : out) b = 0xEE;  // every byte is written
    EquipLowerLev::BuildRequest(37, 12, 1001, 100060, out);
    // The index 37 and the 12 take one byte each at 4 and 5; 1001 follows at byte 8 and 100060,
    // which is 0x000186DC, at byte 12.
    const uint8_t want[16] = {3, 0, 46, 43, 37, 12, 0, 0, 0xE9, 0x03, 0, 0, 0xDC, 0x86, 0x01, 0};
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(out[i], want[i]) << i;
    std::vector<uint8_t> answer(24, 0);
    answer[14] = 37;
    answer[20] = 0xE9;
    answer[21] = 0x03;
    uint8_t index = 0;
    uint32_t id = 0;
    ASSERT_TRUE(EquipLowerLev::ReadAnswer(answer.data(), 24, index, id));
    EXPECT_EQ(index, 37);
    EXPECT_EQ(id, 1001u);
    // The id starts at byte 20, so an answer of 20 bytes ends just before it.
    EXPECT_FALSE(EquipLowerLev::ReadAnswer(answer.data(), 20, index, id));
}

}  // namespace
