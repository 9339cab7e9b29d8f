// A fault inside an operation of an allocation row leaves the operation's
// name in the exception history on its way out.
#include <gtest/gtest.h>

#include <string>

#include "ExceptionHistoryCases.h"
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
    ExpectOperationRecorded(
        {u"KSubAllocate::QueryTipData", [&] { row.QueryTipData(nullptr, nullptr, nullptr, nullptr, -1); }},
        u"hide failed");
    row.m_pParent = nullptr;
}
