// The storage window in item-mall guide mode (ENABLEIBITEMGUIDEINFO): every
// inside page's tab is shown, a page that can be bought gets the item-mall
// board and the link button, and the link button opens the mall's guide for
// that page.
#include "items/KOrvanStorageMainDlg.h"

#include <algorithm>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanStorageSubDlgBase.h"
#include "render/Font.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"

namespace {

// Shows nothing unless debug output is on and the string manager exists, so the early returns that
// report through it are silent in an ordinary run.
void StorageGuideDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

// Without the string manager the returned text stays as constructed, so callers can measure and
// draw it with no check of their own.
KBasicString StorageGuideText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// 0x12 is the shown state and 1 the hidden one, the same two values the tabs and page windows get
// below. A null button is passed over, so callers need not test for it.
void StorageGuideShowLink(KWindowBase* button, bool shown) {
    if (button) button->ShowWindow(shown ? 0x12 : 1, 0);
}

}  // namespace

bool KOrvanStorageMainDlg::IBGuideOn() {
    K_GUARD_BEGIN
    return CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO);
    K_GUARD_END(u"KOrvanStorageMainDlg::IBGuideOn")
}

// Needs the guide switch and a region number of 3 or more; region 2 gives false even with the
// switch on. Exists() is tested before Instance() is used, so a missing configuration also gives
// false.
bool KOrvanStorageMainDlg::IBGuideTabsOn() {
    K_GUARD_BEGIN
    return IBGuideOn() && KSystemConfig::Exists() && KSystemConfig::Instance()->m_nRegionNo > 2;
    K_GUARD_END(u"KOrvanStorageMainDlg::IBGuideTabsOn")
}

// Makes a page the current one in stages: place the tabs, show them, hide those of pages that are
// not inside, press the chosen one, then set the link button. m_bySwitchPage is written last, so
// each early return keeps the old page number, though tabs handled before that point stay moved or
// shown.
void KOrvanStorageMainDlg::RefreshSwitchPage_CN(int32_t page) {
    K_GUARD_BEGIN
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    if (!storage || page < 0 || page >= kPages) {
        StorageGuideDebug(u"Debug: KOrvanStorageMainDlg::RefreshSwitchPage_CN() byPageNow");
        return;
    }
    if (!m_bInsidePage[page]) {
        StorageGuideDebug(u"Debug: KOrvanStorageMainDlg::RefreshSwitchPage_CN() pBtn IsStandAlone");
        return;
    }
    // The states are read once, so placing, showing and the link button's choice all work from the
    // same values.
    uint32_t states[kPages] = {};
    for (int32_t p = 0; p < kPages; ++p) states[p] = PageState(p);
    // Mission pages' tabs first, then the others, six a row, rows upward;
    // every page takes its place, only inside ones are moved. The layout
    // gives all ten tabs: a missing one of a page that is not a mission
    // page ends the selection.
    const auto places = TabPlaces(states, m_bInsidePage);
    // The positions are already worked out, so this only applies them. With pages 0 and 4 as
    // mission pages, the first pass moves 0 and 4 and the second takes the rest in index order.
    for (const bool mission : {true, false})
        for (int32_t p = 0; p < kPages; ++p) {
            if ((states[p] == kPageMission) != mission) continue;
            KButtonBase* tab = m_pSwitchBtn[p];
            if (!tab) {
                // A missing mission tab is skipped only for the move; the next loop stops at it,
                // since it requires a tab for every page.
                if (mission) continue;
                StorageGuideDebug(u"Debug: KOrvanStorageMainDlg::RefreshSwitchPage_CN() pBtn NULL");
                return;
            }
            if (places[size_t(p)].bPlaced) tab->MoveTo(places[size_t(p)].x, places[size_t(p)].y, 0);
        }
    // Passing this loop proves that all tabs and page windows exist. The unchecked m_pSwitchBtn
    // uses after it rely on that.
    for (int32_t p = 0; p < kPages; ++p) {
        KButtonBase* tab = m_pSwitchBtn[p];
        if (!tab || !GetItemSubDlg(p)) {
            StorageGuideDebug(u"Debug: KOrvanStorageMainDlg::RefreshSwitchPage_CN() pBtn NULL 2");
            return;
        }
        if (states[p] == kPageMission) {
            tab->ShowWindow(0x12, 0);
            tab->SetButtonDefaultState(eButtonState_Normal);
        } else if (states[p] == kPageRent) {
            const int32_t rent = GetPageRentState(p);
            // A rent state outside 0-2 ends the selection: the page shown
            // and its link button stay as they were.
            if (rent < kRentNone || rent > kRentOverdue) {
                StorageGuideDebug(u"Debug: KOrvanStorageMainDlg::RefreshSwitchPage_CN() m_eRentState ERROR");
                return;
            }
            tab->ShowWindow(0x12, 0);
            // An overdue page counts as usable while it still holds items: with 3 saved items its
            // tab is set to normal, with 0 only the window state is changed here.
            if (rent == kRentRunning || (rent == kRentOverdue && storage->GetItemSavedByPage(p) > 0))
                tab->SetButtonDefaultState(eButtonState_Normal);
        } else {
            tab->ShowWindow(0x12, 0);
        }
    }
    // Has to follow the loop above, which shows every tab, including those of pages that are not
    // inside.
    for (int32_t p = 0; p < kPages; ++p)
        if (!m_bInsidePage[p]) m_pSwitchBtn[p]->ShowWindow(1, 0);
    // Comes after the default states are set; earlier, a mission page's tab would be put back to
    // normal by the loop.
    m_pSwitchBtn[page]->SetButtonDefaultState(eButtonState_Pressed);
    // The link button stands over a page to buy: a closed page, or a rent
    // page whose page window's rent is not running.
    if (const KOrvanStorageSubDlgBase* window = GetItemSubDlg(page)) {
        const uint32_t state = states[page];
        StorageGuideShowLink(m_pLinkIBShopBtn, state == kPageClosed ||
                                                   (state == kPageRent && window->m_eRentState != kRentRunning));
    }
    // The range test at the top keeps page within 0 to kPages - 1, so the narrowing cast loses
    // nothing.
    m_bySwitchPage = uint8_t(page);
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::RefreshSwitchPage_CN")
}

// Shows the page windows of exactly those pages that are not inside the main window. If only page
// 3 has a zero m_bInsidePage entry, window 3 ends up shown and the others hidden.
void KOrvanStorageMainDlg::RefreshDockPage_CN() {
    K_GUARD_BEGIN
    KOrvanStorageSubDlgBase* windows[kPages] = {};
    // Hides while it collects, so a missing window at page 5 returns with windows 0 to 4 hidden
    // and none shown again.
    for (int32_t p = 0; p < kPages; ++p) {
        windows[p] = GetItemSubDlg(p);
        if (!windows[p]) {
            StorageGuideDebug(u"Debug: KOrvanStorageMainDlg::RefreshDockPage_CN() pSubDlg NULL");
            return;
        }
        windows[p]->ShowWindow(1, 0);
    }
    for (int32_t p = 0; p < kPages; ++p)
        if (!m_bInsidePage[p]) windows[p]->ShowWindow(0x12, 0);
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::RefreshDockPage_CN")
}

// Picks a page by kind first and index second: the lowest inside mission page, else the lowest
// inside rent or closed page. With page 1 a rent page and page 4 a mission page, both inside, the
// result is 4. Whether the rent is running plays no part.
int32_t KOrvanStorageMainDlg::AutoGenerateSwitchPage_CN() const {
    K_GUARD_BEGIN
    for (int32_t p = 0; p < kPages; ++p)
        if (PageState(p) == kPageMission && m_bInsidePage[p]) return p;
    for (int32_t p = 0; p < kPages; ++p)
        if (m_bInsidePage[p] && (PageState(p) == kPageRent || PageState(p) == kPageClosed)) return p;
    StorageGuideDebug(u"DEBUG:Storage AutoGenerateSwitchPage() NotFound.");
    // No inside page fits. RefreshSwitchPage_CN rejects a negative page, but the value must not be
    // used as an index.
    return -1;
    K_GUARD_END(u"KOrvanStorageMainDlg::AutoGenerateSwitchPage_CN")
}

int32_t KOrvanStorageMainDlg::GetInsideBoardCount_CN() const {
    K_GUARD_BEGIN
    return int32_t(std::count_if(std::begin(m_bInsidePage), std::end(m_bInsidePage), [](int32_t in) { return in != 0; }));
    K_GUARD_END(u"KOrvanStorageMainDlg::GetInsideBoardCount_CN")
}

void KOrvanStorageMainDlg::RefreshRentButtonPicture_CN(int32_t page, int32_t rentState, KButtonBase* tab) {
    K_GUARD_BEGIN
    if (!tab) {
        StorageGuideDebug(u"Debug: KOrvanStorageMainDlg::RefreshRentButtonPicture_CN() pBtn NULL");
        return;
    }
    const uint32_t state = PageState(page);
    // Only a rent page reads its rent state, which is 0-2.
    if (state == kPageRent && (rentState < kRentNone || rentState > kRentOverdue)) {
        StorageGuideDebug(u"Debug: KOrvanStorageMainDlg::RefreshRentButtonPicture_CN() m_eRentState ERROR");
        return;
    }
    // A closed page is never open here, and a mission page depends on MissionFlag() alone,
    // whatever rentState was passed.
    const bool open = (state == kPageMission && MissionFlag()) || (state == kPageRent && rentState == kRentRunning);
    // Alpha comes first in KColor. Open pages get white text; of the others, the current page gets
    // pale red and the rest full red, so the result depends on m_bySwitchPage being up to date.
    const KColor colour = open ? KColor{255, 255, 255, 255}
                               : page == m_bySwitchPage ? KColor{255, 255, 150, 150} : KColor{255, 255, 0, 0};
    // Text 0 is coloured only if the tab has at least one static text.
    if (tab->GetStaticTextCount() > 0) tab->SetStaticText(colour, 0);
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::RefreshRentButtonPicture_CN")
}

// Hides the link button before any check, so a rejected click leaves it hidden; a completed
// selection sets it again for the new page.
void KOrvanStorageMainDlg::ClickPackPageBtn_CN(int32_t page) {
    K_GUARD_BEGIN
    StorageGuideShowLink(m_pLinkIBShopBtn, false);
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    // The lower of the two limits applies: a storage maximum of 6 accepts pages 0 to 5, and a
    // larger maximum than kPages is cut to kPages.
    if (!storage || page < 0 || page >= std::min<int32_t>(storage->GetMaxPage(), kPages) || !m_bInsidePage[page]) return;
    // The selection makes the page current; a selection that ends early
    // (a tab or page window missing) leaves the page shown before.
    RefreshSwitchPage(page);
    RefreshDockPage();
    UpdateStorageBtn();
    UpdateRentState();
    UpdateRenderString();
    ExtensionRequest(page);
    K_GUARD_END(u"KOrvanStorageMainDlg::ClickPackPageBtn_CN")
}

void KOrvanStorageMainDlg::RenderForbidBoard_IBGuide(const KPoint& origin, int32_t flag) {
    K_GUARD_BEGIN
    RenderForbidBoard_CN(origin, flag);
    K_GUARD_END(u"KOrvanStorageMainDlg::RenderForbidBoard_IBGuide")
}

// Draws nothing over a usable page, meaning a mission page with its flag set or a rent page with
// running rent. Other mission pages get their own board and two lines of text, without a link
// button; everything else gets the forbid board, notice and link button.
void KOrvanStorageMainDlg::RenderForbidBoard_CN(const KPoint& origin, int32_t flag) {
    K_GUARD_BEGIN
    // The board's picture goes into the cache only (flag 1); its texts and
    // the link button are drawn by both the cache pass and the frame pass.
    KRenderInterface* renderer = g_KRenderInterface;
    KColor white{255, 255, 255, 255};
    const int32_t page = m_bySwitchPage;
    const uint32_t state = PageState(page);
    if (state == kPageMission) {
        if (MissionFlag()) return;
        if (flag == 1 && m_pMissionBoard)
            m_pMissionBoard->DrawCacheBackPic(0, float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
        if (!renderer) return;
        // Each line is centred by its own measured width: in a window 400 wide, a text of 100
        // starts 200 - 50 = 150 from the origin. The measuring size, 20, must match the drawing
        // size.
        for (const auto& [id, dy] : {std::pair<uint32_t, int32_t>{2231, 134}, {2232, 164}}) {
            const KBasicString text = StorageGuideText(id);
            const int32_t width = int32_t(renderer->CalcTextWidth(text.c_str(), 20, 0));
            renderer->DrawText(origin.x + m_nWidth / 2 - width / 2, origin.y + dy, text.c_str(), &white, 0, 0, 20);
        }
        return;
    }
    // This reads the dialog's own m_eRentState, whereas the link button's visibility was decided
    // from the page window's field of that name.
    if (state == kPageRent && m_eRentState == kRentRunning) return;
    if (flag == 1 && m_pForbidBoard)
        m_pForbidBoard->DrawCacheBackPic(0, float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    if (renderer) DrawForbidNotice(*renderer, StorageGuideText(2233), origin, m_nWidth, m_nHeight);
    DrawLinkButton(m_pLinkIBShopBtn, origin, flag);
    K_GUARD_END(u"KOrvanStorageMainDlg::RenderForbidBoard_CN")
}

void KOrvanStorageMainDlg::DrawForbidNotice(KRenderInterface& renderer, const KBasicString& text, const KPoint& origin,
                                            int32_t width, int32_t height) {
    K_GUARD_BEGIN
    const KColor black{255, 0, 0, 0}, red{255, 255, 0, 0};
    renderer.SetTextColorOutline(&black);
    const int32_t textWidth = int32_t(renderer.CalcTextWidth(text.c_str(), 22, 0));
    // Centred both ways, with 22 as the text height: for a 400 by 322 window and a text 120 wide,
    // the offsets are 140 and 150. Changing the font size means changing all the 22s together.
    renderer.DrawText(origin.x + (width - textWidth) / 2, origin.y + (height - 22) / 2, text.c_str(), &red,
                      int32_t(eTextEffect_Outline), 1, 22);
    renderer.SetTextColorOutline(&black);
    K_GUARD_END(u"KOrvanStorageMainDlg::DrawForbidNotice")
}

// The hidden test makes the visibility set during page selection decide here too, so no page state
// is needed.
void KOrvanStorageMainDlg::DrawLinkButton(KWindowBase* link, const KPoint& origin, int32_t flag) {
    K_GUARD_BEGIN
    if (!link || link->IsHidden()) return;
    // The picture of the button's present state (DrawCacheBackPic puts it at
    // the button's own place from the origin), then its texts there.
    KButtonBase* button = dynamic_cast<KButtonBase*>(link);
    // A link window that is not a KButtonBase has no button state and uses picture 0.
    const int32_t picture = button ? button->m_nButtonState : 0;
    KColor white{255, 255, 255, 255};
    link->DrawCacheBackPic(picture, float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    link->RenderStaticText(KPoint{origin.x + link->m_nX, origin.y + link->m_nY}, flag, 0, 0);
    K_GUARD_END(u"KOrvanStorageMainDlg::DrawLinkButton")
}

void KOrvanStorageMainDlg::OnLinkIBShop() {
    K_GUARD_BEGIN
    LinkIBShopOfPage(m_bySwitchPage);
    K_GUARD_END(u"KOrvanStorageMainDlg::OnLinkIBShop")
}

// Opens the guide only when the page has a record with something in it; otherwise the click does
// nothing.
void KOrvanStorageMainDlg::LinkIBShopOfPage(int32_t page) {
    K_GUARD_BEGIN
    if (page < 0 || page >= kPages || !CItemFunctionManager::Exists()) return;
    CItemFunctionManager* functions = CItemFunctionManager::Instance();
    SIBITEMGUIDEINFO* record = nullptr;
    // Guide types for the pages start at 22, so page 0 asks for type 22 and page 3 for type 25.
    const int32_t type = page + 22;
    // A non-zero result counts as failure. The record pointer starts null and is tested as well
    // before it is read.
    if (functions->GetIBItemGuideInfo(type, record) != 0 || !record) return;
    // One non-empty list out of the three is enough.
    if (record->vecunItemID.Count() > 0 || record->vecunExtraItemID.Count() > 0 || record->vecGoods.Count() > 0)
        functions->TriggerIBItemGuide(type);
    K_GUARD_END(u"KOrvanStorageMainDlg::LinkIBShopOfPage")
}
