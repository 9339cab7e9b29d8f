// The item operation cycle shared by the item windows: busy refusals, the
// put-in checks, taken counts and give-back, the drag contract, the boxes,
// the answer's position type, opening and closing, gold type, wheel and
// the character effect names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemOperationTestSupport.h"
#include "KLogCapture.h"
#include "base/SysFunctionManager.h"
#include "items/ItemOperationCycle.h"
#include "input/InputManager.h"
#include "items/KOrvanAutoPutItem.h"
#include "items/PlayerItemState.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KCheckBox.h"
#include "ui/KItemPicture.h"
#include "ui/KTimeBar.h"

namespace {

// The fixture and the tests pick the dialog's direct children by position: 0 is the bar, 1 to 3
// the buttons, 4 the picture and 5 the auto-put box, whose own five children are nested inside it.
// A child inserted earlier shifts every later index, and the position and size of the dialog and
// the picture feed the coordinate checks further down.
std::string CycleOwnerLayout() {
    return R"(<Layout><Dialog Class="KTestDialog" Kind="803" X="100" Y="50" Width="300" Height="200">)"
           R"(<Child Kind="KTimeBar" X="20" Y="150" Width="200" Height="8"/>)"
           R"(<Child Kind="KButtonBase" X="10" Y="170" Width="40" Height="20"/>)"
           R"(<Child Kind="KButtonBase" X="60" Y="170" Width="40" Height="20"/>)"
           R"(<Child Kind="KButtonBase" X="110" Y="170" Width="40" Height="20"/>)"
           R"(<Child Kind="KItemPicture" X="30" Y="30" Width="32" Height="32"/>)"
           R"(<Child Kind="KOrvanAutoPutItem" X="0" Y="80" Width="300" Height="60" GuideType="2">)"
           R"(<Child Kind="KWindowBase" X="0" Y="0" Width="40" Height="12"/>)"
           R"(<Child Kind="KWindowBase" X="100" Y="20" Width="36" Height="36"/>)"
           R"(<Child Kind="KItemPicture" X="4" Y="20" Width="32" Height="32"/>)"
           R"(<Child Kind="KCheckBox" X="40" Y="30" Width="16" Height="16"/>)"
           R"(<Child Kind="KWindowBase" X="4" Y="20" Width="32" Height="32"/>)"
           R"(</Child></Dialog></Layout>)";
}

// Binds one cycle to a small dialog and one auto-put box, on top of the backpack and chat helpers
// of the base fixture. Each test starts idle and with the owner window shown, so a refusal comes
// from what the test itself changed.
class ItemOperationCycleTest : public ItemOperationFixture {
protected:
    enum : uint32_t { kSword = 10, kStone = 500, kOther = 600 };
    ItemOperationCycleTest() : ItemOperationFixture("opcycle", {18956, 50045, 19380}) {
        Item(kSword, 0);
        Item(kStone, 500, {50, 0});
        // Slots 0 and 1 hold the same item id on purpose: only the index tells them apart, which
        // is what the taken counts are tested for. Tests that need special items add them from
        // slot 3 on.
        Put(0, kSword);
        Put(1, kSword);
        Put(2, kStone, 5);
        const std::vector<KDialogBase*> owner = LoadLayoutText(UI().Manager(), CycleOwnerLayout());
        // A gtest fatal assertion cannot be used in a constructor, so a layout that did not load
        // just returns and leaves the pointers null. Tests that touch the window assert on
        // m_pOwner or m_pBox first.
        if (owner.size() != 1 || owner[0]->m_vecChild.Count() != 6) return;
        m_pOwner = owner[0];
        auto child = [&](int k) { return m_pOwner->m_vecChild[k]; };
        m_pBar = dynamic_cast<KTimeBar*>(child(0));
        m_pAgree = dynamic_cast<KButtonBase*>(child(1));
        m_pBox = dynamic_cast<KOrvanAutoPutItem*>(child(5));
        m_Cycle.Bind(m_pOwner, u"KTestOperationDlg", m_pBar, m_pAgree, dynamic_cast<KButtonBase*>(child(2)),
                     dynamic_cast<KButtonBase*>(child(3)));
        // The two arrays are parallel: the box at position i fills the slot at position i, and the
        // last argument is their common length.
        KOrvanAutoPutItem* boxes[] = {m_pBox};
        SItemOpSlot* slots[] = {&m_Stone};
        m_Cycle.AutoPutBoxes(boxes, slots, 1);
        m_Cycle.StopTimeBar();
        // A hidden owner refuses every operation, so the window has to be shown before a test can
        // expect anything to be accepted.
        m_pOwner->ShowWindow(eShow_Show, 0);
    }
    KDialogBase* m_pOwner = nullptr;
    KTimeBar* m_pBar = nullptr;
    KButtonBase* m_pAgree = nullptr;
    KOrvanAutoPutItem* m_pBox = nullptr;
    CItemOperationCycle m_Cycle;
    // The slot paired with m_pBox. Tests write it directly and then read what TakeBoxChoices made
    // of it.
    SItemOpSlot m_Stone;
};

TEST_F(ItemOperationCycleTest, BusyAndHiddenWindowsRefuseAndDebugModeSaysWhy) {
    ASSERT_NE(m_pOwner, nullptr);
    EXPECT_FALSE(m_Cycle.IsBusy());
    EXPECT_FALSE(m_Cycle.Refused(u"OnDrop"));
    m_Cycle.StartWork();
    EXPECT_TRUE(m_Cycle.IsBusy());
    EXPECT_EQ(m_pBar->m_bRunning, 1);
    EXPECT_EQ(m_pAgree->m_nButtonState, 2);
    // Children 2 and 3 are the other two buttons given to Bind; work in progress has to switch
    // them to state 2 along with the agree button.
    for (int k : {2, 3}) EXPECT_EQ(static_cast<KButtonBase*>(m_pOwner->m_vecChild[k])->m_nButtonState, 2) << k;
    // A refusal shows the player nothing; debug mode writes the line.
    size_t before = ChatLines().size();
    EXPECT_TRUE(m_Cycle.Refused(u"OnDrop"));
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{});
    DebugLevel().Show(true);
    // The count is taken again after debug mode goes on, so the comparison covers just the lines
    // of the two refusals below.
    before = ChatLines().size();
    EXPECT_TRUE(m_Cycle.Refused(u"OnDrop"));
    // Refused builds its line from the handler name, so "OnDrop" becomes "Debug：OnDrop() TimeBar
    // SKIP!!". RefusedWithLine takes the complete text for handlers whose line has another form.
    EXPECT_TRUE(m_Cycle.RefusedWithLine(u"Debug：OnCommand() eCmd_LDBClick TimeBar SKIP!!"));
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{u"Debug：OnDrop() TimeBar SKIP!!",
                                                              u"Debug：OnCommand() eCmd_LDBClick TimeBar SKIP!!"}));
    // Busy also refuses a put-in; idle again after the bar stops.
    EXPECT_EQ(m_Cycle.CheckPutIn(kSword, 0, 1, true, true, nullptr), nullptr);
    m_Cycle.StopTimeBar();
    EXPECT_FALSE(m_Cycle.IsBusy());
    EXPECT_EQ(m_pBar->m_bRunning, 0);
    // The button state is read only after this refresh; the test makes no statement about what
    // stopping the bar does to the buttons by itself.
    m_Cycle.UpdateBusyButtons();
    EXPECT_EQ(static_cast<KButtonBase*>(m_pOwner->m_vecChild[2])->m_nButtonState, 0);
    EXPECT_NE(m_Cycle.CheckPutIn(kSword, 0, 1, true, true, nullptr), nullptr);
    m_pOwner->ShowWindow(eShow_Hide, 0);
    // The bar is stopped and the same sword was accepted just before hiding, so visibility alone
    // causes this refusal.
    EXPECT_TRUE(m_Cycle.Refused(u"OnDrop"));
    EXPECT_EQ(m_Cycle.CheckPutIn(kSword, 0, 1, true, true, nullptr), nullptr);
}

TEST_F(ItemOperationCycleTest, ThePutInStepsRefuseMovedFlaggedAndUnboundItems) {
    ASSERT_NE(m_pOwner, nullptr);
    CCompItemData* flagged = Put(3, kSword);
    // Dynamic flag 5 is what the flag step of CheckPutIn looks at; slot 3 is used both with and
    // without that step.
    flagged->Head().SetDynamicFlag(5, 1);
    CCompItemData* unbound = Put(4, kSword);
    m_Main.ItemState().m_vecPaymentUnbind.PushBack(SPaymentUnbindData{4, 0, 10});
    // The item refers to its record by position in m_vecPaymentUnbind, so 0 fits as long as the
    // record pushed above is the first one.
    unbound->nPaymentUnbindIdx = 0;
    Put(5, 777);  // no table row
    // flag5 and unbind are passed on as the caller's choice of optional steps. Slot 3 shows the
    // effect: with flag5 true the sword is refused with text 18956, with flag5 false the same
    // sword is taken silently. Slot 4 does the same for unbind and text 50045.
    struct Case {
        uint32_t id;
        int32_t index;
        bool flag5, unbind;
        bool taken;
        std::vector<std::u16string> lines;
    } const cases[] = {
        {kSword, 0, true, true, true, {}},
        {kSword, 2, true, true, false, {}},  // another item lies there
        {kSword, 9, true, true, false, {}},  // an empty slot
        {kSword, 3, true, true, false, {S(18956)}},
        {kSword, 3, false, true, true, {}},  // the window makes no flag step
        {kSword, 4, true, true, false, {S(50045)}},
        {kSword, 4, true, false, true, {}},
        {777, 5, true, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.index);
        const size_t before = ChatLines().size();
        // Reset to null for each case, so the check below can tell that a refused item leaves the
        // attribute pointer unset.
        const SITEMATTR* attr = nullptr;
        CCompItemData* item = m_Cycle.CheckPutIn(c.id, c.index, 1, c.flag5, c.unbind, &attr);
        EXPECT_EQ(item != nullptr, c.taken);
        EXPECT_EQ(attr != nullptr, c.taken);
        EXPECT_EQ(NewLines(before), c.lines);
    }
    // Without the backpack window nothing is taken.
    UI().Manager()->DestroyKDialog(m_pBackpack);
    // The dialog is destroyed, so the fixture's pointer must not keep pointing at it.
    m_pBackpack = nullptr;
    EXPECT_EQ(m_Cycle.CheckPutIn(kSword, 0, 1, true, true, nullptr), nullptr);
}

TEST_F(ItemOperationCycleTest, ASecondItemGivesTheFirstBackAndTakingOutEmptiesTheSlot) {
    ASSERT_NE(m_pOwner, nullptr);
    SItemOpSlot slot;
    // PutInto takes the id first and the index second, whereas an SItemOpSlot is initialised with
    // the index first.
    CItemOperationCycle::PutInto(slot, kSword, 0);
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 0), 1);
    // The slot still holds index 0 here. Putting in index 1 lowers the count of index 0 from 1 to
    // 0 and raises that of index 1 to 1, although both are the same item id.
    CItemOperationCycle::PutInto(slot, kSword, 1);
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 0), 0);
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 1), 1);
    EXPECT_EQ(slot.byIndex, 1);
    EXPECT_TRUE(CItemOperationCycle::TakeOut(slot));
    EXPECT_TRUE(slot.IsEmpty());
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 1), 0);
    EXPECT_FALSE(CItemOperationCycle::TakeOut(slot));  // an empty slot: nothing
    // A worn item is never counted as taken in the backpack.
    CItemOperationCycle::PutInto(slot, kSword, 3, eItemOpSource_Backpack, eItemOpSource_Worn);
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 3), 0);
}

TEST_F(ItemOperationCycleTest, WindowDragsNeverDockAndDropsOutsideGiveBack) {
    ASSERT_NE(m_pOwner, nullptr);
    SItemOpSlot slot{0, kSword};
    SDragData record;
    // The 5 is the window's own slot number and comes back as m_wSlotIndex; the backpack index
    // inside the slot is 0.
    EXPECT_EQ(m_Cycle.FillDragData(5, slot, &record), 1);
    EXPECT_EQ(record.m_wDragType, 1);
    EXPECT_EQ(record.m_wSourceKind, CItemOperationCycle::kDragTypeMergeItem);
    EXPECT_EQ(record.m_dwItemId, kSword);
    EXPECT_EQ(record.m_wSlotIndex, 5);
    EXPECT_EQ(record.m_pSourceWindow, m_pOwner);
    EXPECT_EQ(record.m_strPicName, KBasicString(u"ICON.R0"));
    // An empty slot and an item without a table row both return 0, meaning there is nothing to
    // drag. The record is reused and its contents are not checked after these calls.
    EXPECT_EQ(m_Cycle.FillDragData(5, SItemOpSlot{}, &record), 0);
    EXPECT_EQ(m_Cycle.FillDragData(5, SItemOpSlot{0, 777}, &record), 0);
    // A nonzero flag never docks here, even with type 1. FillDragData writes 1 into that same
    // field, which is why a drag started in an item window cannot dock. With flag 0, type 1 docks,
    // type 2 docks only while the worn-item switch is on, and types 7 and 12 stay refused even
    // then.
    struct Case {
        uint16_t flag, type;
        bool wornSwitch, docks;
    } const cases[] = {{0, 1, false, true},  {0, 2, false, false}, {0, 2, true, true}, {1, 1, false, false},
                       {1, 12, true, false}, {0, 12, true, false}, {0, 7, true, false}};
    for (const Case& c : cases) {
        Switches().Set(FO_ENABLEMERGEIDENTIFYFROMEQUIPED, c.wornSwitch ? 1 : 0);
        SDragData drag;
        drag.m_wDragType = c.flag;
        drag.m_wSourceKind = c.type;
        EXPECT_EQ(CItemOperationCycle::AcceptsDock(&drag), c.docks) << c.flag << "/" << c.type;
    }
    EXPECT_FALSE(CItemOperationCycle::AcceptsDock(nullptr));
    // The window lies at (100, 50), 300 x 200.
    EXPECT_FALSE(m_Cycle.DroppedOutside(KPoint{150, 100}));
    // The top left corner counts as inside, but the far edges do not: 100 + 300 = 400 and 50 + 200
    // = 250 are the first coordinates outside.
    EXPECT_FALSE(m_Cycle.DroppedOutside(KPoint{100, 50}));
    EXPECT_TRUE(m_Cycle.DroppedOutside(KPoint{400, 100}));
    EXPECT_TRUE(m_Cycle.DroppedOutside(KPoint{150, 250}));
    // The dock point is the icon's screen position, with the cursor on it.
    KWindowBase* icon = m_pOwner->m_vecChild[4];
    KPoint dock;
    // DockOnIcon reads the cursor from the input manager. The picture sits at (30, 30) in the
    // dialog, so on screen it starts at (130, 80) and is 32 wide: x = 135 lies on it, x = 170 is
    // past its end at 162.
    CInputManager::Instance()->m_ptCursor = KPoint{135, 85};
    EXPECT_EQ(CItemOperationCycle::DockOnIcon(icon, &dock), 1);
    EXPECT_EQ(dock.x, 130);
    EXPECT_EQ(dock.y, 80);
    CInputManager::Instance()->m_ptCursor = KPoint{170, 85};
    EXPECT_EQ(CItemOperationCycle::DockOnIcon(icon, &dock), 0);
}

TEST_F(ItemOperationCycleTest, TickedBoxesFillTheirSlotsAndAnEmptyTickedBoxStops) {
    ASSERT_NE(m_pBox, nullptr);
    // The boxes work only with ENABLEAUTOPUTIBITEM.
    EXPECT_FALSE(m_Cycle.AutoPutOn());
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    EXPECT_TRUE(m_Cycle.AutoPutOn());
    // Not ticked: the bound slot is emptied.
    m_Stone = SItemOpSlot{2, kStone};
    // A result of 0 means the caller may go on, -1 that it must stop.
    EXPECT_EQ(m_Cycle.TakeBoxChoices(), 0);
    EXPECT_TRUE(m_Stone.IsEmpty());
    // Ticked without an item: 19380 and stop.
    m_pBox->EnableCheckBox(1);
    // Asserted because an unticked box would make TakeBoxChoices return 0 and hide the real cause
    // of the failure.
    ASSERT_EQ(m_pBox->m_pCheckBox->SetCheck(1), 1);
    const size_t before = ChatLines().size();
    EXPECT_EQ(m_Cycle.TakeBoxChoices(), -1);
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(19380)});
    // Ticked with the stone chosen: the slot takes it; marking makes it taken.
    m_pBox->m_pItemPic->SetItemID(kStone);
    m_pBox->m_pItemPic->SetItemIndex(2);
    EXPECT_EQ(m_Cycle.TakeBoxChoices(), 0);
    EXPECT_EQ(m_Stone.unItemID, kStone);
    EXPECT_EQ(m_Stone.byIndex, 2);
    // TakeBoxChoices fills the slot, and this separate call raises the backpack's count. One stone
    // is counted, not the whole stack of 5.
    EXPECT_EQ(m_Cycle.MarkBoxSlotsTaken(), 0);
    EXPECT_EQ(m_pBackpack->GetDragCount(kStone, 2), 1);
    m_Cycle.EmptyBoxSlots();
    EXPECT_TRUE(m_Stone.IsEmpty());
    // Busy disables every check box; no main item clears the boxes.
    m_Cycle.StartWork();
    EXPECT_EQ(m_pBox->m_bActive, 0);
    EXPECT_EQ(m_pBox->m_pCheckBox->m_nButtonState, 2);
    m_Cycle.StopTimeBar();
    // The argument says whether a main item is present. The box is still ticked with the stone
    // chosen, so both the tick and the picture have to be cleared by this call.
    m_Cycle.UpdateAutoPutBoxes(false);
    EXPECT_EQ(m_pBox->m_pCheckBox->GetCheck(), 0);
    EXPECT_EQ(m_pBox->m_pItemPic->m_dwItemId, 0u);
}

TEST_F(ItemOperationCycleTest, OpeningAttachesTheBackpackAndClosingGivesEverythingBack) {
    ASSERT_NE(m_pOwner, nullptr);
    Switches().Set(FO_ENABLEAUTOPUTIBITEM, 1);
    // Hidden beforehand, so that Open itself has to bring the backpack up.
    m_pBackpack->ShowWindow(eShow_Hide, 0);
    m_Cycle.Open(false);
    EXPECT_FALSE(m_pBackpack->IsHidden());
    EXPECT_EQ(m_pBackpack->IsAttachDialog(), 1);
    EXPECT_EQ(m_pBackpack->m_bCanCut, 0);  // stack splitting off
    SItemOpSlot slot;
    CItemOperationCycle::PutInto(slot, kSword, 0);
    // The slot is a local variable not bound to m_Cycle, so the count must drop to 0 even for
    // items outside the cycle's own box slots. Close hides the backpack but leaves the owner
    // window visible, as the Cancel steps below rely on.
    m_Cycle.Close();
    EXPECT_TRUE(m_pBackpack->IsHidden());
    EXPECT_EQ(m_pBackpack->IsAttachDialog(), 0);
    EXPECT_EQ(m_pBackpack->m_bCanCut, 1);
    EXPECT_EQ(m_pBackpack->GetDragCount(kSword, 0), 0);
    // Cancel: refused while busy, else the window hides.
    m_Cycle.StartWork();
    EXPECT_FALSE(m_Cycle.Cancel());
    EXPECT_FALSE(m_pOwner->IsHidden());
    m_Cycle.StopTimeBar();
    EXPECT_TRUE(m_Cycle.Cancel());
    EXPECT_TRUE(m_pOwner->IsHidden());
    // The call queues a view request instead of returning a result: the mode is 2 and the argument
    // is passed through as the kind.
    CItemOperationCycle::EndNpcFunction(6);
    ASSERT_EQ(m_Main.m_vecNpcFuncViewRequest.Count(), 1);
    EXPECT_EQ(m_Main.m_vecNpcFuncViewRequest[0].nMode, 2);
    EXPECT_EQ(m_Main.m_vecNpcFuncViewRequest[0].nKind, 6);
}

TEST_F(ItemOperationCycleTest, TheAnswersPositionTypeChoosesTheSourceAndABadOneIsLogged) {
    // The capture has to exist before the calls whose output it checks. Types 0 and 1 must log no
    // error; the first other value, 2, must.
    KLogCapture log;
    EXPECT_EQ(m_Cycle.ResponseSourceKind(0), eItemOpSource_Backpack);
    EXPECT_EQ(m_Cycle.ResponseSourceKind(1), eItemOpSource_Worn);
    EXPECT_EQ(log.Dump().find("ERROR"), std::string::npos);
    EXPECT_EQ(m_Cycle.ResponseSourceKind(2), eItemOpSource_None);
    // The name at the start of the line is the one handed to Bind, so the text changes if the
    // fixture binds another name.
    EXPECT_NE(log.Dump().find("KTestOperationDlg::ClearData4Response() ServerResponseData ERROR!! "
                              "byOriginEquipPositionType=2"),
              std::string::npos)
        << log.Dump();
    m_Cycle.SendFailed(u"no backpack window");
    EXPECT_NE(log.Dump().find("KTestOperationDlg: nothing sent (no backpack window)"), std::string::npos);
}

// These rules are static functions, so the test needs no window or item fixture, only the feature
// switches.
TEST(ItemOperationCycleRules, GoldTypeWheelAndCharacterEffects) {
    FeatureSwitchScope switches;
    switches.Set(FO_SETGENERALNPCGOLDTYPE, 1);
    EXPECT_EQ(CItemOperationCycle::GoldType(0), 0);
    EXPECT_EQ(CItemOperationCycle::GoldType(1), 1);
    // With the switch on, 7 gives the same type as 1, so a nonzero value need not be exactly 1.
    EXPECT_EQ(CItemOperationCycle::GoldType(7), 1);
    const auto gold = CItemOperationCycle::GoldIconPlan(0);
    EXPECT_EQ(std::vector<bool>(gold.abShow, gold.abShow + 4), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(gold.unCaption, 15908u);
    const auto silver = CItemOperationCycle::GoldIconPlan(1);
    EXPECT_EQ(std::vector<bool>(silver.abShow, silver.abShow + 4), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(silver.unCaption, 15909u);
    const auto none = CItemOperationCycle::GoldIconPlan(2);
    EXPECT_EQ(std::vector<bool>(none.abShow, none.abShow + 4), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(none.unCaption, 0u);
    // Set only after the plain plans were checked, because it changes the plan for type 1: the
    // fourth icon goes away and the caption becomes 0.
    switches.Set(FO_ENABLESHOWSUCCESSRATE, 1);
    const auto rate = CItemOperationCycle::GoldIconPlan(1);
    EXPECT_EQ(std::vector<bool>(rate.abShow, rate.abShow + 4), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(rate.unCaption, 0u);

    struct Wheel {
        int32_t first, delta, range, expected;
    } const wheels[] = {{0, -120, 3, 1}, {3, -120, 3, 3}, {2, 120, 3, 1}, {0, 120, 3, 0}, {2, 0, 3, 2}, {0, -1, 0, 0}};
    for (const Wheel& w : wheels)
        EXPECT_EQ(CItemOperationCycle::WheelLine(w.first, w.delta, w.range), w.expected) << w.first << " " << w.delta;

    // Region 4 adds ECN and region 6 adds TR to the name; region 3 stands for a region without its
    // own effect and gets the same name as region 0.
    struct Effect {
        bool success;
        int32_t region;
        const char16_t* name;
    } const effects[] = {{true, 0, u"SYSTEM.SUCCESS"},    {false, 0, u"SYSTEM.FAILURE"},
                         {true, 4, u"SYSTEM.SUCCESSECN"}, {false, 4, u"SYSTEM.FAILUREECN"},
                         {true, 6, u"SYSTEM.SUCCESSTR"},  {false, 6, u"SYSTEM.FAILURETR"},
                         {true, 3, u"SYSTEM.SUCCESS"}};
    for (const Effect& e : effects)
        EXPECT_EQ(CItemOperationCycle::CharacterEffectName(e.success, e.region), KBasicString(e.name)) << e.region;

    // Money colours by their digits, opaque.
    const KColor thousand = CItemOperationCycle::MoneyColour(KBasicString(u"1,000"));
    EXPECT_EQ(thousand.a, 255);
    EXPECT_EQ(thousand.b, 0);
    EXPECT_EQ(CItemOperationCycle::MoneyColour(KBasicString(u"999")).b, 255);
}

}  // namespace
