// Fills base/TradeWindowHooks.h with the trade windows' own operations.
#include "base/TradeWindowHooks.h"

#include "trade/KOrvanExchangeDlg.h"
#include "trade/KOrvanP2PTradeDlg.h"
#include "trade/KOrvanStallBuyDlg.h"
#include "trade/KOrvanStallSellSetupDlg.h"
#include "ui/KWindowManager.h"

namespace {

// The constant exists for its initialiser: the comma chain assigns each hook while the program's
// statics are set up, and the closing true gives it a value. Every hook looks its window up again
// on each call and keeps no pointer, so it can be called while the window does not exist.
const bool g_bTradeWindowHooksSet =
    (STradeWindowHooks::s_pfnSetExchangeList =
         [](const std::vector<const SEXCHANGEITEMATTR*>* list) {
             // Without the window the list is dropped; nothing is kept for a window made later.
             if (KOrvanExchangeDlg* w = KOrvanExchangeDlg::Find()) w->SetLinkExchangeItemData(list);
         },
     STradeWindowHooks::s_pfnUpdateStallSellSetup =
         [](int32_t running) {
             if (KOrvanStallSellSetupDlg* w = KOrvanStallSellSetupDlg::Find()) w->UpdateStallSellSetupDlg(running);
         },
     STradeWindowHooks::s_pfnRestoreStallSellSetup =
         []() -> int32_t {
             KOrvanStallSellSetupDlg* w = KOrvanStallSellSetupDlg::Find();
             // -1 also stands for a missing window.
             return w ? w->RestoreStallItemTemp() : -1;
         },
     STradeWindowHooks::s_pfnStallKeepFlag =
         []() -> int32_t {
             KOrvanStallSellSetupDlg* w = KOrvanStallSellSetupDlg::Find();
             // A missing window reads the same as a cleared flag.
             return w ? w->m_bKeepCopy : 0;
         },
     STradeWindowHooks::s_pfnSetStallKeepFlag =
         [](int32_t on) {
             // The flag lives in the window, so setting it without one has no effect.
             if (KOrvanStallSellSetupDlg* w = KOrvanStallSellSetupDlg::Find()) w->m_bKeepCopy = on;
         },
     STradeWindowHooks::s_pfnUpdateStallBuy =
         [](KPlayerBase* holder) {
             if (KOrvanStallBuyDlg* w = KOrvanStallBuyDlg::Find()) w->UpdateStallBuyDlg(holder);
         },
     STradeWindowHooks::s_pfnClearStallBuy =
         []() {
             if (KOrvanStallBuyDlg* w = KOrvanStallBuyDlg::Find()) w->SetClearStallBuyDlg();
         },
     STradeWindowHooks::s_pfnStartTrade =
         [](int32_t ownOnLeft, const char16_t* name, uint64_t partnerId) {
             // The name is turned into a string only once the window is found, so it is not read
             // otherwise.
             if (KOrvanP2PTradeDlg* w = KOrvanP2PTradeDlg::Find()) w->StartTrade(ownOnLeft, KBasicString(name), partnerId);
         },
     STradeWindowHooks::s_pfnSetMyItemInfo =
         [](const SPCTOPCTRADESELECT& record) {
             if (KOrvanP2PTradeDlg* w = KOrvanP2PTradeDlg::Find()) w->SetMyItemInfo(record);
         },
     STradeWindowHooks::s_pfnSetOtherItemInfo =
         [](const SPCTOPCTRADESELECT& record) {
             if (KOrvanP2PTradeDlg* w = KOrvanP2PTradeDlg::Find()) w->SetOtherItemInfo(record);
         },
     STradeWindowHooks::s_pfnRefreshTrade =
         [](bool items) {
             if (KOrvanP2PTradeDlg* w = KOrvanP2PTradeDlg::Find()) {
                 // With items true the backpack buttons are updated before the button state; with
                 // false only the button state is refreshed.
                 if (items) w->UpdateBackPackBtn();
                 w->RefreshButtonState();
             }
         },
     STradeWindowHooks::s_pfnTradeCountDown =
         [](int32_t seconds) {
             if (KOrvanP2PTradeDlg* w = KOrvanP2PTradeDlg::Find()) w->CountDown(seconds);
         },
     STradeWindowHooks::s_pfnStallBuyItem =
         [](int32_t index, CCompItemData** out) -> int32_t {
             // This one asks the window manager directly, so the manager's existence is tested
             // before the lookup.
             auto* w = KWindowManager::Exists()
                           ? KWindowManager::Instance()->FindDialog<KOrvanStallBuyDlg>(KOrvanStallBuyDlg::kKind)
                           : nullptr;
             // kNoWindow keeps a missing window apart from the window's own answer; in that case
             // out is left untouched, so callers must check the result before using it.
             return w ? w->GetOtherStallItem(index, out) : STradeWindowHooks::kNoWindow;
         },
     STradeWindowHooks::s_pfnTradeOtherItem =
         [](int32_t slot, CCompItemData** out) -> int32_t {
             KOrvanP2PTradeDlg* w = KOrvanP2PTradeDlg::Find();
             // The same rule holds for the trade partner's slots: on kNoWindow nothing is written
             // to out.
             return w ? w->GetP2PTradeOtherItem(slot, out) : STradeWindowHooks::kNoWindow;
         },
     true);

}  // namespace
