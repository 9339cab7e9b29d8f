/*
 * Runs the auction window: it binds the layout's children by position, registers four pages with
 * the page manager and lets three buttons choose between them. The page manager's current page is
 * the shared state: Update passes the tick to it, and RefreshSwitchBtnState marks the button that
 * belongs to it. A switch therefore shows the page first and refreshes the buttons after. Opening
 * and closing the window also moves the backpack and guard-key windows.
 */
#include "trade/KOrvanAuctionHouseDlg.h"

#include "base/GuardKeyWindowHooks.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "trade/AuctionHouseManager.h"
#include "trade/AuctionMessages.h"
#include "trade/KAuctionPages.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanAuctionHouseDlg, KDialogBase, 0)

namespace {

// These values go to SetButtonDefaultState and are compared with m_nButtonState, so they have to
// match the states KButtonBase uses.
constexpr int32_t kAuctionSwitchNormal = 0;
constexpr int32_t kAuctionSwitchSelected = 1;
constexpr int32_t kAuctionSwitchDisabled = 2;

bool AuctionSwitchDisabled(const KButtonBase* button) {
    return button && button->m_nButtonState == kAuctionSwitchDisabled;
}

}  // namespace

void KOrvanAuctionHouseDlg::class_PropertiesSetup() {}

KOrvanAuctionHouseDlg* KOrvanAuctionHouseDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanAuctionHouseDlg>(kKind);
    K_GUARD_END(u"KOrvanAuctionHouseDlg::Find")
}

void KOrvanAuctionHouseDlg::InitWindow() {
    K_GUARD_BEGIN
    KDialogBase::InitWindow();
    // A position past the end of the layout gives null, and dynamic_cast turns a child of another
    // class into null as well. The page and button members can therefore be null and are tested
    // before use.
    auto child = [this](int32_t n) { return n < m_vecChild.Count() ? m_vecChild[n] : nullptr; };
    m_pViewAuctionsPage = dynamic_cast<KViewAuctionsVirClass*>(child(0));
    m_pManageBidsPage = dynamic_cast<KManageBidsPage*>(child(1));
    m_pManageAuctionsPage = dynamic_cast<KManageAuctionsPage*>(child(2));
    m_pViewAuctionsPage2 = dynamic_cast<KViewAuctionsVirClass*>(child(3));
    // Both browse pages are registered, though GetViewPage picks one by region. The registration
    // comes before ShowPage below, which refuses a page whose index is still kNoPage.
    for (int32_t i = 0; i < 4; ++i)
        if (auto* page = dynamic_cast<KPropertyPageBase*>(child(i))) {
            m_PageManager.AddPage(page);
            page->ShowWindow(1, 0);
        }
    m_pSpare = child(4);
    m_pBtnView = dynamic_cast<KButtonBase*>(child(5));
    m_pBtnBids = dynamic_cast<KButtonBase*>(child(6));
    m_pBtnAuctions = dynamic_cast<KButtonBase*>(child(7));
    // The handler drops the click's arguments and keeps a copy of the action, which holds the raw
    // dialog pointer, so the dialog has to outlive the button's handler.
    auto bind = [](KButtonBase* button, auto action) {
        if (button) button->m_pfnClickHandler = [action](const KPoint&, const KPoint&, int32_t) { action(); };
    };
    bind(m_pBtnView, [this] { OnSwitchViewAuctionsPage(); });
    bind(m_pBtnBids, [this] { OnSwitchManageBidsPage(); });
    bind(m_pBtnAuctions, [this] { OnSwitchManageAuctionsPage(); });
    // The browse page is current from the start; its page request finds no
    // session yet and stays home (CAuctionHouseManager::SendSessionRequest).
    if (KViewAuctionsVirClass* view = GetViewPage()) ShowPage(view, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanAuctionHouseDlg::InitWindow")
}

// Child 3 serves the English region and child 0 the others; code that shows or clears the browse
// page asks here, so the choice sits in one place.
KViewAuctionsVirClass* KOrvanAuctionHouseDlg::GetViewPage() const {
    K_GUARD_BEGIN
    return KSystemConfig::IsEnglishRegionLoaded() ? m_pViewAuctionsPage2 : m_pViewAuctionsPage;
    K_GUARD_END(u"KOrvanAuctionHouseDlg::GetViewPage")
}

// A null or unregistered page is ignored and the current page stays, so callers may pass a member
// that InitWindow could not bind.
void KOrvanAuctionHouseDlg::ShowPage(KPropertyPageBase* page, int32_t begin) {
    K_GUARD_BEGIN
    if (!page || page->m_wPageIndex == KPropertyPageBase::kNoPage) return;
    m_PageManager.ShowPage(page->m_wPageIndex, begin);
    K_GUARD_END(u"KOrvanAuctionHouseDlg::ShowPage")
}

// Sends the close command with the NPC ID held by the manager and returns the send's result, or -1
// when there is no manager. The window is not hidden here.
int KOrvanAuctionHouseDlg::SendClose() {
    K_GUARD_BEGIN
    if (!CAuctionHouseManager::Exists()) return -1;
    CAuctionHouseManager* manager = CAuctionHouseManager::Instance();
    return manager->SendSessionRequest(eAuctionCmd_Close, SAuctionCloseRequest{manager->m_n64NpcID});
    K_GUARD_END(u"KOrvanAuctionHouseDlg::SendClose")
}

int KOrvanAuctionHouseDlg::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    if (key != 1) return 0;
    SendClose();
    return 1;
    K_GUARD_END(u"KOrvanAuctionHouseDlg::OnKey")
}

void KOrvanAuctionHouseDlg::Update() {
    K_GUARD_BEGIN
    KPropertyPageBase* current = m_PageManager.GetCurrentPage();
    // Leave before the comparisons: a null current page would equal a page member that is null
    // too, and the call would then go through a null pointer.
    if (!current) return;
    if (current == m_pViewAuctionsPage || current == m_pViewAuctionsPage2)
        static_cast<KViewAuctionsVirClass*>(current)->Update();
    else if (current == m_pManageBidsPage)
        m_pManageBidsPage->Update();
    else if (current == m_pManageAuctionsPage)
        m_pManageAuctionsPage->Update();
    K_GUARD_END(u"KOrvanAuctionHouseDlg::Update")
}

void KOrvanAuctionHouseDlg::SwitchToFirstPage() {
    K_GUARD_BEGIN
    ShowPage(GetViewPage(), 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanAuctionHouseDlg::SwitchToFirstPage")
}

void KOrvanAuctionHouseDlg::SwitchToManageBidsPage() {
    K_GUARD_BEGIN
    ShowPage(m_pManageBidsPage, 0);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanAuctionHouseDlg::SwitchToManageBidsPage")
}

void KOrvanAuctionHouseDlg::ClearData() {
    K_GUARD_BEGIN
    if (KViewAuctionsVirClass* view = GetViewPage()) view->ClearData();
    K_GUARD_END(u"KOrvanAuctionHouseDlg::ClearData")
}

// Sets the three buttons back to normal before marking one, so the button of the previous page
// loses its mark. With no current page none is marked; a page that matches no member is logged.
void KOrvanAuctionHouseDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    for (KButtonBase* button : {m_pBtnView, m_pBtnBids, m_pBtnAuctions})
        if (button) button->SetButtonDefaultState(kAuctionSwitchNormal);
    KPropertyPageBase* current = m_PageManager.GetCurrentPage();
    KButtonBase* selected = nullptr;
    if (!current) return;
    if (current == m_pViewAuctionsPage || current == m_pViewAuctionsPage2)
        selected = m_pBtnView;
    else if (current == m_pManageBidsPage)
        selected = m_pBtnBids;
    else if (current == m_pManageAuctionsPage)
        selected = m_pBtnAuctions;
    else
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"KOrvanAuctionHouseDlg::RefreshSwitchBtnState: no such page\n");
    if (selected) selected->SetButtonDefaultState(kAuctionSwitchSelected);
    K_GUARD_END(u"KOrvanAuctionHouseDlg::RefreshSwitchBtnState")
}

void KOrvanAuctionHouseDlg::OnSwitchViewAuctionsPage() {
    K_GUARD_BEGIN
    if (AuctionSwitchDisabled(m_pBtnView)) return;
    ShowPage(GetViewPage(), 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanAuctionHouseDlg::OnSwitchViewAuctionsPage")
}

void KOrvanAuctionHouseDlg::OnSwitchManageBidsPage() {
    K_GUARD_BEGIN
    if (AuctionSwitchDisabled(m_pBtnBids)) return;
    ShowPage(m_pManageBidsPage, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanAuctionHouseDlg::OnSwitchManageBidsPage")
}

void KOrvanAuctionHouseDlg::OnSwitchManageAuctionsPage() {
    K_GUARD_BEGIN
    if (AuctionSwitchDisabled(m_pBtnAuctions)) return;
    ShowPage(m_pManageAuctionsPage, 1);
    RefreshSwitchBtnState();
    K_GUARD_END(u"KOrvanAuctionHouseDlg::OnSwitchManageAuctionsPage")
}

int KOrvanAuctionHouseDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    if (CTipManager::Exists()) CTipManager::Instance()->SetTip2Enable(shown ? 1 : 0, kKind);
    if (shown) {
        // Each opening starts with an empty browse page. The current page is not changed here, so
        // the buttons are refreshed to match whichever page was left open.
        ClearData();
        RefreshSwitchBtnState();
        if (windows) {
            windows->ShowDialog(0x12, kBackpackKind, 0);
            KWindowManager::NotifyGameUIEvent(0);
            // The guard-key window, when the layout has one, steps aside.
            if (windows->GetDialog(kGuardKeyKind)) windows->ShowDialog(1, kGuardKeyKind, 0);
        }
    } else if (windows) {
        // Mirrors the opening branch: code 0x12 brought the backpack up, 1 puts it away, and the
        // UI event goes from 0 to 1.
        windows->ShowDialog(1, kBackpackKind, 0);
        KWindowManager::NotifyGameUIEvent(1);
        // The guard-key window comes back up to date.
        SGuardKeyWindowHooks::UpdateUI();
    }
    return result;
    K_GUARD_END(u"KOrvanAuctionHouseDlg::OnShowWindow")
}

void KOrvanAuctionHouseDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // Before the cache is built again the pages move to the front of the
    // children, so they are drawn under the window's other children.
    if (!m_bCacheValid) m_PageManager.RenderButtomProcess(this);
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanAuctionHouseDlg::RenderWindow")
}
