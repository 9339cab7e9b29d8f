// A change of an item's merge value in place (46/6 type 1) shows in the open
// merge window at once; the other kinds of change leave it alone.
#include <gtest/gtest.h>

#include <vector>

#include "BackpackTestSupport.h"
#include "WindowTestSupport.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanItemMergeDlg.h"

namespace {

class BackpackModifyRefreshTest : public BackpackTestBase {
protected:
    BackpackModifyRefreshTest() : BackpackTestBase(0x0000000C00000051ull, 100) {
        Add(40, 0, 1);
        StartMainPlayer();
        Backpack().PutItem(3, 40, 1);
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pMerge = static_cast<KOrvanItemMergeDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanItemMergeDlg", 0, 0, 200, 100, 2, 0, 1));
    }
    KOrvanItemMergeDlg* m_pMerge = nullptr;
};

TEST_F(BackpackModifyRefreshTest, AMergeValueChangedInPlaceRefreshesTheOpenMergeWindow) {
    ASSERT_NE(m_pMerge, nullptr);
    const struct {
        const char* what;
        uint8_t type;
        uint16_t argument;
        bool shown;
        int refreshes;
    } cases[] = {{"a merge value", 1, 515, true, 1},
                 {"the identified flag", 2, 1, true, 0},
                 {"a merge value, the window hidden", 1, 516, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_pMerge->ShowWindow(c.shown ? eShow_Display : eShow_Hide, 0);
        m_pMerge->m_nRefreshCount = 0;
        // 46/6: type, result 0, one entry; the entry: slot 3, the argument.
        EXPECT_EQ(Send(46, 6, {c.type, 0, 1, 0, 3, 0, uint8_t(c.argument), uint8_t(c.argument >> 8), 0, 0, 0, 0}), 0);
        EXPECT_EQ(m_pMerge->m_nRefreshCount, c.refreshes);
    }
    EXPECT_EQ(Item(3)->GetMergeID(), 516);
}

}  // namespace
