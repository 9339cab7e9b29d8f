#pragma once
// What the player's stall and trade handlers (pawn) ask of the trade
// windows (trade) without including them: the stall sell set-up window
// (1280), the stall buy window (1281), the trade window between players
// (1282) and the exchange window (1049). The windows' sources set the hooks when the program loads
// (trade/TradeWindowHooks_Set.cpp); without them every call does nothing
// and the keep flag reads 0.
//
//     STradeWindowHooks::UpdateStallSellSetup(1);
//
// Main thread only.
#include <cstdint>
#include <vector>

class CCompItemData;
class KPlayerBase;
struct SPCTOPCTRADESELECT;
struct SEXCHANGEITEMATTR;

struct STradeWindowHooks {
    // ---- 1280: KOrvanStallSellSetupDlg
    static void UpdateStallSellSetup(int32_t running) {
        if (s_pfnUpdateStallSellSetup) s_pfnUpdateStallSellSetup(running);
    }
    // The window puts the backup back on the stall (its RestoreStallItemTemp):
    // 0, or -1 without the window or its backpack.
    static int32_t RestoreStallSellSetup() { return s_pfnRestoreStallSellSetup ? s_pfnRestoreStallSellSetup() : -1; }
    static int32_t StallKeepFlag() { return s_pfnStallKeepFlag ? s_pfnStallKeepFlag() : 0; }
    static void SetStallKeepFlag(int32_t on) {
        if (s_pfnSetStallKeepFlag) s_pfnSetStallKeepFlag(on);
    }
    // ---- 1281: KOrvanStallBuyDlg
    static void UpdateStallBuy(KPlayerBase* holder) {
        if (s_pfnUpdateStallBuy) s_pfnUpdateStallBuy(holder);
    }
    static void ClearStallBuy() {
        if (s_pfnClearStallBuy) s_pfnClearStallBuy();
    }
    // The stall item of another player's stall at a backpack index, for its
    // extension data (KOrvanStallBuyDlg::GetOtherStallItem): 0 with out set,
    // -1 without the window or the item. The same for the trade partner's
    // item at a slot (KOrvanP2PTradeDlg::GetP2PTradeOtherItem, 1282); -2
    // when the window does not exist (the stall: 1281).
    static constexpr int32_t kNoWindow = -2;
    static int32_t StallBuyItem(int32_t index, CCompItemData** out) {
        return s_pfnStallBuyItem ? s_pfnStallBuyItem(index, out) : kNoWindow;
    }
    static int32_t TradeOtherItem(int32_t slot, CCompItemData** out) {
        return s_pfnTradeOtherItem ? s_pfnTradeOtherItem(slot, out) : kNoWindow;
    }
    static inline int32_t (*s_pfnStallBuyItem)(int32_t index, CCompItemData** out) = nullptr;
    static inline int32_t (*s_pfnTradeOtherItem)(int32_t slot, CCompItemData** out) = nullptr;
    // ---- 1282: KOrvanP2PTradeDlg
    // The trade starts: the left-column flag, the partner's name and id.
    static void StartTrade(int32_t ownOnLeft, const char16_t* partnerName, uint64_t partnerId) {
        if (s_pfnStartTrade) s_pfnStartTrade(ownOnLeft, partnerName, partnerId);
    }
    static void SetMyItemInfo(const SPCTOPCTRADESELECT& record) {
        if (s_pfnSetMyItemInfo) s_pfnSetMyItemInfo(record);
    }
    static void SetOtherItemInfo(const SPCTOPCTRADESELECT& record) {
        if (s_pfnSetOtherItemInfo) s_pfnSetOtherItemInfo(record);
    }
    // RefreshButtonState, and with items the offered slots too.
    static void RefreshTrade(bool items) {
        if (s_pfnRefreshTrade) s_pfnRefreshTrade(items);
    }
    static void TradeCountDown(int32_t seconds) {
        if (s_pfnTradeCountDown) s_pfnTradeCountDown(seconds);
    }

    // ---- 1049: KOrvanExchangeDlg, the talking NPC's exchanges
    static void SetExchangeList(const std::vector<const SEXCHANGEITEMATTR*>* list) {
        if (s_pfnSetExchangeList) s_pfnSetExchangeList(list);
    }

    static inline void (*s_pfnSetExchangeList)(const std::vector<const SEXCHANGEITEMATTR*>* list) = nullptr;
    static inline void (*s_pfnUpdateStallSellSetup)(int32_t running) = nullptr;
    static inline int32_t (*s_pfnRestoreStallSellSetup)() = nullptr;
    static inline int32_t (*s_pfnStallKeepFlag)() = nullptr;
    static inline void (*s_pfnSetStallKeepFlag)(int32_t on) = nullptr;
    static inline void (*s_pfnUpdateStallBuy)(KPlayerBase* holder) = nullptr;
    static inline void (*s_pfnClearStallBuy)() = nullptr;
    static inline void (*s_pfnStartTrade)(int32_t ownOnLeft, const char16_t* partnerName, uint64_t partnerId) = nullptr;
    static inline void (*s_pfnSetMyItemInfo)(const SPCTOPCTRADESELECT& record) = nullptr;
    static inline void (*s_pfnSetOtherItemInfo)(const SPCTOPCTRADESELECT& record) = nullptr;
    static inline void (*s_pfnRefreshTrade)(bool items) = nullptr;
    static inline void (*s_pfnTradeCountDown)(int32_t seconds) = nullptr;
};
