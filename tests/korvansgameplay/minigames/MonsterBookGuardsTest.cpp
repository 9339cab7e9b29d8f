// A fault inside an operation of the monster book's panels leaves the
// operation's name in the exception history on its way out: each window is
// made to fail where it marks itself for redrawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ExceptionHistoryCases.h"
#include "core/KException.h"
#include "minigames/KOrvanMCollectBookEntitlePage.h"
#include "minigames/KOrvanMCollectBookMonsterInfo.h"
#include "minigames/KOrvanQuickQADlg.h"
#include "minigames/KOrvanSummonMonsterDlg.h"
#include "ui/KButtonBase.h"

namespace {

// Throws a UTF-16 string literal, so what travels out is a const char16_t pointer, and the history
// is expected to hold exactly this text beside the operation's name.
struct SFailsWhenShown : KButtonBase {
    void ShowWindow(int32_t, int32_t) override { throw u"show failed"; }
};

}  // namespace

TEST(MonsterBookGuardsTest, AThrowingPanelOperationIsRecordedInTheExceptionHistory) {
    SFailsWhenDirty<KMCBookMonsterDetail> detail;
    SFailsWhenDirty<KOrvanMCollectBookMonsterInfo> panel;
    KOrvanMCollectBookEntitleInfo titleInfo;
    SFailsWhenShown turnButton;
    // The title panel is a plain object here, so its fault has to come from a child: ClearData
    // reaches the first turn button's ShowWindow.
    titleInfo.m_pTurnBtn1 = &turnButton;
    ExpectEachOperationRecorded(
        {
            {u"KMCBookMonsterDetail::OnScrollBarNotify", [&] { detail.OnScrollBarNotify(0); }},
            {u"KMCBookMonsterDetail::OnMouseWheel", [&] { detail.OnMouseWheel(-1); }},
            {u"KOrvanMCollectBookMonsterInfo::ConfirmTurn", [&] { panel.ConfirmTurn(); }},
            {u"KOrvanMCollectBookMonsterInfo::EndTurn", [&] { panel.EndTurn(); }},
            {u"KOrvanMCollectBookMonsterInfo::RefreshTurnMobBtn", [&] { panel.RefreshTurnMobBtn(); }},
        },
        kOperationFault);
    // Checked apart from the table above because the expected fault text is the button's own, not
    // kOperationFault.
    ExpectOperationRecorded({u"KOrvanMCollectBookEntitleInfo::ClearData", [&] { titleInfo.ClearData(); }},
                            u"show failed");
    // turnButton is declared after titleInfo and is destroyed before it; clearing the pointer
    // keeps the panel from holding a dead button during its own destruction.
    titleInfo.m_pTurnBtn1 = nullptr;
}

TEST(MonsterBookGuardsTest, AThrowingSummonWindowOperationIsRecordedInTheExceptionHistory) {
    SFailsWhenDirty<KOrvanSummonMonsterDlg> summon;
    SFailsOnLeave<KButtonBase> closeButton;
    summon.m_pCloseBtn = &closeButton;
    // The optional third entry names inner operations that must be recorded too: the throw leaves
    // RefreshButtonState first and OnShowWindow after it.
    ExpectEachOperationRecorded(
        {
            {u"KOrvanSummonMonsterDlg::OnShowWindow", [&] { summon.OnShowWindow(1); },
             {u"KOrvanSummonMonsterDlg::RefreshButtonState"}},
            {u"KOrvanSummonMonsterDlg::OnCancel", [&] { summon.OnCancel(); }},
        },
        kOperationFault);
    summon.m_pCloseBtn = nullptr;
}

TEST(MonsterBookGuardsTest, AThrowingQuickQuestionOperationIsRecordedInTheExceptionHistory) {
    SFailsWhenDirty<KOrvanQuickQADlg> quiz;
    // A second, plain dialog is needed because quiz already fails when marked dirty; marks gets as
    // far as its right mark and fails there instead.
    KOrvanQuickQADlg marks;
    SFailsWhenShown rightMark;
    marks.m_pRightMark = &rightMark;
    ExpectEachOperationRecorded(
        {
            {u"KOrvanQuickQADlg::RefreshUI", [&] { quiz.RefreshUI(); }},
            {u"KOrvanQuickQADlg::OnStartGame", [&] { quiz.OnStartGame(); }, {u"KOrvanQuickQADlg::RefreshUI"}},
        },
        kOperationFault);
    ExpectEachOperationRecorded(
        {
            {u"KOrvanQuickQADlg::ShowAnswerResult", [&] { marks.ShowAnswerResult(1); }},
            {u"KOrvanQuickQADlg::ResetData", [&] { marks.ResetData(); }, {u"KOrvanQuickQADlg::ShowAnswerResult"}},
        },
        u"show failed");
    // rightMark is destroyed before marks, so the pointer is dropped first.
    marks.m_pRightMark = nullptr;
}
