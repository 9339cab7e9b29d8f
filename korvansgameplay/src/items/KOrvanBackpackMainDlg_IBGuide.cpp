// The backpack window in item-mall guide mode (ENABLEIBITEMGUIDEINFO): all
// eight tabs shown, item-mall tabs with their own look, a board over a page
// that is forbidden or not open, the guide button that opens the mall on
// goods that open further pages, and the guide pause that keeps the guide
// from opening again within 5 seconds.
#include "items/KOrvanBackpackMainDlg.h"

#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "core/LogManager.h"
#include "ui/KOrvanTipReferenceData.h"
#include "files/KSystemConfig.h"
#include "items/BackpackPageSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "base/KPlayerFace.h"
#include "render/Font.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KWindowManager.h"

namespace {

bool BackpackGuideItemInfoShown() {
    return KOrvanTipReferenceData::IsItemInfoMode() != 0;  // "!ItemInfo"
}


// "!ItemInfo" replaces a tab's caption by its number where the caption
// stands (an item-mall tab's caption keeps its own place).
void BackpackGuideReplaceCaption(KButtonBase* tab, const KBasicString& text) {
    // The position comes from the caption already there, so a tab with no static text has nothing
    // to take it from and stays as it is.
    if (!tab || tab->GetStaticTextCount() == 0) return;
    const KPoint at = tab->GetStaticTextPos(0);
    tab->SetStaticText(text, at.x, at.y, 0);
}

// A missing button is passed over, so callers hand in the member pointer unchecked.
void BackpackGuideShowButton(KWindowBase* button, bool shown) {
    if (button) button->ShowWindow(shown ? eShow_Show : eShow_Hide, 0);
}

// The backpack window installs its guide lock as the game starts.
const bool g_bBackpackGuideLockSet =
    (CItemFunctionManager::s_pfnBackpackGuideLock = &KOrvanBackpackMainDlg::BackpackGuideLock, true);

}  // namespace

// Works in passes over the tabs: place them, show them and set their state, then dress them with
// caption, pictures and colour. The player, range and inside checks come before the first pass, so
// a refused page leaves the tabs and m_nSwitchPage as they were.
void KOrvanBackpackMainDlg::RefreshSwitchPage_CN(int32_t page) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    if (!player || !player.GetItemAreaMain()) return;
    if (page < 0 || page >= 7) {
        BackpackPages::BadInput(u"Debug: KOrvanBackpackMainDlg::RefreshSwitchPage() byPageNow");
        return;
    }
    // A torn-out page has its own window and cannot be the one selected here.
    if (!IsInsidePage(page)) {
        BackpackPages::DebugText(u"Debug: KOrvanBackpackMainDlg::RefreshSwitchPage() pBtn IsStandAlone");
        return;
    }
    // Positions: the inside tabs in two rows, the current page's one pixel
    // lower; from page 4 on the rows change places (every tab's row), so
    // the row of the current page is the front row (y 86).
    for (int32_t k = 0; k < kTabCount; ++k) {
        KButtonBase* tab = m_pSwitchBtn[k];
        if (!tab) {
            BackpackPages::BadInput(u"KOrvanBackpackMainDlg::RefreshSwitchPage() pBtn 2");
            return;
        }
        // Four tabs to a row, 52 pixels apart, the second row 24 pixels higher. With page 2
        // current, tab 2 goes to x 131, y 87 and tab 5 to x 79, y 62.
        if (IsInsidePage(k)) tab->SetRelativePos(27 + 52 * (k % 4), 86 - 24 * (k / 4) + (k == page ? 1 : 0));
    }
    // Only the rows change here; each tab keeps its x. With page 5 current, tabs 0 to 3 go to y
    // 62, tab 4 to 86 and tab 5 to 87. The loop above has returned on a null tab, so the pointers
    // need no test.
    if (page >= 4)
        for (int32_t k = 0; k < kTabCount; ++k)
            m_pSwitchBtn[k]->SetRelativePos(m_pSwitchBtn[k]->m_nX, k >= 4 ? 86 + (k == page ? 1 : 0) : 62);
    for (int32_t k = 0; k < kTabCount; ++k) {
        KButtonBase* tab = m_pSwitchBtn[k];
        if (!tab) {
            BackpackPages::BadInput(u"KOrvanBackpackMainDlg::RefreshSwitchPage() pBtn 3");
            return;
        }
        // An index of 7 or more is hidden and disabled whatever its inside flag says.
        if (k < 7 && IsInsidePage(k)) {
            tab->ShowWindow(eShow_Show, 0);
            tab->ForceButtonState(eButtonState_Normal);
        } else {
            tab->ShowWindow(eShow_Hide, 0);
            tab->ForceButtonState(eButtonState_Disabled);
        }
    }
    // Must follow the loop, which sets every visible tab to normal, the current one included.
    m_pSwitchBtn[page]->ForceButtonState(eButtonState_Pressed);
    // Stored only once all tabs are known to exist. RefreshDockPage_CN, RenderForbidBoard_IBGuide
    // and OnLinkIBShop work from this value, so they must run after it is set.
    m_nSwitchPage = page;

    const int32_t maxPage = BackpackPages::MaxPage(player);
    const int32_t ib = player.GetIBBackpackPageNum();
    const int32_t ibOff = player.GetIBBackpackPageNum_Disabled();
    const bool upgrade = CSysFunctionManager::IsSwitchOn(FO_ENABLEIBBACKPACKUPGRADE);
    const bool paidPage = player.GetGameFunctionFlag(5, 18) != 0;
    const bool english = KSystemConfig::IsEnglishRegionLoaded();
    // One look for every item-mall tab: string 2236 as the caption, at 6, 4 for the English region
    // and 5, 5 otherwise.
    auto mallLook = [english](KButtonBase* tab) {
        BackpackPages::SetTabCaption(tab, BackpackPages::StringText(2236), english ? 6 : 5, english ? 4 : 5);
        BackpackPages::SetTabPictures(tab, u"NPACK.PACK021", u"CN");
    };
    for (int32_t k = 0; k < kTabCount; ++k) {
        KButtonBase* tab = m_pSwitchBtn[k];
        bool mall = false;
        // With the upgrade, mall tabs are the last ib open pages, if the player's mall backpack is
        // enabled, and the last ibOff of the seven. With maxPage 5, ib 2 and ibOff 1 these are
        // tabs 3 and 4, and tab 6. Without the upgrade only the last open page can be one, and
        // only when the paid page is owned.
        if (upgrade)
            mall = (maxPage - ib <= k && k < maxPage && player.IsEnalbeIBBackpack()) || (7 - ibOff <= k && k < 7);
        else
            mall = k == maxPage - 1 && paidPage;
        if (mall) {
            mallLook(tab);
        } else {
            // Mall tabs carry no number, so plain tabs behind them are counted as if those were
            // absent. With maxPage 5 and ib 2, tab 5 gets 3 and so follows on from tab 2.
            int32_t n = k;
            if (k >= maxPage) {
                if (upgrade)
                    n = k - ib;
                else if (paidPage)
                    n = k - 1;
            }
            BackpackPages::SetTabCaption(tab, BackpackPages::NumberCaption(n, english ? 6 : 4), 6, 4);
            BackpackPages::SetTabPictures(tab, u"NPACK.PACK020", u"");
        }
        // Runs after the look is chosen, so it overrides a mall caption as well as a number. It
        // counts tabs, not plain pages: tab 5 reads 6 whatever n was.
        if (BackpackGuideItemInfoShown()) {
            KBasicString number;
            number.sprintf(u"%d", k + 1);
            BackpackGuideReplaceCaption(tab, number);
        }
        // k counts from 0 and maxPage is a number of pages, so k equal to maxPage is the first
        // page not open. With maxPage 5, tabs 0 to 4 are white and the rest red.
        BackpackPages::SetTabCaptionColor(tab, k >= maxPage ? BackpackPages::kRed : BackpackPages::kWhite);
    }
    // Without the upgrade and the paid page, the seventh page is offered
    // for purchase.
    if (!upgrade && !paidPage) {
        // Comes after the loop because it replaces the look, caption and colour the loop gave tab
        // 6.
        mallLook(m_pSwitchBtn[6]);
        if (BackpackGuideItemInfoShown()) BackpackGuideReplaceCaption(m_pSwitchBtn[6], u"7");
        BackpackPages::SetTabCaptionColor(m_pSwitchBtn[6], BackpackPages::kRed);
    }
    BackpackGuideShowButton(m_pLinkIBShopBtn, page >= maxPage);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBackpackMainDlg::RefreshSwitchPage_CN")
}

// The first pass hides every page window and also proves that each exists, which lets the second
// pass use the pointers untested. If one is missing, the refresh stops there with the windows
// before it already hidden.
void KOrvanBackpackMainDlg::RefreshDockPage_CN() {
    K_GUARD_BEGIN
    for (int32_t page = 0; page < kTabCount; ++page) {
        KDialogBase* sub = GetItemSubDlg(page);
        if (!sub) {
            BackpackPages::BadInput(u"KOrvanBackpackMainDlg::RefreshDockPage() pPage");
            return;
        }
        sub->ShowWindow(eShow_Hide, 0);
    }
    for (int32_t page = 0; page < kTabCount; ++page)
        if (!IsInsidePage(page)) GetItemSubDlg(page)->ShowWindow(eShow_Show, 0);
    // Judges by m_nSwitchPage, so callers run RefreshSwitchPage first, as ClickPackPageBtn_CN and
    // HideItemPage do.
    BackpackGuideShowButton(m_pLinkIBShopBtn, m_nSwitchPage >= BackpackPages::MaxPage(KPlayerFace::MainPlayer()));
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBackpackMainDlg::RefreshDockPage_CN")
}

int32_t KOrvanBackpackMainDlg::GetInsideBoardCount_CN() {
    K_GUARD_BEGIN
    int32_t count = 0;
    for (int32_t page = 0; page < kTabCount; ++page) count += m_bInsidePage[page] ? 1 : 0;
    return count;
    K_GUARD_END(u"KOrvanBackpackMainDlg::GetInsideBoardCount_CN")
}

// Selection first, then docking, which reads the selection, then the contents of the page windows.
// Only after that is the server asked for data the page still lacks.
void KOrvanBackpackMainDlg::ClickPackPageBtn_CN(int32_t page) {
    K_GUARD_BEGIN
    if (page < 0 || page >= kTabCount) {
        BackpackPages::BadInput(u"Debug: KOrvanBackpackMainDlg::ClickPackPageBtn_CN() byPage");
        return;
    }
    RefreshSwitchPage(page);
    RefreshDockPage();
    UpdateBackPackBtn();
    UpdateRenderString();
    const KPlayerFace player = KPlayerFace::MainPlayer();
    BackpackGuideShowButton(m_pLinkIBShopBtn, page >= BackpackPages::MaxPage(player));
    CItemAreaMain* area = player ? player.GetItemAreaMain() : nullptr;
    // A page beyond the item area's page count can be clicked to see its board, but there is no
    // data to request for it.
    if (!area || page >= area->GetPageCount()) return;
    if (!area->IsLoadedPageData(page)) player.C2SUpdateBackpackPage(uint32_t(page));
    // Independent of the request above: one click can send both, the page itself and the extension
    // data of its items.
    if (area->IsNeedReceiveDirty(page)) {
        const uint64_t id = player.GetObjectID();
        // The 64-bit object id travels as two 32-bit halves, the low one first: 0x100000002 is
        // passed as 2 and then 1.
        CItemManager::C2SGetItemExtension(CItemManager::EIRA_Backpack, uint8_t(page), int32_t(uint32_t(id)),
                                          int32_t(uint32_t(id >> 32)), 0);
    }
    K_GUARD_END(u"KOrvanBackpackMainDlg::ClickPackPageBtn_CN")
}

void KOrvanBackpackMainDlg::RenderForbidBoard_IBGuide(const KPoint& position, int32_t flag) {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    // A forbidden page is handled first and returns, so it gets the plain board without the guide
    // button even when it is also not open.
    if (CItemManager::Exists() && CItemManager::Instance()->IsPackForbid(m_nSwitchPage)) {
        RenderForbidBoard_Normal(position);
        return;
    }
    // The page counts from 0, hence the + 1: with maxPage 5, page 4 has no board and page 5 has
    // one.
    if (m_nSwitchPage + 1 > BackpackPages::MaxPage(player)) {
        RenderForbidBoard_CN(position, flag);
        // Drawn after the board so that the button lies on top of it. Unlike the board, it is
        // drawn for any flag.
        if (m_pLinkIBShopBtn && !m_pLinkIBShopBtn->IsHidden()) m_pLinkIBShopBtn->RenderWindow(position, 0);
    }
    K_GUARD_END(u"KOrvanBackpackMainDlg::RenderForbidBoard_IBGuide")
}

void KOrvanBackpackMainDlg::RenderForbidBoard_CN(const KPoint& position, int32_t flag) {
    K_GUARD_BEGIN
    if (flag != 1) return;
    // As the plain board: from the drawing origin, the board child's own
    // place in the window on top (DrawCacheBackPic adds it).
    if (m_pForbidBoard) {
        KColor white = BackpackPages::kWhite;
        m_pForbidBoard->DrawCacheBackPic(0, float(position.x), float(position.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    }
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    renderer->SetTextColorOutline(&BackpackPages::kBlack);
    const KBasicString text = BackpackPages::StringText(2233);
    // The width is measured at the same size, 22, as the text is drawn, or the centring would be
    // off. A text 200 wide in a window 300 wide starts 50 from the left.
    const int32_t width = int32_t(renderer->CalcTextWidth(text.c_str(), 22, 0));
    renderer->DrawText(position.x + (m_nWidth - width) / 2, position.y + (m_nHeight - 22) / 2, text.c_str(),
                       &BackpackPages::kRed, int32_t(eTextEffect_Outline), 1, 22);
    renderer->SetTextColorOutline(&BackpackPages::kBlack);
    K_GUARD_END(u"KOrvanBackpackMainDlg::RenderForbidBoard_CN")
}

// Turns the shown page into the guide type for TriggerIBItemGuide. Pages from maxPage on are first
// moved down by ibPages, like the tab numbers in RefreshSwitchPage_CN. With maxPage 5 and ibPages
// 1, page 5 becomes 4 and gives 17, while page 6 becomes 5, which is no longer below 6 - 1, and
// gives 21.
int32_t KOrvanBackpackMainDlg::IBShopFuncType(int32_t currentPage, int32_t maxPage, int32_t ibPages) {
    K_GUARD_BEGIN
    int32_t k = currentPage;
    if (k >= maxPage) k -= ibPages;
    return (k >= 2 && k < 6 - ibPages) ? k + 13 : 21;
    K_GUARD_END(u"KOrvanBackpackMainDlg::IBShopFuncType")
}

void KOrvanBackpackMainDlg::OnLinkIBShop() {
    K_GUARD_BEGIN
    const KPlayerFace player = KPlayerFace::MainPlayer();
    const int32_t type = IBShopFuncType(m_nSwitchPage, BackpackPages::MaxPage(player), BackpackPages::IBPages(player));
    if (CItemFunctionManager::Exists()) CItemFunctionManager::Instance()->TriggerIBItemGuide(type);
    K_GUARD_END(u"KOrvanBackpackMainDlg::OnLinkIBShop")
}

// Called through a plain function pointer without an object, so it looks the window up itself. It
// returns -1 without a window, 1 while the pause runs and 0 when it has just started one. Asking
// therefore changes state: a 0 means that the caller may open the guide now.
int KOrvanBackpackMainDlg::BackpackGuideLock() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return -1;
    auto* backpack = KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(kKind);
    if (!backpack) return -1;
    if (backpack->m_bSeparateIBGuide) return 1;
    backpack->EnableSeparateIBGuideTime();
    return 0;
    K_GUARD_END(u"KOrvanBackpackMainDlg::BackpackGuideLock")
}
