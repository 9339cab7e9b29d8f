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
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"

namespace {

void StorageGuideDebug(const char16_t* text) {
    if (IsDebugOutputOn() && CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(text);
}

KBasicString StorageGuideText(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

void StorageGuideShowLink(KWindowBase* button, bool shown) {
    if (button) button->ShowWindow(shown ? 0x12 : 1, 0);
}

}  // namespace

bool KOrvanStorageMainDlg::IBGuideOn() { return CSysFunctionManager::IsSwitchOn(FO_ENABLEIBITEMGUIDEINFO); }

bool KOrvanStorageMainDlg::IBGuideTabsOn() {
    return IBGuideOn() && KSystemConfig::Exists() && KSystemConfig::Instance()->m_nRegionNo > 2;
}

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
    uint32_t states[kPages] = {};
    PlaceTabs(states);
    for (int32_t p = 0; p < kPages; ++p) {
        KButtonBase* tab = m_pSwitchBtn[p];
        if (!tab) {
            StorageGuideDebug(u"Debug: KOrvanStorageMainDlg::RefreshSwitchPage_CN() pBtn NULL");
            return;
        }
        if (!m_bInsidePage[p]) {
            tab->ShowWindow(1, 0);
            continue;
        }
        tab->ShowWindow(0x12, 0);
        if (states[p] == kPageMission) {
            tab->SetButtonDefaultState(eButtonState_Normal);
        } else if (states[p] == kPageRent) {
            const int32_t rent = GetPageRentState(p);
            // A rent state outside 0-2 ends the selection: the page shown
            // and its link button stay as they were.
            if (rent < kRentNone || rent > kRentOverdue) {
                StorageGuideDebug(u"Debug: KOrvanStorageMainDlg::RefreshSwitchPage_CN() m_eRentState ERROR");
                return;
            }
            if (rent == kRentRunning || (rent == kRentOverdue && storage->GetItemSavedByPage(p) > 0))
                tab->SetButtonDefaultState(eButtonState_Normal);
        }
    }
    if (m_pSwitchBtn[page]) m_pSwitchBtn[page]->SetButtonDefaultState(eButtonState_Pressed);
    m_bySwitchPage = uint8_t(page);
    const uint32_t state = states[page];
    StorageGuideShowLink(m_pLinkIBShopBtn,
                         state == kPageClosed || (state == kPageRent && GetPageRentState(page) != kRentRunning));
    MarkDirty();
    K_GUARD_END(u"KOrvanStorageMainDlg::RefreshSwitchPage_CN")
}

int32_t KOrvanStorageMainDlg::AutoGenerateSwitchPage_CN() const {
    for (int32_t p = 0; p < kPages; ++p)
        if (PageState(p) == kPageMission && m_bInsidePage[p]) return p;
    for (int32_t p = 0; p < kPages; ++p)
        if (m_bInsidePage[p] && (PageState(p) == kPageRent || PageState(p) == kPageClosed)) return p;
    StorageGuideDebug(u"DEBUG:Storage AutoGenerateSwitchPage() NotFound.");
    return -1;
}

int32_t KOrvanStorageMainDlg::GetInsideBoardCount_CN() const {
    return int32_t(std::count_if(std::begin(m_bInsidePage), std::end(m_bInsidePage), [](int32_t in) { return in != 0; }));
}

void KOrvanStorageMainDlg::RefreshRentButtonPicture_CN(int32_t page, int32_t rentState, KButtonBase* tab) {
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
    const bool open = (state == kPageMission && MissionFlag()) || (state == kPageRent && rentState == kRentRunning);
    const KColor colour = open ? KColor{255, 255, 255, 255}
                               : page == m_bySwitchPage ? KColor{255, 255, 150, 150} : KColor{255, 255, 0, 0};
    if (tab->GetStaticTextCount() > 0) tab->SetStaticText(colour, 0);
    MarkDirty();
}

void KOrvanStorageMainDlg::ClickPackPageBtn_CN(int32_t page) {
    K_GUARD_BEGIN
    StorageGuideShowLink(m_pLinkIBShopBtn, false);
    const KPlayerFace owner = Owner();
    CItemAreaMain* storage = owner ? owner.GetStorageArea() : nullptr;
    if (!storage || page < 0 || page >= std::min<int32_t>(storage->GetMaxPage(), kPages) || !m_bInsidePage[page]) return;
    m_bySwitchPage = uint8_t(page);
    FullRefresh();
    ExtensionRequest(page);
    K_GUARD_END(u"KOrvanStorageMainDlg::ClickPackPageBtn_CN")
}

void KOrvanStorageMainDlg::RenderForbidBoard_IBGuide(const KPoint& origin, int32_t flag) {
    K_GUARD_BEGIN
    const int32_t page = m_bySwitchPage;
    const uint32_t state = PageState(page);
    if (state == kPageMission) {
        // A locked mission page keeps its own board; an open one none.
        if (!MissionFlag()) RenderBoards(origin);
        return;
    }
    if (state == kPageRent && m_eRentState == kRentRunning) return;
    KColor white{255, 255, 255, 255};
    if (m_pForbidBoard)
        m_pForbidBoard->DrawCacheBackPic(0, float(origin.x), float(origin.y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    if (KRenderInterface* renderer = g_KRenderInterface; renderer && flag == 1) {
        const KColor black{255, 0, 0, 0}, red{255, 255, 0, 0};
        renderer->SetTextColorOutline(&black);
        const KBasicString text = StorageGuideText(2233);
        const int32_t width = int32_t(renderer->CalcTextWidth(text.c_str(), 22, 0));
        renderer->DrawText(origin.x + (m_nWidth - width) / 2, origin.y + (m_nHeight - 22) / 2, text.c_str(), &red, 0, 1,
                           22);
        renderer->SetTextColorOutline(&black);
    }
    if (m_pLinkIBShopBtn && !m_pLinkIBShopBtn->IsHidden()) m_pLinkIBShopBtn->RenderWindow(origin, 0);
    K_GUARD_END(u"KOrvanStorageMainDlg::RenderForbidBoard_IBGuide")
}

void KOrvanStorageMainDlg::OnLinkIBShop() {
    K_GUARD_BEGIN
    LinkIBShopOfPage(m_bySwitchPage);
    K_GUARD_END(u"KOrvanStorageMainDlg::OnLinkIBShop")
}

void KOrvanStorageMainDlg::LinkIBShopOfPage(int32_t page) {
    if (page < 0 || page >= kPages || !CItemFunctionManager::Exists()) return;
    CItemFunctionManager* functions = CItemFunctionManager::Instance();
    SIBITEMGUIDEINFO* record = nullptr;
    const int32_t type = page + 22;
    if (functions->GetIBItemGuideInfo(type, record) != 0 || !record) return;
    if (record->vecunItemID.Count() > 0 || record->vecunExtraItemID.Count() > 0 || record->vecGoods.Count() > 0)
        functions->TriggerIBItemGuide(type);
}
