#pragma once
// The test server's NPC shop: the road guide (NPC 20) on the sample warp's
// map, and what its shop answers, over the backpack model of ItemWorld.
//
//   35/1, the first walk after  -> the road guide's spawn (7/2) north of
//       the wolf's fight          the fallen wolf and the gold to shop
//                                 with (36/4 type 1), once
//   35/1 kind 3 (a walk's end)  -> the shop opens (55/0 kind 0: function
//       of a walk begun after     type 1, the trade, and the price rate);
//       the guide came            the player arrived at the guide
//   55/0 kind 1 (a purchase)    -> the gold less the goods' price at the
//                                 shop's rate (36/4 type 1), the item into
//                                 the backpack (46/12 kind 21), then 55/0
//                                 kind 1 result 0; goods that are not on
//                                 the named page and line are refused
//                                 (55/0 result 13), too little gold too
//                                 (result 8)
//   55/0 kind 2 (a sale)        -> the stack out of its slot (46/12 kind
//                                 22), the gold with a fifth of the item's
//                                 price for each one sold, then 55/0 kind
//                                 2 result 0; a slot that does not hold it
//                                 is refused
//   55/3 (a page)               -> 55/3 with the page's limited goods left
//   35/1 kind 3, the end of the -> the guide's storage function: the
//       second walk after the     storage mission's flag (36/4 type 9,
//       shop opened (a step away  group 5 bit 4) and the storage's rent
//       and back to the guide)    check and open question (44/0, 44/1),
//                                 once
//
// The goods mirror the sample tree's NPCTradeList.KDat for NPC 20. Written
// from the protocol, sharing the client's records (header-only).
#include <cstdint>
#include <vector>

#include "ItemWorld.h"
#include "TestServer.h"

namespace testserver {

class ShopWorld {
public:
    static constexpr uint64_t kGuideId = 0x3000000000000014ull;
    static constexpr uint16_t kGuideNpcId = 20;
    // World (-70, -100) on the sample map, north-east of the wolf's place
    // (-100, -150): server coordinates are world ones plus 256.
    static constexpr float kGuideServerX = 186.0f;
    static constexpr float kGuideServerY = 156.0f;
    static constexpr uint8_t kPriceRate = 100;
    static constexpr int32_t kShoppingGold = 50;
    static constexpr uint8_t kBuyKind = 21;
    static constexpr uint8_t kSellKind = 22;
    static constexpr uint8_t kRefusedGoods = 13;
    static constexpr uint8_t kRefusedMoney = 8;

    struct SGoods {
        uint8_t page;   // from 0, as the client names it
        uint8_t index;  // the line on the page
        uint32_t itemId;
        bool limited;
        uint16_t left;
    };
    static const std::vector<SGoods>& Goods();
    // The sample item table's price of an item (0 for one it does not
    // name), what a purchase of count costs at the shop's rate, and what a
    // sale of count pays (a fifth of the price each, rounded).
    static int32_t ItemPrice(uint32_t itemId);
    static int64_t BuyCost(uint32_t itemId, uint8_t count);
    static int64_t SellPay(uint32_t itemId, uint8_t count);
    // The player's gold as the shop keeps it: set with the gold to shop
    // with, then by every purchase and sale.
    void SetGold(int64_t gold) { m_nGold = gold; }
    int64_t Gold() const { return m_nGold; }

    explicit ShopWorld(ItemWorld& items) : m_items(items) {}
    void SetMainId(uint64_t id) { m_qwMainId = id; }
    // The wolf fell: the guide comes with the player's next walk, away
    // from the views before the fight.
    void AfterTheFight() { m_bAfterFight = true; }
    // Answers a message of the shop; false for one it does not handle.
    bool React(const Message& m, std::vector<std::vector<uint8_t>>& replies);

    static std::vector<uint8_t> GuideSpawn();
    static std::vector<uint8_t> OpenShop();
    bool GuideSpawned() const { return m_bGuide; }
    bool ShopOpen() const { return m_bOpen; }
    bool StorageAsked() const { return m_bStorageAsked; }

private:
    ItemWorld& m_items;
    uint64_t m_qwMainId = 0;
    bool m_bAfterFight = false;
    bool m_bGuide = false;
    bool m_bWalkToGuide = false;
    bool m_bOpen = false;
    int m_nWalksAfterShop = 0;
    bool m_bStorageAsked = false;
    int64_t m_nGold = 0;
};

}  // namespace testserver
