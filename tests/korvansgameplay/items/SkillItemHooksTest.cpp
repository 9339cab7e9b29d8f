// The item area's answers to the skills' item face: the shortcut bar relinks
// its places by a backpack transaction's readings, so they answer the
// transaction's own fields and nothing for a command past its count.
#include <gtest/gtest.h>

#include "base/SkillItemHooks.h"
#include "items/BackpackTransaction.h"

TEST(SkillItemHooks, TheTransactionReadingsAnswerItsCommandsWithinTheCount) {
    SBackpackTransaction t;
    t.byProcType = EIPT_PackMoveSwap;
    t.byCmdCount = 2;
    t.arrCmd[0].sItem.SetItemID(4101);
    t.arrCmd[0].nIndex = 17;
    t.arrCmd[1].sItem.SetItemID(4102);
    t.arrCmd[1].nIndex = 130;
    // A command past the count holds an item, but the transaction does not carry it.
    t.arrCmd[2].sItem.SetItemID(4103);
    t.arrCmd[2].nIndex = 9;
    EXPECT_EQ(SSkillItemHooks::TransactionProcType(t), SSkillItemHooks::kProcPackMoveSwap);
    EXPECT_EQ(SSkillItemHooks::TransactionCount(t), 2);
    EXPECT_EQ(SSkillItemHooks::TransactionItemId(t, 0), 4101u);
    EXPECT_EQ(SSkillItemHooks::TransactionIndex(t, 0), 17);
    EXPECT_EQ(SSkillItemHooks::TransactionItemId(t, 1), 4102u);
    EXPECT_EQ(SSkillItemHooks::TransactionIndex(t, 1), 130);
    for (int32_t past : {-1, 2, SBackpackTransaction::kMaxCommands}) {
        EXPECT_EQ(SSkillItemHooks::TransactionItemId(t, past), 0u) << past;
        EXPECT_EQ(SSkillItemHooks::TransactionIndex(t, past), 0) << past;
    }
}

TEST(SkillItemHooks, TheAreaReadingsOfNoAreaAnswerNothingFound) {
    CCompItemData* out = nullptr;
    EXPECT_EQ(SSkillItemHooks::AreaHoldsItemAt(nullptr, 4101, 3), -1);
    EXPECT_EQ(SSkillItemHooks::AreaItemByIDIndex(nullptr, 4101, 3, out), -1);
    EXPECT_EQ(SSkillItemHooks::AreaTotalSize(nullptr), 0);
    EXPECT_EQ(SSkillItemHooks::AreaPrevIndexByItemID(nullptr, 10, 4101), -1);
    EXPECT_EQ(out, nullptr);
}
