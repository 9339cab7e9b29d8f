// The NPC shop's face for the windows below it: without an open shop every
// hook answers nothing; with one, each answers what the shop window itself
// does (its goods lines, trade mode, held-back purchase and sell prices).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "base/NpcShopHooks.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "trade/KOrvanNPCTradeDlg.h"
#include "trade/NpcTradeManager.h"
#include "ui/KWindowManager.h"

namespace {

constexpr uint16_t kHooksShop = 31;

class NpcShopHooksTest : public GameTestFixture {
public:
    ~NpcShopHooksTest() noexcept override {}

protected:
    NpcShopHooksTest() {
        UI().Layouts({{8, 24, 24, 48, 16, 16, 40, 8, 8, 0}});
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(400);
        m_pTrade = Singletons().Fresh<CNpcTradeManager>();
    }
    KOrvanNPCTradeDlg* OpenShop(std::vector<SNPCTRADEITEM> goods) {
        SNPCTRADEPAGELIST& list = m_pTrade->PageListFor(kHooksShop);
        list.vecPages.resize(1);
        list.vecPages[0] = std::make_unique<SNPCTRADEPAGE>();
        list.vecPages[0]->vecItems = std::move(goods);
        auto* shop = static_cast<KOrvanNPCTradeDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanNPCTradeDlg", 0, 0, 400, 400, 5, 1, 1));
        shop->m_wNpcTradeID = kHooksShop;
        return shop;
    }
    void Item(uint32_t id, int32_t price) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = 200;
        attr->nPrice = price;
        attr->byMaxStack = 20;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    }

    CItemManager* m_pItems = nullptr;
    CNpcTradeManager* m_pTrade = nullptr;
};

TEST_F(NpcShopHooksTest, WithoutAnOpenShopEveryHookAnswersNothing) {
    KLogCapture log;
    EXPECT_EQ(SNpcShopHooks::OpenWindow(), nullptr);
    EXPECT_FALSE(SNpcShopHooks::IsOpen());
    EXPECT_EQ(SNpcShopHooks::GoodsItem(0), 0u);
    EXPECT_EQ(SNpcShopHooks::TradeMode(), -1);
    EXPECT_EQ(SNpcShopHooks::PendingPurchase(), nullptr);
    EXPECT_FALSE(SNpcShopHooks::OpenDeityKeyGoods());
    SNpcShopHooks::BuyGoods(100, 0, 1);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(log.Count(u"BuyItem4NpcOnReal"), 0u);
}

TEST_F(NpcShopHooksTest, TheOpenShopAnswersForItsWindow) {
    KOrvanNPCTradeDlg* shop = OpenShop({{100, 5, 0, 0, 1}, {101, 7, 0, 0, 1}});
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(SNpcShopHooks::OpenWindow(), shop);
    struct SLineCase {
        int32_t line;
        uint32_t item;
    };
    for (const SLineCase& c : {SLineCase{0, 100}, SLineCase{1, 101}, SLineCase{2, 0}, SLineCase{-1, 0}})
        EXPECT_EQ(SNpcShopHooks::GoodsItem(c.line), c.item) << c.line;
    for (int32_t mode : {0, 1, 2}) {
        shop->m_nTradeMode = mode;
        EXPECT_EQ(SNpcShopHooks::TradeMode(), mode);
    }
    EXPECT_EQ(SNpcShopHooks::PendingPurchase(), &shop->m_PendingReq);
    // A purchase reaches the shop's own check of the goods line.
    KLogCapture log;
    SNpcShopHooks::BuyGoods(101, 4, 1);
    EXPECT_EQ(log.Count(u"BuyItem4NpcOnReal() byRealIndex (=4)"), 1u);
}

TEST_F(NpcShopHooksTest, TheSellPriceIsTheShopsPriceOfTheItem) {
    Item(210, 50);
    struct SPriceCase {
        uint32_t item;
        uint8_t count;
        int32_t result;
        int64_t price;
    };
    // A stackable item pays a fifth of its price for each one held; an item
    // without a table row is refused.
    for (const SPriceCase& c : {SPriceCase{210, 1, 0, 10}, SPriceCase{210, 3, 0, 30}, SPriceCase{211, 1, -1, -7}}) {
        SPLAYERITEM head;
        head.SetItemID(c.item);
        head.SetCount(c.count);
        int64_t price = -7;
        EXPECT_EQ(SNpcShopHooks::SellPrice(head, price), c.result) << c.item;
        EXPECT_EQ(price, c.price) << c.item;
    }
}

}  // namespace
