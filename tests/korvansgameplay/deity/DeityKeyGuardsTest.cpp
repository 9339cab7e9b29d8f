// A fault inside an operation of the DNA board page or the deity-key state
// window leaves the operation's name in the exception history on its way
// out: each window is made to fail where it marks itself for redrawing or
// where it calls a button.
#include <gtest/gtest.h>

#include "ExceptionHistoryCases.h"
#include "deity/DeityKeyElf.h"
#include "deity/KDeityKeyDNAViewPage.h"
#include "deity/KDeityKeySubLine.h"
#include "deity/KOrvanDeityKeyRepairDlg.h"
#include "deity/KOrvanDeityKeyStateDlg.h"
#include "deity/KOrvanGuardKeyDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"

namespace {

// A button whose default-state change and hover reset both fail.
using SDeityFailingButton = SFailsOnLeave<SFailsOnDefaultState<KButtonBase>>;

}  // namespace

TEST(DeityKeyGuardsTest, AThrowingDNAPageOperationIsRecordedInTheExceptionHistory) {
    SFailsWhenDirty<KDeityKeyDNAViewPage> page;
    SDeityFailingButton button;
    KDeityKeyDNAViewPage buttons;
    buttons.m_apButton[0] = &button;
    ExpectEachOperationRecorded(
        {
            {u"KDeityKeyDNAViewPage::UpdateRenderString", [&] { page.UpdateRenderString(); }},
            {u"KDeityKeyDNAViewPage::ClearPageData", [&] { page.ClearPageData(); }},
            {u"KDeityKeyDNAViewPage::RefreshButtonState", [&] { buttons.RefreshButtonState(1); }},
        },
        kOperationFault);
    buttons.m_apButton[0] = nullptr;
}

TEST(DeityKeyGuardsTest, AThrowingStateWindowOperationIsRecordedInTheExceptionHistory) {
    KOrvanDeityKeyStateDlg window;
    SDeityFailingButton close;
    window.m_pCloseBtn = &close;
    ExpectOperationRecorded({u"KOrvanDeityKeyStateVirClass::OnCancel", [&] { window.OnCancel(); }}, kOperationFault);
    window.m_pCloseBtn = nullptr;
}

TEST(DeityKeyGuardsTest, AThrowingGuardKeyPanelOrKeyLineOperationIsRecordedInTheExceptionHistory) {
    SFailsWhenDirty<KOrvanGuardKeyDlg> panel;
    struct SFailingLine : KDeityKeySubLine {
        void OnSetupDeityKey(int32_t) override { throw kOperationFault; }
    } line;
    ExpectEachOperationRecorded(
        {
            {u"KOrvanGuardKeyDlg::ShowElfSkillBodyPic", [&] { panel.ShowElfSkillBodyPic(1); },
             {u"KOrvanGuardKeyDlg::RefreshUI"}},
            {u"KOrvanGuardKeyDlg::ShowElfAndGuardKeyBodyPic", [&] { panel.ShowElfAndGuardKeyBodyPic(0); },
             {u"KOrvanGuardKeyDlg::RefreshUI"}},
            {u"KDeityKeySubLine::SetSelected", [&] { line.SetSelected(1); }},
        },
        kOperationFault);
}

TEST(DeityKeyGuardsTest, AThrowingElfStateIsRecordedUnderTheElfsTickAndItsElements) {
    struct SFailingState : CDeityKeyElfState {
        void OnUpdate(CDeityKeyElf&, double) override { throw kOperationFault; }
    } state;
    CDeityKeyElement element;
    element.m_pElf = new CDeityKeyElf;
    element.m_pElf->m_pCurrentState = &state;
    ExpectEachOperationRecorded(
        {
            {u"CDeityKeyElf::Tick", [&] { element.m_pElf->Tick(1.0); }},
            {u"CDeityKeyElement::Tick", [&] { element.Tick(1.0); }, {u"CDeityKeyElf::Tick"}},
        },
        kOperationFault);
}

// The key card windows: their text view fails where it marks itself for
// redrawing, the repair window where it marks itself.
TEST(DeityKeyGuardsTest, AThrowingKeyCardOperationIsRecordedInTheExceptionHistory) {
    SFailsWhenDirty<KRichEditorBase> text;
    KScrollBarBase bar;
    SFailsWhenDirty<KOrvanDeityKeyRepairDlg> repair;
    repair.m_pTextView = &text;
    repair.m_pTextScroll = &bar;
    ExpectEachOperationRecorded(
        {
            {u"KDeityKeyCardDlg::OnScrollBarNotify", [&] { repair.OnScrollBarNotify(0); }},
            {u"KDeityKeyCardDlg::OnMouseWheel", [&] { repair.OnMouseWheel(1); },
             {u"KDeityKeyCardDlg::OnScrollBarNotify"}},
            {u"KOrvanDeityKeyRepairDlg::UpdateDeityKeyLev", [&] { repair.UpdateDeityKeyLev(); }},
        },
        kOperationFault);
    repair.m_pTextView = nullptr;
    repair.m_pTextScroll = nullptr;
}
