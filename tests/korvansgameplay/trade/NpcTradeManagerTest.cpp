// The NPC trade table: its load (columns, pages, titles, kinds, skips,
// limits, failures) and the price a shop pays for an item.
#include <gtest/gtest.h>

#include "../character/CharacterTableFixture.h"
#include "KLogCapture.h"
#include "deity/DeityKeyManager.h"
#include "items/CompItemData.h"
#include "items/ItemManager.h"
#include "trade/NpcTradeManager.h"
#include "world/NPCManager.h"

namespace {

// One row of the table: NPC, title id, goods id, page, kind, limited flag,
// stock, parameter, restock.
std::string TradeRow(int npc, int title, int id, int page, int kind, const std::string& limited = "0",
                     int stock = 0, const std::string& param = "NONE", int restock = 0) {
    // Columns 1, 2 and 5 are never set and keep the filler "x". Rows built this way load with 0 in
    // the tests below, so the loader does not object to the text in those three columns.
    WorldRow r(12, "x");
    r.Set(0, std::to_string(npc)).Set(3, std::to_string(title)).Set(4, std::to_string(id));
    r.Set(6, std::to_string(page)).Set(7, std::to_string(kind)).Set(8, limited);
    r.Set(9, std::to_string(stock)).Set(10, param).Set(11, std::to_string(restock));
    return r.Line();
}

// Gives each test its own item, NPC and key tables but no trade table. A test writes kTable
// itself, sets the switches it needs and only then calls Init, because the switches decide which
// rows and fields the load keeps.
class NpcTradeManagerTest : public CharacterTableTest {
protected:
    static constexpr const char* kTable = "RiriData/Common1/NPCTradeList.KDat";

    NpcTradeManagerTest() {
        m_pTrade = Singletons().Fresh<CNpcTradeManager>();
        m_pItems = Singletons().Fresh<CItemManager>();
        // Item stores by index without growing the vector, so test ids must stay below 2000. Id
        // 1999 is inside the range but has no row, which the sell price test uses as its missing
        // item.
        m_pItems->m_arrpItemAttr.resize(2000);
        m_pItems->m_arrpEquipmentAttr.resize(2000);
        CNPCManager* npcs = Singletons().Fresh<CNPCManager>();
        npcs->m_vecNPCData.Resize(CNPCManager::kIdSlots);
        // Only NPCs 20 and 21 exist. A trade row for 22 therefore names an unknown NPC and fails
        // the load.
        for (int id : {20, 21}) {
            npcs->m_vecNPCData[id] = new SNPCData;
            npcs->m_vecNPCData[id]->wNpcID = uint16_t(id);
        }
        Singletons().Fresh<CDeityKeyManager>();
        // Key 4 (price 70) and elf 3 (price 900, its first value).
        WorldRow key(17, "0");
        // Column 4 is the price: the 70 set here comes back as the price of the kind 7 entry for
        // key 4. Both key files must be written before the Init call below, which reads them.
        key.Set(0, "4").Set(1, "k").Set(2, "10").Set(3, "11").Set(4, "70").Set(5, "1").Set(8, "1");
        Write("RiriData/Common1/KeyAttr.KDat", key.Line());
        WorldRow elf(14, "0");
        elf.Set(0, "3").Set(5, "900,2").Set(10, "900").Set(13, "ELF");
        Write("RiriData/Common1/DeityKeyElfAttr.KDat", elf.Line());
        EXPECT_EQ(CDeityKeyManager::Instance()->Init(), 0);
        // Items: 100 (price 15, extra 4), 101 race-bound to race 1, 102 not
        // sold in the region, 103 without prices, 104 with a silver price.
        Item(100, 200, 15, 0, 4);
        // The flag 0x20 and byRace together bind item 101 to race 1. Whether it is offered then
        // depends on FO_RACEMASK.
        Item(101, 200, 5, 0, 0).dwItemUseFlag = 0x20;
        m_pItems->m_arrpItemAttr[101]->byRace = 1;
        Item(102, 200, 5, 0, 0).bOpenInVersion = 0;
        Item(103, 200, 0, 0, 0);
        Item(104, 200, 0, 8, 0);
        // Bit n of the mask stands for race n. 0x1 releases race 0 alone and leaves item 101 out;
        // 0x3 adds race 1 and lets it in.
        Switches().Set(FO_RACEMASK, 0x1);  // only race 0 released
    }
    // Stores a new record and returns a reference to it so that the caller can set further fields.
    // A second call with the same id destroys the first record, and a reference kept from the
    // first call then dangles.
    SITEMATTR& Item(uint32_t id, uint16_t cls, int32_t price, int32_t silver, int32_t extra) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = cls;
        attr->nPrice = price;
        attr->nSilverPrice = silver;
        attr->nExtraPrice = extra;
        // Taken before the move, since attr is null afterwards. The record itself stays at the
        // same address when its owner changes.
        SITEMATTR& ref = *attr;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        return ref;
    }
    SNPCTRADEPAGELIST* Shop(uint32_t npc) { return m_pTrade->GetNpcTradePageList(npc); }

    CNpcTradeManager* m_pTrade = nullptr;
    CItemManager* m_pItems = nullptr;
};

TEST_F(NpcTradeManagerTest, PagesTitlesAndKindsLoadInFileOrder) {
    // Needed for the kind 2 row of elf 3. With the switch off that row would be left out and page
    // 3 would hold the key alone.
    Switches().Set(FO_ENABLETRADEKEYELF, 1);
    Write(kTable, "# npc\t-\t-\ttitle\tid\t-\tpage\tkind\tlimit\tstock\tparam\trestock\n" + TradeRow(20, 500, 100, 1, 0) +
                      TradeRow(20, 501, 103, 1, 3) + TradeRow(20, 502, 4, 3, 7) + TradeRow(20, 503, 3, 3, 2) +
                      TradeRow(21, 504, 100, 1, 0));
    ASSERT_EQ(m_pTrade->Init(), 0);
    SNPCTRADEPAGELIST* shop = Shop(20);
    ASSERT_NE(shop, nullptr);
    // Pages count from 1 in the table and from 0 in Page(). The highest page named is 3, so the
    // list has three slots and the slot of the unnamed page 2 stays null.
    ASSERT_EQ(shop->Count(), 3);
    EXPECT_EQ(shop->Page(1), nullptr);  // page 2 never named
    ASSERT_NE(shop->Page(0), nullptr);
    ASSERT_NE(shop->Page(2), nullptr);
    EXPECT_EQ(shop->Page(0)->strTitle, KBasicString(u"T500"));  // the first row's title stays
    EXPECT_EQ(shop->Page(2)->strTitle, KBasicString(u"T502"));
    // The arguments are id, price, extra price, kind and the page as the table counts it. Item 100
    // brings its 15 and 4 from its item row, while 103, which has no prices, still loads under
    // kind 3 with zeros.
    EXPECT_EQ(shop->Page(0)->vecItems,
              (std::vector<SNPCTRADEITEM>{SNPCTRADEITEM(100, 15, 4, 0, 1), SNPCTRADEITEM(103, 0, 0, 3, 1)}));
    EXPECT_EQ(shop->Page(2)->vecItems,
              (std::vector<SNPCTRADEITEM>{SNPCTRADEITEM(4, 70, 0, 7, 3), SNPCTRADEITEM(3, 900, 0, 2, 3)}));
    // 20 + 0x10000 is 65556, whose low 16 bits are 20 again, so the lookup must return the very
    // same list and not an equal one.
    EXPECT_EQ(Shop(20 + 0x10000), shop);  // the low 16 bits name the shop
    EXPECT_NE(Shop(21), nullptr);
    EXPECT_EQ(Shop(22), nullptr);
}

TEST_F(NpcTradeManagerTest, RowsTheGameDoesNotOfferAreLeftOut) {
    // Three rows drop out for three different reasons: 101 by its race, 102 by bOpenInVersion, and
    // elf 3 by its switch. Only the last row yields an entry, and Init still returns 0.
    Write(kTable, TradeRow(20, 500, 101, 1, 0) + TradeRow(20, 500, 102, 1, 0) + TradeRow(20, 500, 3, 1, 2) +
                      TradeRow(20, 500, 100, 1, 0));
    ASSERT_EQ(m_pTrade->Init(), 0);  // key elves are off
    ASSERT_NE(Shop(20), nullptr);
    ASSERT_NE(Shop(20)->Page(0), nullptr);
    EXPECT_EQ(Shop(20)->Page(0)->vecItems, (std::vector<SNPCTRADEITEM>{SNPCTRADEITEM(100, 15, 4, 0, 1)}));
    // With race 1 released the race-bound item is offered.
    m_pTrade->Clear();
    Switches().Set(FO_RACEMASK, 0x3);
    ASSERT_EQ(m_pTrade->Init(), 0);
    // The two entries are 101 and 100 from this load. Item 102 and the elf stay out, as the race
    // mask has no say over them.
    EXPECT_EQ(Shop(20)->Page(0)->vecItems.size(), 2u);
}

TEST_F(NpcTradeManagerTest, LimitFieldsFollowTheSwitchAndTheRestockRuleAlwaysHolds) {
    // The first row is limited with stock 5 and restock 60. The second is unlimited, and its
    // restock of 0 is accepted for that reason; a limited row with 0 fails the load in the bad-row
    // test.
    const std::string rows = TradeRow(20, 500, 100, 1, 0, "TRUE", 5, "NONE", 60) +
                             TradeRow(20, 500, 103, 1, 3, "0", 9, "12", 0);
    Write(kTable, rows);
    ASSERT_EQ(m_pTrade->Init(), 0);  // off: every entry unlimited
    for (const SNPCTRADEITEM& e : Shop(20)->Page(0)->vecItems) {
        EXPECT_EQ(e.bLimit, 0u);
        EXPECT_EQ(e.wLimitCount, 0);
        EXPECT_EQ(e.nLimitParam, -1);
        EXPECT_EQ(e.wLimitRestoreCDTime, 0);
        EXPECT_EQ(e.wRemainCount, 0);
    }
    m_pTrade->Clear();
    Switches().Set(FO_ENABLENPCLIMITTRADE, 1);
    ASSERT_EQ(m_pTrade->Init(), 0);
    const auto& items = Shop(20)->Page(0)->vecItems;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].bLimit, 1u);
    EXPECT_EQ(items[0].wLimitCount, 5);
    EXPECT_EQ(items[0].wRemainCount, 5);
    EXPECT_EQ(items[0].nLimitParam, -1);
    EXPECT_EQ(items[0].wLimitRestoreCDTime, 60);
    // The parameter is read even though the entry is unlimited: "12" becomes 12, while "NONE" in
    // the row above becomes -1.
    EXPECT_EQ(items[1].bLimit, 0u);
    EXPECT_EQ(items[1].nLimitParam, 12);
}

TEST_F(NpcTradeManagerTest, ABadRowFailsTheLoadAndKeepsWhatCameBefore) {
    // With key elves off, an elf row is skipped instead of looked up, and the unknown elf case
    // would not fail the load.
    Switches().Set(FO_ENABLETRADEKEYELF, 1);
    // Title 599 now has no text. The other titles resolve to "T" and their number, such as T500.
    MissingStrings().insert(599);
    // The restock cases spell the limited flag "1", "true" and "True", and each must count as
    // limited, since a restock time is refused only for limited rows. One case turns the limit
    // switch on to show that the rule holds either way.
    struct Case {
        const char* name;
        std::string row;
        bool limitSwitch = false;
    } const cases[] = {
        {"eleven columns", "20\tx\tx\t500\t100\tx\t1\t0\t0\t0\tNONE\n"},
        {"unknown NPC", TradeRow(22, 500, 100, 1, 0)},
        {"unknown title", TradeRow(20, 599, 100, 1, 0)},
        {"unknown item", TradeRow(20, 500, 1500, 1, 0)},
        {"kind 3 with a silver price", TradeRow(20, 500, 104, 1, 3)},
        {"unknown key", TradeRow(20, 500, 9, 1, 1)},
        {"unknown elf", TradeRow(20, 500, 9, 1, 2)},
        {"restock 45", TradeRow(20, 500, 100, 1, 0, "1", 5, "NONE", 45)},
        {"restock 0", TradeRow(20, 500, 100, 1, 0, "true", 5, "NONE", 0)},
        {"restock 45 with limits on", TradeRow(20, 500, 100, 1, 0, "True", 5, "NONE", 45), true},
        {"page 0", TradeRow(20, 500, 100, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shop 21 of the case before must be gone, or the check that the earlier row survives
        // could pass without this load having read it.
        m_pTrade->Clear();
        Switches().Set(FO_ENABLENPCLIMITTRADE, c.limitSwitch ? 1 : 0);
        // The good row after the bad one uses page 2 of shop 20, so a page count of 2 there would
        // show that reading went on past the failure.
        Write(kTable, TradeRow(21, 500, 100, 1, 0) + c.row + TradeRow(20, 500, 100, 2, 0));
        EXPECT_EQ(m_pTrade->Init(), -1);
        EXPECT_NE(Shop(21), nullptr);  // the row before stays
        // Both outcomes are accepted because a bad row may already have made shop 20, with page 1,
        // before it is refused.
        EXPECT_TRUE(!Shop(20) || Shop(20)->Count() < 2);  // the row after was not read
    }
}

// Unlike a bad row, an over-long line does not make Init fail: it returns 0, and only the log
// tells that the table was cut short.
TEST_F(NpcTradeManagerTest, AnOverLongLineEndsTheTableWithTheRowsBeforeIt) {
    Write(kTable, TradeRow(21, 500, 100, 1, 0) + OverLongLine() + TradeRow(20, 500, 100, 2, 0));
    KLogCapture log;
    EXPECT_EQ(m_pTrade->Init(), 0);
    EXPECT_NE(Shop(21), nullptr);  // the row before stays
    EXPECT_EQ(Shop(20), nullptr);  // the rows after are not read
    EXPECT_TRUE(log.Contains(u"NPCTradeList.KDat: line 2 is longer than")) << log.Dump();
}

TEST_F(NpcTradeManagerTest, TextPastTheTwelfthColumnIsNotRead) {
    std::string row = TradeRow(20, 500, 100, 1, 0, "TRUE", 5, "NONE", 60);
    // Inserts ahead of the closing line feed, so the row stays one line and grows from 12 to 14
    // columns.
    row.insert(row.size() - 1, "\tjunk\t7");
    Write(kTable, row);
    Switches().Set(FO_ENABLENPCLIMITTRADE, 1);
    ASSERT_EQ(m_pTrade->Init(), 0);
    ASSERT_NE(Shop(20), nullptr);
    ASSERT_NE(Shop(20)->Page(0), nullptr);
    ASSERT_EQ(Shop(20)->Page(0)->vecItems.size(), 1u);
    EXPECT_EQ(Shop(20)->Page(0)->vecItems[0].wLimitRestoreCDTime, 60);
}

TEST_F(NpcTradeManagerTest, ALeftOutRowStillMakesItsShopAndTitlesItsPage) {
    // Race-bound 101 and region-less 102 are left out, yet the first of them
    // names the page; an NPC all of whose rows are left out has an empty
    // shop.
    Write(kTable, TradeRow(20, 500, 101, 1, 0) + TradeRow(20, 501, 100, 1, 0) + TradeRow(21, 502, 102, 2, 0));
    ASSERT_EQ(m_pTrade->Init(), 0);
    ASSERT_NE(Shop(20), nullptr);
    ASSERT_NE(Shop(20)->Page(0), nullptr);
    EXPECT_EQ(Shop(20)->Page(0)->strTitle, KBasicString(u"T500"));
    EXPECT_EQ(Shop(20)->Page(0)->vecItems, (std::vector<SNPCTRADEITEM>{SNPCTRADEITEM(100, 15, 4, 0, 1)}));
    SNPCTRADEPAGELIST* empty = Shop(21);
    ASSERT_NE(empty, nullptr);
    // The only row names page 2, so the list has two slots: the first null, the second a titled
    // page without goods.
    ASSERT_EQ(empty->Count(), 2);
    EXPECT_EQ(empty->Page(0), nullptr);
    ASSERT_NE(empty->Page(1), nullptr);
    EXPECT_TRUE(empty->Page(1)->vecItems.empty());
}

// No table is written here. Init treats that as an empty table and returns 0, not as a failed
// load.
TEST_F(NpcTradeManagerTest, AMissingTableLoadsNoShops) {
    EXPECT_EQ(m_pTrade->Init(), 0);
    EXPECT_EQ(Shop(20), nullptr);
}

// Class 200 items are priced by their count and class 5 items by their durability, which needs an
// equipment record beside the item row.
TEST_F(NpcTradeManagerTest, TheSellPriceByClassStackAndDurability) {
    Item(300, 200, 7, 0, 0);
    Item(301, 200, 2, 0, 0);
    Item(310, 5, 1000, 0, 0);
    for (int id : {310}) {
        auto equipment = std::make_unique<SEQUIPMENTATTR>();
        equipment->unItemID = uint32_t(id);
        equipment->nMaxDamage = 100;
        m_pItems->m_arrpEquipmentAttr[size_t(id)] = std::move(equipment);
    }
    Item(311, 5, 1000, 0, 0);
    auto noMax = std::make_unique<SEQUIPMENTATTR>();
    noMax->unItemID = 311;
    // nMaxDamage is not set on this record, so there is no maximum to divide by and the price
    // falls to 1.
    m_pItems->m_arrpEquipmentAttr[311] = std::move(noMax);
    Item(312, 5, 1000, 0, 0);  // equipment without its record
    // Prices whose single-precision product is 8388609 (past 2^23, where
    // a float sum with the half would round it up to 8388610).
    Item(302, 200, 41943045, 0, 0);
    // A fifth of 83886090 is 16777218, and half the durability halves that to 8388609. Item 302
    // reaches the same number directly, as 41943045 / 5, so both pricing paths are tested at the
    // rounding edge.
    Item(313, 5, 83886090, 0, 0);
    auto big = std::make_unique<SEQUIPMENTATTR>();
    big->unItemID = 313;
    big->nMaxDamage = 100;
    m_pItems->m_arrpEquipmentAttr[313] = std::move(big);
    // The least price of 1 belongs to equipment alone: item 310 at durability 0 still pays 1,
    // while the stackable 301 rounds down to 0.
    struct Case {
        uint32_t id;
        uint8_t count;
        uint16_t durability;
        int32_t result;
        int64_t price;
    } const cases[] = {
        {300, 5, 0, 0, 7},     // floor(7 x 0.2 x 5 + 0.5)
        {301, 1, 0, 0, 0},     // floor(0.4 + 0.5)
        {310, 1, 50, 0, 100},  // 1000 x 0.2 / 100 x 50
        {310, 1, 0, 0, 1},     // at least 1
        {311, 1, 50, 0, 1},    // no maximum durability: the least price
        {302, 1, 0, 0, 8388609},  // floor(8388609.0f + 0.5)
        {313, 1, 50, 0, 8388609}, // floor(83886090 x 0.2 / 100 x 50 + 0.5)
        {312, 1, 50, -1, -7},  // no equipment record
        {1999, 1, 0, -1, -7},  // no item record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SPLAYERITEM head;
        head.SetItemID(c.id);
        head.SetCount(c.count);
        head.SetEndurance(c.durability);
        // A starting value that no successful case gives. It must still be there after a -1
        // result, which shows that a refused item leaves the caller's price untouched.
        int64_t price = -7;
        EXPECT_EQ(CNpcTradeManager::CalcNpcTradeSellPrice(head, price), c.result);
        EXPECT_EQ(price, c.price);
    }
}

}  // namespace
