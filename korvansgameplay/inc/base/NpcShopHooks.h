#pragma once
// What the windows below the NPC shop ask of it without including it: the
// backpack and the pop-up menus buy the shop's goods, read the item of a
// goods line, the shop's trade mode and the purchase it holds back, and the item tips show what the shop
// pays for an item. The shop's source (trade/KOrvanNPCTradeDlg_Hooks.cpp)
// sets the hooks when the program loads; without them, or while no shop
// window is open, a purchase does nothing, a goods line holds item 0, the
// trade mode is -1, there is no pending purchase, the sell price is refused (-1)
// and the NPC talk's deity-key goods do not open.
//
//     if (SNpcShopHooks::IsOpen()) SNpcShopHooks::BuyGoods(itemId, line, 1);
//
// Main thread only.
#include <cstdint>

class KDialogBase;
struct SNPCTRADEREQ;
struct SPLAYERITEM;

struct SNpcShopHooks {
    // The open shop window (KOrvanNPCTradeDlg of its dialog kind), or null.
    static KDialogBase* OpenWindow() { return s_pfnOpenWindow ? s_pfnOpenWindow() : nullptr; }
    static bool IsOpen() { return OpenWindow() != nullptr; }
    // The open shop's purchase of goods line `line`
    // (KOrvanNPCTradeDlg::BuyItem4NpcOnReal); nothing without an open shop.
    static void BuyGoods(uint32_t itemId, int32_t line, int32_t count) {
        if (s_pfnBuyGoods) s_pfnBuyGoods(itemId, line, count);
    }
    // The item id of goods line `line` of the open shop's page
    // (KOrvanNPCTradeDlg::GetItemByIdx), or 0.
    static uint32_t GoodsItem(int32_t line) { return s_pfnGoodsItem ? s_pfnGoodsItem(line) : 0; }
    // The open shop's trade mode (KOrvanNPCTradeDlg::m_nTradeMode), or -1.
    static int32_t TradeMode() { return s_pfnTradeMode ? s_pfnTradeMode() : -1; }
    // The silver purchase the open shop holds back for its confirmation box
    // (KOrvanNPCTradeDlg::m_PendingReq), or null.
    static const SNPCTRADEREQ* PendingPurchase() { return s_pfnPendingPurchase ? s_pfnPendingPurchase() : nullptr; }
    // What an NPC shop pays for the item (CNpcTradeManager::CalcNpcTradeSellPrice):
    // 0 and the price, or -1.
    static int32_t SellPrice(const SPLAYERITEM& head, int64_t& price) {
        return s_pfnSellPrice ? s_pfnSellPrice(head, price) : -1;
    }

    // The open shop's sale of the backpack item at a slot
    // (KOrvanNPCTradeDlg::SellItem2NpcOnReal); nothing without an open shop.
    static void SellItem(uint32_t itemId, uint8_t slot) {
        if (s_pfnSellItem) s_pfnSellItem(itemId, slot);
    }
    // The guild rank (0 leader .. 5) that the open shop's current page asks
    // for the item's limited goods line, -1 when no line of the page limits
    // it, kNoShopPage when there is no shop window, page or page list.
    static constexpr int32_t kNoShopPage = -2;
    static int32_t GoodsGuildRank(uint32_t itemId) {
        return s_pfnGoodsGuildRank ? s_pfnGoodsGuildRank(itemId) : kNoShopPage;
    }
    // The NPC talk's deity-key goods function (57): the shop window shows
    // its bonus mode 4 on page 3 under the heading of string 16031. False
    // without a shop window (nothing changes).
    static bool OpenDeityKeyGoods() { return s_pfnOpenDeityKeyGoods && s_pfnOpenDeityKeyGoods(); }

    static inline KDialogBase* (*s_pfnOpenWindow)() = nullptr;
    static inline int32_t (*s_pfnGoodsGuildRank)(uint32_t itemId) = nullptr;
    static inline bool (*s_pfnOpenDeityKeyGoods)() = nullptr;
    static inline void (*s_pfnSellItem)(uint32_t itemId, uint8_t slot) = nullptr;
    static inline void (*s_pfnBuyGoods)(uint32_t itemId, int32_t line, int32_t count) = nullptr;
    static inline uint32_t (*s_pfnGoodsItem)(int32_t line) = nullptr;
    static inline int32_t (*s_pfnTradeMode)() = nullptr;
    static inline const SNPCTRADEREQ* (*s_pfnPendingPurchase)() = nullptr;
    static inline int32_t (*s_pfnSellPrice)(const SPLAYERITEM& head, int64_t& price) = nullptr;

    // After a deity key or key elf was bought: the shop window's texts, and
    // its goods list when it is shown. False without a shop window.
    static bool RefreshAfterPurchase() { return s_pfnRefreshAfterPurchase && s_pfnRefreshAfterPurchase(); }
    static inline bool (*s_pfnRefreshAfterPurchase)() = nullptr;
};
