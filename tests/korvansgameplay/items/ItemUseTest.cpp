// Item use: the usability rules and their result codes, the text of every
// result code, the use request (46/8) from the backpack, the questions
// before a use (the item's own and the server's, 46/11 types 2 and 3) and
// the use answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "MessageWriter.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "items/ItemManager.h"
#include "items/ItemUseMessages.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/RentManager.h"
#include "pawn/KPlayerBase.h"
#include "pvp/PVPManager.h"
#include "ui/KMessageBox.h"
#include "ui/KOrvansWindowManager.h"
#include "world/MapManager.h"

namespace {

class UseMainPlayer : public KPlayerBase {
public:
    UseMainPlayer() {
        m_bDestroyed = 0;
        m_bMainPlayer = 1;
    }
    ~UseMainPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// Every string id the result texts name, shown as "s<id>" ("s<id> <link>"
// for those that name the item).
const int kTextIds[] = {2100,  2104,  2127,  2129,  2202,  2206,  2809,  1112,  1500,  5026,  13746, 13747, 13922,
                        16733, 18901, 18902, 18903, 18904, 18905, 18906, 18907, 18908, 18909, 18910, 18914, 18915,
                        18917, 18920, 18922, 18927, 18928, 18929, 18930, 18943, 18948, 18949, 18950, 18952, 18957,
                        18977, 18994, 18995, 19001, 19011, 19012, 19013, 19014, 19033, 19058, 19158, 19200, 19910,
                        50003, 50035, 50037, 50044, 50045, 50060, 50061, 84070, 84071, 84707};
const int kLinkedIds[] = {2202, 50035, 50037, 2809, 18915};

class ItemUseTest : public GameTestFixture {
public:
    ~ItemUseTest() noexcept override {}

protected:
    ItemUseTest()
        : m_Tree("itemuse"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        std::string base = "1\tx\t0\t0\n", home = "1\tone\n";
        std::vector<int> ids(std::begin(kTextIds), std::end(kTextIds));
        std::sort(ids.begin(), ids.end());  // the tables list rising ids
        for (int id : ids) {
            const bool linked = std::find(std::begin(kLinkedIds), std::end(kLinkedIds), id) != std::end(kLinkedIds);
            const bool named = id == 18929 || id == 18930 || id == 18952;
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\ts" + std::to_string(id) + (linked || named ? " %s" : "") + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        UI().Layouts({{8, 16, 24, 16, 16, 8, 8, 8, 8, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(kItemIdSlots);
        m_pItems->m_arrpEquipmentAttr.resize(kItemIdSlots);
        m_pRent = Singletons().Fresh<CRentManager>();
        Singletons().Fresh<CPVPManager>();
        Singletons().Fresh<CGuildManager>();
        m_Main.SetPlayerLev(28);
        m_Main.m_byCharType = 2 * 1 + 0;  // race 1, gender 0
        m_Main.SetCareer(3);
        m_Main.GetItemAreaMain()->SetMaxArea(140);
    }

    SITEMATTR* Add(uint32_t id, uint16_t itemClass, uint32_t useFlags = 0, uint32_t systemFlags = 0) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = itemClass;
        attr->byFunction = 8;
        attr->dwItemUseFlag = useFlags;
        attr->dwSystemFunctionFlag = systemFlags;
        attr->pbCareer[0] = 1;  // every career
        attr->strItemName = u"Thing";
        SITEMATTR* raw = attr.get();
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        return raw;
    }
    std::vector<std::u16string> ChatLines() const {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }
    std::vector<std::u16string> NewLines(size_t before) const {
        const std::vector<std::u16string> lines = ChatLines();
        return std::vector<std::u16string>(lines.begin() + std::ptrdiff_t(std::min(before, lines.size())), lines.end());
    }
    KOrvanBackpackMainDlg* Backpack() {
        auto* backpack = static_cast<KOrvanBackpackMainDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 10, 10, 3, 1, 1));
        EXPECT_NE(backpack, nullptr);
        return backpack;
    }
    static SSentGameMessage UseRequest(uint8_t slot, uint8_t confirmed, uint32_t id) {
        return {3, eMainFuncType_Backpack, 8,
                {1, slot, confirmed, 17, uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)}};
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    CItemManager* m_pItems = nullptr;
    CRentManager* m_pRent = nullptr;
    UseMainPlayer m_Main;
    MainPlayerScope m_MainScope{&m_Main};
};

TEST_F(ItemUseTest, EachUsabilityRuleGivesItsCode) {
    m_pRent->SetNowPassedMinute(6000);
    SMapData map;
    struct Case {
        const char* rule;
        std::function<void(SITEMATTR&, CCompItemData&)> setup;
        int32_t code;
    };
    const Case cases[] = {
        {"no rule", [](SITEMATTR&, CCompItemData&) {}, 0},
        {"guild item without a guild", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x400; a.vecbyValueList1 = {6}; }, 61},
        {"guild item, rank not listed",
         [this](SITEMATTR& a, CCompItemData&) {
             a.dwItemUseFlag = 0x400;
             a.vecbyValueList1 = {0, 1};
             m_Main.m_qwGuildID = 9;
             CGuildManager::Instance()->m_nRank = 3;
         },
         61},
        {"guild item, rank listed",
         [this](SITEMATTR& a, CCompItemData&) {
             a.dwItemUseFlag = 0x400;
             a.vecbyValueList1 = {0, 3};
             m_Main.m_qwGuildID = 9;
             CGuildManager::Instance()->m_nRank = 3;
         },
         0},
        {"not in PvP mode", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x01; CPVPManager::Instance()->m_bPVPFlag = 1; }, 31},
        {"only in PvP mode", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x02; }, 32},
        {"race", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x20; a.byRace = 2; }, 25},
        {"race that fits", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x20; a.byRace = 1; }, 0},
        {"gender", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x10; a.byGender = 1; }, 26},
        {"exploit rank", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x04; a.byMinRank = 1; }, 29},
        {"level 30 at 28", [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x08; a.byMinLev = 30; }, 27},
        {"level 30 lowered by 5 needs 25",
         [this](SITEMATTR& a, CCompItemData& i) {
             a.dwItemUseFlag = 0x08;
             a.byMinLev = 30;
             Switches().Set(FO_ENABLEEQUIPLOWERLEV, 1);
             m_Main.m_vecEquipLowerLevData.PushBack(SEquipLowerLevData{0, 5, 0, 0});
             i.nLowerLevIdx = 0;
         },
         0},
        {"level 40 lowered by 5 needs 35",
         [this](SITEMATTR& a, CCompItemData& i) {
             a.dwItemUseFlag = 0x08;
             a.byMinLev = 40;
             Switches().Set(FO_ENABLEEQUIPLOWERLEV, 1);
             m_Main.m_vecEquipLowerLevData.PushBack(SEquipLowerLevData{0, 5, 0, 0});
             i.nLowerLevIdx = 0;
         },
         27},
        {"lowered levels with the switch off",
         [this](SITEMATTR& a, CCompItemData& i) {
             a.dwItemUseFlag = 0x08;
             a.byMinLev = 30;
             m_Main.m_vecEquipLowerLevData.PushBack(SEquipLowerLevData{0, 5, 0, 0});
             i.nLowerLevIdx = 0;
         },
         27},
        {"grow level 120 needs 100 at 28",
         [this](SITEMATTR& a, CCompItemData& i) {
             a.dwItemUseFlag = 0x08;
             a.dwSystemFunctionFlag = 0x2000000;
             Switches().Set(FO_ENABLEGROWWEAPON, 1);
             i.EnsureGrowWeapon()->byLev = 120;
         },
         27},
        {"grow level 120 needs 100 at 100",
         [this](SITEMATTR& a, CCompItemData& i) {
             a.dwItemUseFlag = 0x08;
             a.dwSystemFunctionFlag = 0x2000000;
             Switches().Set(FO_ENABLEGROWWEAPON, 1);
             i.EnsureGrowWeapon()->byLev = 120;
             m_Main.SetPlayerLev(100);
         },
         0},
        {"maximum level below the player's",
         [this](SITEMATTR& a, CCompItemData&) {
             a.wClassify = 3;
             auto equipment = std::make_unique<SEQUIPMENTATTR>();
             equipment->unItemID = a.unItemID;
             equipment->byRequirement = 27;
             m_pItems->m_arrpEquipmentAttr[a.unItemID] = std::move(equipment);
         },
         28},
        {"maximum level at the player's",
         [this](SITEMATTR& a, CCompItemData&) {
             a.wClassify = 3;
             auto equipment = std::make_unique<SEQUIPMENTATTR>();
             equipment->unItemID = a.unItemID;
             equipment->byRequirement = 28;
             m_pItems->m_arrpEquipmentAttr[a.unItemID] = std::move(equipment);
         },
         0},
        {"career not listed", [](SITEMATTR& a, CCompItemData&) { a.pbCareer[0] = 0; a.pbCareer[2] = 1; }, 30},
        {"career listed", [](SITEMATTR& a, CCompItemData&) { a.pbCareer[0] = 0; a.pbCareer[3] = 1; }, 0},
        {"rent not started", [](SITEMATTR& a, CCompItemData&) { a.dwSystemFunctionFlag = 0x80 | 0x4000; }, 35},
        {"rent overdue",
         [](SITEMATTR& a, CCompItemData& i) {
             a.dwSystemFunctionFlag = 0x80 | 0x4000;
             CItemManager::SetPlayerItem_DynamicFlag(&i, 7, 1);
             i.SetRentData(SITEMRENTDATA{1, 5999});
         },
         36},
        {"rent running",
         [](SITEMATTR& a, CCompItemData& i) {
             a.dwSystemFunctionFlag = 0x80 | 0x4000;
             CItemManager::SetPlayerItem_DynamicFlag(&i, 7, 1);
             i.SetRentData(SITEMRENTDATA{1, 6000});
         },
         0},
        {"restricted instance", [&](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x40; map.m_eInstanceType = 4; }, 37},
        {"instance 12 refuses 0x80", [&](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x80; map.m_eInstanceType = 12; }, 38},
        {"instance 7 refuses 0x200", [&](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x200; map.m_eInstanceType = 7; }, 56},
        {"0x100 only in instances 1 and 12", [&](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x100; map.m_eInstanceType = 5; }, 39},
        {"0x100 in instance 1", [&](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x100; map.m_eInstanceType = 1; }, 0},
        {"guild cape without its record", [](SITEMATTR& a, CCompItemData&) { a.wClassify = 114; a.dwSystemFunctionFlag = 0x400000; }, 54},
        {"guild cape of another guild",
         [this](SITEMATTR& a, CCompItemData& i) {
             a.wClassify = 114;
             a.dwSystemFunctionFlag = 0x400000;
             m_Main.m_qwGuildID = 9;
             m_Main.m_vecGuildCape.PushBack({8});
             i.nSpecialListIdx = 0;
         },
         54},
        {"guild cape of this guild",
         [this](SITEMATTR& a, CCompItemData& i) {
             a.wClassify = 114;
             a.dwSystemFunctionFlag = 0x400000;
             m_Main.m_qwGuildID = 9;
             m_Main.m_vecGuildCape.PushBack({9});
             i.nSpecialListIdx = 0;
         },
         0},
        {"disarmed, a weapon", [this](SITEMATTR& a, CCompItemData&) { a.wClassify = 3; m_Main.m_bDisarm = 1; }, 55},
        {"disarmed, class 113", [this](SITEMATTR& a, CCompItemData&) { a.wClassify = 113; m_Main.m_bDisarm = 1; }, 55},
        {"disarmed, a potion", [this](SITEMATTR& a, CCompItemData&) { a.wClassify = 200; m_Main.m_bDisarm = 1; }, 0},
        // The first failing rule answers: race (4) before level (7).
        {"race and level both fail",
         [](SITEMATTR& a, CCompItemData&) { a.dwItemUseFlag = 0x20 | 0x08; a.byRace = 3; a.byMinLev = 90; }, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        m_Main.m_qwGuildID = 0;
        m_Main.m_bDisarm = 0;
        m_Main.SetPlayerLev(28);
        m_Main.m_vecEquipLowerLevData.Resize(0);
        m_Main.m_vecGuildCape.Resize(0);
        m_Main.m_pNowMapData = &map;
        map.m_eInstanceType = eMapInstanceType_None;
        CPVPManager::Instance()->m_bPVPFlag = 0;
        Switches().Set(FO_ENABLEEQUIPLOWERLEV, 0);
        Switches().Set(FO_ENABLEGROWWEAPON, 0);
        SITEMATTR* attr = Add(300, 200);
        CCompItemData item;
        item.SetItemID(300);
        c.setup(*attr, item);
        EXPECT_EQ(m_Main.CheckItemUsable(attr, &item), c.code);
    }
    m_Main.m_pNowMapData = nullptr;
    // The level rule is the main player's only.
    SITEMATTR* attr = Add(301, 200, 0x08);
    attr->byMinLev = 90;
    KPlayerBase other;
    other.SetPlayerLev(1);
    EXPECT_EQ(other.CheckItemUsable(attr, nullptr), 0);
    EXPECT_EQ(m_Main.CheckItemUsable(301u), 27);
}

TEST_F(ItemUseTest, EveryResultCodeHasItsText) {
    Add(55, 200);
    const std::u16string link = u"\\I55\\";
    const auto s = [](int id) {
        const std::string digits = std::to_string(id);
        return u"s" + std::u16string(digits.begin(), digits.end());
    };
    struct Case {
        int32_t code;
        int32_t text;  // 0: nothing shown
        bool linked;
    } const cases[] = {
        {0, 0, false},      {1, 0, false},      {5, 0, false},      {7, 18917, false},  {8, 2100, false},
        {9, 2127, false},   {10, 50044, false}, {11, 0, false},     {12, 18922, false}, {13, 50060, false},
        {14, 2202, true},   {15, 50003, false}, {16, 50035, true},  {17, 50037, true},  {18, 2809, true},
        {19, 0, false},     {20, 18902, false}, {21, 18903, false}, {22, 18904, false}, {23, 18905, false},
        {24, 18906, false}, {25, 18920, false}, {26, 18910, false}, {27, 18901, false}, {28, 18907, false},
        {29, 18908, false}, {30, 18909, false}, {31, 18927, false}, {32, 18928, false}, {33, 18915, true},
        {34, 50045, false}, {35, 18994, false}, {36, 18995, false}, {37, 18943, false}, {38, 18957, false},
        {39, 18977, false}, {40, 18914, false}, {41, 1112, false},  {42, 0, false},     {43, 50061, false},
        {44, 16733, false}, {45, 1500, false},  {46, 0, false},     {47, 2104, false},  {48, 2129, false},
        {49, 5026, false},  {50, 19001, false}, {51, 18948, false}, {52, 18949, false}, {53, 18950, false},
        {54, 19011, false}, {55, 19012, false}, {56, 0, false},     {57, 19033, false}, {58, 19910, false},
        {59, 13747, false}, {60, 13746, false}, {61, 84070, false}, {62, 84071, false}, {63, 19158, false},
        {64, 13922, false}, {65, 84707, false}, {66, 19058, false}, {67, 0, false},     {255, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const size_t before = ChatLines().size();
        m_Main.ShowItemResponseError(1, c.code, 55, 3);
        std::vector<std::u16string> expected;
        if (c.text) expected.push_back(s(c.text) + (c.linked ? u" " + link : u""));
        EXPECT_EQ(NewLines(before), expected);
    }
    // Code 6 by kind, code 56 by the map's instance type, kind 89 never.
    SMapData map;
    m_Main.m_pNowMapData = &map;
    struct KindCase {
        int32_t kind, code, instance;
        int32_t text;
    } const kinds[] = {{17, 6, 0, 2206}, {40, 6, 0, 2206}, {19, 6, 0, 19200}, {1, 6, 0, 19200},
                       {1, 56, 7, 19013}, {1, 56, 8, 19014}, {1, 56, 1, 0},   {89, 7, 0, 0}};
    for (const KindCase& k : kinds) {
        SCOPED_TRACE(testing::Message() << "kind " << k.kind << " code " << k.code);
        map.m_eInstanceType = k.instance;
        const size_t before = ChatLines().size();
        m_Main.ShowItemResponseError(k.kind, k.code, 55, 3);
        EXPECT_EQ(NewLines(before), k.text ? std::vector<std::u16string>{s(k.text)} : std::vector<std::u16string>{});
    }
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    size_t before = ChatLines().size();
    m_Main.ShowItemResponseError(19, 6, 55, 3);
    EXPECT_TRUE(NewLines(before).empty()) << "the new mall shows its own";
    // An item id without a record shows nothing but a debug line.
    before = ChatLines().size();
    m_Main.ShowItemResponseError(1, 7, 56, 3);
    EXPECT_TRUE(NewLines(before).empty());
    m_Main.m_pNowMapData = nullptr;
}

TEST_F(ItemUseTest, UsingABackpackItemSendsTheUseRequest) {
    Add(60, 200)->fCoolDownTime = 5.0f;
    SITEMATTR* rent = Add(61, 200, 0, 0x80 | 0x4000);
    (void)rent;
    m_pRent->SetNowPassedMinute(6000);
    CItemAreaMain* pack = m_Main.GetItemAreaMain();
    pack->PutItem(4, 60, 3);
    pack->PutItem(5, 61, 1);  // rent not started: code 35 may be used
    pack->PutItem(6, 61, 1);
    CCompItemData* overdue = nullptr;
    ASSERT_EQ(pack->GetItemByIdx(6, overdue), 0);
    CItemManager::SetPlayerItem_DynamicFlag(overdue, 7, 1);
    overdue->SetRentData(SITEMRENTDATA{1, 10});
    Sent().Clear();
    EXPECT_EQ(m_Main.SetUseItemPackage(4), 0);
    EXPECT_EQ(m_Main.SetUseItemPackage(5), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{UseRequest(4, 0, 60), UseRequest(5, 0, 61)}));
    Sent().Clear();
    const size_t before = ChatLines().size();
    EXPECT_EQ(m_Main.SetUseItemPackage(6), -1);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{u"s18995"});
    EXPECT_EQ(m_Main.SetUseItemPackage(7), -1) << "an empty slot";
    EXPECT_EQ(m_Main.SetUseItemPackage(140), -1);
    // A cooling item is refused silently.
    m_Main.StartItemCoolDown(60);
    EXPECT_EQ(m_Main.SetUseItemPackage(4), -1);
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(ItemUseTest, AnItemThatAsksBeforeUseWaitsForOK) {
    Add(62, 200, 0, 0x8000);
    m_Main.GetItemAreaMain()->PutItem(8, 62, 1);
    EXPECT_EQ(m_Main.SetUseItemPackage(8), -1) << "no backpack window";
    KOrvanBackpackMainDlg* backpack = Backpack();
    ASSERT_NE(backpack, nullptr);
    Sent().Clear();
    EXPECT_EQ(m_Main.SetUseItemPackage(8), 0);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_Main.m_bMessageBoxPending, 1);
    EXPECT_EQ(backpack->GetConfirmItemInfo(), (KOrvanBackpackMainDlg::SConfirmItemInfo{8, 1, 0, 62}));
    ASSERT_NE(UI().Manager()->GetMessageBox(), nullptr);
    EXPECT_EQ(UI().Manager()->GetMessageBox()->m_wCallBackTag, KPlayerBase::kUseAskBox);
    EXPECT_EQ(m_Main.SetUseItemPackage(8), -1) << "a box is open";
    KPlayerBase::MessageDlgCallBack(&m_Main, 4, KPlayerBase::kUseAskBox, nullptr, 0);  // No
    EXPECT_EQ(m_Main.m_bMessageBoxPending, 0);
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_Main.SetUseItemPackage(8), 0);
    KPlayerBase::MessageDlgCallBack(&m_Main, 8, KPlayerBase::kUseAskBox, nullptr, 0);  // OK
    EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{UseRequest(8, 0, 62)});
}

TEST_F(ItemUseTest, TheServersQuestionIsAskedOnceAndOKResendsConfirmed) {
    Add(63, 200);
    m_Main.GetItemAreaMain()->PutItem(9, 63, 2);
    SUseItemAnswer ask;
    ask.byType = 2;
    ask.bySlot = 9;
    ask.byCount = 1;
    ask.dwItemID = 63;
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, ask), -1) << "no backpack window";
    KOrvanBackpackMainDlg* backpack = Backpack();
    ASSERT_NE(backpack, nullptr);
    Sent().Clear();
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, ask), 0);
    EXPECT_EQ(m_Main.m_bMessageBoxPending, 1);
    ASSERT_NE(UI().Manager()->GetMessageBox(), nullptr);
    EXPECT_EQ(UI().Manager()->GetMessageBox()->m_wCallBackTag, KPlayerBase::kUseServerAskBox2);
    // A second question while the box is open is dropped.
    SUseItemAnswer second = ask;
    second.bySlot = 10;
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, second), 0);
    EXPECT_EQ(backpack->GetConfirmItemInfo().byUseSlot, 9);
    KPlayerBase::MessageDlgCallBack(&m_Main, 8, KPlayerBase::kUseServerAskBox2, nullptr, 0);
    EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{UseRequest(9, 1, 63)});
    // Type 3 opens box 33; an unknown item is dropped.
    Sent().Clear();
    ask.byType = 3;
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, ask), 0);
    EXPECT_EQ(UI().Manager()->GetMessageBox()->m_wCallBackTag, KPlayerBase::kUseServerAskBox3);
    KPlayerBase::MessageDlgCallBack(&m_Main, 8, KPlayerBase::kUseServerAskBox3, nullptr, 0);
    EXPECT_EQ(Sent().Sent(), std::vector<SSentGameMessage>{UseRequest(9, 1, 63)});
    ask.dwItemID = 64;
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, ask), -1);
}

TEST_F(ItemUseTest, UseAnswersByType) {
    SITEMATTR* skillItem = Add(65, 200);
    skillItem->byFunction = 1;
    skillItem->pnArgument = {700, 3};
    skillItem->nArgumentCount = 2;
    Add(66, 200);
    struct Case {
        const char* what;
        uint8_t type;
        uint32_t item;
        int ret;
        std::vector<std::u16string> lines;
        size_t skillUses;
    } const cases[] = {
        {"a skill item", 1, 65, 0, {}, 1},
        {"a skill answer for an item without a skill", 1, 66, -1, {}, 0},
        {"a skill answer for an unknown item", 1, 67, -1, {}, 0},
        {"a result code", 36, 66, -1, {u"s18995"}, 0},
        {"a used answer for an unknown item", 0, 67, -1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Main.m_vecItemSkillUse.Resize(0);
        SUseItemAnswer answer;
        answer.byType = c.type;
        answer.bySlot = 12;
        answer.dwItemID = c.item;
        const size_t before = ChatLines().size();
        EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, answer), c.ret);
        EXPECT_EQ(NewLines(before), c.lines);
        ASSERT_EQ(size_t(m_Main.m_vecItemSkillUse.Count()), c.skillUses);
    }
    SUseItemAnswer answer;
    answer.byType = 1;
    answer.bySlot = 12;
    answer.dwItemID = 65;
    ASSERT_EQ(Dispatch(eMainFuncType_Backpack, 11, answer), 0);
    EXPECT_EQ(m_Main.m_vecItemSkillUse[0], (KPlayerBase::SItemSkillUse{700, 3, 12}));
    // A short answer is dropped.
    CMessageWriter cut;
    cut.WriteZeros(43);
    EXPECT_EQ(Dispatch(eMainFuncType_Backpack, 11, cut), -1);
}

}  // namespace
