// A fault inside an operation of the tutorial's bar and map forms leaves the
// operation's name in the exception history on its way out: each window is
// made to fail where it marks itself for redrawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/KException.h"
#include "tutorial/KOrvanTutorialFunctionDlg.h"
#include "tutorial/KOrvanTutorialMapDlg.h"
#include "tutorial/KOrvanTutorialShortcutDlg.h"

namespace {

template <class Window>
struct SFailsWhenDirty : Window {
    int OnDirtyNotify() override { throw u"dirty failed"; }
};

}  // namespace

TEST(TutorialFormGuardsTest, AThrowingFormOperationIsRecordedInTheExceptionHistory) {
    SFailsWhenDirty<KOrvanTutorialShortcutDlg> bar;
    SFailsWhenDirty<KOrvanTutorialMapDlg> map;
    SFailsWhenDirty<KOrvanTutorialFunctionDlg> functions;
    struct SCase {
        const char16_t* operation;
        std::function<void()> call;
    };
    const SCase cases[] = {
        {u"KOrvanTutorialShortcutDlg::RefreshShortcutStr", [&] { bar.RefreshShortcutStr(); }},
        {u"KOrvanTutorialShortcutDlg::OnShowAllPageCallBack", [&] { bar.OnShowAllPageCallBack(); }},
        {u"KOrvanTutorialShortcutDlg::OnShowOnePageCallBack", [&] { bar.OnShowOnePageCallBack(); }},
        {u"KOrvanTutorialMapDlg::SetShowDemoPic", [&] { map.SetShowDemoPic(1, 0); }},
        {u"KOrvanTutorialMapDlg::EnalbedDialogFunction", [&] { map.EnalbedDialogFunction(1); }},
        {u"KOrvanTutorialFunctionDlg::EnalbedDialogFunction", [&] { functions.EnalbedDialogFunction(1); }},
        {u"KOrvanTutorialFunctionDlg::UpdateItemNum", [&] { functions.UpdateItemNum(8); }},
    };
    for (const SCase& c : cases) {
        ResetExceptionHistory();
        EXPECT_THROW(c.call(), const char16_t*);
        const std::u16string history = GetExceptionHistory();
        EXPECT_NE(history.find(u"dirty failed"), std::u16string::npos);
        EXPECT_NE(history.find(c.operation), std::u16string::npos)
            << std::string(c.operation, c.operation + std::char_traits<char16_t>::length(c.operation));
    }
    ResetExceptionHistory();
}
