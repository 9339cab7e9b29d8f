/*
 * Runs a shop window whose trades are settled directly on the tutorial player. The lesson methods
 * choose the seller and fill the page; the buy button, a double click and goods dropped on the
 * backpack all end in BuyNpcItem4Tutorial, which changes the backpack, then the gold, and then
 * tells the tutorial manager. Sales go the other way, from OnDrop to the tutorial backpack, which
 * refreshes this window through a static hook. Showing and hiding also switch the backpack and the
 * tip settings, so the two branches of OnShowWindow must stay a matching pair.
 */
#include "tutorial/KOrvanTutorialNPCTradeDlg.h"

#include <vector>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "items/ItemAreaMain.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KNPCBase.h"
#include "render/KRenderInterface.h"
#include "trade/NpcTradeManager.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"
#include "tutorial/TutorialManager.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialNPCTradeDlg, KOrvanNPCTradeDlg, 0)

namespace tutorialshop {

constexpr uint16_t kFromBackpack = 1;

KBasicString Text(uint32_t id) {
    KBasicString text;
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(id, text);
    return text;
}

// The cast matches the argument to %lld, whatever type int64_t is on the platform.
KBasicString Number(int64_t value) {
    KBasicString text;
    text.sprintf(u"%lld", static_cast<long long>(value));
    return text;
}

void Log(const char16_t* format, int32_t value) { CLogManager::Instance()->LogMessage(LOG_ERROR, 13, format, value); }

KOrvanBackpackMainDlg* Backpack() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanBackpackMainDlg>(KOrvanBackpackMainDlg::kKind);
}

void SetButtonState(KWindowBase* window, int32_t state) {
    // A null window or one that is no button is passed over, as the cast then gives null.
    if (auto* button = dynamic_cast<KButtonBase*>(window)) button->SetButtonDefaultState(state);
}

}  // namespace tutorialshop

// The tutorial backpack buys what is dropped from the shop and refreshes the
// shop after a sale through these two hooks: the shop window found by its
// kind does the work, nothing happens without it.
const bool kTutorialShopHooksSet = [] {
    // Both hooks are set during static initialisation and look the shop up on each call, so no
    // pointer to a closed window is kept.
    KOrvanTutorialBackpackMainDlg::s_pfnBuyNpcItem4Tutorial = [](int32_t index, int32_t count) -> int32_t {
        KOrvanTutorialNPCTradeDlg* shop = KOrvanTutorialNPCTradeDlg::FindTutorial();
        // Checked before narrowing to 8 bits: 256 would turn into 0 and 257 into 1.
        if (!shop || count <= 0 || count > 255) return -1;
        return shop->BuyNpcItem4Tutorial(index, uint8_t(count));
    };
    KOrvanTutorialBackpackMainDlg::s_pfnRefreshTutorialShop = [] {
        if (KOrvanTutorialNPCTradeDlg* shop = KOrvanTutorialNPCTradeDlg::FindTutorial()) shop->UpdateRenderString();
    };
    return true;
}();

KOrvanTutorialNPCTradeDlg::KOrvanTutorialNPCTradeDlg() { m_bNeedKeyFocus = 0; }

void KOrvanTutorialNPCTradeDlg::class_PropertiesSetup() {}

void KOrvanTutorialNPCTradeDlg::Destroy() { K_GUARD_BEGIN KDialogBase::Destroy();  K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::Destroy") }

KOrvanTutorialNPCTradeDlg* KOrvanTutorialNPCTradeDlg::FindTutorial() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanTutorialNPCTradeDlg>(kKind);
    K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::FindTutorial")
}

KPlayerBase* KOrvanTutorialNPCTradeDlg::TutorialPawn() {
    K_GUARD_BEGIN
    return CTutorialManager::Exists() ? CTutorialManager::Instance()->GetPlayer() : nullptr;
    K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::TutorialPawn")
}

// ---- lesson 7 ----

void KOrvanTutorialNPCTradeDlg::ClearTutorialData() {
    K_GUARD_BEGIN
    if (!TutorialPawn()) return;
    // Frees child 0 and the moving of the window, both of which UpdateTutorialData_Lesson7 locks
    // again once the shop is filled.
    tutorialshop::SetButtonState(m_pChild0, eButtonState_Normal);
    m_bCanMove = 1;
    K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::ClearTutorialData")
}

void KOrvanTutorialNPCTradeDlg::UpdateTutorialData_Lesson7() {
    K_GUARD_BEGIN
    ClearTutorialData();
    KNPCBase* shop = CTutorialManager::Exists()
                         ? CTutorialManager::Instance()->GetOfflineActor(CTutorialManager::eOffline_Shop)
                         : nullptr;
    // Leaving here keeps the earlier goods and texts, and the locks below are not set.
    if (!TutorialPawn() || !shop) return;
    // The seller comes first, because the page buttons, the sale list and the texts are then built
    // for that NPC.
    SetSeller(shop);
    RefreshPageBtn();
    UpdateSaleList();
    UpdateRenderString();
    tutorialshop::SetButtonState(m_pChild0, eButtonState_Disabled);
    tutorialshop::SetButtonState(m_pChild2, eButtonState_Disabled);
    m_bCanMove = 0;
    K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::UpdateTutorialData_Lesson7")
}

void KOrvanTutorialNPCTradeDlg::UpdateTutorialData_Lesson7_Practice() {
    K_GUARD_BEGIN
    UpdateTutorialData_Lesson7();
    // The page has been filled by now, so the code below reads the trade id and current page as
    // the lesson left them.
    if (!CNpcTradeManager::Exists() || !CTutorialManager::Exists()) return;
    SNPCTRADEPAGELIST* list = nullptr;
    if (CNpcTradeManager::Instance()->GetNpcTradePageList(m_wNpcTradeID, list) != 0 || !list) return;
    // The current page can lie beyond this seller's list, so it is checked before use.
    const SNPCTRADEPAGE* page = m_byCurrentPage < list->Count() ? list->Page(m_byCurrentPage) : nullptr;
    if (!page) return;
    // The lesson's hook reports item ids: the practice item when the page
    // sells it, else the page's first goods.
    for (const SNPCTRADEITEM& entry : page->vecItems)
        if (entry.unTradeItemID == kPracticeItem) {
            CTutorialManager::Instance()->AddL7_BuyNpcItemPractice(kPracticeItem);
            return;
        }
    // With no goods the manager is not told of any practice item; the case is only logged.
    if (page->vecItems.empty()) {
        tutorialshop::Log(u"KOrvanTutorialNPCTradeDlg: the shop page of NPC %d has no goods to practise with\n",
                          m_wNpcTradeID);
        return;
    }
    // If the page starts with item 25 and lacks the practice item, the lesson is told to expect
    // 25, so it can still be completed with what is on sale.
    const uint32_t first = page->vecItems[0].unTradeItemID;
    tutorialshop::Log(u"KOrvanTutorialNPCTradeDlg: the shop does not sell item 11; the practice buys item %d\n",
                      int32_t(first));
    CTutorialManager::Instance()->AddL7_BuyNpcItemPractice(first);
    K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::UpdateTutorialData_Lesson7_Practice")
}

// ---- buying and selling ----

int32_t KOrvanTutorialNPCTradeDlg::BuyNpcItem4Tutorial(int32_t index, uint8_t count) {
    // Gives 0 after a purchase and -1 for every refusal. Gold is taken only after the items have
    // gone in, so a refused purchase costs nothing.
    K_GUARD_BEGIN
    const KPlayerFace pawn(TutorialPawn());
    if (!pawn || !CNpcTradeManager::Exists()) return -1;
    SNPCTRADEPAGELIST* list = nullptr;
    if (CNpcTradeManager::Instance()->GetNpcTradePageList(m_wNpcTradeID, list) != 0 || !list) return -1;
    const SNPCTRADEPAGE* page = m_byCurrentPage < list->Count() ? list->Page(m_byCurrentPage) : nullptr;
    // The index counts the goods of the current page, not the lines on the screen; a negative one
    // is refused here as well.
    if (!page || index < 0 || index >= int32_t(page->vecItems.size())) return -1;
    const SNPCTRADEITEM& entry = page->vecItems[size_t(index)];
    const uint32_t itemId = entry.unTradeItemID;
    // The table's price as read (never a negative amount that would pay
    // the player).
    const int64_t cost = int64_t(count) * int64_t(entry.unPrice);
    // The product is formed in 64 bits: 200 pieces at 20000000 make 4000000000, too much for a
    // signed 32-bit number. Gold equal to the cost is enough, as 0 may remain.
    if (pawn.GetGold() - cost < 0) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kNoGoldMessage);
        return -1;
    }
    CItemAreaMain* backpack = pawn.GetItemAreaMain();
    if (!backpack) return -1;
    std::vector<SItemTransCmd> change(1);
    change[0].byPage = 0xFF;
    change[0].nIndex = -1;
    change[0].nCount = int32_t(count);
    change[0].sItem.SetItemID(itemId);
    // The same change is passed twice, first as a simulation and then to be set. What the first
    // pass refuses is never set, and both returns come before the gold is touched.
    if (backpack->SimSetAllItem_FULL(change, ESST_SIM) != 0) return -1;
    if (backpack->SimSetAllItem_FULL(change, ESST_SET) != 0) return -1;
    pawn.SetGold(pawn.GetGold() - cost);
    // Refreshing the backpack is optional: without that window the purchase still stands.
    if (KOrvanBackpackMainDlg* pack = tutorialshop::Backpack()) {
        pack->UpdateBackPackBtn();
        pack->RefreshSortBtn();
        pack->UpdateRenderString();
        pack->RefreshSwitchPage(pack->GetCurrentPage());
        pack->RefreshDockPage();
    }
    UpdateRenderString();
    // Told last, when items, gold and windows already show the purchase, since the lesson may
    // react within this call.
    if (CTutorialManager::Exists()) CTutorialManager::Instance()->OnPlayerBuyNpcItem(itemId);
    return 0;
    K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::BuyNpcItem4Tutorial")
}

void KOrvanTutorialNPCTradeDlg::UpdateRenderString() {
    // Without a tutorial player the old amounts stay, but the window is still marked for
    // redrawing.
    K_GUARD_BEGIN
    if (const KPlayerFace pawn{TutorialPawn()}) {
        m_strMoney = tutorialshop::Number(pawn.GetGold());
        m_strBonus = tutorialshop::Number(pawn.GetBonus());
        m_strKeyChip = tutorialshop::Number(pawn.GetKeyChip());
    }
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::UpdateRenderString")
}

int KOrvanTutorialNPCTradeDlg::OnDrop(SDragData* data) {
    K_GUARD_BEGIN
    if (!data || data->m_wSourceKind != tutorialshop::kFromBackpack) return 0;
    // A drag from the backpack of any type but 0 is accepted without a sale, whereas drags from
    // elsewhere get 0 above.
    if (data->m_wDragType != 0) return 1;
    // Only the tutorial backpack can sell this way; with another backpack class or none, the drop
    // is accepted and nothing happens.
    if (auto* pack = dynamic_cast<KOrvanTutorialBackpackMainDlg*>(tutorialshop::Backpack()))
        pack->SellPackItem4Tutorial(data->m_wSlotIndex);
    return 1;
    K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::OnDrop")
}

int KOrvanTutorialNPCTradeDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFF;
    const int32_t line = int32_t(param);
    // A line must lie within both the lines used on a page and the lines the window has.
    const bool inUse = line >= 0 && line < m_nLinesPerPage && line < kLineCount;
    const int32_t goods = line + m_nTopRow * 2;
    switch (event) {
        case KSubNPCTradeLine::kCmdLButtonDown:
            if (!inUse) return 1;
            SetItemSelect(goods);
            RefreshButton();
            return 1;
        case KSubNPCTradeLine::kCmdLButtonUp:
            // The count goes back to 1 only when the button is released over the goods already
            // selected.
            if (inUse && goods == m_nSelectedIndex) m_byBuyCount = 1;
            return 1;
        case KSubNPCTradeLine::kCmdDoubleClick:
            if (!inUse) return 1;
            m_byBuyCount = 1;
            // Selected before buying, so the selection matches the goods that are bought.
            SetItemSelect(goods);
            BuyNpcItem4Tutorial(goods, 1);
            return 1;
        default: return 1;
    }
    K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::OnCommand")
}

void KOrvanTutorialNPCTradeDlg::OnAgree() {
    // A disabled buy button stops the purchase here too, however this method is reached.
    K_GUARD_BEGIN
    if (m_pBuyButton && m_pBuyButton->m_nButtonState == eButtonState_Disabled) return;
    m_byBuyCount = 1;
    // An index outside the page, such as a negative one for no selection, is refused by the
    // purchase itself.
    BuyNpcItem4Tutorial(m_nSelectedIndex, 1);
    K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::OnAgree")
}

void KOrvanTutorialNPCTradeDlg::OnCancel() { K_GUARD_BEGIN ShowWindow(eShow_Hide, 0);  K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::OnCancel") }

int KOrvanTutorialNPCTradeDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int rc = KDialogBase::OnShowWindow(shown);
    KWindowManager* windows = KWindowManager::Exists() ? KWindowManager::Instance() : nullptr;
    KOrvanBackpackMainDlg* backpack = tutorialshop::Backpack();
    if (shown) {
        // In any other trade mode the window just appears: no backpack, tip settings, page choice
        // or sound.
        if (m_nTradeMode != eNPCTradeMode_Gold) return rc;
        if (m_pBuyButton && m_pBuyButton->GetStaticTextCount() > 0)
            m_pBuyButton->SetStaticText(tutorialshop::Text(kBuyCaption), 0);
        if (backpack && windows) {
            windows->ShowDialog(eShow_Show, KOrvanBackpackMainDlg::kKind, 0);
            backpack->SetAttachDialog(1);
        }
        if (CTipManager::Exists()) {
            CTipManager::Instance()->SetTip2Enable(1, kKind);
            // The item tips of the backpack show their sale lines while set.
            CTipManager::Instance()->m_bNpcShopOpen = 1;
        }
        const int32_t page = AutoGenerateSwitchPage();
        // An answer of -1 means there is no page to switch to, and the current one stays.
        if (page != -1) RefreshSwitchPage(uint8_t(page));
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    } else {
        // Not tied to the trade mode, unlike the branch above, so hiding always takes back the
        // backpack and tip settings.
        if (backpack && windows) {
            windows->ShowDialog(eShow_Hide, KOrvanBackpackMainDlg::kKind, 0);
            backpack->SetAttachDialog(0);
        }
        if (CTipManager::Exists()) {
            CTipManager::Instance()->SetTip2Enable(0, kKind);
            CTipManager::Instance()->m_bNpcShopOpen = 0;
        }
    }
    return rc;
    K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::OnShowWindow")
}

// The window's texts live in its cached picture: the amounts change only
// through UpdateRenderString, whose dirty notice has the cache rebuilt.
void KOrvanTutorialNPCTradeDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (IsHidden()) return;
    // The portrait at (10, 10) in 42 x 42, drawn into the cache with the
    // other children, whatever place the layout gives it.
    if (m_pPortrait) {
        // Set before the base call, which draws the children, and repeated on every drawing, so a
        // later layout change cannot move the portrait.
        m_pPortrait->SetRelativePos(10, 10);
        m_pPortrait->m_nWidth = 42;
        m_pPortrait->m_nHeight = 42;
    }
    // The back picture, RenderCachedContent and the children into the
    // cache; the cache at the window's place, the children over it.
    KDialogBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::RenderWindow")
}

void KOrvanTutorialNPCTradeDlg::RenderCachedContent() {
    K_GUARD_BEGIN
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    const KColor white{GetAlphaLevel(0), 255, 255, 255};
    // Drawn before the mode test, so the title appears in every trade mode and the money line only
    // in gold mode.
    if (!m_strTitle.IsEmpty()) renderer->DrawText(44, 63, m_strTitle.c_str(), &white, int32_t(0), 1, 14);
    if (m_nTradeMode != eNPCTradeMode_Gold) return;
    renderer->DrawText(204, 371, m_strMoneyLabel.c_str(), &white, int32_t(0), 1, 14);
    const int32_t w = int32_t(renderer->CalcTextWidth(m_strMoney.c_str(), 14, 0));
    // Right-aligned at x 352, so the amount grows to the left: a text 60 wide starts at 292.
    renderer->DrawText(352 - w, 371, m_strMoney.c_str(), &white, int32_t(0), 1, 14);
    K_GUARD_END(u"KOrvanTutorialNPCTradeDlg::RenderCachedContent")
}
