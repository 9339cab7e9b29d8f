// A fault inside an operation of the tutorial's bar and map forms leaves the
// operation's name in the exception history on its way out: each window is
// made to fail where it marks itself for redrawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ExceptionHistoryCases.h"
#include "core/KException.h"
#include "tutorial/KOrvanTutorialFunctionDlg.h"
#include "tutorial/KOrvanTutorialMapDlg.h"
#include "tutorial/KOrvanTutorialShortcutDlg.h"

TEST(TutorialFormGuardsTest, AThrowingFormOperationIsRecordedInTheExceptionHistory) {
    SFailsWhenDirty<KOrvanTutorialShortcutDlg> bar;
    SFailsWhenDirty<KOrvanTutorialMapDlg> map;
    SFailsWhenDirty<KOrvanTutorialFunctionDlg> functions;
    ExpectEachOperationRecorded(
        {
            {u"KOrvanTutorialShortcutDlg::RefreshShortcutStr", [&] { bar.RefreshShortcutStr(); }},
            {u"KOrvanTutorialShortcutDlg::OnShowAllPageCallBack", [&] { bar.OnShowAllPageCallBack(); }},
            {u"KOrvanTutorialShortcutDlg::OnShowOnePageCallBack", [&] { bar.OnShowOnePageCallBack(); }},
            {u"KOrvanTutorialMapDlg::SetShowDemoPic", [&] { map.SetShowDemoPic(1, 0); }},
            {u"KOrvanTutorialMapDlg::EnalbedDialogFunction", [&] { map.EnalbedDialogFunction(1); }},
            {u"KOrvanTutorialFunctionDlg::EnalbedDialogFunction", [&] { functions.EnalbedDialogFunction(1); }},
            {u"KOrvanTutorialFunctionDlg::UpdateItemNum", [&] { functions.UpdateItemNum(8); }},
        },
        kOperationFault);
}
