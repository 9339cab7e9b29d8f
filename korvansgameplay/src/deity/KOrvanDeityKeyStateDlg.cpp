// The deity-key state window's frame: its two pages, the tabs and the close
// button; both forms share these bodies.
#include "deity/KOrvanDeityKeyStateDlg.h"

#include "core/KException.h"

#include "base/OrvansDialogKinds_Deity.h"
#include "base/SysFunctionManager.h"
#include "base/WindowChildCursor.h"
#include "bridge/GameClientBridge.h"
#include "deity/KOrvanGuardKeyDlg.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "ui/KButtonBase.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

// KOrvanDeityKeyStateDlg and KOrvanDeityKeyStateExtendDlg both derive from
// KOrvanDeityKeyStateVirClass, which holds the shared bodies. Find therefore returns the base
// type, whichever form the region uses.
IMPLEMENT_KRUNTIME_CLASS(KDeityKeyVirClass, KPropertyPageBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KDeityKeyPage, KDeityKeyVirClass, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanDeityKeyStateVirClass, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanDeityKeyStateDlg, KOrvanDeityKeyStateVirClass, 0)

const uint16_t KOrvanDeityKeyStateDlg::kKind = eDialog_DeityKeyStateDlg;
IMPLEMENT_KRUNTIME_CLASS(KOrvanDeityKeyStateExtendDlg, KOrvanDeityKeyStateVirClass, 0)

const uint16_t KOrvanDeityKeyStateExtendDlg::kKind = eDialog_DeityKeyStateExtendDlg;

void KDeityKeyPage::class_PropertiesSetup() {}
void KOrvanDeityKeyStateVirClass::class_PropertiesSetup() {}
void KOrvanDeityKeyStateDlg::class_PropertiesSetup() {}
void KOrvanDeityKeyStateExtendDlg::class_PropertiesSetup() {}

namespace {

constexpr int kDeityStateLogCategory = 13;

// The null test lets RefreshSwitchBtnState set both tabs even when the layout has no DNA tab.
void SetTabState(KButtonBase* button, int32_t state) {
    if (button) button->SetButtonDefaultState(state);
}

}  // namespace

uint16_t KOrvanDeityKeyStateVirClass::RegionKind() { K_GUARD_BEGIN return DeityKeyStateDlgKind();  K_GUARD_END(u"KOrvanDeityKeyStateVirClass::RegionKind") }

namespace {

// Both hooks are assigned in one comma expression during static initialisation; its last operand
// gives the constant its value. The lambdas look the windows up on each call, since none exists
// yet at that time.
const bool g_bDeityKeyStateHooksSet = (SDeityKeyStateHooks::s_pfnToggleStateWindow =
                                           [](int32_t showDNAPage) {
                                               if (KOrvanDeityKeyStateVirClass* window =
                                                       KOrvanDeityKeyStateVirClass::Find()) {
                                                   window->SetShowDNAPage(showDNAPage);
                                                   window->ToggleShow();
                                               }
                                           },
                                       SDeityKeyStateHooks::s_pfnDeityFunctionsOpened =
                                           [] {
                                               if (KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find())
                                                   panel->UpdateGuardKeyUI();
                                               // The guard-key panel above is refreshed even when
                                               // this window is closed; the page is revealed just
                                               // when the window is open.
                                               KOrvanDeityKeyStateVirClass* window = KOrvanDeityKeyStateVirClass::Find();
                                               if (window && !window->IsHidden() && window->GetDeityKeyPage())
                                                   window->GetDeityKeyPage()->RevealPage();
                                           },
                                       true);

}  // namespace

KOrvanDeityKeyStateVirClass* KOrvanDeityKeyStateVirClass::Find() {
    K_GUARD_BEGIN
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanDeityKeyStateVirClass>(RegionKind())
                                    : nullptr;
    K_GUARD_END(u"KOrvanDeityKeyStateVirClass::Find")
}

void KOrvanDeityKeyStateVirClass::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    if (m_vecChild.Count() == 0) return;
    // The cursor hands out children in layout order: deity-key page, DNA page, close button, key
    // tab, then DNA tab. A new child placed between them shifts the ones after it.
    SWindowChildCursor c{this};
    m_pDeityKeyPage = c.Take<KDeityKeyPage>();
    m_pDNAViewPage = c.Take<KDeityKeyDNAViewPage>();
    m_pCloseBtn = c.Take<KButtonBase>();
    m_pKeyTabBtn = c.Take<KButtonBase>();
    // A page joins the manager together with its tab. Four children give the key page and its tab;
    // the DNA page is added with the fifth child. With fewer than four, no page is registered.
    if (m_vecChild.Count() >= 4) {
        if (m_pDeityKeyPage) m_PageManager.AddPage(m_pDeityKeyPage);
        BindClick(m_pKeyTabBtn, [this] { OnSwitchPage1(); });
    }
    if (m_vecChild.Count() >= 5) {
        m_pDNATabBtn = c.Take<KButtonBase>();
        if (m_pDNAViewPage) m_PageManager.AddPage(m_pDNAViewPage);
        BindClick(m_pDNATabBtn, [this] { OnSwitchPage2(); });
    }
    BindClick(m_pCloseBtn, [this] { OnCancel(); });
    K_GUARD_END(u"KOrvanDeityKeyStateVirClass::InitWindow")
}

int KOrvanDeityKeyStateVirClass::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown) {
        // Showing the window by whatever route ends a pending return, so a later ReturnFrom does
        // nothing.
        m_wHiddenFor = 0;
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (m_pKeyTabBtn) m_pKeyTabBtn->m_bHidden = 0;
        if (m_pDNATabBtn) m_pDNATabBtn->m_bHidden = 0;
        KBasicString title;
        if (KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(kTitleString, &title);
        SetStaticText(title, 0);
        // Opening starts on the deity-key page when there is one. The tab states are derived from
        // the manager's current page, so they are refreshed after the page is shown.
        if (m_pDeityKeyPage) m_PageManager.ShowPage(m_pDeityKeyPage->m_wPageIndex, 1);
        RefreshSwitchBtnState();
    } else {
        m_PageManager.HideAllPage();
        if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    }
    return result;
    K_GUARD_END(u"KOrvanDeityKeyStateVirClass::OnShowWindow")
}

void KOrvanDeityKeyStateVirClass::HideFor(uint16_t kind) {
    // HideFor and ReturnFrom are a pair: the window steps aside for another dialog and remembers
    // its kind, then comes back when that same kind is reported.
    K_GUARD_BEGIN
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, GetDialogKind(), 0);
    m_wHiddenFor = kind;
    K_GUARD_END(u"KOrvanDeityKeyStateVirClass::HideFor")
}

void KOrvanDeityKeyStateVirClass::ReturnFrom(uint16_t kind) {
    // Zero stands for nothing remembered; without the first test, ReturnFrom(0) would match it and
    // open a window that had not stepped aside. After HideFor(50), ReturnFrom(60) does nothing and
    // ReturnFrom(50) shows the window.
    K_GUARD_BEGIN
    if (kind == 0 || kind != m_wHiddenFor) return;
    m_wHiddenFor = 0;
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Show, GetDialogKind(), 0);
    K_GUARD_END(u"KOrvanDeityKeyStateVirClass::ReturnFrom")
}

void KOrvanDeityKeyStateVirClass::RefreshSwitchBtnState() {
    // Both tabs are reset first, then the current page's tab gets state 1. The switch test comes
    // last so that state 2 overrides what the page choice set on the DNA tab; the tab handlers
    // refuse a button in state 2.
    K_GUARD_BEGIN
    SetTabState(m_pKeyTabBtn, 0);
    SetTabState(m_pDNATabBtn, 0);
    KPropertyPageBase* current = m_PageManager.GetCurrentPage();
    // A page the layout lacks is null, and a null current page would match it if current were not
    // tested as well.
    if (current && current == m_pDNAViewPage) {
        SetTabState(m_pDNATabBtn, 1);
    } else if (current && current == m_pDeityKeyPage) {
        SetTabState(m_pKeyTabBtn, 1);
    } else {
        // A layout without its pages: the window shows no page, it goes on.
        CLogManager::Instance()->LogMessage(LOG_ERROR, kDeityStateLogCategory,
                                            u"KOrvanDeityKeyStateVirClass::RefreshSwitchBtnState() no current page "
                                            u"(dialog %d, %d children)\n",
                                            int32_t(GetDialogKind()), int32_t(m_vecChild.Count()));
    }
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEDNAKEY)) SetTabState(m_pDNATabBtn, 2);
    K_GUARD_END(u"KOrvanDeityKeyStateVirClass::RefreshSwitchBtnState")
}

void KOrvanDeityKeyStateVirClass::OnSwitchPage1() {
    K_GUARD_BEGIN
    if (!m_pKeyTabBtn || m_pKeyTabBtn->m_nButtonState == 2) return;
    if (m_pDeityKeyPage) m_PageManager.ShowPage(m_pDeityKeyPage->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanDeityKeyStateVirClass::OnSwitchPage1")
}

void KOrvanDeityKeyStateVirClass::OnSwitchPage2() {
    // The switch is asked again here, since the button state dates from the last refresh.
    K_GUARD_BEGIN
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEDNAKEY) || !m_pDNATabBtn || m_pDNATabBtn->m_nButtonState == 2)
        return;
    SetShowDNAPage(1);
    if (m_pDNAViewPage) m_PageManager.ShowPage(m_pDNAViewPage->m_wPageIndex, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanDeityKeyStateVirClass::OnSwitchPage2")
}

void KOrvanDeityKeyStateVirClass::SetPageShowSound() { m_strShowSound = u"MSYS.005"; }

void KOrvanDeityKeyStateVirClass::OnCancel() {
    // A close button in state 2 refuses, but a missing one does not: the window can still be
    // closed.
    K_GUARD_BEGIN
    if (m_pCloseBtn && m_pCloseBtn->m_nButtonState == 2) return;
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    // Window 263 closes the region's form (287 in English-language regions);
    // window 287 closes itself.
    const uint16_t kind = GetDialogKind() == KOrvanDeityKeyStateDlg::kKind ? RegionKind() : GetDialogKind();
    if (KWindowManager::Exists()) KWindowManager::Instance()->ShowDialog(eShow_Hide, kind, 0);
    K_GUARD_END(u"KOrvanDeityKeyStateVirClass::OnCancel")
}

void KOrvanDeityKeyStateVirClass::RenderWindow(const KPoint& origin, int32_t mode) {
    // A hidden window leaves before the page manager runs. The manager's pass comes before the
    // base drawing, so what the window draws itself lands over it.
    K_GUARD_BEGIN
    if (m_bHidden) return;
    m_PageManager.RenderButtomProcess(this);
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanDeityKeyStateVirClass::RenderWindow")
}

void KOrvanDeityKeyStateVirClass::OnMoved(int32_t dx, int32_t dy) {
    // Moves and UI events go to the current page alone; the other page is not told about them, and
    // with no current page nothing happens.
    K_GUARD_BEGIN
    if (KPropertyPageBase* page = m_PageManager.GetCurrentPage()) page->OnMoved(dx, dy);
    K_GUARD_END(u"KOrvanDeityKeyStateVirClass::OnMoved")
}

void KOrvanDeityKeyStateVirClass::OnGameUIEvent(int32_t event) {
    K_GUARD_BEGIN
    if (KPropertyPageBase* page = m_PageManager.GetCurrentPage()) page->OnGameUIEvent(event);
    K_GUARD_END(u"KOrvanDeityKeyStateVirClass::OnGameUIEvent")
}
