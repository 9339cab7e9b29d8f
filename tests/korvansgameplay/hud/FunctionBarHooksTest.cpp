// The function bar's face for the window manager below it
// (base/FunctionBarHooks.h): the layout's bar found by kind and class, and
// its refreshes, which leave alone whatever is not a function bar.
#include <gtest/gtest.h>

#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "base/FunctionBarHooks.h"
#include "hud/KOrvanFunctionDlg.h"
#include "ui/KOrvansWindowManager.h"

namespace {

class FunctionBarHooksTest : public GameTestFixture {
protected:
    void SetUp() override {
        GameTestFixture::SetUp();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    }
};

TEST_F(FunctionBarHooksTest, AnswersTheLayoutsBarAndRefreshesIt) {
    EXPECT_EQ(SFunctionBarHooks::FunctionBar(), nullptr);  // no bar in the layout yet
    KDialogBase* made = UI().Manager()->CreateKDialog(u"KOrvanFunctionDlg", 0, 0, 200, 40, 2, 0, 0);
    ASSERT_NE(made, nullptr);
    KDialogBase* bar = SFunctionBarHooks::FunctionBar();
    ASSERT_EQ(bar, made);
    auto* functionBar = static_cast<KOrvanFunctionDlg*>(bar);

    SFunctionBarHooks::RefreshTexts(bar);
    SFunctionBarHooks::RefreshTexts(bar);
    SFunctionBarHooks::RefreshMissionTipPos(bar);
    EXPECT_EQ(functionBar->m_nRenderStringUpdates, 2);
    EXPECT_EQ(functionBar->m_nMissionTipRefreshes, 1);
}

TEST_F(FunctionBarHooksTest, LeavesAloneWhatIsNoFunctionBar) {
    // A state window held where the bar should be, and no window at all.
    KDialogBase* other = UI().Manager()->CreateKDialog(u"KOrvanStateDlg", 0, 0, 200, 40, 2, 0, 0);
    ASSERT_NE(other, nullptr);
    for (KDialogBase* held : {other, static_cast<KDialogBase*>(nullptr)}) {
        SFunctionBarHooks::RefreshTexts(held);
        SFunctionBarHooks::RefreshMissionTipPos(held);
    }
    EXPECT_EQ(SFunctionBarHooks::FunctionBar(), nullptr);
    EXPECT_EQ(UI().Manager()->GetDialog(KOrvanFunctionDlg::kKind), nullptr);
}

}  // namespace
