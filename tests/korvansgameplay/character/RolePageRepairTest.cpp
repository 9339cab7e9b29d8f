// The role page's slots: the manual repair (a left click on a worn slot
// while the repair select mode is on picks that position for the
// backpack's box and asks with the tool's target endurance, the item's own
// maximum or the equipment table's, unless there is nothing to repair or a
// box is open) and the slot tips.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineTestRenderer.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "character/KOrvanCharStateDlg.h"
#include "character/KRolePage.h"
#include "items/CompItemData.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanBackpackMainDlg.h"
#include "pawn/KPlayerBase.h"
#include "ui/KOrvansWindowManager.h"

namespace {

constexpr uint32_t kBlade = 300, kHammer = 301, kTableHammer = 302, kOddTool = 303;

class RolePageRepairTest : public GameTestFixture {
protected:
    RolePageRepairTest() {
        UI().Layouts({{8, 32, 24, 16, 16, 8, 8, 8, 8, 0}});
        UI().Manager()->InitMessageBox(WindowTestLayouts());
        m_pGame = Singletons().Fresh<KOrvansWindowManager>();
        m_pItems = Singletons().Fresh<CItemManager>();
        m_pItems->m_arrpItemAttr.resize(400);
        m_pItems->m_arrpEquipmentAttr.resize(400);
        Item(kBlade, 0, u"Blade");
        Item(kHammer, 50, u"Hammer");
        Item(kTableHammer, 58, u"Big hammer");
        Item(kOddTool, 12, u"Stick");
        auto equip = std::make_unique<SEQUIPMENTATTR>();
        equip->unItemID = kBlade;
        equip->nMaxDamage = 200;
        m_pEquip = equip.get();
        m_pItems->m_arrpEquipmentAttr[kBlade] = std::move(equip);
        m_pMain->CreateUnfixDBData_NonLogin();
        m_MainScope.Set(m_pMain.get());
        m_pBackpack = static_cast<KOrvanBackpackMainDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBackpackMainDlg", 0, 0, 200, 300, 2, 1, 1));
        auto* character = static_cast<KOrvanCharStateDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanCharStateDlg", 0, 0, 300, 400, 2, 0, 0));
        m_pPage = character ? static_cast<KRolePage*>(character->AddClientWindow(u"KRolePage", 0, 0, 300, 380, 0, 1))
                            : nullptr;
    }
    void Item(uint32_t id, uint8_t function, const char16_t* name) {
        auto attr = std::make_unique<SITEMATTR>();
        attr->unItemID = id;
        attr->wClassify = id == kBlade ? 0 : 200;
        attr->byFunction = function;
        attr->strItemName = KBasicString(name);
        m_pItems->m_arrpItemAttr[id] = std::move(attr);
    }
    void Wear(uint16_t endurance, uint16_t ownMaximum) {
        CCompItemData blade;
        blade.SetItemID(kBlade);
        blade.SetEndurance(endurance);
        blade.wMaxEndurance = ownMaximum;
        ASSERT_EQ(m_pMain->SetDollEquip(6, &blade, 0), 0);
    }

    KOrvansWindowManager* m_pGame = nullptr;
    CItemManager* m_pItems = nullptr;
    SEQUIPMENTATTR* m_pEquip = nullptr;
    KOrvanBackpackMainDlg* m_pBackpack = nullptr;
    KRolePage* m_pPage = nullptr;
    std::unique_ptr<KPlayerBase> m_pMain = std::make_unique<KPlayerBase>();
    MainPlayerScope m_MainScope;
};

TEST_F(RolePageRepairTest, TheToolDecidesTheTargetAndNothingToRepairAsksNothing) {
    ASSERT_NE(m_pBackpack, nullptr);
    ASSERT_NE(m_pPage, nullptr);
    struct Case {
        const char* name;
        uint32_t tool;
        uint16_t endurance, ownMaximum;
        bool selectMode, pending, noWear;
        int asked;
    } const cases[] = {
        {"own maximum", kHammer, 40, 120, true, false, false, 1},
        {"the table's maximum when the item has none", kHammer, 40, 0, true, false, false, 1},
        {"the table's maximum with the second tool", kTableHammer, 40, 120, true, false, false, 1},
        {"already at the target", kHammer, 120, 120, true, false, false, 0},
        {"another tool kind", kOddTool, 40, 120, true, false, false, 0},
        {"outside the select mode", kHammer, 40, 120, false, false, false, 0},
        {"a box already open", kHammer, 40, 120, true, true, false, 0},
        {"equipment that does not wear", kHammer, 40, 120, true, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wear(c.endurance, c.ownMaximum);
        m_pGame->m_bManualRepairSelectMode = c.selectMode ? 1 : 0;
        m_pMain->m_bConfirmBoxOpen = c.pending ? 1 : 0;
        m_pEquip->bNoConsume1 = c.noWear ? 1 : 0;
        KOrvanBackpackMainDlg::SConfirmItemInfo info;
        info.dwUseItemID = c.tool;
        m_pBackpack->SetConfirmItemInfo(info);
        // A left click on shown slot 9 (position 6).
        EXPECT_EQ(m_pPage->OnCommand((7u << 16) | 1u, 9), 1);
        EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, c.pending || c.asked ? 1 : 0);
        if (c.selectMode) EXPECT_EQ(m_pBackpack->GetConfirmItemInfo().byTargetSlot, 6) << "the picked position";
        EXPECT_EQ(m_pBackpack->GetConfirmItemInfo().dwUseItemID, c.tool) << "the tool stays named";
    }
    // An empty position asks nothing.
    m_pMain->m_bConfirmBoxOpen = 0;
    m_pGame->m_bManualRepairSelectMode = 1;
    EXPECT_EQ(m_pPage->OnSelectManualRepairItem(2), 0);
    EXPECT_EQ(m_pPage->OnSelectManualRepairItem(17), 0);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 0);
}

// Using a repair tool from the backpack starts the select mode (the
// character window and the backpack locked) with the tool kept as the
// backpack's pending record; the next click on a worn slot asks. A tool of
// another kind starts nothing.
TEST_F(RolePageRepairTest, UsingARepairToolStartsThePickAndTheSlotClickAsks) {
    ASSERT_NE(m_pBackpack, nullptr);
    ASSERT_NE(m_pPage, nullptr);
    for (uint32_t id : {kHammer, kOddTool}) m_pItems->m_arrpItemAttr[id]->pbCareer[0] = 1;  // every career
    m_pMain->GetItemAreaMain()->SetMaxArea(140);
    m_pMain->GetItemAreaMain()->PutItem(4, kHammer, 1);
    m_pMain->GetItemAreaMain()->PutItem(5, kOddTool, 1);
    Wear(40, 120);
    EXPECT_EQ(m_pMain->SetUseItemPackage(5), -1) << "function 12 is never used from the backpack";
    EXPECT_EQ(m_pGame->m_bManualRepairSelectMode, 0);
    EXPECT_EQ(m_pMain->SetUseItemPackage(4), 0);
    EXPECT_EQ(m_pGame->m_bManualRepairSelectMode, 1);
    EXPECT_EQ(m_pBackpack->GetConfirmItemInfo().dwUseItemID, kHammer);
    EXPECT_EQ(m_pBackpack->GetConfirmItemInfo().byUseSlot, 4);
    EXPECT_EQ(m_pPage->OnCommand((7u << 16) | 1u, 9), 1);
    EXPECT_EQ(m_pMain->m_bConfirmBoxOpen, 1) << "the repair box asks";
    EXPECT_EQ(m_pBackpack->GetConfirmItemInfo().byTargetSlot, 6);
    // The pick also names the worn piece: its record's fourth byte and its id.
    CCompItemData* worn = nullptr;
    ASSERT_EQ(m_pMain->GetDollEquip(6, worn), 100);
    ASSERT_NE(worn, nullptr);
    EXPECT_NE(worn->GetCount(), 0);
    EXPECT_EQ(m_pBackpack->GetConfirmItemInfo().byTargetExtra, worn->GetCount());
    EXPECT_EQ(m_pBackpack->GetConfirmItemInfo().dwTargetItemID, kBlade);
}

// Without the string table the box's text is its numbers and item name in
// order: current, ceiling, target twice.
TEST_F(RolePageRepairTest, TheBoxNamesTheItemAndItsEndurances) {
    EXPECT_EQ(std::u16string(KRolePage::ManualRepairText(KBasicString(u"Blade"), 40, 120, 200).View()),
              u"\nBlade40120200200\n\n");
}

// A worn slot's tip is the item's tooltip; an empty slot names its
// position, placed by the picture's side; slot 13 gives none, index 17 is
// the first stat range's tip, and an index past the ranges or a button
// index from no button gives none.
TEST_F(RolePageRepairTest, SlotTipsShowTheWornItemOrThePositionsName) {
    ASSERT_NE(m_pPage, nullptr);
    Wear(40, 120);
    KFormattedTextData* data = nullptr;
    int32_t start = 0, direction = 0;
    struct Case {
        int32_t index;
        int answer;
        int32_t start;
    } const cases[] = {{9, 0, 3}, {8, 0, 2}, {13, 1, 3}, {17, 0, 3}, {39, 1, 3}, {-1, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        data = nullptr;
        EXPECT_EQ(m_pPage->QueryTipData(nullptr, &data, &start, &direction, c.index), c.answer);
        EXPECT_EQ(start, c.start);
        if (c.answer == 0) EXPECT_EQ(data, &m_pPage->m_TipData);
    }
}

}  // namespace

// While the debug output is on, the page's live pass writes every
// position's worn item at its left and, at its right edge, the cursor modes
// and the engaged message box; with it off nothing of it is drawn.
TEST_F(RolePageRepairTest, TheDebugOverlayShowsTheWornItemsCursorModesAndTheEngagedBox) {
    ASSERT_NE(m_pPage, nullptr);
    EngineTestRenderer renderer;
    Wear(40, 120);
    m_pGame->m_bManualRepairSelectMode = 1;
    m_pGame->m_bPetHatchToolSelectMode = 1;
    m_pMain->m_bConfirmBoxOpen = 1;
    auto drawn = [&renderer](const std::u16string& start) {
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text.rfind(start, 0) == 0) return call;
        return RecordingRenderInterface::Call{};
    };
    m_pPage->RenderWindow(KPoint{}, 0);
    EXPECT_TRUE(drawn(u"(Debug)").text.empty()) << "no overlay while the debug output is off";
    DebugLevel().Show(true);
    renderer.ClearCalls();
    m_pPage->RenderWindow(KPoint{}, 0);
    const auto worn = drawn(u"6_");
    ASSERT_FALSE(worn.text.empty());
    EXPECT_NE(worn.text.find(u":ID=300,Cnt="), std::u16string::npos) << std::string(worn.text.begin(), worn.text.end());
    EXPECT_EQ(worn.args[0], -180.0);
    EXPECT_EQ(worn.args[1], 16.0 * 6);
    EXPECT_NE(drawn(u"2_").text.find(u":ID=0,Cnt=0"), std::u16string::npos) << "an empty position has its line";
    EXPECT_FALSE(drawn(u"16_").text.empty());
    const auto cursor = drawn(u"(Debug)CursorType=");
    EXPECT_EQ(cursor.text, u"(Debug)CursorType=0 IsSkip=0 Repair=1 Horse=0 IdUndo=0 EggTool=1");
    EXPECT_EQ(cursor.args[0], double(m_pPage->m_nWidth));
    EXPECT_EQ(cursor.args[1], 108.0);
    const auto engaged = drawn(u"(Debug)IsMessageBoxEngaged()=");
    EXPECT_EQ(engaged.text, u"(Debug)IsMessageBoxEngaged()=1");
    EXPECT_EQ(engaged.args[1], 126.0);
    EXPECT_TRUE(drawn(u"(Debug)TurnEquipState").text.empty()) << "no turn lines without the turn-equipment bar";
}
