/*
 * Shows a small pop-up with a fixed title and help text, both looked up by number when the window
 * is built, plays a sound as it opens, and hides again through its close button.
 */
#include "minigames/KOrvanMonsterCollectBookInfoDlg.h"

#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRichEditor.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanMonsterCollectBookInfoDlg, KDialogBase, 0)

namespace {
constexpr uint32_t kBookInfoTitle = 17405, kBookInfoText = 17401;

// Gives an empty string when the string manager does not exist, so the dialog then opens without
// text instead of failing.
KBasicString BookInfoString(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}
}  // namespace

KOrvanMonsterCollectBookInfoDlg* KOrvanMonsterCollectBookInfoDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanMonsterCollectBookInfoDlg>(kKind);
    K_GUARD_END(u"KOrvanMonsterCollectBookInfoDlg::Find")
}

void KOrvanMonsterCollectBookInfoDlg::class_PropertiesSetup() {}

void KOrvanMonsterCollectBookInfoDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    SetStaticText(BookInfoString(kBookInfoTitle), 0);
    // Children are taken in layout order, so the first one must be the close button.
    SWindowChildCursor children{this};
    m_pCloseBtn = children.Take<KButtonBase>();
    BindClick(m_pCloseBtn, [this] { OnCancel(); });
    m_pEditor = dynamic_cast<KRichEditorBase*>(AddClientWindow(u"KOrvanRichEditor", 42, 45, 440, 400, 0, 1));
    if (m_pEditor) {
        // The row limits and row height are set before the paragraph goes in, so the text is added
        // to an editor that already has them.
        m_pEditor->m_wMaxLine = 50;
        m_pEditor->m_byRowHeight = 16;
        m_pEditor->m_byShowRows = 50;
        m_pEditor->AddParagraph(BookInfoString(kBookInfoText), KColor{255, 255, 255, 255}, 0, 1);
    }
    K_GUARD_END(u"KOrvanMonsterCollectBookInfoDlg::InitWindow")
}

int KOrvanMonsterCollectBookInfoDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanMonsterCollectBookInfoDlg::OnShowWindow")
}

// Does nothing while the close button is in state 2. Otherwise the button is told the pointer has
// left before the dialog is hidden.
void KOrvanMonsterCollectBookInfoDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseBtn && m_pCloseBtn->m_nButtonState == 2) return;
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanMonsterCollectBookInfoDlg::OnCancel")
}
