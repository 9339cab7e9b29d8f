// The item areas: pages and slots, placements and their codes, the change
// lists (simulated, then applied) against a reference model, stack merging,
// sorting, checksums and modifications.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "TestPlayer.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"

namespace {

// Item ids of the tests: 7, 50, 60 stack to 20, 1234 to 5; 10, 11, 120,
// 300 do not stack; 40 checks its endurance (limit 30).
class ItemAreaTest : public GameTestFixture {
public:
    ~ItemAreaTest() noexcept override {}

protected:
    ItemAreaTest() {
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(2000);
        for (uint32_t id : {7u, 50u, 60u}) Add(id, ESFF_Pushable, 20);
        Add(1234, ESFF_Pushable, 5);
        for (uint32_t id : {10u, 11u, 120u, 300u}) Add(id, 0, 1);
        Add(40, 0x1000000u, 1).wMaxOtherDurability = 30;
        m_Backpack.SetOwner(0, m_Player.Get());
        m_Storage.SetOwner(1, m_Player.Get());
    }
    SITEMATTR& Add(uint32_t id, uint32_t flags, uint8_t stack) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = 200;
        attr->dwSystemFunctionFlag = flags;
        attr->byMaxStack = stack;
        SITEMATTR& ref = *attr;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        return ref;
    }
    static SPLAYERITEM Head(uint32_t id) {
        SPLAYERITEM h;
        h.SetItemID(id);
        return h;
    }
    // The occupied slots of a page as (slot, id, count).
    static std::vector<std::tuple<int, uint32_t, int>> Slots(const CItemAreaMain& area, int page) {
        std::vector<std::tuple<int, uint32_t, int>> out;
        for (int s = 0; s < area.GetPageSize(); ++s) {
            CCompItemData* r = nullptr;
            if (area.GetItemByIdx(page * area.GetPageSize() + s, r) == 0) out.emplace_back(s, r->GetItemID(), r->GetCount());
        }
        return out;
    }

    CItemManager* m_pItems = nullptr;
    TestPlayer m_Player;
    CItemAreaMain m_Backpack{140, 20};
    CItemAreaMain m_Storage{400, 40};
};

using SlotList = std::vector<std::tuple<int, uint32_t, int>>;

TEST_F(ItemAreaTest, PagesFollowTheUsableSize) {
    EXPECT_EQ(m_Backpack.GetPageCount(), 7);
    EXPECT_EQ(m_Storage.GetPageCount(), 10);
    CItemAreaMain guild(320, 80);
    EXPECT_EQ(guild.GetPageCount(), 4);
    EXPECT_EQ(guild.GetOwnerType(), 3);
    EXPECT_EQ(m_Backpack.TransGlobalIndex2Page(-1), 0);
    EXPECT_EQ(m_Backpack.TransGlobalIndex2Local(-1), -1);
    CCompItemData* record = nullptr;
    EXPECT_EQ(m_Backpack.GetItemByIdx(-1, record), 4);
    EXPECT_EQ(m_Backpack.GetItemByIdx(140, record), 4);
    EXPECT_EQ(m_Backpack.GetItemByIdx(0, record), 5);

    struct Case {
        int32_t set;
        int32_t total;
        int32_t maxPage;
        std::vector<int32_t> usable;  // pages 0.. up to the last enabled
    } const cases[] = {
        {50, 50, 3, {20, 20, 10}},
        {0, 50, 3, {20, 20, 10}},  // kept, with a log line
        {141, 140, 7, {20, 20, 20, 20, 20, 20, 20}},  // cut to the area
        {20, 20, 1, {20}},
        {1, 1, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        KLogCapture log;
        m_Backpack.SetMaxArea(c.set);
        EXPECT_EQ(m_Backpack.GetTotalSize(), c.total);
        EXPECT_EQ(m_Backpack.GetMaxPage(), c.maxPage);
        for (size_t p = 0; p < c.usable.size(); ++p) EXPECT_EQ(m_Backpack.GetMaxAreaByPage(int32_t(p)), c.usable[p]);
        if (c.set == 0 || c.set == 141) EXPECT_TRUE(log.Contains(u"CItemAreaMain::SetMaxArea()")) << log.Dump();
    }
    EXPECT_EQ(m_Storage.IsSentPageReq(8), 0);
    m_Storage.SetSentPageReq(10);
    m_Storage.SetSentPageReq(3);
    EXPECT_EQ(m_Storage.IsSentPageReq(3), 1);
    // Only the backpack has forbidden pages: a page the item data forbids is
    // forbidden in the backpack and in no other area.
    m_pItems->m_arrbPackForbid[3] = 1;
    EXPECT_EQ(m_Backpack.IsPackForbid(3), 1);
    EXPECT_EQ(m_Storage.IsPackForbid(3), 0);
    EXPECT_EQ(guild.IsPackForbid(3), 0);
    m_pItems->m_arrbPackForbid[3] = 0;
    m_Storage.EraseAll();
    EXPECT_EQ(m_Storage.IsSentPageReq(3), 0);
}

TEST_F(ItemAreaTest, PlacementsAnswerTheirCodes) {
    m_Backpack.SetMaxArea(40);
    struct Case {
        const char* name;
        uint8_t page;
        uint32_t id;
        int32_t slot;
        int32_t count;
        int32_t result;
        SlotList page0;
    } const cases[] = {
        {"25 of a stack of 20", 0, 50, -1, 25, 0, {{0, 50, 20}, {1, 50, 5}}},
        {"a sword into slot 4", 0, 10, 4, 1, 0, {{0, 50, 20}, {1, 50, 5}, {4, 10, 1}}},
        {"two swords into an empty slot", 0, 10, 5, 2, 4, {{0, 50, 20}, {1, 50, 5}, {4, 10, 1}}},
        {"30 of a stack of 20 into an empty slot", 0, 60, 6, 30, 4, {{0, 50, 20}, {1, 50, 5}, {4, 10, 1}}},
        {"a slot beyond the page", 0, 60, 20, 1, 4, {{0, 50, 20}, {1, 50, 5}, {4, 10, 1}}},
        {"a page beyond the usable pages", 2, 60, -1, 1, 4, {{0, 50, 20}, {1, 50, 5}, {4, 10, 1}}},
        {"a removal from a slot of another item", 0, 60, 4, -1, 5, {{0, 50, 20}, {1, 50, 5}, {4, 10, 1}}},
        {"a removal of what is not there", 0, 60, -1, -1, 7, {{0, 50, 20}, {1, 50, 5}, {4, 10, 1}}},
        {"taking 21 of 25", 0, 50, -1, -21, 0, {{0, 50, 4}, {4, 10, 1}}},
        {"count 0 erases every stack", 0, 50, -1, 0, 0, {{4, 10, 1}}},
        {"item id 0", 0, 0, -1, 1, 5, {{4, 10, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_Backpack.AutoSetItem(c.page, Head(c.id), c.slot, c.count), c.result);
        EXPECT_EQ(Slots(m_Backpack, 0), c.page0);
    }
    // A page that runs out of room answers 6 after placing what fitted.
    for (int s = 0; s < 20; ++s) m_Backpack.PutItem(20 + s, s < 18 ? 11 : 0, 1);
    EXPECT_EQ(m_Backpack.AutoSetItem(1, Head(10), -1, 3), 6);
    EXPECT_EQ(m_Backpack.GetItemSavedByPage(1), 20);
}

TEST_F(ItemAreaTest, PageOperationsKeepTheirRules) {
    CItemArea* page = m_Backpack.GetPage(2);
    // Adding 25 to a stack of 15: 20 there, the rest to the next stack below
    // its maximum, then to the first empty slot.
    m_Backpack.PutItem(43, 7, 15);
    m_Backpack.PutItem(45, 7, 18);
    EXPECT_EQ(page->SetItem(7, 3, 25), 0);
    EXPECT_EQ(Slots(m_Backpack, 2), (SlotList{{0, 7, 18}, {3, 7, 20}, {5, 7, 20}}));
    // Erasing: 7 for an empty slot; the record keeps its id, the slot reads 0.
    EXPECT_EQ(page->SetEraseItem(1), 7);
    EXPECT_EQ(page->SetEraseItem(0), 0);
    EXPECT_EQ(page->GetItemIDByIndex(0), 0u);
    EXPECT_EQ(page->Slot(0)->pItem->GetItemID(), 7u);
    EXPECT_EQ(page->Slot(0)->pItem->nTimeLimitTicketIdx, -1);
    // Taking 5 swords held in five slots: the given slot, then from the top.
    for (int s : {8, 9, 10, 11, 12, 13}) m_Backpack.PutItem(40 + s, 10, 1);
    EXPECT_EQ(page->SetItem(10, 9, -5), 0);
    EXPECT_EQ(Slots(m_Backpack, 2), (SlotList{{3, 7, 20}, {5, 7, 20}, {8, 10, 1}}));
    KVector<int32_t> all;
    EXPECT_EQ(page->GetAllIndexByItemID(7, all), 100);
    ASSERT_EQ(all.Count(), 2);
    EXPECT_EQ(all[0], 43);
    EXPECT_EQ(all[1], 45);
    KVector<int32_t> none;
    EXPECT_EQ(m_Backpack.GetAllIndexByItemID(60, none), 101);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(page->GetTotalEmptyByItemID(10), 17);
    EXPECT_EQ(page->GetTotalEmptyByItemID(7), 17 * 20);
    // A stack above its maximum counts no room, and is logged.
    m_Backpack.PutItem(44, 7, 30);
    KLogCapture log;
    EXPECT_EQ(page->GetTotalEmptyByItemID(7), 16 * 20);
    EXPECT_TRUE(log.Contains(u"GetTotalEmptyByItemID")) << log.Dump();
}

// An item change copies page, slot, count change and every byte of its
// head; the simulation hands its rewritten list back through it.
TEST_F(ItemAreaTest, AnItemChangeCopiesEveryField) {
    SItemTransCmd from;
    from.byPage = 3;
    from.nIndex = 17;
    from.nCount = -4;
    from.sItem.SetItemID(0x20105);
    from.sItem.SetCount(9);
    from.sItem.SetEndurance(700);
    from.sItem.SetMergeID(0xBEEF);
    from.sItem.SetDynamicFlag(3, 1);
    SItemTransCmd to;
    to.CopyFrom(from);
    EXPECT_EQ(to, from);
    EXPECT_EQ(std::memcmp(&to.sItem, &from.sItem, sizeof(SPLAYERITEM)), 0);
}

TEST_F(ItemAreaTest, SimulationRewritesTheListAndRefusesWhatDoesNotFit) {
    m_Backpack.SetMaxArea(40);
    struct Case {
        const char* name;
        std::vector<SItemTransCmd> list;
        int32_t result;
        std::vector<SItemTransCmd> out;  // the rewritten list when 0
    } const cases[] = {
        {"25 of a stack of 20", {{0xFF, -1, 25, Head(50)}}, 0, {{0, -1, 25, Head(50)}}},
        {"1000 items", {{0xFF, -1, 1000, Head(50)}}, 7, {}},
        {"no count", {{0xFF, -1, 0, Head(50)}}, 7, {}},
        {"item 0", {{0xFF, -1, 1, Head(0)}}, 5, {}},
        {"an unknown item", {{0xFF, -1, 1, Head(999)}}, 5, {}},
        {"index 40", {{0xFF, 40, 1, Head(50)}}, 4, {}},
        {"index -2", {{0xFF, -2, 1, Head(50)}}, 4, {}},
        {"more than fits", {{0xFF, -1, 801, Head(50)}}, 6, {}},
        {"more than there is", {{0xFF, -1, -1, Head(50)}}, 7, {}},
        {"a removal from an empty slot", {{0xFF, 3, -1, Head(50)}}, 7, {}},
        {"a given slot on page 1", {{0xFF, 25, 3, Head(60)}}, 0, {{1, 5, 3, Head(60)}}},
        {"over two pages", {{0xFF, -1, 410, Head(60)}}, 0, {{0, -1, 400, Head(60)}, {1, -1, 10, Head(60)}}},
        // Two commands of which the second does not fit: the whole list is
        // refused (6), nothing is applied.
        {"the second does not fit", {{0xFF, -1, 700, Head(60)}, {0xFF, -1, 200, Head(50)}}, 6, {}},
        {"the second takes too much", {{0xFF, -1, 5, Head(60)}, {0xFF, -1, -6, Head(60)}}, 7, {}},
        {"add then take", {{0xFF, -1, 5, Head(60)}, {0xFF, -1, -3, Head(60)}}, 0,
         {{0, -1, 5, Head(60)}, {0, -1, -3, Head(60)}}},
        {"mode 2", {{0xFF, -1, 1, Head(60)}}, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SItemTransCmd> list = c.list;
        const int32_t mode = std::string(c.name) == "mode 2" ? 2 : ESST_SIM;
        EXPECT_EQ(m_Backpack.SimSetAllItem_FULL(list, mode), c.result);
        EXPECT_EQ(list, c.result == 0 ? c.out : c.list);
        EXPECT_EQ(m_Backpack.GetItemSaved(), 0) << "the simulation changes nothing";
    }
    std::vector<SItemTransCmd> list = {{0xFF, -1, 25, Head(50)}};
    ASSERT_EQ(m_Backpack.SimSetAllItem_FULL(list, ESST_SIM), 0);
    ASSERT_EQ(m_Backpack.SimSetAllItem_FULL(list, ESST_SET), 0);
    EXPECT_EQ(Slots(m_Backpack, 0), (SlotList{{0, 50, 20}, {1, 50, 5}}));
    // Without an owner the usable counts are 0: nothing fits.
    CItemAreaMain lone(140, 20);
    std::vector<SItemTransCmd> one = {{0xFF, -1, 1, Head(50)}};
    EXPECT_EQ(lone.SimSetAllItem_FULL(one, ESST_SIM), 6);
}

TEST_F(ItemAreaTest, DefragMergesOnlyEqualHeadsAndKeepsThem) {
    m_Backpack.PutItem(3, 50, 5);
    m_Backpack.PutItem(0, 50, 7);
    m_Backpack.PutItem(8, 50, 9);
    m_Backpack.PutItem(5, 10, 1);
    EXPECT_EQ(m_Backpack.DefragPushItem(0), 0);
    EXPECT_EQ(Slots(m_Backpack, 0), (SlotList{{0, 50, 20}, {1, 50, 1}, {5, 10, 1}}));

    // A bound stack (dynamic flag 3) and one with a merge id stay apart from
    // the plain one; each keeps its whole head.
    m_Backpack.EraseAll();
    m_Backpack.PutItem(0, 60, 4);
    m_Backpack.PutItem(1, 60, 6, 9);
    m_Backpack.PutItem(2, 60, 3);
    m_Backpack.PutItem(4, 60, 2);
    CCompItemData* bound = nullptr;
    ASSERT_EQ(m_Backpack.GetItemByIdx(4, bound), 0);
    bound->Head().SetDynamicFlag(3, 1);
    bound->n64BindUID = 77;
    EXPECT_EQ(m_Backpack.DefragPushItem(0), 0);
    EXPECT_EQ(Slots(m_Backpack, 0), (SlotList{{0, 60, 7}, {1, 60, 6}, {2, 60, 2}}));
    CCompItemData* r = nullptr;
    ASSERT_EQ(m_Backpack.GetItemByIdx(1, r), 0);
    EXPECT_EQ(r->GetMergeID(), 9);
    ASSERT_EQ(m_Backpack.GetItemByIdx(2, r), 0);
    EXPECT_EQ(r->Head().GetDynamicFlag(3), 1);
    EXPECT_EQ(r->n64BindUID, 77u);
}

// A merge it refuses (-1) leaves every stack where it was: an item the
// table does not know after the stacks, or merged amounts that need more
// slots than the page has (a stack above its maximum on a full page).
TEST_F(ItemAreaTest, ARefusedDefragLeavesThePageAsItWas) {
    m_Backpack.PutItem(0, 50, 7);
    m_Backpack.PutItem(2, 50, 4);
    m_Backpack.PutItem(3, 999, 1);
    const SlotList unknown{{0, 50, 7}, {2, 50, 4}, {3, 999, 1}};
    EXPECT_EQ(m_Backpack.DefragPushItem(0), -1);
    EXPECT_EQ(Slots(m_Backpack, 0), unknown);

    m_Backpack.EraseAll();
    m_Backpack.PutItem(0, 50, 25);
    SlotList full{{0, 50, 25}};
    for (int s = 1; s < 20; ++s) {
        m_Backpack.PutItem(s, 10, 1);
        full.emplace_back(s, 10u, 1);
    }
    KLogCapture log;
    EXPECT_EQ(m_Backpack.DefragPushItem(0), -1);
    EXPECT_EQ(Slots(m_Backpack, 0), full);
    EXPECT_TRUE(log.Contains(u"CItemAreaMain::DefragPushItem() Combine scattered stackable items first EIR=6")) << log.Dump();
}

TEST_F(ItemAreaTest, SortOrdersByIdThenOldSlot) {
    m_Backpack.PutItem(4, 300, 1);
    m_Backpack.PutItem(7, 120, 1);
    m_Backpack.PutItem(1, 300, 1);
    CCompItemData* first300 = nullptr;
    m_Backpack.GetItemByIdx(1, first300);
    EXPECT_EQ(m_Backpack.SortAreaByPage(0), 0);
    EXPECT_EQ(Slots(m_Backpack, 0), (SlotList{{0, 120, 1}, {1, 300, 1}, {2, 300, 1}}));
    CCompItemData* moved = nullptr;
    m_Backpack.GetItemByIdx(1, moved);
    EXPECT_EQ(moved, first300) << "records move, they are not copied";
    // An 80-slot page: the slot number needs more than 6 bits.
    CItemAreaMain guild(320, 80);
    guild.PutItem(70, 120, 1);
    guild.PutItem(3, 300, 1);
    guild.PutItem(66, 10, 1);
    EXPECT_EQ(guild.SortAreaByPage(0), 0);
    EXPECT_EQ(Slots(guild, 0), (SlotList{{0, 10, 1}, {1, 120, 1}, {2, 300, 1}}));
    // An item the table does not know stops the sort.
    guild.PutItem(5, 999, 1);
    EXPECT_EQ(guild.SortAreaByPage(0), -1);
}

TEST_F(ItemAreaTest, ChecksumsAreSumsOfTwentyGlobalIndexes) {
    EXPECT_EQ(m_Backpack.GenerateCheckSum(0), 0u);
    m_Backpack.PutItem(2, 7, 3);
    EXPECT_EQ(m_Backpack.GenerateCheckSum(0), 900021u);
    m_Backpack.PutItem(44, 1234, 3);
    EXPECT_EQ(m_Backpack.GenerateCheckSum(2), 1506170u);
    EXPECT_EQ(m_Backpack.GenerateCheckSum(7), 0u);
    struct Case {
        int32_t index;
        uint32_t id;
        uint8_t count;
        int32_t block;
        uint32_t sum;
    } const cases[] = {
        {25, 7, 1, 1, (100000u + 7u) * 26u},   // page 0 slot 25 of 40: block 1
        {45, 7, 2, 2, (200000u + 7u) * 6u},    // page 1 slot 5: block 2, factor 6
        {399, 7, 1, 19, (100000u + 7u) * 40u}, // the last slot: block 19
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CItemAreaMain storage(400, 40);
        storage.PutItem(c.index, c.id, c.count);
        EXPECT_EQ(storage.GenerateCheckSum(c.block), c.sum);
        EXPECT_EQ(storage.GenerateCheckSum(c.block - 1), 0u);
    }
}

// The search backwards starts at the given slot of its page and goes on
// from the last slot of each earlier page; an item held nowhere before the
// start answers -1.
TEST_F(ItemAreaTest, TheSearchBackwardsCrossesPagesFromTheStartSlot) {
    m_Backpack.PutItem(3, 7, 2);    // page 0
    m_Backpack.PutItem(19, 10, 1);  // page 0, last slot: another item
    m_Backpack.PutItem(25, 7, 4);   // page 1
    m_Backpack.PutItem(47, 7, 1);   // page 2
    struct Case {
        int32_t start;
        uint32_t itemId;
        int32_t found;
    } const cases[] = {
        {47, 7, 47}, {46, 7, 25}, {25, 7, 25}, {24, 7, 3}, {2, 7, -1}, {139, 7, 47}, {30, 10, 19}, {18, 10, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Backpack.GetPrevIndexByItemID(c.start, c.itemId), c.found) << c.start << " " << c.itemId;
}

// A start just before slot 0 is page 0 with a negative slot: the page
// reports it ("Fatal error!!"); a start that names no page at all, or a page
// past the open ones, is the area's own report ("ERROR").
TEST_F(ItemAreaTest, TheSearchBackwardsReportsABadStartWhereItLies) {
    m_Backpack.PutItem(3, 7, 2);
    struct Case {
        int32_t start;
        const char16_t* report;
        const char16_t* notReport;
    } const cases[] = {
        {-1, u"Fatal error!!", u") ERROR\n"},
        {-19, u"Fatal error!!", u") ERROR\n"},
        {-20, u") ERROR\n", u"Fatal error!!"},
        {140, u") ERROR\n", u"Fatal error!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        KLogCapture log;
        EXPECT_ANY_THROW(m_Backpack.GetPrevIndexByItemID(c.start, 7));
        EXPECT_TRUE(log.Contains(c.report)) << log.Dump();
        EXPECT_FALSE(log.Contains(c.notReport)) << log.Dump();
    }
}

TEST_F(ItemAreaTest, TheKeyLookUpSearchesEveryUsableSlot) {
    m_Storage.PutItem(65, 10, 1);  // page 1, slot 25
    CCompItemData* record = nullptr;
    ASSERT_EQ(m_Storage.GetItemByIdx(65, record), 0);
    for (int i = 0; i < 8; ++i) record->Head().m_abyHead[8 + i] = uint8_t(i == 0 ? 0x21 : i == 4 ? 0x43 : 0);
    CCompItemData* found = nullptr;
    int32_t index = -1;
    EXPECT_EQ(m_Storage.GetItemByUID(0x21, 0x43, found, index), 0);
    EXPECT_EQ(found, record);
    EXPECT_EQ(index, 65);
    EXPECT_EQ(m_Storage.GetItemByUID(0x22, 0x43, found, index), 5);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(m_Storage.GetItemByUID(0, 0, found, index), 5) << "a key of 0 is no key";
}

TEST_F(ItemAreaTest, ModificationsCheckTypeAndArgument) {
    m_Backpack.PutItem(3, 40, 1);
    m_Backpack.PutItem(4, 50, 2);
    struct Case {
        const char* name;
        uint8_t index;
        uint32_t type;
        uint16_t argument;
        int32_t result;
        const char16_t* log;
    } const cases[] = {
        {"dynamic flag 4 with 2", 4, 5, 2, 4, u"ArguErr"},
        {"type 9", 4, 9, 0, 4, u"TypeErr"},
        {"an empty slot", 5, 2, 1, 4, u"EmptyItem"},
        {"endurance without the endurance flag", 4, 0, 3, 4, u"NOT ESFF_CheckEndurance"},
        {"endurance above the limit", 3, 0, 31, 4, u"2 ArguErr"},
        {"endurance", 3, 0, 30, 0, nullptr},
        {"identified", 3, 2, 1, 0, nullptr},
        {"locked as rented", 3, 8, 1, 0, nullptr},
        {"merge id", 3, 1, 515, 0, nullptr},
        {"an index beyond the area", 200, 2, 1, 4, u"byIndex=200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KLogCapture log;
        EXPECT_EQ(m_Backpack.SimModifyAllItem({SItemModifyEntry{c.index, 0, c.argument, 0}}, c.type), c.result);
        if (c.log) EXPECT_TRUE(log.Contains(c.log)) << log.Dump();
    }
    CCompItemData* r = nullptr;
    ASSERT_EQ(m_Backpack.GetItemByIdx(3, r), 0);
    EXPECT_EQ(r->GetEndurance(), 30);
    EXPECT_EQ(r->GetSPlayerItemIdentifyFlag(), 1);
    EXPECT_EQ(r->Head().GetDynamicFlag(7), 1);
    EXPECT_EQ(r->GetMergeID(), 515);
    EXPECT_EQ(r->GetItemID(), 40u);
}

// ---------------------------------------------------------------- reference model

// The area as plain pages of (id, count), with the placement rules written
// out directly: stacks fill from the lowest slot, the rest goes into the
// first empty slots; removals take from the highest slot down.
struct SModel {
    struct SSlot {
        uint32_t id = 0;
        int count = 0;
    };
    std::vector<std::vector<SSlot>> pages;
    static int Max(uint32_t id) { return id == 10 || id == 11 ? 1 : 20; }
    static bool Stacks(uint32_t id) { return Max(id) > 1; }

    int Room(int p, uint32_t id) const {
        int room = 0;
        for (const SSlot& s : pages[p])
            room += s.id == 0 ? Max(id) : (Stacks(id) && s.id == id ? Max(id) - s.count : 0);
        return room;
    }
    int Held(int p, uint32_t id) const {
        int held = 0;
        for (const SSlot& s : pages[p]) held += s.id == id ? s.count : 0;
        return held;
    }
    void Add(int p, uint32_t id, int n) {
        for (SSlot& s : pages[p])
            if (Stacks(id) && s.id == id && s.count < Max(id)) {
                const int put = std::min(n, Max(id) - s.count);
                s.count += put;
                n -= put;
            }
        for (SSlot& s : pages[p])
            if (n > 0 && s.id == 0) {
                s.id = id;
                s.count = std::min(n, Max(id));
                n -= s.count;
            }
    }
    void Take(int p, uint32_t id, int n) {
        for (int i = int(pages[p].size()) - 1; i >= 0 && n > 0; --i) {
            SSlot& s = pages[p][size_t(i)];
            if (s.id != id) continue;
            const int take = std::min(n, s.count);
            s.count -= take;
            n -= take;
            if (s.count == 0 || !Stacks(id)) s = SSlot{};
        }
    }
    // One command at index -1: 0, 6 or 7.
    int Apply(uint32_t id, int count) {
        const int n = int(pages.size());
        if (count > 0) {
            int start = 0;
            for (int p = 0; p < n; ++p) {
                bool partial = false;
                for (const SSlot& s : pages[p]) partial |= s.id == id && s.count < Max(id);
                if (partial) {
                    start = p;
                    break;
                }
            }
            for (int k = 0; k < n && count > 0; ++k) {
                const int q = (start + k) % n;
                const int put = std::min(count, Room(q, id));
                Add(q, id, put);
                count -= put;
            }
            return count > 0 ? 6 : 0;
        }
        int rest = -count;
        for (int q = n - 1; q >= 0 && rest > 0; --q) {
            const int take = std::min(rest, Held(q, id));
            Take(q, id, take);
            rest -= take;
        }
        return rest > 0 ? 7 : 0;
    }
};

TEST_F(ItemAreaTest, RandomListsThroughSimulationAndSettingMatchTheReferenceModel) {
    std::mt19937 rng(24101);
    const uint32_t ids[] = {50, 60, 7, 10, 11};
    auto any = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int applied = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        CItemAreaMain area(140, 20);
        area.SetOwner(0, m_Player.Get());
        const int size = any(1, 140);
        area.SetMaxArea(size);
        SModel model;
        for (int p = 0; p < area.GetMaxPage(); ++p) model.pages.emplace_back(size_t(area.GetMaxAreaByPage(p)));
        // A random start: stacks of valid sizes.
        for (int p = 0; p < int(model.pages.size()); ++p)
            for (int s = 0; s < int(model.pages[size_t(p)].size()); ++s) {
                if (any(0, 2) != 0) continue;
                const uint32_t id = ids[any(0, 4)];
                const int count = any(1, SModel::Max(id));
                area.PutItem(p * 20 + s, id, uint8_t(count));
                model.pages[size_t(p)][size_t(s)] = SModel::SSlot{id, count};
            }
        std::vector<SItemTransCmd> list;
        for (int k = any(1, 4); k > 0; --k) {
            const uint32_t id = ids[any(0, 4)];
            int count = any(-60, 60);
            if (count == 0) count = 1;
            list.push_back(SItemTransCmd{0xFF, -1, count, Head(id)});
        }
        SModel expected = model;
        int expectedResult = 0;
        for (const SItemTransCmd& c : list)
            if ((expectedResult = expected.Apply(c.sItem.GetItemID(), c.nCount)) != 0) break;
        std::vector<SItemTransCmd> work = list;
        const int32_t result = area.SimSetAllItem_FULL(work, ESST_SIM);
        ASSERT_EQ(result, expectedResult);
        if (result == 0) {
            ASSERT_EQ(area.SimSetAllItem_FULL(work, ESST_SET), 0);
            ++applied;
        } else {
            expected = model;  // nothing applied
            ++refused;
        }
        for (int p = 0; p < int(expected.pages.size()); ++p)
            for (int s = 0; s < int(expected.pages[size_t(p)].size()); ++s) {
                const SModel::SSlot& want = expected.pages[size_t(p)][size_t(s)];
                const int32_t index = p * 20 + s;
                ASSERT_EQ(area.GetItemIDByIndex(index), want.id) << index;
                ASSERT_EQ(area.GetItemCountByIndex(index), want.id ? want.count : 0) << index;
            }
    }
    EXPECT_GT(applied, 100);
    EXPECT_GT(refused, 10);
}

}  // namespace
