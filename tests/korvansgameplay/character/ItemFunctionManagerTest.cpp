// The item function table and the item-mall guide.
#include <gtest/gtest.h>

#include <utility>

#include "base/MapRecords.h"

#include "CharacterTableFixture.h"
#include "character/ItemFunctionManager.h"
#include "mall/IBShopManager.h"
#include "base/SysFunctionManager.h"
#include "pawn/KPlayerBase.h"
#include "ValueScope.h"
#include "items/PlayerItemState.h"
#include "ChatWindowLines.h"
#include "NumberedStringTable.h"

namespace {

std::string GuideRows(std::initializer_list<int> skip = {}, int last = 35) {
    std::string rows = "# guide\n";
    for (int t = 0; t <= last; ++t) {
        bool skipped = false;
        for (int s : skip) skipped = skipped || s == t;
        if (skipped) continue;
        rows += std::to_string(t) + "\tg\t" + std::to_string(300 + t) + "\t" + std::to_string(1000 + t) + ",7" + "\tNONE\n";
    }
    return rows;
}

class ItemFunctionManagerTest : public CharacterTableTest {
protected:
    CItemFunctionManager* Functions() { return CItemFunctionManager::Instance(); }
    void WriteFunctions() {
        Write("RiriData/Common1/ItemFunction.KDat", "# functions\n9\ta\t501,502\n10\tb\t0\n71\tc\t700\n");
    }
};

TEST_F(ItemFunctionManagerTest, FunctionRecordsAndGuidesByType) {
    WriteFunctions();
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    Write("RiriData/Common1/IBItemGuideInfo_R0.KDat", GuideRows({2}));
    ASSERT_EQ(Functions()->Init(), 0);
    SITEMFUNATTR* record = nullptr;
    EXPECT_EQ(Functions()->GetItemFunAttrByFunType(9, record), 100);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->vecItemID.Count(), 2);
    EXPECT_EQ(Functions()->GetItemFunAttrByFunType(11, record), 101);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(Functions()->GetItemFunAttrByFunType(300, record), 101);
    EXPECT_EQ(Functions()->GetItemIDByFunType(9), 501u);
    EXPECT_EQ(Functions()->GetItemIDByFunType(10), 0u);  // "0" is a listed id
    EXPECT_EQ(Functions()->GetItemIDByFunType(256), 0u);

    // A gap in the guide file: type 2 has no guide, type 3 keeps its own.
    SIBITEMGUIDEINFO* guide = nullptr;
    EXPECT_EQ(Functions()->GetIBItemGuideInfo(2, guide), -1);
    EXPECT_EQ(guide, nullptr);
    ASSERT_EQ(Functions()->GetIBItemGuideInfo(3, guide), 0);
    EXPECT_EQ(guide->wFuncType, 3);
    EXPECT_EQ(guide->nTextID, 303);
    EXPECT_EQ(guide->vecunItemID.Count(), 2);
    EXPECT_EQ(guide->vecunExtraItemID.Count(), 0);
    EXPECT_EQ(guide->vecGoods.Count(), 0);  // only with the new mall
    EXPECT_EQ(Functions()->GetIBItemGuideInfo(36, guide), -1);
}

TEST_F(ItemFunctionManagerTest, BadTablesFailTheLoad) {
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    struct SCase {
        const char* name;
        std::string functions, guide;
        const char16_t* line;
    };
    const std::string goodGuide = GuideRows();
    std::string longList = "1";
    for (int i = 2; i <= 130; ++i) longList += "," + std::to_string(i);
    const SCase cases[] = {
        {"function columns", "9\ta\n", goodGuide, u"KParseWideStringToToken error! [2][3]"},
        // A longer row is logged with the count of columns it has.
        {"function row of 5 columns", "9\ta\t1\tx\ty\n", goodGuide, u"KParseWideStringToToken error! [5][3]"},
        {"function type 106", "106\ta\t1\n", goodGuide, u"wItemFuncID! [106]"},
        // The function table splits its list into at most 128 parts: a list of
        // 130 ids counts 128.
        {"function list of 130 ids", "9\ta\t" + longList + "\n", goodGuide,
         u"LoadItemFunctionData KParseWideStringToToken error! [128][128]"},
        {"guide search list of 130 ids", "9\ta\t1\n", "0\tg\t300\t" + longList + "\tNONE\n",
         u"物品ID欄位的子欄位有誤 now[129]max[128]"},
        {"unknown item", "9\ta\t404\n", goodGuide, u"unItemID error! [404]"},
        {"function over-long", "9\ta\t1\n" + OverLongLine(), goodGuide, u"longer than"},
        {"guide ends at 34", "9\ta\t1\n", GuideRows({}, 34), u"數量有誤!! nMaxID=34"},
        {"guide extra repeats a search item", "9\ta\t1\n", "0\tg\t300\t5,6\t6\n", u"有重複 unItemID=[6]"},
        // The extra items are all looked up before they are compared with the search items.
        {"guide extra repeats, then unknown", "9\ta\t1\n", "0\tg\t300\t5,6\t6,404\n",
         u"找不到 額外道具欄位 中的 物品資料. unItemID=[404]"},
        {"guide text missing", "9\ta\t1\n", "0\tg\t999\tNONE\tNONE\n", u"找不到StringInfo. StringInfoID=999"},
        {"guide type 36", "9\ta\t1\n", "36\tg\t300\tNONE\tNONE\n", u"Func類型超出範圍 wItemFuncID! [36]"},
        {"guide columns", "9\ta\t1\n", "0\tg\t300\tNONE\n", u"表格欄位數不符. now[4]max[5]"},
        {"guide not rising", "9\ta\t1\n", "1\tg\t300\tNONE\tNONE\n1\tg\t300\tNONE\tNONE\n", u"ID 順序有誤(由小至大). wFuncType=1"},
    };
    MissingIds().insert(404);
    MissingStrings().insert(999);
    for (const SCase& c : cases) {
        Write("RiriData/Common1/ItemFunction.KDat", c.functions);
        Write("RiriData/Common1/IBItemGuideInfo_R0.KDat", c.guide);
        KLogCapture log;
        EXPECT_EQ(Functions()->Init(), -1) << c.name;
        EXPECT_TRUE(log.Contains(c.line)) << c.name << log.Dump();
    }
    Write("RiriData/Common1/ItemFunction.KDat", "9\ta\t1\n9\tb\t2\n");
    EXPECT_EQ(Functions()->Init(), -1);  // a type that already has a record
    Write("RiriData/Common1/ItemFunction.KDat", "9\ta\t1\n8\tb\t2\n");
    EXPECT_ANY_THROW(Functions()->Init());  // the types go down: the order error stays fatal
}

int g_nGuideLockAnswer = 0;
int GuideLockForTest() { return g_nGuideLockAnswer; }
int32_t g_nMapTypeForTest = 0;
int32_t MapTypeForTest() { return g_nMapTypeForTest; }

// The guide's tables loaded (type 2 skipped), the mall on, a main player
// and the test's own backpack guide lock (free).
class ItemGuideTest : public ItemFunctionManagerTest {
protected:
    void SetUp() override {
        WriteFunctions();
        Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
        Switches().Set(FO_ENABLEIBSHOP, 1);
        Write("RiriData/Common1/IBItemGuideInfo_R0.KDat", GuideRows({2}));
        ASSERT_EQ(Functions()->Init(), 0);
        m_Main.Set(&m_Player);
        g_nGuideLockAnswer = 0;
    }
    ~ItemGuideTest() noexcept override {}
    KPlayerBase m_Player;
    MainPlayerScope m_Main;
    ValueScope<CItemFunctionManager::FGuideLock> m_Lock{CItemFunctionManager::s_pfnBackpackGuideLock, &GuideLockForTest};
};

TEST_F(ItemGuideTest, TheGuideOpensTheMallOfItsForm) {
    ValueScope<CItemFunctionManager::FMapType> map(CItemFunctionManager::s_pfnCurrentMapType, &MapTypeForTest);
    struct SCase {
        const char* name;
        int lock, mapType, type, newMall;
        std::vector<KPlayerBase::SIBShopRequest> requests;
    };
    const SCase cases[] = {
        {"old mall", 0, 0, 3, 0, {{1, 3}}},
        {"new mall", 0, 0, 4, 1, {{0, 4}}},
        {"time lock", 1, 0, 3, 0, {}},
        {"no backpack", -1, 0, 3, 0, {}},
        {"country war map", 0, 12, 3, 0, {}},
        {"no guide", 0, 0, 2, 0, {}},
    };
    for (const SCase& c : cases) {
        m_Player.ItemState().m_vecIBShopRequest.Resize(0);
        g_nGuideLockAnswer = c.lock;
        g_nMapTypeForTest = c.mapType;
        Switches().Set(FO_ENABLENEWIBSHOPUI, c.newMall);
        Functions()->TriggerIBItemGuide(c.type);
        const KVector<KPlayerBase::SIBShopRequest>& sent = m_Player.ItemState().m_vecIBShopRequest;
        EXPECT_EQ(std::vector<KPlayerBase::SIBShopRequest>(sent.begin(), sent.end()), c.requests)
            << c.name;
    }
    // The new mall opens on the shelf of the last guide asked for.
    EXPECT_EQ(CIBShopManager::Instance()->nGuideType, 4);
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 0);
    m_Player.ItemState().m_vecIBShopRequest.Resize(0);
    g_nGuideLockAnswer = 0;
    Functions()->TriggerIBItemGuide(3);
    EXPECT_EQ(m_Player.ItemState().m_vecIBShopRequest.Count(), 0);
}

// A guide that does not open says why: the mall switched off (1253) and a
// war map (4707) to the player, the guide's time lock and a type without a
// guide in debug texts; an opened guide names its type and search items.
TEST_F(ItemGuideTest, TheGuideSaysWhyItDoesNotOpen) {
    ValueScope<CItemFunctionManager::FMapType> map(CItemFunctionManager::s_pfnCurrentMapType, &MapTypeForTest);
    NumberedStringTable strings(Singletons(), {1253, 4707});
    ASSERT_EQ(strings.InitResult(), 0);
    ChatWindowLines chat(UI());
    DebugLevel().Show(true);
    struct SCase {
        const char* name;
        int shop, mapType, lock, type;
        std::vector<std::u16string> lines;
    };
    const SCase cases[] = {
        {"mall off", 0, 0, 0, 3, {u"T1253"}},
        {"battleground map", 1, 1, 0, 3, {u"T4707"}},
        {"country war map", 1, 12, 0, 3, {u"T4707"}},
        {"time lock", 1, 0, 1, 3, {u"(DEBUG)CItemFunctionManager::TriggerIBItemGuide TIME Forbid"}},
        {"no guide", 1, 0, 0, 2, {u"(DEBUG)CItemFunctionManager::TriggerIBItemGuide GetIBItemGuideInfo notfound"}},
        {"opened", 1, 0, 0, 3, {u"[DEBUG]ShowIBShopByIBItemGuide eFuncType=3 vecunItemID= 1003 7"}},
    };
    for (const SCase& c : cases) {
        Switches().Set(FO_ENABLEIBSHOP, c.shop);
        g_nMapTypeForTest = c.mapType;
        g_nGuideLockAnswer = c.lock;
        chat.Take();
        Functions()->TriggerIBItemGuide(c.type);
        EXPECT_EQ(chat.Take(), c.lines) << c.name;
    }
    // With debug output off the debug texts stay away.
    DebugLevel().Show(false);
    g_nGuideLockAnswer = 1;
    Functions()->TriggerIBItemGuide(3);
    EXPECT_TRUE(chat.Take().empty());
}

// Without a test's own map type the guide reads the main player's current
// map: its instance types 1 and 12 refuse the guide, another one opens it.
TEST_F(ItemGuideTest, TheGuideIsRefusedOnTheMainPlayersWarMaps) {
    SMapData map;
    ValueScope<SMapData*> now(m_Player.m_pNowMapData, &map);
    for (const auto& [type, opens] : {std::pair{1, false}, std::pair{12, false}, std::pair{3, true}}) {
        m_Player.ItemState().m_vecIBShopRequest.Resize(0);
        map.m_eInstanceType = type;
        Functions()->TriggerIBItemGuide(3);
        EXPECT_EQ(m_Player.ItemState().m_vecIBShopRequest.Count(), opens ? 1 : 0) << type;
    }
}

}  // namespace
