/*
 * Shows one event tip: a body parsed into the viewer child and a subject line drawn by the dialog
 * itself. SetEventTipData stores the tip and fills the viewer, and showing the window fills it
 * again. The tip is held by pointer and not owned, so it must stay alive while it is set here.
 */
#include "npc/KOrvanEventTipWindowDlg.h"

#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "npc/EventTipManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanTextImageViewer.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanEventTipWindowDlg, KDialogBase, 0)

void KOrvanEventTipWindowDlg::class_PropertiesSetup() {}

KOrvanEventTipWindowDlg* KOrvanEventTipWindowDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanEventTipWindowDlg>(kKind);
    K_GUARD_END(u"KOrvanEventTipWindowDlg::Find")
}

void KOrvanEventTipWindowDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // Children are taken in turn, so the viewer must come before the button in the layout.
    SWindowChildCursor children{this};
    m_pViewer = children.Take<KOrvanTextImageViewer>();
    m_pOKButton = children.Take<KButtonBase>();
    BindClick(m_pOKButton, [this] { OnOK(); });
    K_GUARD_END(u"KOrvanEventTipWindowDlg::InitWindow")
}

// Null is allowed: it empties the viewer and stops the subject from being drawn.
void KOrvanEventTipWindowDlg::SetEventTipData(const SEventTipData* tip) {
    K_GUARD_BEGIN
    m_pEventTip = tip;
    UpdateEventTipContent();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanEventTipWindowDlg::SetEventTipData")
}

void KOrvanEventTipWindowDlg::UpdateEventTipContent() {
    K_GUARD_BEGIN
    if (!m_pViewer) return;
    // Cleared ahead of the checks below, so that without a tip the old body does not stay on
    // screen, and repeated calls do not stack up windows.
    m_pViewer->ClearSubWindow();
    if (!m_pEventTip || !CStringInfoManager::Exists()) return;
    // The id goes to the string table as it is: one the table lacks (a
    // negative one too) shows the table's text for a missing id.
    KBasicString text;
    CStringInfoManager::Instance()->GetStringInfoData(uint32_t(m_pEventTip->m_nContentID), text);
    m_pViewer->ParseHelpScript_AddWindow(text);
    K_GUARD_END(u"KOrvanEventTipWindowDlg::UpdateEventTipContent")
}

int KOrvanEventTipWindowDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KDialogBase::OnShowWindow(shown);
    if (shown) UpdateEventTipContent();
    return rc;
    K_GUARD_END(u"KOrvanEventTipWindowDlg::OnShowWindow")
}

// The button is told the cursor has left before the window goes, as a hidden window may not get
// that event and could come back highlighted.
void KOrvanEventTipWindowDlg::OnOK() {
    K_GUARD_BEGIN
    if (m_pOKButton) m_pOKButton->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanEventTipWindowDlg::OnOK")
}

int KOrvanEventTipWindowDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;  // a click on the window never reaches the world under it
    K_GUARD_END(u"KOrvanEventTipWindowDlg::OnLButtonDown")
}

void KOrvanEventTipWindowDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanEventTipWindowDlg::RenderWindow")
}

// Draws the subject, if there is one. Its width is measured at the same font size it is drawn
// with, because TitleLeft works out the left edge from that width.
void KOrvanEventTipWindowDlg::RenderOverCache(const KPoint& abs, int32_t mode) {
    K_GUARD_BEGIN
    (void)mode;
    KRenderInterface* renderer = g_KRenderInterface;
    if (!m_pEventTip || !renderer || m_pEventTip->m_strSubject.IsEmpty()) return;
    const int32_t width = int32_t(renderer->CalcTextWidth(m_pEventTip->m_strSubject.c_str(), kTitleFontSize, 0));
    const KColor white{255, 255, 255, 255};
    renderer->DrawText(abs.x + TitleLeft(width), abs.y + kTitleY, m_pEventTip->m_strSubject.c_str(), &white, 0, 1,
                       kTitleFontSize);
    K_GUARD_END(u"KOrvanEventTipWindowDlg::RenderOverCache")
}
