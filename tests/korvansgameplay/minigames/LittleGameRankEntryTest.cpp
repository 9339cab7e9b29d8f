// The rank entries behind a little-game window's ten rank rows: a new
// entry reads "Invalid" with three zeros; the window's ten entries start
// empty; a rank update fills all three values and the name, a reset clears
// the shown value and the name only; freeing walks the ten and leaves none.
#include <gtest/gtest.h>

#include "minigames/LittleGameFrame.h"
#include "minigames/MinigameMessages.h"
#include "npc/ActivityLittleGameRank.h"

namespace {

constexpr uint16_t kJewelRoundKind = 2070;

TEST(LittleGameRankEntry, ANewEntryIsInvalidWithThreeZeros) {
    CActivityLittleGameRank entry;
    EXPECT_EQ(entry.m_nValue, 0);
    EXPECT_EQ(entry.m_nValue2, 0);
    EXPECT_EQ(entry.m_nValue3, 0);
    EXPECT_EQ(entry.m_strName.View(), u"Invalid");
    entry.DestroyEntry();
    EXPECT_TRUE(entry.m_strName.IsEmpty());
}

TEST(LittleGameRankEntry, TheWindowsTenEntriesAreFilledResetAndFreed) {
    CLittleGameFrame frame(kJewelRoundKind);
    frame.InitRankList(nullptr, 0);
    for (const CActivityLittleGameRank* entry : frame.m_apRank) {
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_nValue, 0);
        EXPECT_TRUE(entry->m_strName.IsEmpty()) << "assigned again when the list is set up";
    }
    SLittleGameRankList list;
    for (size_t row = 0; row < SLittleGameRankList::kRows; ++row) {
        list.aEntry[row].nScore = int32_t(100 + row);
        list.aEntry[row].nValue1 = int32_t(200 + row);
        list.aEntry[row].nValue2 = int32_t(300 + row);
        list.aEntry[row].strName = u"P" + std::u16string(1, char16_t(u'0' + row));
    }
    frame.UpdateRank(list);
    // (row, shown value, second, third, name) after the update, then after
    // the reset, which keeps the two kept values.
    const struct {
        size_t row;
        int32_t value, second, third;
        const char16_t* name;
    } updated[] = {{0, 100, 200, 300, u"P0"}, {9, 109, 209, 309, u"P9"}},
      reset[] = {{0, 0, 200, 300, u""}, {9, 0, 209, 309, u""}};
    auto expectRows = [&](const auto& rows) {
        for (const auto& c : rows) {
            const CActivityLittleGameRank* entry = frame.m_apRank[c.row];
            EXPECT_EQ(entry->m_nValue, c.value) << c.row;
            EXPECT_EQ(entry->m_nValue2, c.second) << c.row;
            EXPECT_EQ(entry->m_nValue3, c.third) << c.row;
            EXPECT_EQ(entry->m_strName.View(), c.name) << c.row;
        }
    };
    expectRows(updated);
    frame.ResetRankData();
    expectRows(reset);
    frame.FreeEntries();
    for (const CActivityLittleGameRank* entry : frame.m_apRank) EXPECT_EQ(entry, nullptr);
    frame.FreeEntries();  // a second walk finds nothing to free
}

}  // namespace
