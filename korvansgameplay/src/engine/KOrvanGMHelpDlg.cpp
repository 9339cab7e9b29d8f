/*
 * Runs a help chat window: received lines are added to a text view and typed lines go out through
 * the chat manager. InitWindow resolves the children the other methods work on, so it must run
 * before they have an effect; a view, bar or edit that is absent or of another class becomes null
 * and its part is skipped. A static initializer at the end hands CChatManager a sink, which finds
 * the dialog and passes the line to ShowMessage. The scroll position travels both ways between the
 * view and the bar.
 */
#include "engine/KOrvanGMHelpDlg.h"

#include "chat/ChatManager.h"
#include "core/KException.h"
#include "ui/KEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGMHelpDlg, KDialogBase, 0)

namespace {
// Gives null for a missing child or one of another class, which is what makes the static_casts in
// InitWindow valid. The index must not be negative, since just the upper end is tested.
KWindowBase* ChildAt(KVector<KWindowBase*>& children, int32_t index, KRuntimeClass* kind) {
    if (index >= int32_t(children.Count())) return nullptr;
    KWindowBase* child = children[index];
    return child && child->IsKindOf(kind) ? child : nullptr;
}
}  // namespace

KOrvanGMHelpDlg::~KOrvanGMHelpDlg() noexcept(false) {
    // Balances RegisterTickDialog in InitWindow, so the manager does not keep a pointer to a
    // destroyed dialog; the manager may already be gone, hence the test.
    if (KWindowManager::Exists()) KWindowManager::Instance()->UnRegisterTickDialog(this);
}

void KOrvanGMHelpDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    m_pMessageView = static_cast<KRichEditorBase*>(ChildAt(m_vecChild, 0, KRUNTIME_CLASS(KRichEditorBase)));
    m_pScrollBar = static_cast<KScrollBarBase*>(ChildAt(m_vecChild, 1, KRUNTIME_CLASS(KScrollBarBase)));
    m_pInputEdit = static_cast<KEdit*>(ChildAt(m_vecChild, 2, KRUNTIME_CLASS(KEdit)));
    m_pFourthChild = m_vecChild.Count() > 3 ? m_vecChild[3] : nullptr;
    if (KWindowManager::Exists()) KWindowManager::Instance()->RegisterTickDialog(this);
    K_GUARD_END(u"KOrvanGMHelpDlg::InitWindow")
}

void KOrvanGMHelpDlg::ShowMessage(const KBasicString& text) {
    K_GUARD_BEGIN
    if (!m_pMessageView) return;
    m_pMessageView->AddParagraph(text, KColor{255, 255, 255, 255}, 0, 0);
    if (m_pScrollBar) {
        m_pScrollBar->SetRange(m_pMessageView->GetLineCount() - kShownLines);
        m_pScrollBar->SetPosition(m_pMessageView->m_wCurrentPos);
    }
    K_GUARD_END(u"KOrvanGMHelpDlg::ShowMessage")
}

void KOrvanGMHelpDlg::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (sender && sender == m_pScrollBar && m_pMessageView) m_pMessageView->SetCurrentPos(position);
    K_GUARD_END(u"KOrvanGMHelpDlg::OnScrollBarNotify")
}

void KOrvanGMHelpDlg::OnEditNotify(int32_t code, KWindowBase* sender) {
    K_GUARD_BEGIN
    if (code != 1 || !m_pInputEdit) return;
    KBasicString line = m_pInputEdit->GetWindowText();
    // A line of spaces alone ends here and is left in the edit; the edit is cleared only after the
    // line has been handed to the chat manager.
    line.TrimChar(u' ');
    if (line.IsEmpty()) return;
    CChatManager::Instance()->C2SProcessChat(line, kGMHelpChatType, KBasicString());
    m_pInputEdit->SetWindowText(KBasicString(), 0);
    K_GUARD_END(u"KOrvanGMHelpDlg::OnEditNotify")
}

int KOrvanGMHelpDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanGMHelpDlg::OnShowWindow")
}

void KOrvanGMHelpDlg::OnCancel() {
    K_GUARD_BEGIN
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanGMHelpDlg::OnCancel")
}

// The chat manager's road for received help lines: the window (kind 529)
// is shown when hidden and takes the line.
namespace {
const bool g_bGMHelpSinkSet = (CChatManager::SetGMHelpSink([](const KBasicString& line) {
    if (!KWindowManager::Exists()) return false;
    KWindowManager* windows = KWindowManager::Instance();
    auto* help = windows->FindDialog<KOrvanGMHelpDlg>(KOrvanGMHelpDlg::kKind);
    if (!help) return false;
    if (help->IsHidden()) windows->ShowDialog(0x12, KOrvanGMHelpDlg::kKind, 0);
    help->ShowMessage(line);
    return true;
}), true);
}  // namespace
