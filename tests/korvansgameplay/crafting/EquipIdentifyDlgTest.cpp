#include <gtest/gtest.h>

#include "EngineTestRenderer.h"

#include <memory>
#include <string>

#include "AutoPutTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "WindowTestSupport.h"
#include "ValueScope.h"
#include "base/EquipWindowHooks.h"
#include "base/SysFunctionManager.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemMergeManager.h"
#include "items/ItemUseMessages.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "items/KOrvanEquipIdentifyDlg.h"
#include "pawn/KPlayerBase.h"
#include "skills/ConstSet.h"
#include "character/ItemFunctionManager.h"
#include "input/InputManager.h"
#include "mall/IBShopManager.h"
#include "ui/KButtonBase.h"
#include "ui/KCheckBox.h"
#include "ui/KItemPicture.h"

namespace {

class IdentifyPlayer : public KPlayerBase {
public:
    IdentifyPlayer() { m_bDestroyed = 0; }
    ~IdentifyPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// An armour (20), a sword (10), a growing weapon (60), a card of level 1
// (70) and a draught (30) in the item table; the identify window and the
// backpack window over a main player.
class EquipIdentifyDlgTest : public GameTestFixture {
protected:
    enum : uint32_t { kSword = 10, kArmour = 20, kDraught = 30, kGrowing = 60, kCard = 70 };
    // withWindow false: the test loads its own identify window.
    explicit EquipIdentifyDlgTest(bool withWindow = true) : m_MainScope(&m_Main) {
        m_Main.m_bMainPlayer = 1;
        m_Main.m_qwObjectId = 0x0102030405060708ull;
        Singletons().Fresh<CItemMergeManager>();
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(200);
        m_pItems->m_arrpEquipmentAttr.resize(200);
        Item(kSword, 0);
        Item(kArmour, 109);
        Item(kDraught, 200);
        Item(kGrowing, 0).dwSystemFunctionFlag = 0x2000000;
        Item(kCard, 521).pnArgument = {1};
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        KWindowManager* toolkit = UI().Manager();
        m_pBackpack = static_cast<KOrvanBackpackMainDlg*>(
            toolkit->CreateKDialog(u"KOrvanBackpackMainDlg", 600, 0, 200, 300, 2, 0, 1));
        // The NPC menu (0x402), which ends the NPC function on closing.
        toolkit->CreateKDialog(u"KOrvanNpcMenuDlg", 0, 0, 200, 300, 2, 1, 1);
        if (withWindow)
            m_pDlg = static_cast<KOrvanEquipIdentifyDlg*>(
                toolkit->CreateKDialog(u"KOrvanEquipIdentifyDlg", 0, 0, 300, 480, 2, 0, 1));
        m_Main.GetItemAreaMain()->SetMaxArea(40);
        for (const auto& [slot, id] : {std::pair{0, kArmour}, {1, kSword}, {2, kDraught}, {3, kGrowing}, {4, kCard},
                                      {5, kArmour}})
            m_Main.GetItemAreaMain()->PutItem(slot, id, 1);
        Bridge();
    }
    ~EquipIdentifyDlgTest() noexcept override = default;
    SITEMATTR& Item(uint32_t id, uint16_t itemClass) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = itemClass;
        attr->byFunction = 2;
        attr->strItemName = KBasicString(u"Piece");
        attr->strIconName = KBasicString(u"ICON.R0");
        SITEMATTR& out = *attr;
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
        auto equip = std::make_unique<SEQUIPMENTATTR>();
        equip->unItemID = id;
        equip->vecAddOn = {{11, 100}, {16, 5}};
        m_pItems->m_arrpEquipmentAttr[id] = std::move(equip);
        return out;
    }
    int Drop(uint32_t id, int slot) {
        SDragData drag;
        drag.m_wSourceKind = 1;
        drag.m_dwItemId = id;
        drag.m_wSlotIndex = uint16_t(slot);
        return m_pDlg->OnDrop(&drag);
    }
    // The sword worn in slot 6 (the doll's slots made first), the window
    // shown, and the sword dropped from the doll (source 2, slot 6): the
    // drop's answer, or -1 when the sword could not be worn.
    int DropWornSword() {
        m_Main.CreateUnfixDBData_NonLogin();
        m_WornSword.SetItemID(kSword);
        const int worn = m_Main.SetDollEquip(6, &m_WornSword, 0);
        EXPECT_EQ(worn, 0) << "the sword is worn";
        if (worn != 0) return -1;
        m_pDlg->ShowWindow(eShow_Show, 0);
        SDragData drag;
        drag.m_wSourceKind = 2;
        drag.m_dwItemId = kSword;
        drag.m_wSlotIndex = 6;
        return m_pDlg->OnDrop(&drag);
    }
    IdentifyPlayer m_Main;
    MainPlayerScope m_MainScope;
    CItemManager* m_pItems = nullptr;
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
    KOrvanEquipIdentifyDlg* m_pDlg = nullptr;
    CCompItemData m_WornSword;
};

TEST_F(EquipIdentifyDlgTest, DropsReserveTheirItemAndReplaceTheFirst) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_NE(m_pBackpack, nullptr);
    m_pDlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(Drop(kArmour, 0), 1);
    EXPECT_EQ(m_pDlg->m_oOriginEquip.unItemID, kArmour);
    EXPECT_EQ(m_pBackpack->GetDragCount(kArmour, 0), 1);
    // The same kind again: the first is given back, the second reserved.
    EXPECT_EQ(Drop(kArmour, 5), 1);
    EXPECT_EQ(m_pBackpack->GetDragCount(kArmour, 0), 0);
    EXPECT_EQ(m_pBackpack->GetDragCount(kArmour, 5), 1);
    EXPECT_EQ(m_pDlg->m_oOriginEquip.byIndex, 5);
    // A card goes beside it; a growing weapon, a draught, an item that left
    // its slot and another source change nothing.
    EXPECT_EQ(Drop(kCard, 4), 1);
    EXPECT_EQ(m_pDlg->m_oIdentifyQualityCard.unItemID, kCard);
    EXPECT_EQ(m_pDlg->CardLevel(), 1);
    EXPECT_EQ(Drop(kGrowing, 3), 1);
    EXPECT_EQ(Drop(kDraught, 2), 1);
    EXPECT_EQ(Drop(kSword, 7), 1);
    SDragData worn;
    worn.m_wSourceKind = 2;
    worn.m_dwItemId = kSword;
    EXPECT_EQ(m_pDlg->OnDrop(&worn), 1);
    EXPECT_EQ(m_pDlg->m_oOriginEquip.unItemID, kArmour);
    // Closing gives every reservation back.
    m_pDlg->ShowWindow(eShow_Hide, 0);
    EXPECT_EQ(m_pBackpack->GetDragCount(kArmour, 5), 0);
    EXPECT_EQ(m_pBackpack->GetDragCount(kCard, 4), 0);
}

// With equipment taken from the body, the worn one is marked in the
// worn-equipment window instead of being reserved in the backpack.
TEST_F(EquipIdentifyDlgTest, AWornEquipmentIsMarkedInTheEquipmentWindow) {
    ASSERT_NE(m_pDlg, nullptr);
    Switches().Set(FO_ENABLEMERGEIDENTIFYFROMEQUIPED, 1);
    std::vector<int32_t> pressed;
    static std::vector<int32_t>* s_pPressed = nullptr;
    s_pPressed = &pressed;
    ValueScope<void (*)(int32_t)> press(SEquipWindowHooks::s_pfnPressEquipSlot,
                                        [](int32_t slot) { s_pPressed->push_back(slot); });
    EXPECT_EQ(DropWornSword(), 1);
    EXPECT_EQ(m_pDlg->m_oOriginEquip.unItemID, kSword);
    EXPECT_EQ(pressed, std::vector<int32_t>{6});
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 6), 0) << "nothing is reserved in the backpack";
    EXPECT_EQ(Drop(kArmour, 0), 1);  // from the backpack: reserved, not marked
    EXPECT_EQ(pressed, std::vector<int32_t>{6});
    EXPECT_EQ(m_pBackpack->GetDragCount(kArmour, 0), 1);
    Switches().Set(FO_ENABLEMERGEIDENTIFYFROMEQUIPED, 0);
    s_pPressed = nullptr;
}

// With automatic placement the backpack splits no stack while the window is
// open; without it splitting stays allowed.
TEST_F(EquipIdentifyDlgTest, AutomaticPlacementStopsStackSplittingWhileOpen) {
    ASSERT_NE(m_pDlg, nullptr);
    ExpectSplitStopsWhileAutoPutWindowIsOpen(Switches(), *m_pDlg, *m_pBackpack);
}

TEST_F(EquipIdentifyDlgTest, AgreeSendsTheRequestAndSuccessCloses) {
    ASSERT_NE(m_pDlg, nullptr);
    m_pDlg->ShowWindow(eShow_Show, 0);
    Drop(kArmour, 5);
    Drop(kCard, 4);
    m_pDlg->SendCommitBDL();
    const auto& sent = Sent().Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].mainType, 46);
    EXPECT_EQ(sent[0].byCmdType, 32);
    EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{5, 0, 0, 0, kArmour, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0,
                                                     kCard, 0, 0, 0}));
    // A refusal keeps the window (-1); success clears and closes it.
    EXPECT_EQ(Dispatch(46, 33, SEquipIdentifyResult{1}), -1);
    EXPECT_TRUE(m_pDlg->IsVisible());
    EXPECT_EQ(m_pDlg->m_oOriginEquip.unItemID, kArmour);
    EXPECT_EQ(Dispatch(46, 33, SEquipIdentifyResult{0}), 0);
    EXPECT_FALSE(m_pDlg->IsVisible());
    EXPECT_EQ(m_pDlg->m_oOriginEquip.unItemID, 0u);
    EXPECT_EQ(m_pDlg->m_oIdentifyQualityCard.unItemID, 0u);
    EXPECT_EQ(m_pBackpack->GetDragCount(kArmour, 5), 0);
}

// The cost and the gold are drawn into the cached picture after the
// children, in size 14, each ending at x 269 (at y 428 and 454), in the
// colour of their number of digits; a frame that reuses the picture draws
// neither.
TEST_F(EquipIdentifyDlgTest, CostAndGoldEndAtTheirColumnInTheirDigitColours) {
    ASSERT_NE(m_pDlg, nullptr);
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->m_strCost = KBasicString(u"1234567");
    m_pDlg->m_strGold = KBasicString(u"50");
    EngineTestRenderer renderer;
    renderer.DrawAfresh(*m_pDlg, 7.0f);
    struct SLine {
        std::u16string text;
        double x, y, argb;
    };
    std::vector<SLine> lines;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text == u"1234567" || call.text == u"50") {
            EXPECT_EQ(call.args[5], 14.0);
            lines.push_back({call.text, call.args[0], call.args[1], call.args[2]});
        }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, u"1234567");
    EXPECT_EQ(lines[0].x, 269.0 - 49.0);
    EXPECT_EQ(lines[0].y, 428.0);
    EXPECT_EQ(uint32_t(lines[0].argb), 0xFF3366FFu) << "seven digits";
    EXPECT_EQ(lines[1].text, u"50");
    EXPECT_EQ(lines[1].x, 269.0 - 14.0);
    EXPECT_EQ(lines[1].y, 454.0);
    EXPECT_EQ(uint32_t(lines[1].argb), 0xFFFFFFFFu) << "up to three digits";
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{}, 0);
    for (const auto& call : renderer.Calls("DrawText")) EXPECT_NE(call.text, u"1234567");
}

TEST_F(EquipIdentifyDlgTest, AFadedWindowStillDrawsItsAmountsOpaque) {
    ASSERT_NE(m_pDlg, nullptr);
    m_pDlg->ShowWindow(eShow_Show, 0);
    m_pDlg->m_byAlphaMode = 2;
    m_pDlg->m_byAlphaLevel = 128;
    m_pDlg->m_bNeedCalculateAlpha = 1;
    m_pDlg->m_strCost = KBasicString(u"1234567");
    m_pDlg->m_strGold = KBasicString(u"50");
    m_pDlg->OnDirtyNotify();
    EngineTestRenderer renderer;
    m_pDlg->RenderWindow(KPoint{}, 0);
    int amounts = 0;
    for (const auto& call : renderer.Calls("DrawText")) {
        if (call.text == u"1234567") EXPECT_EQ(uint32_t(call.args[2]), 0xFF3366FFu) << "seven digits, opaque";
        if (call.text == u"50") EXPECT_EQ(uint32_t(call.args[2]), 0xFFFFFFFFu) << "opaque white";
        amounts += call.text == u"1234567" || call.text == u"50";
    }
    EXPECT_EQ(amounts, 2);
}

TEST_F(EquipIdentifyDlgTest, TextsShowTheValuesNowAndTheirRanges) {
    ASSERT_NE(m_pDlg, nullptr);
    m_pItems->m_arrnIdentifyTheAttribute[11] = 1;
    m_pItems->m_arrnIdentifyTheAttribute[16] = 1;
    CCompItemData armour;
    armour.SetItemID(kArmour);
    SConstSet now;
    const std::pair<int32_t, int32_t> values[] = {{3, 100}, {11, 100}, {16, -15}};
    SConstSet::AddAdditiveList(now, values, 3);
    KBasicString text;
    m_pDlg->GenEquipNowAddonString(text, &armour, now, 1);
    EXPECT_EQ(text.View(), u"+100\\n+0\\n+100\\n-1.50%\\n");
    text = KBasicString();
    m_pDlg->GenEquipAfterAddonString(text, &armour, now, 1);
    EXPECT_EQ(std::string(text.View().begin(), text.View().end()), "\\n+90(-10%) - +110(+10%)\\n"
                           "\\n0(-10%) - 0(+10%)\\n"
                           "+60(-40%) - +140(+40%)\\n"
                           "-1.60%(-10%) - -1.40%(+10%)\\n");
    EXPECT_EQ(m_pDlg->m_nRangePercentLow, -10);  // written by the range operations
    // A level-1 card widens STR to 66 - 144.
    m_pDlg->m_oIdentifyQualityCard = {4, kCard};
    text = KBasicString();
    m_pDlg->GenEquipAfterAddonString(text, &armour, now, 1);
    EXPECT_NE(text.View().find(u"+66(-35%) - +144(+45%)"), std::u16string_view::npos) << std::string(text.View().begin(), text.View().end());
    const std::pair<int32_t, int32_t> positive[] = {{16, 30}};
    SConstSet::AddAdditiveList(now, positive, 1);  // -15 + 30
    text = KBasicString();
    m_pDlg->GenEquipNowAddonString(text, &armour, now, 1);
    EXPECT_NE(text.View().find(u"+1.5%"), std::u16string_view::npos);
}

// An attribute the item tables give no unit (85) ends both texts where its
// line would stand, and nothing of its line is written: no prefix, no sign.
TEST_F(EquipIdentifyDlgTest, AnAttributeWithoutAUnitEndsTheTextsWithNothingOfItsLine) {
    ASSERT_NE(m_pDlg, nullptr);
    for (const int32_t type : {11, 16, 85}) m_pItems->m_arrnIdentifyTheAttribute[type] = 1;
    m_pItems->m_arrpEquipmentAttr[kArmour]->vecAddOn = {{11, 100}, {16, 5}, {85, 7}};
    CCompItemData armour;
    armour.SetItemID(kArmour);
    SConstSet now;
    const std::pair<int32_t, int32_t> values[] = {{11, 100}, {16, 5}, {85, 7}};
    SConstSet::AddAdditiveList(now, values, 3);
    KBasicString text;
    m_pDlg->GenEquipNowAddonString(text, &armour, now, 1);
    EXPECT_EQ(text.View(), u"+100\\n+0.5%\\n");
    text = KBasicString();
    m_pDlg->GenEquipAfterAddonString(text, &armour, now, 1);
    EXPECT_EQ(text.View(), u"+60(-40%) - +140(+40%)\\n+0.5%(-10%) - +0.5%(+10%)\\n");
}

// With EQUIPIDENTIFYNPC the socket capacity gets a line in both texts (the
// after text only while the capacity can change); without it neither has
// one. A card of an unknown level widens nothing.
TEST_F(EquipIdentifyDlgTest, TheSocketLinesFollowTheSwitchAndAnUnknownCardIsNoCard) {
    ASSERT_NE(m_pDlg, nullptr);
    CCompItemData armour;
    armour.SetItemID(kArmour);
    armour.SetEquipInfo_AdditiveValue(4, 3);
    m_pItems->m_arrpEquipmentAttr[kArmour]->byEquipRank = 3;  // sockets 1 to 4
    const SConstSet now;
    auto texts = [&] {
        KBasicString before, after;
        m_pDlg->GenEquipNowAddonString(before, &armour, now, 1);
        m_pDlg->GenEquipAfterAddonString(after, &armour, now, 1);
        return std::pair{std::u16string(before.View()), std::u16string(after.View())};
    };
    Switches().Set(FO_EQUIPIDENTIFYNPC, 0);
    EXPECT_EQ(texts(), (std::pair{std::u16string(), std::u16string()}));
    Switches().Set(FO_EQUIPIDENTIFYNPC, 1);
    EXPECT_EQ(texts(), (std::pair{std::u16string(u" 3\\n"), std::u16string(u" 3 - 4\\n")}));
    m_pItems->m_arrpEquipmentAttr[kArmour]->byEquipRank = 0;  // no sockets to gain
    EXPECT_EQ(texts(), (std::pair{std::u16string(u" 3\\n"), std::u16string()}));
    Switches().Set(FO_EQUIPIDENTIFYNPC, 0);
    // STR 100: a card of level 4 gives the ranges of no card.
    m_pItems->m_arrnIdentifyTheAttribute[11] = 1;
    SConstSet strength;
    const std::pair<int32_t, int32_t> value[] = {{11, 100}};
    SConstSet::AddAdditiveList(strength, value, 1);
    KBasicString plain, carded;
    m_pDlg->GenEquipAfterAddonString(plain, &armour, strength, 1);
    m_pItems->m_arrpItemAttr[kCard]->pnArgument = {4};
    m_pDlg->m_oIdentifyQualityCard = {4, kCard};
    m_pDlg->GenEquipAfterAddonString(carded, &armour, strength, 1);
    EXPECT_EQ(carded.View(), plain.View());
    EXPECT_EQ(plain.View(), u"+60(-40%) - +140(+40%)\\n");
}

TEST_F(EquipIdentifyDlgTest, WeaponLinesWidenTheAttackBySpread) {
    ASSERT_NE(m_pDlg, nullptr);
    CCompItemData sword;
    sword.SetItemID(kSword);
    SConstSet now;
    const std::pair<int32_t, int32_t> values[] = {{2, 100}, {47, 100}};
    SConstSet::AddAdditiveList(now, values, 2);
    KBasicString text;
    m_pDlg->GenEquipNowAddonString(text, &sword, now, 1);
    EXPECT_EQ(text.View().substr(0, 14), u" 95 - 105\\n 0 ");
    text = KBasicString();
    m_pDlg->GenEquipAfterAddonString(text, &sword, now, 1);
    EXPECT_EQ(text.View().substr(0, 36), u"\\n85.05(-10.47%) - 116.05(+10.52%)\\n");
    EXPECT_NE(text.View().find(u"0.00(+0.0%) - 0.00(+0.0%)"), std::u16string_view::npos);
    // A low end of 101 with a spread of 30 makes 0.985 x 101 = 99.485: kept
    // in single precision it prints 99.49 (in double it would print 99.48).
    SConstSet narrow;
    const std::pair<int32_t, int32_t> close[] = {{2, 112}, {47, 28}};
    SConstSet::AddAdditiveList(narrow, close, 2);
    text = KBasicString();
    m_pDlg->GenEquipAfterAddonString(text, &sword, narrow, 1);
    EXPECT_EQ(text.View().substr(0, 8), u"\\n99.49(") << std::string(text.View().begin(), text.View().end());
}

}  // namespace

namespace {

// The identify window with every child of its layout: the guide button, the
// buttons, the two icons, the time bar, the kept child, the three fixed
// texts, the two frames, nine unbound children and the auto-put widget.
std::string FullIdentifyLayout() {
    std::string t = R"(<Layout><Dialog Class="KOrvanEquipIdentifyDlg" X="0" Y="0" Width="300" Height="480">)";
    t += R"(<Child Kind="KButton" X="236" Y="66" Width="60" Height="20"/>)";
    t += R"(<Child Kind="KButton" X="20" Y="440" Width="40" Height="24"/>)";
    t += R"(<Child Kind="KOKButton" X="80" Y="440" Width="85" Height="24"/>)";
    t += R"(<Child Kind="KCancelButton" X="272" Y="6" Width="20" Height="20"/>)";
    t += R"(<Child Kind="KItemPicture" X="60" Y="60" Width="32" Height="32"/>)";
    t += R"(<Child Kind="KItemPicture" X="200" Y="60" Width="32" Height="32"/>)";
    t += R"(<Child Kind="KTimeBar" X="40" Y="410" Width="220" Height="8"/>)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="10" Height="10"/>)";
    for (int k = 0; k < 3; ++k) t += R"(<Child Kind="KRichEditor" X="20" Y="100" Width="260" Height="40"/>)";
    for (const char* frame : {"KSubNowEquipFrame", "KSubAfterEquipFrame"})
        t += std::string(R"(<Child Kind=")") + frame + R"(" X="10" Y="180" Width="135" Height="144">)" +
             R"(<Child Kind="KRichEditor" X="0" Y="0" Width="119" Height="140"/>)" +
             R"(<Child Kind="KScrollBar" X="119" Y="0" Width="16" Height="140"/></Child>)";
    for (int k = 13; k < 22; ++k) t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="10" Height="10"/>)";
    t += R"(<Child Kind="KOrvanAutoPutItem" X="20" Y="380" Width="260" Height="40">)"
         R"(<Child Kind="KWindowBase" X="0" Y="0" Width="40" Height="12"/>)"
         R"(<Child Kind="KWindowBase" X="4" Y="4" Width="36" Height="36"/>)"
         R"(<Child Kind="KItemPicture" X="4" Y="4" Width="32" Height="32"/>)"
         R"(<Child Kind="KCheckBox" X="40" Y="10" Width="16" Height="16"/>)"
         R"(<Child Kind="KWindowBase" X="4" Y="4" Width="32" Height="32"/>)"
         R"(</Child>)";
    t += "</Dialog></Layout>";
    return t;
}

class EquipIdentifyFullLayoutTest : public EquipIdentifyDlgTest {
protected:
    EquipIdentifyFullLayoutTest() : EquipIdentifyDlgTest(false) {}
    KOrvanEquipIdentifyDlg* Load() {
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), FullIdentifyLayout());
        m_pDlg = made.size() == 1 ? dynamic_cast<KOrvanEquipIdentifyDlg*>(made[0]) : nullptr;
        return m_pDlg;
    }
};

}  // namespace

// The window's guide button sends the guide command with function type 5;
// with automatic placement the widget's own guide takes over and the
// window's stays hidden and silent.
TEST_F(EquipIdentifyFullLayoutTest, TheGuideButtonFollowsAutomaticPlacement) {
    struct Case {
        int32_t autoPut;
        uint16_t command;
        int32_t widgetGuide;
        bool widgetHidden;
    } const cases[] = {{1, 0, 5, false}, {0, 58, KOrvanAutoPutItem::kNoGuideType, true}};
    KOrvanEquipIdentifyDlg* dlg = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoPut);
        Switches().Set(FO_ENABLEAUTOPUTIBITEM, c.autoPut);
        if (!dlg) dlg = Load();
        else dlg->InitWindow();  // the window set up again under the other switch
        ASSERT_NE(dlg, nullptr);
        ASSERT_NE(dlg->m_pGuideButton, nullptr);
        ASSERT_NE(dlg->m_pAutoPut, nullptr);
        EXPECT_TRUE(dlg->m_pGuideButton->IsHidden());
        EXPECT_EQ(dlg->m_pGuideButton->LClickCommandWord() & 0xFFFF, c.command ? c.command : uint32_t(eCmd_LClick));
        EXPECT_EQ(dlg->m_pGuideButton->m_nParam, 5);
        EXPECT_EQ(dlg->m_pAutoPut->GuideType(), c.widgetGuide);
        EXPECT_EQ(dlg->m_pAutoPut->IsHidden(), c.widgetHidden);
    }
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 0);
}

// A click on the guide button, while no card lies in the window, opens the
// item mall on the guide of function type 5.
TEST_F(EquipIdentifyFullLayoutTest, AGuideClickOpensTheMallGuideWhileNoCardLies) {
    Switches().Set(FO_ENABLEIBITEMGUIDEINFO, 1);
    Switches().Set(FO_ENABLEIBSHOP, 1);
    Switches().Set(FO_ENABLENEWIBSHOPUI, 1);
    CItemFunctionManager* guides = Singletons().Fresh<CItemFunctionManager>();
    auto* record = new SIBITEMGUIDEINFO;
    record->wFuncType = 5;
    record->vecunItemID.PushBack(kCard);
    guides->SetIBItemGuideInfo(5, record);
    ValueScope<CItemFunctionManager::FGuideLock> lock(CItemFunctionManager::s_pfnBackpackGuideLock, [] { return 0; });
    ValueScope<CItemFunctionManager::FMapType> map(CItemFunctionManager::s_pfnCurrentMapType, [] { return 0; });
    KOrvanEquipIdentifyDlg* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    dlg->ShowWindow(eShow_Show, 0);
    ASSERT_NE(dlg->m_pGuideButton, nullptr);
    KButtonBase& guide = *dlg->m_pGuideButton;
    dlg->m_oIdentifyQualityCard = KOrvanEquipIdentifyDlg::SItemRef{4, kCard};
    EXPECT_EQ(dlg->OnCommand(guide.LClickCommandWord(), guide.m_nParam), 1);
    EXPECT_EQ(CIBShopManager::Instance()->nGuideType, CIBShopManager::kDefaultGuideType) << "a card lies in the window";
    dlg->m_oIdentifyQualityCard = KOrvanEquipIdentifyDlg::SItemRef{};
    EXPECT_EQ(dlg->OnCommand(guide.LClickCommandWord(), guide.m_nParam), 1);
    EXPECT_EQ(CIBShopManager::Instance()->nGuideType, 5);
}

// With automatic placement an equipment switches the widget's search on;
// event 7 puts the widget's choice in as the card only while its box is
// ticked; agreeing switches the search off.
TEST_F(EquipIdentifyFullLayoutTest, TheWidgetsChoiceIsTheCardOnlyWhileTicked) {
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    KOrvanEquipIdentifyDlg* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->m_pAutoPut, nullptr);
    KOrvanAutoPutItem& widget = *dlg->m_pAutoPut;
    ASSERT_NE(widget.m_pCheckBox, nullptr);
    ASSERT_NE(widget.m_pItemPic, nullptr);
    dlg->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(widget.m_bActive, 0);
    ASSERT_EQ(Drop(kArmour, 0), 1);
    EXPECT_EQ(widget.m_bActive, 1) << "the equipment starts the search";
    widget.m_pItemPic->SetItemID(kCard);
    widget.m_pItemPic->SetItemIndex(4);
    struct Case {
        int32_t ticked;
        uint32_t card;
        uint8_t index;
    } const cases[] = {{1, kCard, 4}, {0, 0, 0}, {1, kCard, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticked);
        widget.m_pCheckBox->m_bCheck = c.ticked;
        EXPECT_EQ(dlg->OnCommand(7, 0), 1);
        EXPECT_EQ(dlg->m_oIdentifyQualityCard.unItemID, c.card);
        EXPECT_EQ(dlg->m_oIdentifyQualityCard.byIndex, c.index);
    }
    m_Main.m_nGold = 1000000;
    dlg->UpdateBtnState();
    ASSERT_NE(dlg->m_pAgreeButton, nullptr);
    ASSERT_NE(dlg->m_pAgreeButton->m_nButtonState, 2);
    dlg->OnAgree();
    EXPECT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(widget.m_bActive, 0) << "agreeing stops the search";
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 0);
}

// Agreeing: nothing while the agree button is disabled; a growing weapon in
// place shows 13908 and sends nothing; otherwise the agree button and
// buttons 1 and 3 are disabled and the request goes out.
TEST_F(EquipIdentifyFullLayoutTest, AgreeingSendsOnceAndDisablesTheButtonsAndAGrowingWeaponIsRefused) {
    KOrvanEquipIdentifyDlg* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    ASSERT_NE(dlg->m_pButton3, nullptr);
    dlg->ShowWindow(eShow_Show, 0);
    ASSERT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2) << "no equipment";
    dlg->OnOK();
    EXPECT_TRUE(Sent().Sent().empty());
    // A growing weapon put in place by hand (a drop refuses it).
    dlg->m_oOriginEquip = KOrvanEquipIdentifyDlg::SItemRef{3, kGrowing};
    dlg->m_pAgreeButton->SetButtonDefaultState(0);
    dlg->OnOK();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    dlg->m_oOriginEquip = KOrvanEquipIdentifyDlg::SItemRef{};
    ASSERT_EQ(Drop(kArmour, 5), 1);
    ASSERT_EQ(dlg->m_pAgreeButton->m_nButtonState, 0);
    dlg->OnOK();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 32);
    for (const KButtonBase* button : {dlg->m_pAgreeButton, dlg->m_pButton1, dlg->m_pButton3})
        EXPECT_EQ(button->m_nButtonState, 2);
    dlg->OnOK();
    EXPECT_EQ(Sent().Sent().size(), 1u) << "the agree button is disabled until the result";
}

// A worn equipment (ENABLEMERGEIDENTIFYFROMEQUIPED) goes with source byte 1
// and its worn-slot index.
TEST_F(EquipIdentifyDlgTest, AWornEquipmentIsSentWithItsSourceByteAndSlot) {
    ASSERT_NE(m_pDlg, nullptr);
    Switches().Set(FO_ENABLEMERGEIDENTIFYFROMEQUIPED, 1);
    ValueScope<void (*)(int32_t)> press(SEquipWindowHooks::s_pfnPressEquipSlot, [](int32_t) {});
    ASSERT_EQ(DropWornSword(), 1);
    m_pDlg->SendCommitBDL();
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].payload,
              (std::vector<uint8_t>{6, 0, 1, 0, kSword, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    Switches().Set(FO_ENABLEMERGEIDENTIFYFROMEQUIPED, 0);
}

// Dragging out: the equipment's drag (type 1, source 12, slot index 5, the
// icon's picture); let go inside the window it stays, outside it goes back
// to the backpack. An empty card slot offers no drag.
TEST_F(EquipIdentifyFullLayoutTest, TheEquipmentDraggedOutsideGoesBackAndInsideStays) {
    KOrvanEquipIdentifyDlg* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    dlg->ShowWindow(eShow_Show, 0);
    ASSERT_EQ(Drop(kArmour, 5), 1);
    ASSERT_EQ(m_pBackpack->GetDragCount(kArmour, 5), 1);
    SDragData drag;
    EXPECT_EQ(dlg->AskDragData(KOrvanEquipIdentifyDlg::kCardSubId, &drag), 0) << "no card";
    ASSERT_EQ(dlg->AskDragData(KOrvanEquipIdentifyDlg::kEquipSubId, &drag), 1);
    EXPECT_EQ(drag.m_wDragType, 1);
    EXPECT_EQ(drag.m_wSourceKind, 12);
    EXPECT_EQ(drag.m_dwItemId, uint32_t(kArmour));
    EXPECT_EQ(drag.m_wSlotIndex, 5);
    EXPECT_EQ(drag.m_pSourceWindow, dlg);
    EXPECT_EQ(drag.m_strPicName, u"ICON.R0");
    dlg->OnDropped(&drag, KPoint{100, 100}, 0, 0);
    EXPECT_EQ(dlg->m_oOriginEquip.unItemID, uint32_t(kArmour)) << "let go inside the window";
    dlg->OnDropped(&drag, KPoint{700, 100}, 0, 0);
    EXPECT_EQ(dlg->m_oOriginEquip.unItemID, 0u);
    EXPECT_EQ(m_pBackpack->GetDragCount(kArmour, 5), 0);
    EXPECT_TRUE(dlg->m_pEquipIcon->IsHidden());
    EXPECT_EQ(dlg->m_pAgreeButton->m_nButtonState, 2);
}

// Docking: an equipment over the equipment icon docks there, a card over the
// card icon; either elsewhere, and drags of another type or source, do not.
TEST_F(EquipIdentifyFullLayoutTest, ItemsDockOnTheirOwnIconOnly) {
    KOrvanEquipIdentifyDlg* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(CInputManager::Exists());
    dlg->ShowWindow(eShow_Show, 0);
    const KPoint equipAt = dlg->m_pEquipIcon->GetWindowPos(), cardAt = dlg->m_pCardIcon->GetWindowPos();
    struct Case {
        const char* name;
        uint32_t item;
        uint16_t dragType, source;
        KPoint cursor;
        int docks;
        KPoint dock;
    } const cases[] = {
        {"armour on its icon", kArmour, 0, 1, KPoint{equipAt.x + 5, equipAt.y + 5}, 1, equipAt},
        {"card on its icon", kCard, 0, 1, KPoint{cardAt.x + 5, cardAt.y + 5}, 1, cardAt},
        {"card on the equipment icon", kCard, 0, 1, KPoint{equipAt.x + 5, equipAt.y + 5}, 0, KPoint{}},
        {"armour on the card icon", kArmour, 0, 1, KPoint{cardAt.x + 5, cardAt.y + 5}, 0, KPoint{}},
        {"the window's own drag", kArmour, 1, 1, KPoint{equipAt.x + 5, equipAt.y + 5}, 0, KPoint{}},
        {"worn without the switch", kArmour, 0, 2, KPoint{equipAt.x + 5, equipAt.y + 5}, 0, KPoint{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInputManager::Instance()->m_ptCursor = c.cursor;
        SDragData drag;
        drag.m_wDragType = c.dragType;
        drag.m_wSourceKind = c.source;
        drag.m_dwItemId = c.item;
        KPoint dock{};
        EXPECT_EQ(dlg->AskDragDock(&drag, &dock), c.docks);
        if (c.docks) {
            EXPECT_EQ(dock.x, c.dock.x);
            EXPECT_EQ(dock.y, c.dock.y);
        }
    }
}

// Tips: placement 3; the equipment's and the card's item tips; another sub
// id has none.
TEST_F(EquipIdentifyFullLayoutTest, TheIconsTipTheirItems) {
    KOrvanEquipIdentifyDlg* dlg = Load();
    ASSERT_NE(dlg, nullptr);
    dlg->ShowWindow(eShow_Show, 0);
    KFormattedTextData* tip = nullptr;
    int32_t placement = -1, flag = -1;
    EXPECT_EQ(dlg->QueryTipData(dlg->m_pEquipIcon, &tip, &placement, &flag, KOrvanEquipIdentifyDlg::kEquipSubId), 1)
        << "no equipment";
    EXPECT_EQ(placement, 3);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(Drop(kArmour, 5), 1);
    ASSERT_EQ(Drop(kCard, 4), 1);
    EXPECT_EQ(dlg->QueryTipData(dlg->m_pEquipIcon, &tip, &placement, &flag, KOrvanEquipIdentifyDlg::kEquipSubId), 0);
    EXPECT_NE(tip, nullptr);
    tip = nullptr;
    EXPECT_EQ(dlg->QueryTipData(dlg->m_pCardIcon, &tip, &placement, &flag, KOrvanEquipIdentifyDlg::kCardSubId), 0);
    EXPECT_NE(tip, nullptr);
    EXPECT_EQ(dlg->QueryTipData(dlg->m_pCardIcon, &tip, &placement, &flag, 7), 1);
}
