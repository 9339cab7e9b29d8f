/*
 * Shows the texts of one event tip a page at a time, with buttons to step through them. A new tip,
 * a page step and showing the window first set the page index and then go through UpdateContent(),
 * which refills the viewer, the buttons and the page caption and marks the window dirty.
 * RenderCachedContent() then draws the subject and the caption from that state. The tip is held by
 * pointer only, so its owner must keep it alive until another tip, or null, is set.
 */
#include "activity/KOrvanTextImageDescriptionDlg.h"

#include "core/KException.h"

#include <string>

#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "render/KRenderInterface.h"
#include "npc/EventTipManager.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanTextImageViewer.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTextImageDescriptionDlg, KDialogBase, 0)

void KOrvanTextImageDescriptionDlg::class_PropertiesSetup() {}

KOrvanTextImageDescriptionDlg* KOrvanTextImageDescriptionDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanTextImageDescriptionDlg>(kKind);
    K_GUARD_END(u"KOrvanTextImageDescriptionDlg::Find")
}

void KOrvanTextImageDescriptionDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // The children are bound by position, so these calls have to keep the order of the window's
    // child list.
    SWindowChildCursor children{this};
    // Kept as a plain window, because OnCancel() needs it whatever its class is.
    m_pFirstChild = children.Next();
    m_pViewer = children.Take<KOrvanTextImageViewer>();
    m_pPrevButton = children.Take<KButtonBase>();
    m_pNextButton = children.Take<KButtonBase>();
    BindClick(m_pPrevButton, [this] { OnPrevPage(); });
    BindClick(m_pNextButton, [this] { OnNextPage(); });
    // Fetched before RefreshRenderString(), which puts this caption in front of the page numbers.
    if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(kPageCaptionUIString, &m_strPageCaption);
    RefreshButtonState();
    RefreshRenderString();
    K_GUARD_END(u"KOrvanTextImageDescriptionDlg::InitWindow")
}

// Restarts at the first page, so an index from a longer tip can't carry over. Null is allowed and
// leaves zero pages.
void KOrvanTextImageDescriptionDlg::SetEventTipData(const SEventTipData* tip) {
    K_GUARD_BEGIN
    m_pEventTip = tip;
    m_nPage = 0;
    m_nPageCount = 0;
    UpdateContent();
    K_GUARD_END(u"KOrvanTextImageDescriptionDlg::SetEventTipData")
}

void KOrvanTextImageDescriptionDlg::UpdateContent() {
    K_GUARD_BEGIN
    if (m_pViewer) m_pViewer->ClearSubWindow();
    if (m_pEventTip) {
        m_nPageCount = int32_t(m_pEventTip->m_vecContents.size());
        // Goes back to the first page when the index lies past the end. With an empty list 0 >= 0
        // holds too, and the page stays 0.
        if (m_nPage >= m_nPageCount) m_nPage = 0;
        if (m_nPageCount > 0 && m_pViewer && CStringInfoManager::Exists()) {
            KBasicString text;
            const int32_t id = m_pEventTip->m_vecContents[size_t(m_nPage)];
            // A negative id has no string to look up; the cast to unsigned would turn it into a
            // huge id.
            if (id >= 0) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(id), text);
            m_pViewer->ParseHelpScript_AddWindow(text);
        }
    } else {
        m_nPage = m_nPageCount = 0;
    }
    RefreshButtonState();
    RefreshRenderString();
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTextImageDescriptionDlg::UpdateContent")
}

// Page 0 of 3 disables only the previous button, page 2 of 3 only the next one (2 + 1 < 3 fails).
// With no pages both are disabled.
void KOrvanTextImageDescriptionDlg::RefreshButtonState() {
    K_GUARD_BEGIN
    if (m_pPrevButton) m_pPrevButton->SetButtonDefaultState(m_nPage < 1 ? eButtonState_Disabled : eButtonState_Normal);
    if (m_pNextButton)
        m_pNextButton->SetButtonDefaultState(m_nPage + 1 < m_nPageCount ? eButtonState_Normal : eButtonState_Disabled);
    K_GUARD_END(u"KOrvanTextImageDescriptionDlg::RefreshButtonState")
}

void KOrvanTextImageDescriptionDlg::RefreshRenderString() {
    K_GUARD_BEGIN
    std::u16string text(m_strPageCaption.View());
    auto decimal = [&](int32_t n) {
        for (char c : std::to_string(n)) text += char16_t(c);
    };
    decimal(m_nPage + 1);
    text += u" / ";
    // An empty tip reads "1 / 1" after the caption, not "1 / 0".
    decimal(m_nPageCount == 0 ? 1 : m_nPageCount);
    m_strPage = KBasicString(text.c_str());
    K_GUARD_END(u"KOrvanTextImageDescriptionDlg::RefreshRenderString")
}

void KOrvanTextImageDescriptionDlg::OnPrevPage() {
    K_GUARD_BEGIN
    if (m_nPage <= 0) return;
    --m_nPage;
    UpdateContent();
    K_GUARD_END(u"KOrvanTextImageDescriptionDlg::OnPrevPage")
}

void KOrvanTextImageDescriptionDlg::OnNextPage() {
    K_GUARD_BEGIN
    if (m_nPage + 1 >= m_nPageCount) return;
    ++m_nPage;
    UpdateContent();
    K_GUARD_END(u"KOrvanTextImageDescriptionDlg::OnNextPage")
}

int KOrvanTextImageDescriptionDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KDialogBase::OnShowWindow(shown);
    if (shown) {
        // The count is only cleared for the moment: UpdateContent() takes it again from the tip,
        // which is kept while the window is hidden.
        m_nPage = m_nPageCount = 0;
        UpdateContent();
    }
    return rc;
    K_GUARD_END(u"KOrvanTextImageDescriptionDlg::OnShowWindow")
}

void KOrvanTextImageDescriptionDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pFirstChild) m_pFirstChild->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    K_GUARD_END(u"KOrvanTextImageDescriptionDlg::OnCancel")
}

int KOrvanTextImageDescriptionDlg::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KDialogBase::OnLButtonDown(origin, cursor);
    return 1;  // a click on the window never reaches the world under it
    K_GUARD_END(u"KOrvanTextImageDescriptionDlg::OnLButtonDown")
}

// The subject and the page text belong to the cached picture, centred on
// x 322 of the window (y 52 and 544): over the back picture, under the
// static texts and the children. A new tip or page marks the window dirty
// (UpdateContent), so they are drawn again only then.
void KOrvanTextImageDescriptionDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KColor white{255, 255, 255, 255};
    auto centred = [&](const KBasicString& text, int32_t y, int32_t size) {
        const int32_t width = int32_t(renderer->CalcTextWidth(text.c_str(), size, 0));
        // The left edge is the centre less half the width: a text 100 wide starts at 322 - 50 =
        // 272.
        renderer->DrawText(kTextCentreX - (width >> 1), y, text.c_str(), &white, 0, 1, size);
    };
    if (m_pEventTip) centred(m_pEventTip->m_strSubject, kSubjectY, 18);
    if (!m_strPage.IsEmpty()) centred(m_strPage, kPageY, 14);
    K_GUARD_END(u"KOrvanTextImageDescriptionDlg::RenderCachedContent")
}
