/*
 * Runs a dialog with a build page and a produce page, two buttons to switch between them and a
 * title naming the selected castle. A click on a switch button does not change the page: it sends
 * a request for the castle in m_byListSelector through CDomesticAffairsManager. The page changes
 * in SetShowBuildPageProp and SetShowProducePageProp, which also take over the page's background
 * picture and mark the matching button. InitWindow has to run first, because it finds the children
 * and registers the pages whose slots those methods use.
 */
#include "pvp/KOrvanDomesticAffairsDlg.h"

#include "DomesticAffairsSupport.h"

#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "pvp/DomesticAffairsManager.h"
#include "pvp/KOrvanDomesticAffairsDlg_Build.h"
#include "pvp/KOrvanDomesticAffairsDlg_Produce.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanDomesticAffairsDlg, KDialogBase, 0)



void KOrvanDomesticAffairsDlg::class_PropertiesSetup() {}

KOrvanDomesticAffairsDlg* KOrvanDomesticAffairsDlg::Find() {
    return KWindowManager::Find<KOrvanDomesticAffairsDlg>(kKind);
}

// Children are taken by their position in the layout, so the indices must follow its order. A
// missing child or one of another class becomes null, and the rest of the dialog tests for that.
void KOrvanDomesticAffairsDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pFirstChild = child(0);
    m_pHelpBtn = dynamic_cast<KButtonBase*>(child(1));
    m_pBuildBtn = dynamic_cast<KButtonBase*>(child(2));
    m_pProduceBtn = dynamic_cast<KButtonBase*>(child(3));
    m_pBuildPage = dynamic_cast<KBuildPage*>(child(4));
    m_pProducePage = dynamic_cast<KProducePage*>(child(5));
    domestic_ui::Bind(m_pHelpBtn, [this] { OnOpenHelpDlg(); });
    domestic_ui::Bind(m_pBuildBtn, [this] { OnSwitchToBuildPage(); });
    domestic_ui::Bind(m_pProduceBtn, [this] { OnSwitchToProducePage(); });
    // A slot is assigned only when its page exists; the show methods compare it with kNoPage
    // before using it.
    if (m_pBuildPage) m_wBuildSlot = m_Pages.AddPage(m_pBuildPage);
    if (m_pProducePage) m_wProduceSlot = m_Pages.AddPage(m_pProducePage);
    // The three castle names must have consecutive text ids, starting at kFirstCastleName.
    for (int32_t c = 0; c < 3; ++c) m_astrCastleName[c] = domestic_text::UIText(kFirstCastleName + c);
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::InitWindow")
}

// Reads the stored castle names again and passes the call on to both pages. The title's leading
// text needs no reload, as TitleText looks it up on each call.
void KOrvanDomesticAffairsDlg::LoadTexts() {
    K_GUARD_BEGIN
    for (int32_t c = 0; c < 3; ++c) m_astrCastleName[c] = domestic_text::UIText(kFirstCastleName + c);
    if (m_pBuildPage) m_pBuildPage->LoadTexts();
    if (m_pProducePage) m_pProducePage->LoadTexts();
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::LoadTexts")
}

KBasicString KOrvanDomesticAffairsDlg::TitleText() const {
    K_GUARD_BEGIN
    if (m_byListSelector > 2) return KBasicString();
    KBasicString title = domestic_text::UIText(kTitleText);
    title += m_astrCastleName[m_byListSelector];
    return title;
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::TitleText")
}

void KOrvanDomesticAffairsDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::RenderWindow")
}

// The title goes into the dialog's cache, in the dialog's own coordinates:
// centred on x 382 at y 73. A reply that changes the castle marks the
// cache dirty through its page.
void KOrvanDomesticAffairsDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    const KBasicString title = TitleText();
    if (!renderer || title.IsEmpty()) return;
    const KColor white{255, 255, 255, 255};
    // Measured with the same 14 that DrawText gets, or the centring would be off. With kTitleX at
    // 382, a width of 101 gives 50.5, cut to 50, so the text starts at x 332.
    const float width = renderer->CalcTextWidth(title.c_str(), 14, 0);
    renderer->DrawText(kTitleX - int32_t(width / 2.0f), kTitleY, title.c_str(), &white, int32_t(0), 1, 14);
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::RenderCachedContent")
}

int KOrvanDomesticAffairsDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    // Each opening starts on the build page, whichever page was up when the dialog was hidden.
    if (shown) SetShowBuildPageProp();
    return result;
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::OnShowWindow")
}

// Switches the page locally, without sending a request.
void KOrvanDomesticAffairsDlg::SetShowBuildPageProp() {
    K_GUARD_BEGIN
    if (m_wBuildSlot != KPropertyPageManager::kNoPage) m_Pages.ShowPage(m_wBuildSlot, 1);
    // The dialog's own tile takes the picture name of the page's first cut picture, so the
    // background changes with the page. If any link in the chain is null, the old picture stays.
    if (m_pBuildPage && m_pBuildPage->m_pSpellTile && m_pSpellTile && m_pBuildPage->m_pSpellTile->AccessCutPic(0))
        m_pSpellTile->CutPicSetName(0, m_pBuildPage->m_pSpellTile->AccessCutPic(0)->m_strPicName);
    // Must come after ShowPage, since it reads the current page from m_Pages.
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::SetShowBuildPageProp")
}

// Counterpart of SetShowBuildPageProp for the produce page, with the same order of steps.
// OnSwitchToProducePage does not call it; it only sends the request.
void KOrvanDomesticAffairsDlg::SetShowProducePageProp() {
    K_GUARD_BEGIN
    if (m_wProduceSlot != KPropertyPageManager::kNoPage) m_Pages.ShowPage(m_wProduceSlot, 1);
    if (m_pProducePage && m_pProducePage->m_pSpellTile && m_pSpellTile && m_pProducePage->m_pSpellTile->AccessCutPic(0))
        m_pSpellTile->CutPicSetName(0, m_pProducePage->m_pSpellTile->AccessCutPic(0)->m_strPicName);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::SetShowProducePageProp")
}

// Sets both buttons to 0, then the one for the current page to 1, so at most one stays marked.
void KOrvanDomesticAffairsDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    if (m_pBuildBtn) m_pBuildBtn->SetButtonDefaultState(0);
    if (m_pProduceBtn) m_pProduceBtn->SetButtonDefaultState(0);
    const KPropertyPageBase* shown = m_Pages.GetCurrentPage();
    // The test of shown matters: with no current page and no build page, two null pointers would
    // compare equal and the button would be marked.
    if (shown && shown == m_pBuildPage && m_pBuildBtn) m_pBuildBtn->SetButtonDefaultState(1);
    if (shown && shown == m_pProducePage && m_pProduceBtn) m_pProduceBtn->SetButtonDefaultState(1);
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::RefreshSwitchBtnState")
}

// A button in state 2 ignores the click, and so does the dialog when there is no manager.
// Otherwise only the request goes out, and the page on show and the button marks stay as they are.
void KOrvanDomesticAffairsDlg::OnSwitchToBuildPage() {
    K_GUARD_BEGIN
    if ((m_pBuildBtn && m_pBuildBtn->m_nButtonState == 2) || !CDomesticAffairsManager::Exists()) return;
    CDomesticAffairsManager::Instance()->C2CSRequestUpdateBuildPage(m_byListSelector, 1);
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::OnSwitchToBuildPage")
}

void KOrvanDomesticAffairsDlg::OnSwitchToProducePage() {
    K_GUARD_BEGIN
    if ((m_pProduceBtn && m_pProduceBtn->m_nButtonState == 2) || !CDomesticAffairsManager::Exists()) return;
    CDomesticAffairsManager::Instance()->C2CSRequestUpdateProducePage(m_byListSelector, 1);
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::OnSwitchToProducePage")
}

void KOrvanDomesticAffairsDlg::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    // The region decides which of the two help dialogs is looked up. Both are used through
    // KOrvanHelpVirClass, so the steps below are the same for either.
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    auto* help = KWindowManager::Instance()->FindDialog<KOrvanHelpVirClass>(english ? KOrvanHelpExtendDlg::kKind
                                                                                      : KOrvanHelpDlg::kKind);
    if (!help) return;
    help->ShowWindow(eShow_Show, 0);
    help->ShowExposition(kHelpEntry);
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::OnOpenHelpDlg")
}

void KOrvanDomesticAffairsDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pFirstChild) m_pFirstChild->OnLeaveWindow();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kKind, 0);
    // Stands outside the window manager test, so the NPC function is ended even when there was no
    // manager to hide the dialog.
    CDomesticAffairsManager::EndNpcFunction(61);
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::OnCancel")
}

// Appends to the list without clearing it. It shares TitleText with RenderCachedContent, so the
// text reported matches the one drawn.
void KOrvanDomesticAffairsDlg::GetDrawnTexts(KVector<KBasicString>& out) {
    K_GUARD_BEGIN
    const KBasicString title = TitleText();
    if (!title.IsEmpty()) out.PushBack(title);
    K_GUARD_END(u"KOrvanDomesticAffairsDlg::GetDrawnTexts")
}
