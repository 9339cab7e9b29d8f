// The NPC shop's answers to the windows below it (base/NpcShopHooks.h),
// set when the program loads.
#include "base/NpcShopHooks.h"
#include "trade/KOrvanNPCTradeDlg.h"
#include "trade/NpcTradeManager.h"
#include "base/StringInfoManager.h"
#include "ui/KWindowManager.h"

namespace {

// Lets other windows ask or drive the NPC shop through function pointers, without naming the
// dialog class. The hooks that need the shop look it up again on each call, so no dialog pointer
// is stored between calls. The lookup opens nothing despite its name: it finds the dialog whether
// shown or hidden and gives null without a window manager or dialog. Each hook turns that null
// into its own answer, such as 0, -1, false, or doing nothing. Two constants at the end run the
// assignments as a side effect of their initialisation.
KOrvanNPCTradeDlg* OpenNpcShopWindow() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanNPCTradeDlg>(KOrvanNPCTradeDlg::kKind)
                                    : nullptr;
}

// The deity-key goods (NPC function 57): bonus mode 4, its page buttons,
// goods and texts, the heading of string 16031, then page 3 on the shown
// window.
bool OpenDeityKeyGoods() {
    KOrvanNPCTradeDlg* shop = OpenNpcShopWindow();
    if (!shop) return false;
    // State 1 hides the window and 18 below shows it again, so mode, goods and heading change out
    // of sight.
    shop->ShowWindow(1, 0);
    shop->SwitchBonusMode(4);
    shop->RefreshPageBtn();
    shop->UpdateSaleList();
    shop->UpdateRenderString();
    // Emptied first, so that without a string manager the label gets an empty heading and not the
    // one of the previous shop mode.
    shop->m_strTitle.Empty();
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(16031, shop->m_strTitle);
    if (shop->m_pTitleLabel && shop->m_pTitleLabel->GetStaticTextCount() > 0)
        shop->m_pTitleLabel->SetStaticText(shop->m_strTitle, 0);
    shop->ShowWindow(18, 0);
    shop->RefreshSwitchPage(3);
    return true;
}

// The comma operator runs the assignments from left to right and the constant takes the last
// operand, true. This happens during static initialisation, so initialisers in other source files
// can't count on the hooks being set yet.
const bool g_bNpcShopHooksSet = (SNpcShopHooks::s_pfnOpenWindow = []() -> KDialogBase* { return OpenNpcShopWindow(); },
                                 SNpcShopHooks::s_pfnBuyGoods =
                                     [](uint32_t itemId, int32_t line, int32_t count) {
                                         if (KOrvanNPCTradeDlg* shop = OpenNpcShopWindow())
                                             shop->BuyItem4NpcOnReal(itemId, line, count);
                                     },
                                 SNpcShopHooks::s_pfnGoodsItem =
                                     [](int32_t line) -> uint32_t {
                                         KOrvanNPCTradeDlg* shop = OpenNpcShopWindow();
                                         return shop ? shop->GetItemByIdx(line) : 0;
                                     },
                                 SNpcShopHooks::s_pfnTradeMode =
                                     []() -> int32_t {
                                         KOrvanNPCTradeDlg* shop = OpenNpcShopWindow();
                                         return shop ? shop->m_nTradeMode : -1;
                                     },
                                 SNpcShopHooks::s_pfnPendingPurchase =
                                     []() -> const SNPCTRADEREQ* {
                                         // The pointer leads into the dialog itself, so it must
                                         // not be kept longer than the dialog lives.
                                         KOrvanNPCTradeDlg* shop = OpenNpcShopWindow();
                                         return shop ? &shop->m_PendingReq : nullptr;
                                     },
                                 SNpcShopHooks::s_pfnSellItem =
                                     [](uint32_t itemId, uint8_t slot) {
                                         if (KOrvanNPCTradeDlg* shop = OpenNpcShopWindow())
                                             shop->SellItem2NpcOnReal(itemId, slot);
                                     },
                                 SNpcShopHooks::s_pfnGoodsGuildRank =
                                     [](uint32_t itemId) -> int32_t {
                                         // There are three kinds of answer: kNoShopPage without a
                                         // shop or page, -1 for goods not on the page or without a
                                         // limit, else the limit itself. An entry with bLimit set
                                         // and nLimitParam 3 gives 3; with bLimit clear the same
                                         // entry gives -1. The first entry with the item ID
                                         // decides.
                                         KOrvanNPCTradeDlg* shop = OpenNpcShopWindow();
                                         const SNPCTRADEPAGE* page = shop ? shop->GetCurrentPage() : nullptr;
                                         if (!page) return SNpcShopHooks::kNoShopPage;
                                         for (const SNPCTRADEITEM& entry : page->vecItems)
                                             if (entry.unTradeItemID == itemId)
                                                 return entry.bLimit && entry.nLimitParam >= 0 ? entry.nLimitParam : -1;
                                         return -1;
                                     },
                                 SNpcShopHooks::s_pfnOpenDeityKeyGoods = OpenDeityKeyGoods,
                                 SNpcShopHooks::s_pfnSellPrice =
                                     [](const SPLAYERITEM& head, int64_t& price) {
                                         return CNpcTradeManager::CalcNpcTradeSellPrice(head, price);
                                     },
                                 true);

const bool g_bNpcShopPurchaseHookSet = (SNpcShopHooks::s_pfnRefreshAfterPurchase =
                                            []() {
                                                // True means that the dialog exists, not that it is
                                                // visible. A hidden shop gets its texts renewed but
                                                // not its sale list.
                                                KOrvanNPCTradeDlg* shop = OpenNpcShopWindow();
                                                if (!shop) return false;
                                                shop->UpdateRenderString();
                                                if (!shop->IsHidden()) shop->UpdateSaleList();
                                                return true;
                                            },
                                        true);

}  // namespace
