// The shop against the test server's shop (ShopWorld over the backpack
// model): a purchase and a sale go out as 55/0, the world's transactions
// come back through the dispatcher, and the backpack stays the model's.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BackpackTestSupport.h"
#include "GameTestFixture.h"
#include "ItemWorld.h"
#include "KLogCapture.h"
#include "ShopWorld.h"
#include "StorageWorld.h"
#include "WindowTestSupport.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "trade/KOrvanNPCTradeDlg.h"
#include "trade/NpcTradeManager.h"

namespace {

constexpr uint64_t kShopPlayerId = 0x0000000300000077ull;

class ShopWorldTest : public BackpackTestBase {
protected:
    ShopWorldTest() : BackpackTestBase(kShopPlayerId, 3000), m_Shop(m_World) {
        Add(2001, ESFF_Pushable, 99);
        Add(2002, ESFF_Pushable, 50);
        Add(2301, ESFF_Pushable, 20);
        for (uint32_t id : {1001u, 2101u, 2201u, 2003u}) Add(id, 0, 1);
        Add(1004, ESFF_GrowWeapon, 1);
        m_pItems->m_arrpItemAttr[2001]->nPrice = 10;
        StartMainPlayer();
        m_Player.m_nGold = 100;
        m_Shop.SetGold(100);
        m_World.SetMainId(kShopPlayerId);
        m_Shop.SetMainId(kShopPlayerId);
        Bridge();
        // The guide's shop as the sample tree has it.
        SNPCTRADEPAGELIST& list = Singletons().Fresh<CNpcTradeManager>()->PageListFor(testserver::ShopWorld::kGuideNpcId);
        list.vecPages.resize(3);
        for (const testserver::ShopWorld::SGoods& g : testserver::ShopWorld::Goods()) {
            auto& page = list.vecPages[g.page];
            if (!page) page = std::make_unique<SNPCTRADEPAGE>();
            page->vecItems.emplace_back(g.itemId, 10, 0, 0, uint8_t(g.page + 1));
        }
        UI().Layouts({{8, 24, 24, 48, 16, 16, 40, 8, 8, 0}});
        m_pDlg = static_cast<KOrvanNPCTradeDlg*>(UI().Manager()->CreateKDialog(u"KOrvanNPCTradeDlg", 0, 0, 400, 400, 5, 1, 1));
        m_pDlg->SwitchBonusMode(eNPCTradeMode_Gold);
        m_pDlg->m_wNpcTradeID = testserver::ShopWorld::kGuideNpcId;
        m_pDlg->m_qwNpcObjectID = testserver::ShopWorld::kGuideId;
    }
    // The world's answers to what the client sent, handed to the client
    // until both are quiet.
    void Feed(std::vector<std::vector<uint8_t>> queue) {
        for (int round = 0; round < 20; ++round) {
            if (queue.empty()) {
                std::vector<SSentGameMessage> sent = Sent().Sent();
                Sent().Clear();
                for (const SSentGameMessage& s : sent) {
                    testserver::Message request;
                    request.bytes = {s.route, 0, s.mainType, s.byCmdType};
                    request.bytes.insert(request.bytes.end(), s.payload.begin(), s.payload.end());
                    m_World.React(request, queue);
                    m_Shop.React(request, queue);
                }
                if (queue.empty()) return;
            }
            for (const std::vector<uint8_t>& m : queue) {
                CMessageWriter payload;
                payload.WriteBytes(m.data() + 4, m.size() - 4);
                KLogCapture log;
                EXPECT_GE(Dispatch(m[2], m[3], payload), -1) << int(m[2]) << "/" << int(m[3]) << "\n" << log.Dump();
            }
            queue.clear();
        }
    }
    void ExpectTheModel() {
        for (int i = 0; i < testserver::ItemWorld::kSlots; ++i) {
            const testserver::ItemWorld::SSlot& s = m_World.At(i);
            EXPECT_EQ(Backpack().GetItemIDByIndex(i), s.empty() ? 0u : s.ItemId()) << "slot " << i;
            EXPECT_EQ(Backpack().GetItemCountByIndex(i), s.empty() ? 0 : s.Count()) << "slot " << i;
        }
    }

    testserver::ItemWorld m_World;
    testserver::ShopWorld m_Shop;
    KOrvanNPCTradeDlg* m_pDlg = nullptr;
};

TEST_F(ShopWorldTest, ABuyAndASaleGoThroughTheBackpackModel) {
    Feed(m_World.AfterSpawn());
    ExpectTheModel();
    const int before = Backpack().GetItemCountByIndex(0);  // 20 of 2001
    m_pDlg->UpdateSaleList();
    m_pDlg->OnCommand(KSubNPCTradeLine::kCmdDoubleClick, 0);
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].mainType, 55);
    Feed({});
    ExpectTheModel();
    EXPECT_EQ(Backpack().GetItemCountByIndex(0), before + 1);
    // One 2001 cost its price of 10 in the world's account.
    EXPECT_EQ(m_Shop.Gold(), 90);
    // The sale of the stack of 2002 (slot 20, ten of price 3) empties its
    // slot and pays a fifth of the price for each: 6.
    ASSERT_EQ(Backpack().GetItemIDByIndex(20), 2002u);
    m_pDlg->SellItem2NpcOnReal(2002, 20);
    Feed({});
    ExpectTheModel();
    EXPECT_EQ(Backpack().IsEmpty(20), 1);
    EXPECT_EQ(m_Shop.Gold(), 96);
}

TEST_F(ShopWorldTest, PricesAndPaymentsFollowTheSampleTable) {
    struct Case {
        uint32_t item;
        uint8_t count;
        int64_t cost, pay;
    } const cases[] = {{2001, 1, 10, 2}, {2001, 3, 30, 6}, {2002, 10, 30, 6}, {2002, 1, 3, 1},
                       {2301, 2, 80, 16}, {2101, 1, 0, 0}, {9999, 5, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(testserver::ShopWorld::BuyCost(c.item, c.count), c.cost) << c.item << " x" << int(c.count);
        EXPECT_EQ(testserver::ShopWorld::SellPay(c.item, c.count), c.pay) << c.item << " x" << int(c.count);
    }
}

TEST_F(ShopWorldTest, TooLittleGoldIsRefusedAndTakesNothing) {
    m_Shop.SetGold(25);
    std::vector<std::vector<uint8_t>> replies;
    testserver::Message request;
    CMessageWriter w;
    SNPCTRADEREQ{1, 0, 0, 3, 2001, testserver::ShopWorld::kGuideId}.Write(w);  // 30 gold
    request.bytes = {3, 0, 55, 0};
    request.bytes.insert(request.bytes.end(), w.Bytes().begin(), w.Bytes().end());
    EXPECT_TRUE(m_Shop.React(request, replies));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][4 + 6], testserver::ShopWorld::kRefusedMoney);
    EXPECT_EQ(m_Shop.Gold(), 25);
    // A sale of a slot that does not hold the item pays nothing.
    replies.clear();
    CMessageWriter sale;
    SNPCTRADEREQ{2, 0xFF, 7, 1, 2002, testserver::ShopWorld::kGuideId}.Write(sale);
    request.bytes = {3, 0, 55, 0};
    request.bytes.insert(request.bytes.end(), sale.Bytes().begin(), sale.Bytes().end());
    EXPECT_TRUE(m_Shop.React(request, replies));
    EXPECT_EQ(m_Shop.Gold(), 25);
    for (const auto& r : replies) EXPECT_NE(r[2], 36) << "no gold update";
}

TEST_F(ShopWorldTest, TheWorldRefusesGoodsThatAreNotWhereTheRequestSays) {
    std::vector<std::vector<uint8_t>> replies;
    testserver::Message request;
    CMessageWriter w;
    SNPCTRADEREQ{1, 0, 1, 1, 2001, testserver::ShopWorld::kGuideId}.Write(w);  // 2001 is line 0
    request.bytes = {3, 0, 55, 0};
    request.bytes.insert(request.bytes.end(), w.Bytes().begin(), w.Bytes().end());
    EXPECT_TRUE(m_Shop.React(request, replies));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][2], 55);
    EXPECT_EQ(replies[0][4 + 6], testserver::ShopWorld::kRefusedGoods);
    // The guide comes with the first walk after the fight, once; the shop
    // opens at the end of a walk begun after it.
    replies.clear();
    const std::vector<uint8_t> leave = {3, 0, 35, 1, 1}, stop = {3, 0, 35, 1, 3};
    request.bytes = leave;
    EXPECT_FALSE(m_Shop.React(request, replies));  // before the fight
    m_Shop.AfterTheFight();
    for (const auto& bytes : {leave, stop, leave, stop, leave, stop}) {
        request.bytes = bytes;
        m_Shop.React(request, replies);
    }
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], testserver::ShopWorld::GuideSpawn());
    EXPECT_EQ(replies[1][2], 36);  // the gold to shop with
    EXPECT_EQ(replies[2], testserver::ShopWorld::OpenShop());
    // The second walk's end after the shop is the guide's storage function:
    // the mission flag (36/4 type 9, group 5, bit 4, on) and the open
    // question, once.
    for (int round = 0; round < 3; ++round)
        for (const auto& bytes : {leave, stop}) {
            request.bytes = bytes;
            m_Shop.React(request, replies);
        }
    ASSERT_EQ(replies.size(), 6u);
    const std::vector<uint8_t> flag = {36, 4, 9, 5, 4, 1};
    EXPECT_EQ((std::vector<uint8_t>{replies[3][2], replies[3][3], replies[3][4 + 8], replies[3][4 + 9],
                                    replies[3][4 + 10], replies[3][4 + 11]}),
              flag);
    const auto query = testserver::StorageWorld::OpenQuery();
    EXPECT_EQ(replies[4], query[0]);
    EXPECT_EQ(replies[5], query[1]);
}

}  // namespace
