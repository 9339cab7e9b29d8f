/*
 * Runs the tabbed character dialog: binds the layout's children to pages, tabs and buttons,
 * switches between pages and refreshes those on view. InitWindow fills the page and tab arrays by
 * child position, so the methods after it depend on the layout's order. A tab click goes to
 * ClickTab, while OnSwitchPage turns a tab number into a page id, shows that page and repaints the
 * tabs. Point reduction is a special mode, asked of the state page, in which repainting the tabs
 * and opening on the role page are skipped. State, title and life-skill pages are reached through
 * function pointers that may be unset.
 */
#include "character/KOrvanCharStateDlg.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "base/OrvansDialogKinds_Character.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ModifyManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "ui/KButtonBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KOrvanHelpDlg.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KSubAttribString, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanCharStateDlg, KDialogBase, 0)

const uint16_t KOrvanCharStateDlg::kKind = eDialog_CharStateDlg;
// Registered as derived from KOrvanCharStateDlg, so the IsKindOf test in Find accepts this dialog
// too.
IMPLEMENT_KRUNTIME_CLASS(KOrvanCharStateExtendDlg, KOrvanCharStateDlg, 0)

const uint16_t KOrvanCharStateExtendDlg::kKind = eDialog_CharStateExtendDlg;

void KSubAttribString::class_PropertiesSetup() {}
void KOrvanCharStateDlg::class_PropertiesSetup() {}
void KOrvanCharStateExtendDlg::class_PropertiesSetup() {}

namespace {

// Depth-first search below the given window, which is not tested itself. A child is tested before
// its own descendants, and the first match ends the search.
KRolePage* CharStateFindRolePage(KWindowBase* window) {
    for (KWindowBase* child : window->m_vecChild) {
        if (!child) continue;
        if (child->IsKindOf(KRUNTIME_CLASS(KRolePage))) return static_cast<KRolePage*>(child);
        if (KRolePage* page = CharStateFindRolePage(child)) return page;
    }
    return nullptr;
}

void CharStateDebug(const KBasicString& text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text.c_str());
}

KWindowManager* CharStateWindows() { return KWindowManager::Exists() ? KWindowManager::Instance() : nullptr; }

// A null window is ignored, so callers can pass buttons that InitWindow could not bind.
void CharStateShow(KWindowBase* window, bool shown) {
    if (window) window->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

bool HelpButtonShown() {
    const int32_t open = KSystemConfig::Instance()->m_nOpenVersion;
    return open == 1 || open == 2;
}

// Tab t (0-based) shows this page id.
constexpr int32_t kTabPage[KOrvanCharStateDlg::kMaxPages] = {0, 1, 3, 2, 4, 5, 6};

}  // namespace

// ---------------------------------------------------------------- KSubAttribString

int KSubAttribString::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    int32_t index = 0;
    // Without the attribute the tip index keeps its value. A larger number is cut to its low byte:
    // 258 becomes 2.
    if (element && LayoutReadInt(element, "ShowIndex", index)) m_byTipIndex = uint8_t(index & 0xFF);
    // Goes before the alignment step, which works from this window's x, alignment code and texts.
    const int rc = KWindowBase::XMLSetProperties(element);
    MoveToX(AdjustHAlign(m_nX), 0);
    return rc;
    K_GUARD_END(u"KSubAttribString::XMLSetProperties")
}

// Treats x as an anchor and returns the left edge for it, setting m_nWidth to the widest text on
// the way. With x 200 and a widest text of 60, code 1 gives 140 and code 4 gives 170. Code 6
// returns early and leaves the width alone.
int32_t KSubAttribString::AdjustHAlign(int32_t x) {
    K_GUARD_BEGIN
    if (m_nHAlign == 6) return x;
    // Stays 0 without a renderer or without texts; the width then becomes 0 and x comes back
    // unshifted.
    int32_t widest = 0;
    if (KRenderInterface* renderer = g_KRenderInterface)
        for (int32_t i = 0; i < GetStaticTextCount(); ++i)
            widest = std::max(widest, int32_t(renderer->CalcTextWidth(GetStaticText(i).c_str(), 14, 0)));
    m_nWidth = widest;
    if (m_nHAlign == 1) return x - widest;
    if (m_nHAlign == 4) return x - (widest >> 1);
    return x;
    K_GUARD_END(u"KSubAttribString::AdjustHAlign")
}

void KSubAttribString::OnIntoWindow() {
    K_GUARD_BEGIN
    if (!IsHidden() && CTipManager::Exists()) {
        const KPoint at = GetWindowPos();
        // The tip manager answers non-zero when it could show nothing.
        if (CTipManager::Instance()->ShowTip(at, this, m_byTipIndex, m_nWidth, m_nHeight) != 0)
            CharStateDebug(KBasicString(u"Debug: KSubAttribString ShowTip"));
    }
    OnDirtyNotify();
    K_GUARD_END(u"KSubAttribString::OnIntoWindow")
}

void KSubAttribString::OnLeaveWindow() {
    K_GUARD_BEGIN
    KWindowBase::OnLeaveWindow();
    if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
    OnDirtyNotify();
    K_GUARD_END(u"KSubAttribString::OnLeaveWindow")
}

// ---------------------------------------------------------------- the dialog

KOrvanCharStateDlg* KOrvanCharStateDlg::Find() {
    K_GUARD_BEGIN
    KWindowManager* windows = CharStateWindows();
    if (!windows) return nullptr;
    // The kind is asked of CModifyManager because two dialog classes here have a kind of their
    // own.
    KDialogBase* dialog = windows->GetDialog(CModifyManager::CharStateDialogKind());
    return dialog && dialog->IsKindOf(KRUNTIME_CLASS(KOrvanCharStateDlg)) ? static_cast<KOrvanCharStateDlg*>(dialog)
                                                                          : nullptr;
    K_GUARD_END(u"KOrvanCharStateDlg::Find")
}

KRolePage* KOrvanCharStateDlg::GetRolePage() { K_GUARD_BEGIN return CharStateFindRolePage(this);  K_GUARD_END(u"KOrvanCharStateDlg::GetRolePage") }

// Tab and page order differ in the middle: tab 2 gives page 3 and tab 3 gives page 2. A tab out of
// range gives -1.
int32_t KOrvanCharStateDlg::TabPageId(int32_t tab) { K_GUARD_BEGIN return tab >= 0 && tab < kMaxPages ? kTabPage[tab] : -1;  K_GUARD_END(u"KOrvanCharStateDlg::TabPageId") }

// The inverse of TabPageId. The table holds each id once, so a page id has exactly one tab.
int32_t KOrvanCharStateDlg::PageIdTab(int32_t pageId) {
    K_GUARD_BEGIN
    for (int32_t t = 0; t < kMaxPages; ++t)
        if (kTabPage[t] == pageId) return t;
    return -1;
    K_GUARD_END(u"KOrvanCharStateDlg::PageIdTab")
}

// The mode lives in the state page, not in this dialog; without that page or its function the
// answer is 0.
int32_t KOrvanCharStateDlg::IsPointReduction() const {
    K_GUARD_BEGIN
    KPropertyPageBase* state = m_apPage[ePage_State];
    return state && s_pfnStatePageInReduction ? s_pfnStatePageInReduction(state) : 0;
    K_GUARD_END(u"KOrvanCharStateDlg::IsPointReduction")
}

void KOrvanCharStateDlg::InitWindow() {
    K_GUARD_BEGIN
    const int32_t pages = PageCount();
    // Six pages need 15 children: pages at 0 to 5, the close button at 6, tabs at 7 to 12, help at
    // 13 and the side window at 14. Seven pages need 17.
    const int32_t expected = 2 * pages + 3;  // pages, close, tabs, help, side window
    const int32_t count = m_vecChild.Count();
    // A short layout is only logged; binding still goes on with the children there are. Extra
    // children are accepted.
    if (count < expected)
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s::InitWindow() the layout gives %d of %d children\n",
                                            DebugName(), count, expected);
    // Binding stops at the first missing child or one of another class.
    int32_t next = 0;
    // Hands out the children in layout order. After one failure next stays at -1 and later calls
    // return null, so a wrong child can't shift the ones behind it into the wrong members.
    auto take = [&](const KRuntimeClass* cls) -> KWindowBase* {
        if (next < 0 || next >= count) {
            next = -1;
            return nullptr;
        }
        KWindowBase* w = m_vecChild[next];
        if (!w || !w->IsKindOf(cls)) {
            CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s::InitWindow() child %d is not a %s\n",
                                                DebugName(), next, cls->m_pszClassName);
            next = -1;
            return nullptr;
        }
        ++next;
        return w;
    };
    for (int32_t p = 0; p < pages; ++p) {
        auto* page = static_cast<KPropertyPageBase*>(take(KRUNTIME_CLASS(KPropertyPageBase)));
        if (!page) break;
        m_apPage[p] = page;
        // Pages are added in index order, and ShowPage is later called with the same index.
        m_PageManager.AddPage(page);
        // Only the current page shows.
        page->ShowWindow(eShow_Hide, 0);
    }
    m_pCloseBtn = static_cast<KButtonBase*>(take(KRUNTIME_CLASS(KButtonBase)));
    if (m_pCloseBtn) m_pCloseBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnCancel(); };
    for (int32_t t = 0; t < pages; ++t) {
        m_apTab[t] = static_cast<KButtonBase*>(take(KRUNTIME_CLASS(KButtonBase)));
        if (!m_apTab[t]) break;
        // Captures t by value, so each button keeps its own tab number after the loop.
        m_apTab[t]->m_pfnClickHandler = [this, t](const KPoint&, const KPoint&, int32_t) { ClickTab(t); };
    }
    m_pHelpBtn = static_cast<KButtonBase*>(take(KRUNTIME_CLASS(KButtonBase)));
    m_pSideWindow = take(KRUNTIME_CLASS(KWindowBase));
    if (CSysFunctionManager::IsSwitchOn(FO_ENABLEMULTIPLEJOB)) {
        // Only the six-page dialog moves its tabs 10 to the left; with seven pages they stay where
        // the layout put them.
        if (pages == 6)
            for (int32_t t = 0; t < 6; ++t)
                if (m_apTab[t]) m_apTab[t]->MoveToDelta(-10, 0);
        CharStateShow(m_apTab[ePage_MultiCareer], true);
    }
    if (m_pHelpBtn) {
        m_pHelpBtn->m_pfnClickHandler = [this](const KPoint&, const KPoint&, int32_t) { OnOpenHelpDlg(); };
        CharStateShow(m_pHelpBtn, HelpButtonShown());
    }
    K_GUARD_END(u"KOrvanCharStateDlg::InitWindow")
}

// Returns 0 once the page shows. Each refusal returns -1 before anything has changed.
int KOrvanCharStateDlg::OnSwitchPage(int32_t tab) {
    K_GUARD_BEGIN
    if (tab < 0 || tab >= PageCount()) return -1;
    // A disabled tab also refuses calls made from code. That is what keeps the tabs disabled by
    // ShowPointReductionUI from leaving the state page.
    if (m_apTab[tab] && m_apTab[tab]->m_nButtonState == eButtonState_Disabled) return -1;
    const int32_t pageId = kTabPage[tab];
    if (!m_apPage[pageId]) return -1;
    m_PageManager.ShowPage(uint16_t(pageId), 1);
    // The help button belongs to the first tab only, and there it still depends on the configured
    // version.
    CharStateShow(m_pHelpBtn, tab == 0 && HelpButtonShown());
    RefreshSwitchBtnState();
    return 0;
    K_GUARD_END(u"KOrvanCharStateDlg::OnSwitchPage")
}

// Takes a page id, not a tab, and ends in the tab's click path: page 2 becomes tab 3 and so calls
// OnSwitchPage4.
int KOrvanCharStateDlg::RefreshSwitchPage(int32_t pageId) {
    K_GUARD_BEGIN
    if (pageId < 0 || pageId >= PageCount() || !m_apPage[pageId]) {
        KBasicString line;
        line.sprintf(u"Debug: %s::RefreshSwitchPage() ePageID", DebugName());
        CharStateDebug(line);
        return -1;
    }
    return ClickTab(PageIdTab(pageId));
    K_GUARD_END(u"KOrvanCharStateDlg::RefreshSwitchPage")
}

int KOrvanCharStateDlg::ClickTab(int32_t tab) {
    K_GUARD_BEGIN
    switch (tab) {
        case 0: return OnSwitchPage1();
        case 1: return OnSwitchPage2();
        case 2: return OnSwitchPage3();
        case 3: return OnSwitchPage4();
        case 4: return OnSwitchPage5();
        case 5: return OnSwitchPage6();
        default: return -1;
    }
    K_GUARD_END(u"KOrvanCharStateDlg::ClickTab")
}

// Adds the seventh tab, which the base would answer with -1, and hands the others down.
int KOrvanCharStateExtendDlg::ClickTab(int32_t tab) {
    K_GUARD_BEGIN
    return tab == 6 ? OnSwitchPage7() : KOrvanCharStateDlg::ClickTab(tab);
    K_GUARD_END(u"KOrvanCharStateExtendDlg::ClickTab")
}

// Finds the pressed tab by comparing the manager's current page with the bound ones. It does
// nothing during point reduction, since the loop at the end would enable the disabled tabs again.
void KOrvanCharStateDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    if (IsPointReduction()) return;
    KPropertyPageBase* current = m_PageManager.GetCurrentPage();
    int32_t pressed = -1;
    for (int32_t p = 0; p < PageCount(); ++p)
        if (current && m_apPage[p] == current) pressed = PageIdTab(p);
    if (pressed < 0) {
        // Only a broken layout gets here: the tabs keep their states.
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13,
                                            u"%s::RefreshSwitchBtnState() the current page matches no tab\n",
                                            DebugName());
        return;
    }
    // Overwrites the state of every bound tab, so tabs disabled for point reduction return to
    // normal here once that mode is over.
    for (int32_t t = 0; t < PageCount(); ++t)
        if (m_apTab[t]) m_apTab[t]->SetButtonDefaultState(t == pressed ? eButtonState_Pressed : eButtonState_Normal);
    K_GUARD_END(u"KOrvanCharStateDlg::RefreshSwitchBtnState")
}

int KOrvanCharStateDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KDialogBase::OnShowWindow(shown);
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (shown) {
        // Tab 3 needs both the system switch and the player's own function flag; without a main
        // player it stays hidden.
        CharStateShow(m_apTab[3], CSysFunctionManager::IsSwitchOn(FO_ENABLENEWENTITLE) && player &&
                                      player.GetGameFunctionFlag(5, 5) == 1);
        CharStateShow(m_apTab[4], CSysFunctionManager::IsSwitchOn(FO_ENABLEPETSYS));
        CharStateShow(m_apTab[5], CSysFunctionManager::IsSwitchOn(FO_ENABLEMULTIPLEJOB) && player &&
                                      player.GetLev() >= kMultiCareerLevel);
        // In point reduction the tabs' visibility is still updated, but the state page must stay
        // in front, so the sound, the role page and the doll update are skipped.
        if (IsPointReduction()) return rc;
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
        if (m_apPage[ePage_Role]) {
            m_PageManager.ShowPage(uint16_t(ePage_Role), 1);
            RefreshSwitchBtnState();
        }
        if (KOrvansWindowManager::Exists() && player) {
            KOrvansWindowManager::Instance()->UpdatePlayerDollUI(player.Get());
            KOrvansWindowManager::Instance()->UpdateEquipmentUI(player.Get());
        }
    } else {
        m_PageManager.HideAllPage();
        if (CTipManager::Exists()) CTipManager::Instance()->HideTip(this);
        // Picking items for repair must not go on once the dialog is hidden.
        if (KOrvansWindowManager::Exists() && KOrvansWindowManager::Instance()->m_bManualRepairSelectMode)
            KOrvansWindowManager::Instance()->SetManualRepairSelectMode(0);
    }
    return rc;
    K_GUARD_END(u"KOrvanCharStateDlg::OnShowWindow")
}

void KOrvanCharStateDlg::ShowPointReductionUI() {
    K_GUARD_BEGIN
    // A layout without its state page cannot offer the reduction: refused
    // before the window is hidden, so it stays as it was.
    if (!m_apPage[ePage_State]) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"%s::ShowPointReductionUI() the layout has no state page\n",
                                            DebugName());
        return;
    }
    KWindowManager* windows = CharStateWindows();
    // Hiding comes before ShowPage because OnShowWindow(0) hides all pages.
    if (windows) windows->ShowDialog(eShow_Hide, GetDialogKind(), 0);
    m_PageManager.ShowPage(uint16_t(ePage_State), 1);
    // Must run before the tabs are disabled, as it sets them to normal or pressed, and before the
    // state page enters the mode, after which it returns at once.
    RefreshSwitchBtnState();
    for (int32_t t : {0, 2, 3})
        if (m_apTab[t]) m_apTab[t]->SetButtonDefaultState(eButtonState_Disabled);
    if (s_pfnStatePageShowPointReduction) s_pfnStatePageShowPointReduction(m_apPage[ePage_State]);
    if (windows) windows->LockDialog(GetDialogKind(), 0, 1, 0);
    K_GUARD_END(u"KOrvanCharStateDlg::ShowPointReductionUI")
}

void KOrvanCharStateDlg::ClosePointReductionUI() {
    K_GUARD_BEGIN
    if (IsPointReduction())
        if (KWindowManager* windows = CharStateWindows()) windows->ShowDialog(eShow_Hide, GetDialogKind(), 0);
    K_GUARD_END(u"KOrvanCharStateDlg::ClosePointReductionUI")
}

// In point reduction the dialog is closed and opened again on the state page; otherwise only a
// visible state page is updated in place.
void KOrvanCharStateDlg::ShowConstResult() {
    K_GUARD_BEGIN
    KWindowManager* windows = CharStateWindows();
    KPropertyPageBase* state = m_apPage[ePage_State];
    if (IsPointReduction()) {
        if (windows) {
            windows->ShowDialog(eShow_Hide, GetDialogKind(), 0);
            windows->ShowDialog(eShow_Show, GetDialogKind(), 0);
        }
        // Reopening can bring the role page to the front if the mode has ended meanwhile, so the
        // state page is chosen again afterwards.
        if (state) {
            m_PageManager.ShowPage(uint16_t(ePage_State), 1);
            RefreshSwitchBtnState();
        }
        return;
    }
    if (!IsHidden() && state && !state->IsHidden() && s_pfnStatePageUpdate) s_pfnStatePageUpdate(state, 1);
    K_GUARD_END(u"KOrvanCharStateDlg::ShowConstResult")
}

void KOrvanCharStateDlg::RefreshShownPage(int32_t flag) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The role page's header and stat lines, while that page shows.
    KPropertyPageBase* role = m_apPage[ePage_Role];
    // Binding only proved a KPropertyPageBase, so the class is tested again before the cast.
    if (role && !role->IsHidden() && role->IsKindOf(KRUNTIME_CLASS(KRolePage)))
        static_cast<KRolePage*>(role)->UpdateRenderString();
    KPropertyPageBase* state = m_apPage[ePage_State];
    if (state && !state->IsHidden() && s_pfnStatePageUpdate) s_pfnStatePageUpdate(state, flag);
    KPropertyPageBase* life = m_apPage[ePage_LifeSkill];
    if (life && !life->IsHidden() && s_pfnLifeSkillPageUpdate) s_pfnLifeSkillPageUpdate(life);
    K_GUARD_END(u"KOrvanCharStateDlg::RefreshShownPage")
}

// Unlike RefreshShownPage, this does not look at visibility: a hidden title page is updated too.
void KOrvanCharStateDlg::OnUpdataRoleTitlePage(int32_t fileIndex) {
    K_GUARD_BEGIN
    if (m_apPage[ePage_Title] && s_pfnTitlePageUpdate) s_pfnTitlePageUpdate(m_apPage[ePage_Title], fileIndex);
    K_GUARD_END(u"KOrvanCharStateDlg::OnUpdataRoleTitlePage")
}

void KOrvanCharStateDlg::UpdateRoleTitlePageShownTitle() {
    K_GUARD_BEGIN
    if (m_apPage[ePage_Title] && s_pfnTitlePageShownTitle) s_pfnTitlePageShownTitle(m_apPage[ePage_Title]);
    K_GUARD_END(u"KOrvanCharStateDlg::UpdateRoleTitlePageShownTitle")
}

void KOrvanCharStateDlg::OnOpenHelpDlg() {
    K_GUARD_BEGIN
    KWindowManager* windows = CharStateWindows();
    if (!windows) return;
    KOrvanHelpVirClass* help = nullptr;
    // Each dialog size has its own help dialog, looked up under a different kind.
    if (PageCount() == 7) help = windows->FindDialog<KOrvanHelpExtendDlg>(KOrvanHelpExtendDlg::kKind);
    else help = windows->FindDialog<KOrvanHelpDlg>(KOrvanHelpDlg::kKind);
    if (!help) return;
    help->ShowWindow(eShow_Show, 0);
    help->ShowExposition(kHelpEntry);
    K_GUARD_END(u"KOrvanCharStateDlg::OnOpenHelpDlg")
}

// A disabled close button blocks each way of closing that comes through here, not only the click.
void KOrvanCharStateDlg::OnCancel() {
    K_GUARD_BEGIN
    if (m_pCloseBtn && m_pCloseBtn->m_nButtonState == eButtonState_Disabled) return;
    if (m_pCloseBtn) m_pCloseBtn->OnLeaveWindow();
    if (KWindowManager* windows = CharStateWindows()) windows->ShowDialog(eShow_Hide, GetDialogKind(), 0);
    K_GUARD_END(u"KOrvanCharStateDlg::OnCancel")
}

int KOrvanCharStateDlg::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    const int rc = KDialogBase::OnMouseMove(origin, cursor, dx, dy);
    if (KRolePage* role = GetRolePage()) {
        role->RefreshTurnEquipBarPos();
        role->RefreshRingBarPos();
    }
    return rc;
    K_GUARD_END(u"KOrvanCharStateDlg::OnMouseMove")
}

// The side window counts as part of the dialog even where it lies outside the dialog's own area.
// Its origin is the dialog's position: with origin (0, 0) and the dialog at (300, 100) it is
// tested from (300, 100).
int KOrvanCharStateDlg::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    K_GUARD_BEGIN
    if (KDialogBase::MouseCursorInWindow(ox, oy, px, py)) return 1;
    if (m_pSideWindow && !m_pSideWindow->IsHidden())
        return m_pSideWindow->MouseCursorInWindow(ox + m_nX, oy + m_nY, px, py) ? 1 : 0;
    return 0;
    K_GUARD_END(u"KOrvanCharStateDlg::MouseCursorInWindow")
}

void KOrvanCharStateDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // Runs only while the cached picture is stale, and ahead of the base call that draws the
    // dialog.
    if (!m_bCacheValid) {
        // The pages first, below the other children; the caption is the
        // main player's name.
        m_PageManager.RenderButtomProcess(this);
        if (const KPlayerFace player = KPlayerFace::MainPlayer())
            if (GetStaticTextCount() > 0 && GetStaticText(0) != player.GetName()) SetStaticText(player.GetName(), 0);
    }
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanCharStateDlg::RenderWindow")
}
