// The level lowering window (806) as a player meets it: the pliers found
// backwards in the backpack, the level text, the marks and the chance of a
// sword with levels lowered, the gold refusal, the exact 46/43, and the
// 46/39 answer that fills one more mark and finds the pliers again.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "TestPaths.h"

#include "ItemOperationTestSupport.h"
#include "MessageReader.h"
#include "base/ItemRecords.h"
#include "base/SysFunctionManager.h"
#include "character/ItemFunctionManager.h"
#include "crafting/EquipLowerLevRules.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanEquipLowerLevDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"

namespace {

std::vector<int> LowerTextIds() {
    return {18956, 50045, 19349, 19800, 19801, 13908, 51817, 16737, 16739, 16748, 16749, 16751, 16752, 17110};
}

class EquipLowerLevDlgTest : public ItemOperationFixture {
protected:
    enum : uint32_t { kSword = 10, kPliers = 100060, kOtherPliers = 125197 };
    EquipLowerLevDlgTest() : ItemOperationFixture("lowerlev", LowerTextIds(), {{51817, "Chance "}, {1253, "s1253"}}) {
        Switches().Set(FO_ENABLEEQUIPLOWERLEV, 1);
        Switches().Set(FO_ENABLESHOWSUCCESSRATE, 1);
        Item(kSword, 0, {}, 30);
        m_pItems->m_arrpEquipmentAttr[kSword]->byEquipRank = 2;
        Item(kPliers, 300);
        Item(kOtherPliers, 300);
        Put(0, kSword);
        Put(4, kOtherPliers, 2);
        Put(6, kPliers, 3);
        Put(2, kPliers, 1);
        m_Main.m_nGold = 5000;
    }
    KOrvanEquipLowerLevDlg* Load() {
        std::string t = R"(<Layout><Dialog Class="KOrvanEquipLowerLevDlg" X="100" Y="40" Width="360" Height="320">)";
        for (int k = 0; k < 25; ++k) {
            const char* kind = k == 3 ? "KOKButton" : (k == 2 || k == 4) ? "KButton" : (k == 5 || k == 6) ? "KItemPicture" : "KWindowBase";
            t += std::string(R"(<Child Kind=")") + kind + R"(" X="10" Y="10" Width="32" Height="32"/>)";
        }
        t += "</Dialog></Layout>";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
        auto* dlg = made.size() == 1 ? dynamic_cast<KOrvanEquipLowerLevDlg*>(made[0]) : nullptr;
        if (dlg) dlg->ShowWindow(eShow_Show, 0);
        return dlg;
    }
    std::vector<uint8_t> Answer(uint8_t type, uint16_t where, uint8_t levels) {
        std::vector<uint8_t> a(24, 0);
        for (int k = 0; k < 8; ++k) a[size_t(k)] = uint8_t(m_Main.m_qwObjectId >> (8 * k));
        a[8] = type;
        a[10] = uint8_t(where);
        a[12] = levels;
        a[14] = 0;
        a[20] = uint8_t(kSword);
        return a;
    }
    int Handle(const std::vector<uint8_t>& bytes) {
        CMessageReader reader(bytes.data(), bytes.size());
        return m_Main.S2CUpdateEquipLowerLevData(reader);
    }
    std::u16string Chance(const KOrvanEquipLowerLevDlg& dlg) const { return std::u16string(dlg.m_strChance.View()); }
};

TEST_F(EquipLowerLevDlgTest, ASwordWithThreeLoweredAgreesOnceAndTheAnswerFillsAMark) {
    ASSERT_EQ(m_Main.AddEquipLowerLevData(0, 0, 3), 0);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    // The 100060 pliers in the highest slot, their whole amount marked.
    EXPECT_EQ(dlg->m_unPliersID, kPliers);
    EXPECT_EQ(dlg->m_byPliersIndex, 6);
    EXPECT_EQ(dlg->m_byPliersAmount, 3);
    EXPECT_EQ(m_pBackpack->GetDragCount(kPliers, 6), 3);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);  // no equipment yet
    ASSERT_TRUE(dlg->PutEquip(kSword, 0));
    EXPECT_EQ(std::u16string(dlg->m_strLevel.View()), u"27");
    EXPECT_EQ(dlg->m_nLowered, 3);
    EXPECT_EQ(Chance(*dlg), u"Chance 60%");
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    Sent().Clear();
    dlg->OnAgree();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    const SSentGameMessage& s = Sent().Sent()[0];
    EXPECT_EQ(s.route, 3);
    EXPECT_EQ(s.mainType, 46);
    EXPECT_EQ(s.byCmdType, 43);
    EXPECT_EQ(s.payload, (std::vector<uint8_t>{0, 6, 0, 0, uint8_t(kSword), 0, 0, 0, 0xDC, 0x86, 0x01, 0}));
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    // The answer: four lowered now; the pliers are found again.
    EXPECT_EQ(Handle(Answer(2, 0, 4)), 0);
    EXPECT_EQ(dlg->m_nLowered, 4);
    EXPECT_EQ(std::u16string(dlg->m_strLevel.View()), u"26");
    EXPECT_EQ(Chance(*dlg), u"Chance 50%");
    EXPECT_EQ(dlg->m_nEffects, 1);
    EXPECT_EQ(dlg->m_unPliersID, kPliers);
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 0), 1);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
}

TEST_F(EquipLowerLevDlgTest, ADoubleClickInTheBackpackPutsTheEquipmentInWhileTheWindowIsShown) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    m_pBackpack->OnDBClickItem4Real(0);
    EXPECT_EQ(dlg->m_unEquipID, kSword);
    EXPECT_EQ(dlg->m_byEquipIndex, 0);
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 0), 1);
    EXPECT_EQ(std::u16string(dlg->m_strLevel.View()), u"30");
    // An empty slot hands nothing over; the sword stays in.
    m_pBackpack->OnDBClickItem4Real(9);
    EXPECT_EQ(dlg->m_unEquipID, kSword);
    // Hidden, the window is not asked: the sword is not taken in again.
    dlg->ShowWindow(eShow_Hide, 0);
    dlg->m_unEquipID = 0;
    Sent().Clear();
    m_pBackpack->OnDBClickItem4Real(0);
    EXPECT_EQ(dlg->m_unEquipID, 0u);
}

TEST_F(EquipLowerLevDlgTest, RefusalsAndBadInput) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->PutEquip(kSword, 0));
    // 999 gold: 19349, nothing sent.
    m_Main.m_nGold = 999;
    Sent().Clear();
    size_t before = ChatLines().size();
    dlg->OnAgree();
    EXPECT_EQ(Sent().Sent().size(), 0u);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(19349)});
    // Ten or more lowered (a count above 10 from the server): 51817 alone, agree off.
    m_Main.m_nGold = 5000;
    ASSERT_EQ(m_Main.AddEquipLowerLevData(0, 0, 14), 0);
    dlg->UpdateEquipIcon();
    dlg->UpdateBtnState();
    EXPECT_EQ(Chance(*dlg), u"Chance ");
    EXPECT_EQ(std::u16string(dlg->m_strLevel.View()), u"20");
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    // Indexes past the backpack and items that are not there are refused.
    EXPECT_FALSE(dlg->PutEquip(kSword, 200));
    EXPECT_FALSE(dlg->PutEquip(kSword, -1));
    EXPECT_FALSE(dlg->PutEquip(kPliers, 6));  // not equipment
    // Short answers never crash and change nothing.
    const std::vector<uint8_t> full = Answer(2, 0, 4);
    for (size_t n : {size_t(0), size_t(12), size_t(13), size_t(20)}) {
        const std::vector<uint8_t> cut(full.begin(), full.begin() + n);
        Handle(cut);
    }
    dlg->ClearData4Response(1, nullptr, 0);
    // Without pliers: 19800 each opening.
    m_Main.GetItemAreaMain()->RemoveItem(2);
    m_Main.GetItemAreaMain()->RemoveItem(6);
    m_Main.GetItemAreaMain()->RemoveItem(4);
    dlg->ShowWindow(eShow_Hide, 0);
    before = ChatLines().size();
    dlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(19800)});
    EXPECT_EQ(dlg->m_unPliersID, 0u);
}

TEST_F(EquipLowerLevDlgTest, TableChancesByLevelBandAndNoneWhereTheTablesEnd) {
    // Key 1: band k uses row 10 + k, whose chance for a count c is
    // 100 x (k + 1) + c (tenths of a percent).
    Switches().Set(FO_ENABLENEWLOWERLEVPROB, 1);
    m_pItems->m_arrpEquipmentAttr[kSword]->byLowerLevKey = 1;
    m_pItems->m_vecpEquipLowerLevKey.resize(2);
    m_pItems->m_vecpEquipLowerLevKey[1] = std::make_unique<SEQUIPLOWERLEVKEY>();
    m_pItems->m_vecpEquipLowerLev.resize(20);
    for (int32_t band = 0; band < 10; ++band) {
        m_pItems->m_vecpEquipLowerLevKey[1]->arrnLowerLevSerial[size_t(band)] = 10 + band;
        auto row = std::make_unique<SEQUIPLOWERLEVATTR>();
        for (int32_t c = 0; c < 10; ++c) row->arryEquipLowerLevProb[size_t(c)] = 100 * (band + 1) + c;
        m_pItems->m_vecpEquipLowerLev[size_t(10 + band)] = std::move(row);
    }
    ASSERT_EQ(m_Main.AddEquipLowerLevData(0, 0, 2), 0);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    const struct Case {
        uint8_t level;
        const char16_t* chance;
    } cases[] = {
        {20, u"Chance 20%"},   // band 1: 202 tenths
        {21, u"Chance 30%"},   // band 2: 302 tenths
        {100, u"Chance 100%"}, // band 9: 1002 tenths
        {101, u"Chance "},     // band 10: no column; the level-100 chance is not left on screen
    };
    for (const Case& c : cases) {
        m_pItems->m_arrpItemAttr[kSword]->byMinLev = c.level;
        ASSERT_TRUE(dlg->PutEquip(kSword, 0)) << int(c.level);
        EXPECT_EQ(Chance(*dlg), c.chance) << int(c.level);
    }
    // A missing row: no chance either.
    m_pItems->m_arrpItemAttr[kSword]->byMinLev = 30;
    ASSERT_TRUE(dlg->PutEquip(kSword, 0));
    ASSERT_EQ(Chance(*dlg), u"Chance 30%");
    m_pItems->m_vecpEquipLowerLev[12].reset();
    dlg->UpdateEquipIcon();
    EXPECT_EQ(Chance(*dlg), u"Chance ");
    EXPECT_EQ(std::u16string(dlg->m_strLevel.View()), u"28");
}

TEST_F(EquipLowerLevDlgTest, WithoutTheBackpackWindowThePliersAreNotLookedFor) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->m_unPliersID, uint32_t(kPliers));
    ASSERT_EQ(dlg->m_byPliersIndex, 6);
    // The pliers leave the backpack, and so does the backpack window: the
    // search is not run, so neither "no pliers" nor an emptied slot follows.
    m_Main.GetItemAreaMain()->RemoveItem(2);
    m_Main.GetItemAreaMain()->RemoveItem(6);
    m_Main.GetItemAreaMain()->RemoveItem(4);
    UI().Manager()->DestroyKDialog(m_pBackpack);
    m_pBackpack = nullptr;
    const size_t before = ChatLines().size();
    dlg->UpdatePliersIcon();
    EXPECT_TRUE(NewLines(before).empty());
    EXPECT_EQ(dlg->m_unPliersID, uint32_t(kPliers));
    EXPECT_EQ(dlg->m_byPliersIndex, 6);
}

TEST_F(EquipLowerLevDlgTest, AnEquipmentThatLeftItsSlotKeepsWhatIsShownAndCannotBeAgreed) {
    ASSERT_EQ(m_Main.AddEquipLowerLevData(0, 0, 3), 0);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->PutEquip(kSword, 0));
    ASSERT_EQ(std::u16string(dlg->m_strLevel.View()), u"27");
    m_Main.GetItemAreaMain()->RemoveItem(0);
    dlg->UpdateEquipIcon();
    dlg->UpdateBtnState();
    EXPECT_EQ(std::u16string(dlg->m_strLevel.View()), u"27");
    EXPECT_EQ(dlg->m_nLowered, 3);
    EXPECT_EQ(Chance(*dlg), u"Chance 60%");
    EXPECT_FALSE(dlg->m_pEquipIcon->IsHidden());
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    // The same for an item whose class is no longer equipment.
    Put(0, kSword);
    m_pItems->m_arrpItemAttr[kSword]->wClassify = 200;
    dlg->UpdateEquipIcon();
    EXPECT_EQ(std::u16string(dlg->m_strLevel.View()), u"27");
    // With the slot emptied the texts go.
    dlg->ClearData();
    dlg->UpdateEquipIcon();
    EXPECT_EQ(std::u16string(dlg->m_strLevel.View()), u"");
    EXPECT_EQ(Chance(*dlg), u"Chance ");
    EXPECT_TRUE(dlg->m_pEquipIcon->IsHidden());
}

TEST_F(EquipLowerLevDlgTest, AgreeTellsTheGoldBeforeLookingForTheEquipment) {
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->PutEquip(kSword, 0));
    ASSERT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    m_Main.GetItemAreaMain()->RemoveItem(0);  // gone, the button not refreshed yet
    Sent().Clear();
    const struct Case {
        int64_t gold;
        std::vector<std::u16string> lines;
    } cases[] = {{999, {S(19349)}}, {1000, {}}};
    for (const Case& c : cases) {
        m_Main.m_nGold = c.gold;
        const size_t before = ChatLines().size();
        dlg->OnAgree();
        EXPECT_EQ(NewLines(before), c.lines) << c.gold;
        EXPECT_EQ(Sent().Sent().size(), 0u) << c.gold;
    }
}

TEST_F(EquipLowerLevDlgTest, TheOtherPliersWhenNo100060AndEscapeStartsFresh) {
    m_Main.GetItemAreaMain()->RemoveItem(2);
    m_Main.GetItemAreaMain()->RemoveItem(6);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_unPliersID, kOtherPliers);
    EXPECT_EQ(dlg->m_byPliersIndex, 4);
    ASSERT_TRUE(dlg->PutEquip(kSword, 0));
    dlg->OnAgree();
    dlg->OnCancel();  // Escape while the answer is awaited
    EXPECT_TRUE(dlg->IsHidden());
    ASSERT_GE(m_Main.m_vecNpcFuncViewRequest.Count(), 1);
    EXPECT_EQ(m_Main.m_vecNpcFuncViewRequest[0].nKind, 58);
    dlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(dlg->m_unEquipID, 0u);
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
}

TEST_F(EquipLowerLevDlgTest, DropsCheckInTheirOwnOrderAndADoubleClickRefusesQuietly) {
    enum : uint32_t { kPlainSword = 11, kLocked = 12, kStoneItem = 13 };
    Item(kPlainSword, 116);  // lowering grade 0
    Item(kLocked, 3).dwSystemFunctionFlag = 0x2000000u;
    m_pItems->m_arrpEquipmentAttr[kLocked]->byEquipRank = 2;
    Item(kStoneItem, 200);
    Put(1, kPlainSword);
    Put(3, kLocked);
    Put(5, kStoneItem);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    auto drop = [&](uint32_t id, int slot, uint16_t dragType = 0) {
        SDragData drag;
        drag.m_wDragType = dragType;
        drag.m_wSourceKind = 1;
        drag.m_dwItemId = id;
        drag.m_wSlotIndex = uint16_t(slot);
        return dlg->OnDrop(&drag);
    };
    struct Case {
        uint32_t id;
        int slot;
        std::vector<std::u16string> dropped, clicked;
    } const cases[] = {
        {kPlainSword, 1, {S(19801)}, {}},        // grade 1 or less: 19801 dropped, quiet clicked
        {kLocked, 3, {S(13908)}, {S(13908)}},    // the system flag
        {kStoneItem, 5, {}, {}},                 // no equipment: quiet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        size_t before = ChatLines().size();
        EXPECT_EQ(drop(c.id, c.slot), 1);
        EXPECT_EQ(NewLines(before), c.dropped);
        before = ChatLines().size();
        dlg->OnEquipLowerLevByItemDlg(c.id, c.slot);
        EXPECT_EQ(NewLines(before), c.clicked);
        EXPECT_EQ(dlg->m_unEquipID, 0u);
    }
    // Another drag kind is not taken; a hidden window answers 0.
    EXPECT_EQ(drop(kSword, 0, 1), 1);
    EXPECT_EQ(dlg->m_unEquipID, 0u);
    EXPECT_EQ(drop(kSword, 0), 1);
    EXPECT_EQ(dlg->m_unEquipID, kSword);
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 0), 1);
    // A second equipment gives the first back.
    enum : uint32_t { kOtherSword = 14 };
    Item(kOtherSword, 0);
    m_pItems->m_arrpEquipmentAttr[kOtherSword]->byEquipRank = 2;
    Put(7, kOtherSword);
    EXPECT_EQ(drop(kOtherSword, 7), 1);
    EXPECT_EQ(dlg->m_unEquipID, kOtherSword);
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 0), 0);
    EXPECT_EQ(m_pBackpack->GetDragCount(kOtherSword, 7), 1);
    // A double click on the pliers picture leaves the equipment in; one on
    // the equipment icon gives it back.
    ASSERT_NE(dlg->m_pPliersIcon, nullptr);
    dlg->m_pPliersIcon->OnLButtonDBClick(KPoint{}, KPoint{});
    EXPECT_EQ(dlg->m_unEquipID, kOtherSword);
    EXPECT_EQ(m_pBackpack->GetDragCount(kOtherSword, 7), 1);
    ASSERT_NE(dlg->m_pEquipIcon, nullptr);
    dlg->m_pEquipIcon->OnLButtonDBClick(KPoint{}, KPoint{});
    EXPECT_EQ(dlg->m_unEquipID, 0u);
    EXPECT_EQ(m_pBackpack->GetDragCount(kOtherSword, 7), 0);
    dlg->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(drop(kSword, 0), 0);
}

TEST_F(EquipLowerLevDlgTest, ASlot37RequestWithPliersIn120AndTheTextsAndMarks) {
    m_Main.GetItemAreaMain()->SetMaxArea(160);
    m_Main.GetItemAreaMain()->RemoveItem(0);
    m_Main.GetItemAreaMain()->RemoveItem(2);
    m_Main.GetItemAreaMain()->RemoveItem(6);
    Put(37, kSword);
    Put(120, kPliers, 2);
    ASSERT_EQ(m_Main.AddEquipLowerLevData(0, 37, 3), 0);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_byPliersIndex, 120);
    ASSERT_TRUE(dlg->PutEquip(kSword, 37, true));
    EXPECT_EQ(std::u16string(dlg->m_strLevel.View()), u"27");
    EXPECT_EQ(dlg->m_nLowered, 3);  // three marks filled
    EXPECT_EQ(EquipLowerLev::FilledMarks(dlg->m_nLowered), 3);
    EXPECT_EQ(std::u16string(dlg->m_strCost.View()), u"1000");
    EXPECT_EQ(std::u16string(dlg->m_strGold.View()), u"5000");
    Sent().Clear();
    dlg->OnAgree();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload,
              (std::vector<uint8_t>{37, 120, 0, 0, uint8_t(kSword), 0, 0, 0, 0xDC, 0x86, 0x01, 0}));
    // Escape while the answer is awaited; the next opening starts fresh
    // and finds the pliers again.
    dlg->OnCancel();
    dlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(dlg->m_unEquipID, 0u);
    EXPECT_EQ(dlg->m_unPliersID, kPliers);
    EXPECT_EQ(m_pBackpack->GetDragCount(kPliers, 120), 2);
}

TEST_F(EquipLowerLevDlgTest, TheGuideTriggerAndTheExtendFormsAmounts) {
    m_Main.GetItemAreaMain()->RemoveItem(2);
    m_Main.GetItemAreaMain()->RemoveItem(4);
    m_Main.GetItemAreaMain()->RemoveItem(6);
    auto* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    // No pliers: the guide trigger shows in their place; its click opens
    // guide 14 (with the guides on and the mall shut, 1253 says so).
    ASSERT_NE(dlg->m_pGuideTrigger, nullptr);
    EXPECT_FALSE(dlg->m_pGuideTrigger->IsHidden());
    Singletons().Fresh<CItemFunctionManager>();
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    Switches().Set(FO_ENABLEIBSHOP, 0);
    size_t before = ChatLines().size();
    dlg->OnCommand(58, 14);
    EXPECT_EQ(NewLines(before).size(), 1u);
    Put(9, kPliers, 1);
    dlg->UpdatePliersIcon();
    EXPECT_TRUE(dlg->m_pGuideTrigger->IsHidden());
    before = ChatLines().size();
    dlg->OnCommand(58, 14);
    EXPECT_EQ(NewLines(before).size(), 0u);
    // The Extend form: each amount 10 pixels after its caption's end (the
    // ":" there), its effect at the level label.
    KOrvanEquipLowerLevExtendDlg extend;
    KWindowBase caption;
    caption.m_nX = 40;
    caption.m_nY = 270;
    int32_t colon = 0;
    const int32_t amount = extend.AmountAfter(&caption, colon);
    EXPECT_EQ(amount, colon + 10);
    EXPECT_GE(colon, 40);
    EXPECT_EQ(dlg->AmountAfter(nullptr, colon), KOrvanEquipLowerLevVirClass::kAmountRight);
    EXPECT_EQ(dlg->EffectOffset().x, 246);
    EXPECT_EQ(dlg->EffectOffset().y, 238);
}

std::string SampleLowerLevLayout() {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* head = R"(<Window Kind="KOrvanEquipLowerLevDlg")";
    const size_t start = all.find(head);
    if (start == std::string::npos) return std::string();
    const size_t end = all.find("</Window>", start);
    if (end == std::string::npos) return std::string();
    std::string window = all.substr(start, end - start);
    window.replace(0, std::strlen(head), R"(<Dialog Class="KOrvanEquipLowerLevDlg")");
    return "<Layout>" + window + "</Dialog></Layout>";
}

TEST_F(EquipLowerLevDlgTest, TheSampleLayoutBindsEveryChildAndLowersASword) {
    const std::string layout = SampleLowerLevLayout();
    ASSERT_FALSE(layout.empty());
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), layout, "WindowState.xml");
    ASSERT_EQ(made.size(), 1u);
    auto* dlg = dynamic_cast<KOrvanEquipLowerLevDlg*>(made[0]);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->m_vecChild.Count(), KOrvanEquipLowerLevVirClass::kChildren);
    ASSERT_NE(dlg->m_pBox, nullptr);
    ASSERT_NE(dlg->m_pAgreeButton, nullptr);
    ASSERT_NE(dlg->m_pLevelLabel, nullptr);
    dlg->ShowWindow(eShow_Show, 0);
    EXPECT_TRUE(dlg->m_pBox->IsHidden());  // no automatic placement
    // The fixed texts: the mark labels and the captions.
    ASSERT_NE(dlg->m_apLabel[9], nullptr);
    EXPECT_EQ(std::u16string(dlg->m_apLabel[9]->GetStaticText(0).View()), S(16739));
    EXPECT_EQ(std::u16string(dlg->m_apLabel[18]->GetStaticText(0).View()), S(16748));
    EXPECT_EQ(std::u16string(dlg->m_apLabel[19]->GetStaticText(0).View()), S(16752));
    EXPECT_EQ(std::u16string(dlg->m_pChanceLabel->GetStaticText(0).View()), u"Chance ");  // rates on
    EXPECT_EQ(dlg->m_unPliersID, kPliers);
    ASSERT_TRUE(dlg->PutEquip(kSword, 0));
    EXPECT_EQ(std::u16string(dlg->m_strLevel.View()), u"30");
    EXPECT_EQ(Chance(*dlg), u"Chance 100%");
    Sent().Clear();
    dlg->OnAgree();
    EXPECT_EQ(Sent().Sent().size(), 1u);
}

// Into the cached picture, under the children: the ten marks and the cost
// amount (right-aligned at x 330, y 271); the labels 20 (chances shown), 21
// and 22 are drawn white in the window's alpha whatever colour their layout
// gave, the level label yellow.
TEST_F(EquipLowerLevDlgTest, TheAmountsLieUnderTheChildrenAndTheLabelsAreWhite) {
    const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), SampleLowerLevLayout(), "WindowState.xml");
    ASSERT_EQ(made.size(), 1u);
    auto* dlg = dynamic_cast<KOrvanEquipLowerLevDlg*>(made[0]);
    ASSERT_NE(dlg, nullptr);
    dlg->ShowWindow(eShow_Show, 0);
    ASSERT_TRUE(dlg->PutEquip(kSword, 0, true));
    const KColor red{255, 255, 0, 0};
    for (int32_t k : {20, 21, 22, 23}) {
        ASSERT_NE(dlg->m_apLabel[k], nullptr);
        ASSERT_GT(dlg->m_apLabel[k]->GetStaticTextCount(), 0);
        dlg->m_apLabel[k]->SetStaticText(red, 0);
    }
    dlg->OnDirtyNotify();
    EngineTestRenderer renderer;
    dlg->RenderWindow(KPoint{}, 0);
    const double white = double(KColor{255, 255, 255, 255}.ToARGB());
    const double yellow = double(KColor{255, 255, 255, 0}.ToARGB());
    size_t cost = 0, text21 = 0, mark = 0;
    for (size_t k = 0; k < renderer.m_vecCalls.size(); ++k) {
        const auto& call = renderer.m_vecCalls[k];
        if (call.name == "DrawTileName" && call.text == u"DECREASE.DECSE002" && !mark) mark = k + 1;
        if (call.name != "DrawText") continue;
        if (call.text == u"1000") {
            cost = k + 1;
            EXPECT_EQ(call.args[1], 271.0);
        }
        if (call.text == std::u16string(dlg->m_strText21.View())) {
            text21 = k + 1;
            EXPECT_EQ(call.args[2], white);
        }
        if (call.text == std::u16string(dlg->m_strText22.View())) EXPECT_EQ(call.args[2], white);
        if (call.text == Chance(*dlg)) EXPECT_EQ(call.args[2], white);
        if (call.text == u"30") EXPECT_EQ(call.args[2], yellow);
    }
    ASSERT_NE(mark, 0u);
    ASSERT_NE(cost, 0u);
    ASSERT_NE(text21, 0u);
    EXPECT_LT(mark, text21) << "the marks lie under the children";
    EXPECT_LT(cost, text21) << "the cost lies under the children";
}

}  // namespace
