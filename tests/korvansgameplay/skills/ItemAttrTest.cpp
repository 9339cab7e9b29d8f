// The additive-attribute accessors shared by items, states and talents.
#include <gtest/gtest.h>

#include "items/CompItemData.h"
#include "skills/ConstSet.h"

namespace {

// Wide values are indexed by the kind itself, narrow ones by kind minus 11, so kind 92 reads
// m_sValue[81]. The narrow read keeps its sign: 0xFFFF comes back as -1, not 65535. Kinds 93 and
// -1 must give 0.
TEST(ItemAttr, ConstSetReadsWideNarrowAndEmptyKinds) {
    SConstSet set;
    set.m_nValue[5] = 70000;
    set.m_sValue[0] = 11;                                    // kind 11
    set.m_sValue[SConstSet::kLastNarrowType - 11] = -1;      // kind 92 holds 0xFFFF
    const struct {
        int kind;
        int value;
    } cases[] = {{5, 70000}, {6, 0}, {10, 0}, {11, 11}, {92, -1}, {93, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(set.GetValue(c.kind), c.value) << c.kind;
}

// Numbers up to 23 give kind 2, 24 and 25 give kind 1. From 26 on the result is -1, yet kind is
// still written, as 4.
TEST(ItemAttr, MergeAttrKindsAndTheMergeWord) {
    const struct {
        uint32_t number;
        int kind;
        int result;
    } cases[] = {{0, 2, 0}, {23, 2, 0}, {24, 1, 0}, {25, 1, 0}, {26, 4, -1}, {0xFFFFFFFFu, 4, -1}};
    // No row expects kind 0, so the reset exposes a call that leaves kind unwritten.
    for (const auto& c : cases) {
        int32_t kind = 0;
        EXPECT_EQ(GetMergeAttrKind(c.number, kind), c.result) << c.number;
        EXPECT_EQ(kind, c.kind) << c.number;
    }
    // The merge value, not the head's merge id.
    CCompItemData record;
    // The top bit is set, so a sign-extended read would fail the comparison below.
    record.wMergeValue = 0xF234;
    record.SetMergeID(0x0101);
    EXPECT_EQ(CCompItemData::GetWord20(&record), 0xF234);
    EXPECT_EQ(record.IsMergeValueEmpty(), 0);
    EXPECT_EQ(CCompItemData::GetWord20(nullptr), 0);
}

}  // namespace
