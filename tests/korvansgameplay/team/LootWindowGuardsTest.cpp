// A fault inside an operation of an allocation row leaves the operation's
// name in the exception history on its way out.
#include <gtest/gtest.h>

#include <string>

#include "core/KException.h"
#include "team/KOrvanAllocateDlg.h"

namespace {

// The allocation window that fails when a row hides it.
struct SFailsWhenHidden : KOrvanAllocateDlg {
    void ShowWindow(int32_t, int32_t) override { throw u"hide failed"; }
};

}  // namespace

TEST(LootWindowGuardsTest, AThrowingRowTipIsRecordedInTheExceptionHistory) {
    SFailsWhenHidden window;
    KSubAllocate row;
    row.m_pParent = &window;  // no main player: the row's tip hides its window
    ResetExceptionHistory();
    EXPECT_THROW(row.QueryTipData(nullptr, nullptr, nullptr, nullptr, -1), const char16_t*);
    const std::u16string history = GetExceptionHistory();
    EXPECT_NE(history.find(u"hide failed"), std::u16string::npos);
    EXPECT_NE(history.find(u"KSubAllocate::QueryTipData"), std::u16string::npos);
    row.m_pParent = nullptr;
    ResetExceptionHistory();
}
