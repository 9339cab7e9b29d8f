// The tutorial backpack and its page windows: the record lists of the local
// operations, the lesson gates, use by class and cool-down group, the sale
// in single precision, the lesson contents per career, page buttons, drop
// types, tips, and bad input that changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BackPictureTestSupport.h"
#include "ChatWindowLines.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "TipDumpTestSupport.h"
#include "ValueScope.h"
#include "base/StringInfoManager.h"
#include "TutorialFormsTestSupport.h"
#include "skills/PlayerShortcut.h"
#include "tutorial/KOrvanTutorialBackpackMainDlg.h"
#include "tutorial/KOrvanTutorialBackpackSubDlg.h"
#include "tutorial/KOrvanTutorialFunctionDlg.h"
#include "skills/KAcceleratePicture.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"

namespace {

using Form = KOrvanTutorialBackpackMainDlg;

// Apart from the last two names, these items share the row the constructor gives them: class 300,
// unit price 10, fourth value 20. Tests that see them behave differently therefore see an effect
// of the id, not of the row.
constexpr uint32_t kPotion = 11, kPotion15 = 15, kHerb = 16, kFood = 21, kWater = 22, kTen = 10, kTwenty = 20;
// The first two carry classes 150 and 600, which a use leaves alone. The stacked ring gets its row
// only inside the equipment test, and the last id never gets one, so every lookup of it has to
// fail.
constexpr uint32_t kOddClass = 500, kHighClass = 501, kSword = 502, kOldSword = 503, kStackedRing = 504,
                   kNoRow = 777;

// Fixture for all tests below: the constructor fills the item table first and loads the backpack
// window last, so each test starts with rows present and an empty tutorial backpack that it fills
// by slot.
class TutorialBackpackFormTest : public TutorialFormsTestBase {
protected:
    TutorialBackpackFormTest() {
        for (uint32_t id : {kPotion, kPotion15, kHerb, kFood, kWater, kTen, kTwenty}) Item(id, 300, 10, 20);
        Item(kOddClass, 150);
        Item(kHighClass, 600);
        Item(kSword, 1);
        Item(kOldSword, 1);
        // Every id of the two lesson tables gets a class 1 row, because the lesson fills put these
        // items into the backpack for each career and an item without a row is treated as unknown.
        for (const auto& row : Form::kLesson5Items)
            for (uint32_t id : row) Item(id, 1);
        for (const auto& row : Form::kLesson6Items)
            for (uint32_t id : row) Item(id, 1);
        m_pPack = Load<Form>(TutorialBackpackLayout());
    }
    // The sign of a count is the direction of the record: negative takes pieces out of a slot,
    // positive puts them in. A move of five pieces reads as -5, 5.
    std::vector<int32_t> Counts(const std::vector<SItemTransCmd>& list) {
        std::vector<int32_t> out;
        for (const SItemTransCmd& r : list) out.push_back(r.nCount);
        return out;
    }
    // Slot numbers in list order. The tests compare the order too, since a removal has to stand
    // before the addition that reuses its slot.
    std::vector<int32_t> Indexes(const std::vector<SItemTransCmd>& list) {
        std::vector<int32_t> out;
        for (const SItemTransCmd& r : list) out.push_back(r.nIndex);
        return out;
    }
    Form* m_pPack = nullptr;
};

TEST_F(TutorialBackpackFormTest, EachOperationBuildsItsRecordList) {
    Pack().PutItem(0, kPotion, 5);
    Pack().PutItem(1, kFood, 7);
    std::vector<SItemTransCmd> list;
    // A move onto an empty slot: remove, add.
    ASSERT_EQ(Form::MoveRecords(Pack(), 0, 4, list), 0);
    EXPECT_EQ(Indexes(list), (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(Counts(list), (std::vector<int32_t>{-5, 5}));
    EXPECT_EQ(list[1].sItem.GetItemID(), kPotion);
    // No record of a move names a page: the slot index counts through the whole backpack, and the
    // page byte stays 0xFF.
    for (const SItemTransCmd& r : list) EXPECT_EQ(r.byPage, 0xFF);
    // Onto an occupied slot: both removed, both added crossed.
    ASSERT_EQ(Form::MoveRecords(Pack(), 0, 1, list), 0);
    // The swap clears both slots before it fills either one. Read with the counts: slot 0 loses 5,
    // slot 1 loses 7, then slot 1 gains the 5 potions and slot 0 the 7 food.
    EXPECT_EQ(Indexes(list), (std::vector<int32_t>{0, 1, 1, 0}));
    EXPECT_EQ(Counts(list), (std::vector<int32_t>{-5, -7, 5, 7}));
    EXPECT_EQ(list[2].sItem.GetItemID(), kPotion);
    EXPECT_EQ(list[3].sItem.GetItemID(), kFood);
    // Drop: the whole stack; sale: a fresh head carrying the id only.
    ASSERT_EQ(Form::DropRecords(Pack(), 1, list), 0);
    EXPECT_EQ(Counts(list), std::vector<int32_t>{-7});
    ASSERT_EQ(Form::SellRecords(Pack(), 1, list), 0);
    EXPECT_EQ(Counts(list), std::vector<int32_t>{-7});
    // The quantity sold stands in the record's own count (-7), while the item inside it says 1.
    // Code that reads a sale must not take the amount from the item.
    EXPECT_EQ(list[0].sItem.GetCount(), 1);
    EXPECT_EQ(list[0].sItem.GetItemID(), kFood);
    // A record from scratch: count byte 1, the id and the 10-bit v.
    const SItemTransCmd made = Form::MakeRecord(10, 1, 30002, 100);
    EXPECT_EQ(made.sItem.GetItemID(), 30002u);
    EXPECT_EQ(made.sItem.GetEndurance(), 100);
    EXPECT_EQ(made.sItem.GetCount(), 1);
    // Only the low ten bits of the endurance survive: 1500 - 1024 = 476. The id has its low 18
    // bits set, which shows that a wide id does not spill into the endurance.
    EXPECT_EQ(Form::MakeRecord(10, 1, 0x3FFFF, 1500).sItem.GetEndurance(), 1500 & 0x3FF);
    // Empty slots give no list.
    EXPECT_EQ(Form::MoveRecords(Pack(), 9, 4, list), -1);
    // The list still held the sale record from above, so a failed call also has to empty it; a
    // caller that ignores the -1 then finds nothing old to apply.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Form::DropRecords(Pack(), 9, list), -1);
    EXPECT_EQ(Form::SellRecords(Pack(), 200, list), -1);
}

TEST_F(TutorialBackpackFormTest, MovesSwapDropsAndSortsChangeTheTutorialBackpackOnly) {
    Pack().PutItem(0, kPotion, 5);
    Pack().PutItem(1, kFood, 7);
    // The second and third arguments are the source and target slots. The call returns 0 here and,
    // as the lesson test below shows, also when a lesson refuses the move, so the slots are what
    // proves the result.
    EXPECT_EQ(m_pPack->MovePackItem4Tutorial(0, 0, 1, 0), 0);
    EXPECT_EQ(Slot(0), "21x7");
    EXPECT_EQ(Slot(1), "11x5");
    EXPECT_EQ(m_pPack->MovePackItem4Tutorial(0, 1, 30, 0), 0);
    EXPECT_EQ(Slot(1), "0x0");
    EXPECT_EQ(Slot(30), "11x5");
    // The drop asks the drop button first and refuses while its state is 2, so the test puts the
    // button in state 0 before it drops.
    m_pPack->m_pDropBtn->SetButtonDefaultState(0);
    EXPECT_EQ(m_pPack->DropPackItem4Tutorial(30), 0);
    EXPECT_EQ(Slot(30), "0x0");
    // The operations above work on the local backpack alone; a single recorded message here would
    // mean that a practice step had reached the game's real inventory protocol.
    EXPECT_EQ(Sent().Sent().size(), 0u);
}

TEST_F(TutorialBackpackFormTest, LessonsSixAndSevenRefuseWhatTheyLock) {
    struct Case {
        int32_t lesson;
        bool moveLocked, useLocked;
    };
    // The numbers are those GotoLesson takes, and -1 means that no lesson is entered at all.
    // Lesson 4 locks moving but not using, lesson 5 locks both, and lesson 7 locks neither again.
    const Case cases[] = {{-1, false, false}, {3, false, false}, {4, true, false}, {5, true, true}, {7, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lesson);
        if (c.lesson >= 0) m_pManager->GotoLesson(c.lesson);
        // Erasing comes after the lesson switch, so nothing the lesson itself may have placed in
        // the backpack can disturb the slot checks below.
        Pack().EraseAll();
        Pack().PutItem(0, kPotion, 5);
        Pack().PutItem(2, kOddClass, 1);
        // Both buttons are enabled by hand, so a refusal in this loop comes from the lesson and
        // not from a disabled button.
        m_pPack->m_pDropBtn->SetButtonDefaultState(0);
        m_pPack->m_pSortBtn->SetButtonDefaultState(0);
        EXPECT_EQ(m_pPack->MovePackItem4Tutorial(0, 0, 1, 0), 0);
        EXPECT_EQ(Slot(0), c.moveLocked ? "11x5" : "0x0");
        // The potions are still in slot 0 when the move was refused, and in slot 1 when it went
        // through.
        const int32_t at = c.moveLocked ? 0 : 1;
        EXPECT_EQ(m_pPack->SortPackItem4Tutorial(0), 0);
        EXPECT_EQ(m_pPack->DropPackItem4Tutorial(c.moveLocked ? at : 2), 0);
        EXPECT_EQ(Pack().IsEmpty(2), c.moveLocked ? 0 : 1);
        // This picks the slot that holds the potions: if slot 0 is the first empty one they were
        // moved to slot 1, otherwise they never left slot 0.
        EXPECT_EQ(m_pPack->UsePackItem4Tutorial(Pack().GetFirstEmptyIndex() == 0 ? 1 : 0), 0);
        // All five potions must still be there after the refused move, drop and use together.
        if (c.useLocked) EXPECT_EQ(Pack().GetTotalPushedByItemID(kPotion), 5);
    }
    // A disabled drop button refuses even a lesson step's drop.
    Pack().EraseAll();
    // With no current lesson state the lesson gate has no say, which leaves the button as the only
    // reason for the refusal.
    m_pManager->SetCurrentState(nullptr);
    Pack().PutItem(0, kPotion, 5);
    m_pPack->m_pDropBtn->SetButtonDefaultState(2);
    EXPECT_EQ(m_pPack->DropPackItem4Tutorial(0), 0);
    EXPECT_EQ(Slot(0), "11x5");
}

TEST_F(TutorialBackpackFormTest, UseGoesByClassAndStartsTheCoolDownGroupOfTheItem) {
    struct Case {
        uint32_t item;
        int32_t groupStarted;  // 0 none
        bool taken;
    };
    // Items 15, 10 and 20 share class 300, yet 15 starts group 200 while the other two start 202,
    // so the group depends on the item id. The sword leaves its slot because it is put on, which
    // starts no timer.
    const Case cases[] = {{kPotion15, 200, true},  {kTen, 202, true},      {kTwenty, 202, true},
                          {kOddClass, 0, false},   {kHighClass, 0, false}, {kSword, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Pack().EraseAll();
        // Timers belong to the player and outlive a case. Finishing them and then running one
        // update removes them, so a group found later was started by this case.
        m_Player.GetPlayerShortcut()->FinishAllCountDown();
        m_Player.GetPlayerShortcut()->UpdateCountDown(1.0);
        m_pManager->m_vecUseItems = {c.item};
        Pack().PutItem(5, c.item, 1);
        EXPECT_EQ(m_pPack->UsePackItem4Tutorial(5), 0);
        EXPECT_EQ(Pack().IsEmpty(5), c.taken ? 1 : 0);
        SAccelCountDown timer;
        // Both groups are asked for each item, so a use that starts the wrong group, or starts
        // both, fails as well as one that starts none.
        for (int32_t group : {200, 202})
            EXPECT_EQ(m_Player.GetPlayerShortcut()->GetCoolDownData(group, timer) == CPlayerShortcut::kTimerFound,
                      group == c.groupStarted)
                << group;
        // The flag the cool-down needs is the player's only for the call.
        EXPECT_EQ(m_Player.m_bMainPlayer, 0);
    }
    // Without a row, in an empty slot or past the backpack: -1, nothing changes;
    // a warning in the log, and no message on the screen even with debug
    // texts on (the use names no debug line of its own).
    Singletons().Fresh<CStringInfoManager>();
    ChatWindowLines chat(UI());
    ValueScope<int32_t> debug(DebugMessageLevel, kDebugMessageLevelOn);
    KLogCapture log;
    Pack().EraseAll();
    Pack().PutItem(3, kNoRow, 1);
    EXPECT_EQ(m_pPack->UsePackItem4Tutorial(3), -1);
    EXPECT_EQ(m_pPack->UsePackItem4Tutorial(4), -1);
    EXPECT_EQ(m_pPack->UsePackItem4Tutorial(300), -1);
    // The sale needs the row as well, since the price comes from it. Slot 3 does hold an item
    // here, so the -1 comes from the failed lookup and not from an empty slot.
    EXPECT_EQ(m_pPack->SellPackItem4Tutorial(3), -1);
    EXPECT_EQ(Slot(3), "777x1");
    EXPECT_TRUE(log.Contains(u"UsePackItem4Tutorial() GetItemData")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"SellPackItem4Tutorial() GetItemData")) << log.Dump();
    // Only the lesson query's own note (no lesson runs) reaches the screen.
    for (const std::u16string& line : chat.Take()) EXPECT_EQ(line, u"DEBUG: GetNowLessonID NULL");
    // A debug line the window does name is shown.
    m_pPack->RefreshSwitchPage(99);
    // The earlier Take has emptied the chat, so this exact comparison sees only what the refused
    // page 99 wrote.
    EXPECT_EQ(chat.Take(), std::vector<std::u16string>{u"Debug: KOrvanBackpackMainDlg::RefreshSwitchPage() byPageNow"});
}

TEST_F(TutorialBackpackFormTest, PuttingOnEquipmentReturnsTheWornPieceInTheSameListOrChangesNothing) {
    ASSERT_EQ(m_Player.CreateUnfixDBData_NonLogin(), 0);
    // Class 1 is the class of both swords and of the ring, so all three compete for this one
    // position on the doll.
    const int32_t position = CItemManager::TransEquipClassify2Index(1);
    CCompItemData worn;
    worn.SetItemID(kOldSword);
    worn.SetCount(1);
    ASSERT_EQ(m_Player.SetDollEquip(position, &worn, 0), 0);
    Pack().PutItem(7, kSword, 1);
    EXPECT_EQ(m_pPack->UsePackItem4Tutorial(7), 0);
    // The new sword was the only piece in slot 7. Its removal frees the slot, and the worn piece
    // goes back into exactly that one, so no other free slot is needed.
    EXPECT_EQ(Slot(7), "503x1");
    CCompItemData* now = nullptr;
    ASSERT_EQ(m_Player.GetDollEquip(position, now), 100);
    EXPECT_EQ(now->GetItemID(), kSword);
    // A stack that stays needs a free slot for the worn piece; a full
    // backpack refuses the whole list.
    Pack().EraseAll();
    // Every slot is filled, then slot 0 is overwritten with two rings. Wearing one leaves the
    // other in the slot, so the worn sword has nowhere to go.
    for (int32_t i = 0; i < Pack().GetTotalSize(); ++i) Pack().PutItem(i, kOddClass, 1);
    Item(kStackedRing, 1, 0, 5);
    Pack().PutItem(0, kStackedRing, 2);
    EXPECT_EQ(m_pPack->UsePackItem4Tutorial(0), -1);
    EXPECT_EQ(Slot(0), "504x2");
    ASSERT_EQ(m_Player.GetDollEquip(position, now), 100);
    // The refusal has to be complete: the ring stack keeps its two pieces and the sword stays on
    // the doll. A half-applied list would lose or double a piece.
    EXPECT_EQ(now->GetItemID(), kSword);
    // With a free slot the worn piece goes there and the stack stays less one.
    Pack().RemoveItem(139);
    EXPECT_EQ(m_pPack->UsePackItem4Tutorial(0), 0);
    EXPECT_EQ(Slot(0), "504x1");
    // The piece that comes back is the sword 502 put on earlier in this test, not the old sword
    // 503, which already left the doll at the first exchange.
    EXPECT_EQ(Slot(139), "502x1");
}

TEST_F(TutorialBackpackFormTest, ASaleAddsTheSinglePrecisionFifthOfThePrice) {
    struct Case {
        int32_t price, count;
        int64_t gold;
    };
    // 99999999 is 100000000 in single precision: a fifth of it is 20000000,
    // where the double sum would give 19999999.
    const Case cases[] = {{10, 20, 40}, {7, 3, 4}, {1, 4, 0}, {99999999, 1, 20000000}, {0, 20, 0}};
    for (const Case& c : cases) EXPECT_EQ(Form::SellGold(c.price, c.count), c.gold) << c.price << "x" << c.count;
    // Guards the example itself: if the two ways of calculating ever agreed on this price, the
    // case above would no longer tell them apart.
    EXPECT_NE(int64_t(std::trunc(99999999.0 * 0.2)), Form::SellGold(99999999, 1));
    m_pManager->m_vecSellItems = {kPotion};
    // Starting from 5 shows that the sale adds to the gold instead of setting it: 20 potions at 10
    // make 200, a fifth is 40, and 5 + 40 = 45.
    m_Player.m_nGold = 5;
    Pack().PutItem(2, kPotion, 20);
    EXPECT_EQ(m_pPack->SellPackItem4Tutorial(2), 0);
    EXPECT_EQ(m_Player.m_nGold, 45);
    EXPECT_EQ(Slot(2), "0x0");
    // The window's gold text is already up to date when the sale returns; no separate refresh is
    // called here.
    EXPECT_EQ(m_pPack->GetGoldString().View(), u"45");
    // The slot is empty after the first sale, so selling it again fails and must not pay a second
    // time.
    EXPECT_EQ(m_pPack->SellPackItem4Tutorial(2), -1);
    EXPECT_EQ(m_Player.m_nGold, 45);
}

TEST_F(TutorialBackpackFormTest, LessonContentsFollowTheCareer) {
    auto* bar = Load<KOrvanTutorialFunctionDlg>(
        R"(<Layout><Dialog Class="KOrvanTutorialFunctionDlg" X="0" Y="0" Width="400" Height="40"></Dialog></Layout>)");
    ASSERT_NE(bar, nullptr);
    // The count starts at 0, so the 8 expected further down can only come from filling the lesson.
    bar->UpdateItemNum(0);
    for (uint8_t type = 0; type <= 11; ++type) {
        SCOPED_TRACE(int(type));
        m_Player.SetCharacterType(type);
        // Two character types share a career: 0 and 1 give 0, 8 and 9 give 4. Types 10 and 11 give
        // 5, which lies past the lesson tables.
        const int32_t career = type / 2;
        m_pPack->UpdateTutorialData_Lesson5();
        if (type > 9) {
            // The previous round, type 9, ended with three items in the backpack. Zero here means
            // that the fill empties the backpack even when the career has no contents to put in.
            EXPECT_EQ(Pack().GetItemSaved(), 0);
            continue;
        }
        const uint32_t* items = Form::kLesson5Items[career];
        EXPECT_EQ(Slot(10), std::to_string(items[0]) + "x1");
        EXPECT_EQ(Slot(8), std::to_string(items[1]) + "x1");
        EXPECT_EQ(Slot(Form::kLesson5ThirdSlot), std::to_string(items[2]) + "x1");
        EXPECT_EQ(Slot(3), "11x20");
        EXPECT_EQ(Slot(17), "21x20");
        CCompItemData* record = nullptr;
        ASSERT_EQ(Pack().GetItemByIdx(10, record), 0);
        EXPECT_EQ(record->GetEndurance(), 100);
        EXPECT_EQ(bar->GetItemNum(), 8);

        m_pPack->UpdateTutorialData_Lesson6();
        EXPECT_EQ(Slot(2), "16x1");
        EXPECT_EQ(Slot(12), std::to_string(Form::kLesson6Items[career][0]) + "x1");
        EXPECT_EQ(Slot(22), "22x1");
        EXPECT_EQ(Slot(32), std::to_string(Form::kLesson6Items[career][1]) + "x1");
        ASSERT_EQ(Pack().GetItemByIdx(32, record), 0);
        // The second lesson 6 item is handed out with an endurance of only 20, unlike the 100 of
        // the lesson 5 equipment checked above.
        EXPECT_EQ(record->GetEndurance(), 20);

        m_pPack->UpdateTutorialData_Lesson9();
        // Exactly three items are left although lesson 6 had just filled its own slots, so this
        // fill replaces the contents instead of adding to them.
        EXPECT_EQ(Pack().GetItemSaved(), 3);
        EXPECT_EQ(Slot(0), std::to_string(items[0]) + "x1");
        EXPECT_EQ(Slot(2), std::to_string(items[2]) + "x1");
    }
}

TEST_F(TutorialBackpackFormTest, PracticesLockTheWindowAndListWhatTheyWaitFor) {
    // Type 6 is career 3, which decides the equipment id 33010 expected in slot 0 below.
    m_Player.SetCharacterType(6);
    m_Player.m_nGold = 77;
    m_pManager->m_vecUseItems.clear();
    m_pPack->UpdateTutorialData_Lesson6_Practice();
    EXPECT_EQ(Slot(20), "16x1");
    EXPECT_EQ(Slot(0), "33010x1");
    // The list of awaited items was cleared beforehand, so these two ids, in this order, are what
    // the practice added: the same two items it has just put into slots 20 and 0.
    EXPECT_EQ(m_pManager->m_vecUseItems, (std::vector<uint32_t>{16, 33010}));
    EXPECT_EQ(m_pPack->m_pCloseBtn->m_nButtonState, 2);
    EXPECT_EQ(m_pPack->m_pDropBtn->m_nButtonState, 2);
    EXPECT_EQ(m_pPack->m_pSortBtn->m_nButtonState, 2);
    EXPECT_EQ(m_pPack->m_bCanMove, 0);
    EXPECT_EQ(m_Player.m_nGold, 0);
    // Escape does not close a locked window.
    m_pPack->ShowWindow(eShow_Show, 0);
    EXPECT_EQ(m_pPack->OnKey(1), 0);
    EXPECT_FALSE(m_pPack->IsHidden());

    m_pPack->UpdateTutorialData_Lesson7();
    // Lesson 7 undoes the lock as well as setting the gold: the practice before it had taken the
    // gold from 77 to 0 and disabled the close button and moving.
    EXPECT_EQ(m_Player.m_nGold, 10000);
    EXPECT_EQ(m_pPack->m_pCloseBtn->m_nButtonState, 0);
    EXPECT_EQ(m_pPack->m_bCanMove, 1);
    EXPECT_EQ(m_pPack->OnKey(1), 1);
    EXPECT_TRUE(m_pPack->IsHidden());
    EXPECT_EQ(m_pPack->OnKey(2), 0);

    // Practice B waits for what slot 0 really holds; an empty slot 0 changes nothing.
    m_pPack->UpdateTutorialData_Lesson7_Practice();
    // The list is emptied and the close button enabled again, because the practice just started
    // may have changed both. Only then can the checks show that practice B did nothing.
    m_pManager->m_vecSellItems.clear();
    m_pPack->m_pCloseBtn->SetButtonDefaultState(0);
    m_pPack->UpdateTutorialData_Lesson7_PracticeB();
    EXPECT_TRUE(m_pManager->m_vecSellItems.empty());
    EXPECT_EQ(m_pPack->m_pCloseBtn->m_nButtonState, 0);
    Pack().PutItem(0, kFood, 1);
    m_pPack->UpdateTutorialData_Lesson7_PracticeB();
    EXPECT_EQ(m_pManager->m_vecSellItems, std::vector<uint32_t>{kFood});
    EXPECT_EQ(m_pPack->m_pCloseBtn->m_nButtonState, 2);
    EXPECT_EQ(Slot(0), "21x1");
}

TEST_F(TutorialBackpackFormTest, PageButtonsFollowThePageCount) {
    struct Case {
        int32_t slots, page;
        int32_t shown;  // tabs shown
    };
    // A page has 20 slots, so 140, 60 and 20 slots make 7, 3 and 1 pages. The case of a single
    // page matters because its first tab is also its last.
    const Case cases[] = {{140, 0, 7}, {60, 2, 3}, {20, 0, 1}, {140, 5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        Pack().SetMaxArea(c.slots);
        m_pPack->RefreshSwitchPage(c.page);
        const int32_t pages = Pack().GetMaxPage();
        int32_t shown = 0;
        // The window has eight tabs, one more than the largest case needs, so the eighth has to
        // stay hidden and disabled even with 140 slots.
        for (int32_t t = 0; t < 8; ++t) {
            KButtonBase* tab = m_pPack->GetSwitchBtn(t);
            shown += tab->IsHidden() ? 0 : 1;
            if (t >= pages) EXPECT_EQ(tab->m_nButtonState, 2) << t;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(m_pPack->GetCurrentPage(), c.page);
        EXPECT_EQ(m_pPack->GetSwitchBtn(c.page)->m_nButtonState, 1);
        // The last page's tab carries no number. That is why the check for the first tab's number
        // is skipped when there is only one page.
        EXPECT_EQ(m_pPack->GetSwitchBtn(pages - 1)->GetStaticText(0).View(), u"");
        if (pages > 1) EXPECT_EQ(m_pPack->GetSwitchBtn(0)->GetStaticText(0).View(), u"    1");
        EXPECT_EQ(m_pPack->GetInsideBoardCount(), pages);
    }
    // A page not below the count leaves the buttons as they were.
    KLogCapture log;
    Pack().SetMaxArea(60);
    m_pPack->RefreshSwitchPage(1);
    // Sixty slots have pages 0 to 2, so 3 is the first page refused, and page 1 from the call
    // before stays current.
    m_pPack->RefreshSwitchPage(3);
    EXPECT_EQ(m_pPack->GetCurrentPage(), 1);
    // The page row in front: page 5 of 7 puts tabs 4-7 at 86 and 0-3 at 62.
    Pack().SetMaxArea(140);
    m_pPack->RefreshSwitchPage(5);
    EXPECT_EQ(m_pPack->GetSwitchBtn(5)->m_nY, 86);
    EXPECT_EQ(m_pPack->GetSwitchBtn(1)->m_nY, 62);
}

TEST_F(TutorialBackpackFormTest, DropTypesAnswerByTheirTable) {
    struct Case {
        uint16_t type;
        int answer;
    };
    // Answer 0 means the window does not take the drag, 1 that it does. The kinds around the
    // refused ones, such as 3, 12, 14 and 20, are included to show that the table is not a range.
    const Case cases[] = {{2, 0},  {10, 0}, {11, 0}, {13, 0}, {17, 0}, {19, 0}, {29, 0}, {3, 1},
                          {12, 1}, {21, 1}, {20, 1}, {22, 1}, {28, 1}, {0, 1},  {30, 1}, {14, 1}};
    for (const Case& c : cases) {
        SDragData data;
        data.m_wSourceKind = c.type;
        EXPECT_EQ(m_pPack->OnDrop(&data), c.answer) << c.type;
    }
    // Without a tutorial player nothing is taken.
    m_pManager->SetPlayer(nullptr);
    SDragData data;
    data.m_wSourceKind = 3;
    EXPECT_EQ(m_pPack->OnDrop(&data), 0);
}

TEST_F(TutorialBackpackFormTest, DragRecordsNamingEmptyOrFarSlotsChangeNothing) {
    KLogCapture log;
    Pack().PutItem(0, kPotion, 5);
    m_pPack->UpdateBackPackBtn();
    CursorOn(m_pPack->GetItemIcon(3));
    // Slot 9 is empty, 250 lies past the backpack, and 3 is the very cell under the cursor. The
    // window still answers 1 for each: the drag is used up although nothing moves.
    for (uint16_t source : {uint16_t(9), uint16_t(250), uint16_t(3)}) {
        SDragData data;
        data.m_wSourceKind = 1;
        data.m_wSlotIndex = source;
        EXPECT_EQ(m_pPack->OnDrop(&data), 1) << source;
    }
    EXPECT_EQ(Slot(0), "11x5");
    EXPECT_EQ(Pack().GetItemSaved(), 1);
    // A drag ending outside every window destroys the stack without asking.
    m_pPack->m_pDropBtn->SetButtonDefaultState(0);
    SDragData out;
    out.m_wSourceKind = 1;
    out.m_wSlotIndex = 0;
    // The drop goes through the same button check as any other drop, hence the enabled button
    // above; without it the potions would stay in slot 0.
    m_pPack->OnDropped(&out, KPoint{5, 5}, 0, 0);
    EXPECT_EQ(Slot(0), "0x0");
}

TEST_F(TutorialBackpackFormTest, CellsSkipItemsWithoutARowAndTipsNameTheButtons) {
    KLogCapture log;
    Pack().PutItem(0, kNoRow, 1);
    Pack().PutItem(1, kPotion, 4);
    m_pPack->UpdateBackPackBtn();
    EXPECT_TRUE(m_pPack->GetItemIcon(0)->IsHidden());
    EXPECT_FALSE(m_pPack->GetItemIcon(1)->IsHidden());
    EXPECT_EQ(m_pPack->GetItemIcon(1)->m_dwRealId, kPotion);
    EXPECT_EQ(m_pPack->GetItemIcon(1)->m_wShowCount, 4);
    EXPECT_TRUE(log.Contains(u"GetItemData"));
    struct Case {
        KWindowBase* window;
        int answer;
    };
    // A disabled tab must still explain itself, so tab 6 is expected to answer with a tip like the
    // enabled tab 0.
    m_pPack->GetSwitchBtn(6)->SetButtonDefaultState(2);
    const Case cases[] = {{m_pPack->m_pSortBtn, 0}, {m_pPack->m_pDropBtn, 0}, {m_pPack->GetSwitchBtn(0), 0},
                          {m_pPack->GetSwitchBtn(6), 0}, {m_pPack->m_pCloseBtn, 1}};
    for (const Case& c : cases) {
        KFormattedTextData* tip = nullptr;
        int32_t mode = 0, direction = 0;
        EXPECT_EQ(m_pPack->QueryTipData(c.window, &tip, &mode, &direction, -1), c.answer);
        // The mode is written even for the close button, which has no tip, so a caller has to go
        // by the answer and not by the mode.
        EXPECT_EQ(mode, 3);
    }
    // The money colour by digits.
    EXPECT_EQ(*Form::GetMoneyAmountDifferColor(KBasicString(u"12,345")), (KColor{255, 30, 255, 0}));
    EXPECT_EQ(*Form::GetMoneyAmountDifferColor(KBasicString(u"12a45")), (KColor{255, 255, 255, 255}));
    // A cell's tip tells the tip manager that a backpack item of this window
    // is shown.
    CTipManager* tips = CTipManager::Instance();
    // Both fields are set to values the query must replace, since the tip manager is shared and
    // could still hold the right ones from an earlier query.
    tips->m_bBackpackItem = 0;
    tips->m_nTipDialogKind = 0xFFFF;
    KFormattedTextData* tip = nullptr;
    int32_t mode = 0, direction = 0;
    ASSERT_EQ(m_pPack->QueryTipData(nullptr, &tip, &mode, &direction, 1), 0);
    EXPECT_EQ(tips->m_bBackpackItem, 1);
    EXPECT_EQ(tips->m_nTipDialogKind, uint32_t(KOrvanTutorialBackpackMainDlg::kKind));
}

TEST_F(TutorialBackpackFormTest, PageWindowsMoveBetweenPagesThroughTheBackpack) {
    auto* page3 = Load<KOrvanTutorialBackpackSubDlg4>(TutorialPageLayout(4, 3, 0));
    auto* page5 = Load<KOrvanTutorialBackpackSubDlg6>(TutorialPageLayout(6, 5, 300));
    ASSERT_NE(page3, nullptr);
    ASSERT_NE(page5, nullptr);
    EXPECT_EQ(page3->GetDialogKind(), 779);
    // Slot 60 is page 3, cell 0 (3 x 20), and slot 101 is page 5, cell 1. Both windows show parts
    // of the one backpack, so a drag between them is an ordinary move between slots.
    Pack().PutItem(60, kPotion, 3);
    Pack().PutItem(101, kFood, 2);
    page3->ShowWindow(eShow_Show, 0);
    page5->ShowWindow(eShow_Show, 0);
    EXPECT_FALSE(page3->GetPageIcon(0)->IsHidden());
    EXPECT_EQ(page3->m_pPageTab->GetStaticText(0).View(), u"    4");
    CursorOn(page5->GetPageIcon(1));
    SDragData data;
    data.m_wSourceKind = 1;
    data.m_wSlotIndex = 60;
    data.m_pSourceWindow = page3;
    EXPECT_EQ(page5->OnDrop(&data), 1);
    EXPECT_EQ(Slot(101), "11x3");
    EXPECT_EQ(Slot(60), "21x2");
    // Onto its own cell: nothing.
    CursorOn(page3->GetPageIcon(0));
    // The drag still names slot 60, and the cursor is now on the cell showing that slot, so source
    // and target are the same.
    EXPECT_EQ(page3->OnDrop(&data), 1);
    EXPECT_EQ(Slot(60), "21x2");
    // The last page shows no number; a hidden page fills but does not show.
    Pack().SetMaxArea(120);
    page5->UpdateRenderString();
    EXPECT_EQ(page5->m_pPageTab->GetStaticText(0).View(), u"");
    page5->ShowWindow(eShow_Hide, 0);
    page5->UpdateBackPackBtn();
    EXPECT_EQ(page5->GetPageIcon(1)->m_dwRealId, kPotion);
    EXPECT_TRUE(page5->GetPageIcon(1)->IsHidden());
}

TEST_F(TutorialBackpackFormTest, ALockedPageGetsItsMarkStretchedOverTheWindowEveryFrame) {
    ASSERT_NE(m_pPack, nullptr);
    EngineTestRenderer renderer;
    m_Player.InitItem();  // the player's own backpack: the one whose pages can be locked
    m_pPack->ShowWindow(eShow_Display, 0);
    const int32_t page = m_pPack->GetCurrentPage();
    ASSERT_GE(page, 0);
    // The forbidden-page board (child 35), hidden as the layouts keep it:
    // its picture is drawn at its place in the window.
    KWindowBase* board = m_pPack->m_vecChild[35];
    ASSERT_TRUE(GiveBackPicture(board, u"BOARD.FORBID"));
    board->MoveTo(10, 20, 0);
    board->ShowWindow(eShow_Hide, 0);
    struct Case {
        const char* what;
        bool locked;
        size_t marks;
    };
    // The second locked frame shows that the mark is drawn anew each time, and exactly once, while
    // the last case shows that nothing of it stays behind after unlocking.
    for (const Case c : {Case{"open page", false, 0}, Case{"locked page", true, 1},
                         Case{"locked page, another frame", true, 1}, Case{"open again", false, 0}}) {
        SCOPED_TRACE(c.what);
        m_pItems->m_arrbPackForbid[size_t(page)] = c.locked ? 1 : 0;
        renderer.ClearCalls();
        m_pPack->RenderWindow(KPoint{0, 0}, 0);
        std::vector<RecordingRenderInterface::Call> marks;
        for (const RecordingRenderInterface::Call& call : renderer.Calls("DrawTileName"))
            if (call.text == u"NPACK.PACK014") marks.push_back(call);
        ASSERT_EQ(marks.size(), c.marks);
        std::vector<RecordingRenderInterface::Call> boards;
        for (const RecordingRenderInterface::Call& call : renderer.Calls("DrawTileName"))
            if (call.text == u"BOARD.FORBID") boards.push_back(call);
        // The board itself was hidden above, so its picture appears only because the window draws
        // it for a locked page.
        EXPECT_EQ(boards.empty(), !c.locked);
        if (!boards.empty()) {
            EXPECT_EQ(boards[0].args[2], double(m_pPack->m_nX + 10));
            EXPECT_EQ(boards[0].args[3], double(m_pPack->m_nY + 20));
        }
        if (marks.empty()) continue;
        const std::vector<double>& a = marks[0].args;  // src x, y, dst x, y, width, height, scale x, y
        EXPECT_EQ(a[2], double(m_pPack->m_nX + 4));
        EXPECT_EQ(a[3], double(m_pPack->m_nY + 29));
        // Width times scale is the size on the screen, so this holds whatever size the mark's own
        // picture has.
        EXPECT_DOUBLE_EQ(a[4] * a[6], double(m_pPack->m_nWidth)) << "stretched to the window's width";
        EXPECT_DOUBLE_EQ(a[5] * a[7], double(m_pPack->m_nHeight)) << "and height";
    }
}

TEST_F(TutorialBackpackFormTest, EveryChildIsDrawnWhileTheLessonsPlayerHasABackpack) {
    // The window draws all its children (the cells, the captions of its
    // money) by the lesson's player's backpack; the game's own backpack,
    // absent or not yet loaded during the lessons, has no say. Without the
    // lesson's player (and so its backpack) only the buttons are drawn.
    ASSERT_NE(m_pPack, nullptr);
    Form* pack = m_pPack;
    // A caption on a plain child, no button (the layout's board).
    ASSERT_GT(pack->m_vecChild.Count(), 35);
    pack->ShowWindow(eShow_Display, 0);
    KWindowBase* caption = pack->m_vecChild[35];
    const KColor white{255, 255, 255, 255};
    caption->AddStaticText(KBasicString(u"Silver"), 0, 0, white, white);
    caption->ShowWindow(eShow_Display, 0);
    EngineTestRenderer renderer;
    struct Case {
        const char* what;
        bool backpack;
        bool caption;
    };
    for (const Case c : {Case{"the lesson's backpack", true, true}, Case{"no backpack", false, false}}) {
        SCOPED_TRACE(c.what);
        // Taking the player away is how the backpack is taken away: the window reaches it through
        // the manager's player.
        m_pManager->SetPlayer(c.backpack ? &m_Player : nullptr);
        renderer.ClearCalls();
        pack->RenderWindow(KPoint{0, 0}, 0);
        bool drawn = false;
        for (const RecordingRenderInterface::Call& call : renderer.Calls("DrawText")) drawn |= call.text == u"Silver";
        EXPECT_EQ(drawn, c.caption);
    }
    m_pManager->SetPlayer(&m_Player);
}

// Without the lesson's backpack the window draws its close and sort buttons
// only while its drop button is there and shown; the page buttons and the
// drop button as they are.
TEST_F(TutorialBackpackFormTest, WithoutABackpackTheCloseAndSortButtonsFollowTheDropButton) {
    ASSERT_NE(m_pPack, nullptr);
    m_pPack->ShowWindow(eShow_Display, 0);
    ASSERT_NE(m_pPack->m_pCloseBtn, nullptr);
    ASSERT_NE(m_pPack->m_pSortBtn, nullptr);
    ASSERT_NE(m_pPack->m_pDropBtn, nullptr);
    // Each button gets a picture name of its own, so the recorded draw calls can be told apart by
    // name.
    ASSERT_TRUE(GiveBackPicture(m_pPack->m_pCloseBtn, u"CLOSE.PIC"));
    ASSERT_TRUE(GiveBackPicture(m_pPack->m_pSortBtn, u"SORT.PIC"));
    m_pPack->m_pCloseBtn->ShowWindow(eShow_Display, 0);
    m_pPack->m_pSortBtn->ShowWindow(eShow_Display, 0);
    m_pManager->SetPlayer(nullptr);
    EngineTestRenderer renderer;
    struct Case {
        const char* what;
        bool dropShown;
    };
    for (const Case c : {Case{"drop button shown", true}, Case{"drop button hidden", false}}) {
        SCOPED_TRACE(c.what);
        m_pPack->m_pDropBtn->ShowWindow(c.dropShown ? eShow_Display : eShow_Hide, 0);
        renderer.ClearCalls();
        m_pPack->RenderWindow(KPoint{0, 0}, 0);
        size_t close = 0, sort = 0;
        for (const RecordingRenderInterface::Call& call : renderer.Calls("DrawTileName")) {
            close += call.text == u"CLOSE.PIC";
            sort += call.text == u"SORT.PIC";
        }
        EXPECT_EQ(close > 0, c.dropShown);
        EXPECT_EQ(sort > 0, c.dropShown);
    }
    m_pManager->SetPlayer(&m_Player);
}

TEST_F(TutorialBackpackFormTest, APageWindowGivesTheComparisonTipOfTheWornPieceAsTheBackpackDoes) {
    ASSERT_NE(m_pPack, nullptr);
    ASSERT_EQ(m_Player.CreateUnfixDBData_NonLogin(), 0);
    auto* page3 = Load<KOrvanTutorialBackpackSubDlg4>(TutorialPageLayout(4, 3, 0));
    ASSERT_NE(page3, nullptr);
    CTipManager* tips = CTipManager::Instance();
    const int32_t position = CItemManager::TransEquipClassify2Index(1);
    CCompItemData worn;
    worn.SetItemID(kOldSword);
    worn.SetCount(1);
    Pack().PutItem(63, kSword, 1);   // page 3, cell 3
    Pack().PutItem(64, kPotion, 2);  // page 3, cell 4: nothing to compare
    struct Case {
        const char* what;
        int32_t cell, second;
        bool wearing;
        int answer;
        bool compare;  // the backpack window's comparison tip is handed out
    };
    // Nothing is worn until the first case that wears the old sword.
    const Case cases[] = {
        {"second tip with nothing worn", 3, 1, false, 1, false},
        {"first tip of the sword", 3, 0, true, 0, false},
        {"second tip: the worn sword", 3, 1, true, 0, true},
        {"second tip of a potion", 4, 1, true, 1, false},
        {"second tip of an empty cell", 5, 1, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.wearing) ASSERT_EQ(m_Player.SetDollEquip(position, &worn, 0), 0);
        tips->m_bQueryingTip2 = c.second;
        KFormattedTextData* tip = nullptr;
        int32_t mode = 0, direction = 0;
        KFormattedTextData* fromPack = nullptr;
        // The backpack window is asked for the same slot: page 3 starts at 60, so cell 3 is slot
        // 63. Its answer is checked only where a comparison is expected.
        const int packAnswer = m_pPack->QueryCompareTip(63 + (c.cell - 3), &fromPack);
        EXPECT_EQ(page3->QueryTipData(page3->GetPageIcon(c.cell), &tip, &mode, &direction, c.cell), c.answer);
        EXPECT_EQ(mode, 3);
        if (c.compare) {
            EXPECT_EQ(packAnswer, 0);
            EXPECT_NE(tip, nullptr);
            // The same pointer is expected, not just equal text: the page window hands out the tip
            // that the backpack window built and has none of its own.
            EXPECT_EQ(tip, fromPack);
        } else if (c.answer == 0) {
            EXPECT_NE(tip, nullptr);
            EXPECT_NE(tip, fromPack);
        }
    }
    // The tip manager outlives this test, so the flag is cleared for the tests that follow.
    tips->m_bQueryingTip2 = 0;
}

TEST_F(TutorialBackpackFormTest, DebugOutputAddsGreyLinesToTheTipsAndThePagesState) {
    ASSERT_NE(m_pPack, nullptr);
    ASSERT_EQ(m_Player.CreateUnfixDBData_NonLogin(), 0);
    auto* page3 = Load<KOrvanTutorialBackpackSubDlg4>(TutorialPageLayout(4, 3, 0));
    ASSERT_NE(page3, nullptr);
    m_pPack->ShowWindow(eShow_Display, 0);
    CTipManager* tips = CTipManager::Instance();
    Pack().PutItem(2, kPotion, 3);
    Pack().PutItem(64, kPotion, 1);
    // Asks for one tip with the second-tip flag set only during the query, and turns it into text.
    // The placeholder stands for both a refused query and a missing tip.
    const auto tipOf = [&](KWindowBase* window, int32_t cell, int32_t second) {
        tips->m_bQueryingTip2 = second;
        KFormattedTextData* tip = nullptr;
        int32_t mode = 0, direction = 0;
        const int answer = window->QueryTipData(nullptr, &tip, &mode, &direction, cell);
        tips->m_bQueryingTip2 = 0;
        return answer == 0 && tip ? TipDump::Dump(*tip) : std::string("(none)");
    };
    struct Case {
        const char* what;
        KWindowBase* window;
        int32_t cell, second;
        std::string line;
    };
    // The page window's line gives the slot in the whole backpack, 60 + 4 = 64, and not the cell
    // number 4.
    const Case cases[] = {
        {"backpack, first tip", m_pPack, 2, 0, "(ID=11, Backpack Idx=2)"},
        {"page window, first tip", page3, 4, 0, "(ID=11, Backpack Idx=64)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int32_t level : {kDebugMessageLevelOff, kDebugMessageLevelOn}) {
            ValueScope<int32_t> debug(DebugMessageLevel, level);
            const std::string tip = tipOf(c.window, c.cell, c.second);
            ASSERT_NE(tip, "(none)");
            const size_t at = tip.find("T \"" + c.line + "\"");
            if (level == kDebugMessageLevelOff) {
                EXPECT_EQ(at, std::string::npos) << tip;
                continue;
            }
            ASSERT_NE(at, std::string::npos) << tip;
            // The search for the grey colour starts at the debug line, so a grey line earlier in
            // the tip cannot satisfy it.
            EXPECT_NE(tip.find("c=0x8C8282FF", at), std::string::npos) << tip;
        }
    }
    // The page's state in three grey lines ending at the window's right edge.
    EngineTestRenderer renderer;
    // With every character one unit wide, a text is as wide as it is long. This lets the check
    // below add the length to the left edge and compare the sum with the window's right edge.
    renderer.m_fCharWidth = 1.0f;
    m_Player.InitItem();  // the player's own backpack: the one whose pages can be locked
    for (const int32_t level : {kDebugMessageLevelOff, kDebugMessageLevelOn}) {
        ValueScope<int32_t> debug(DebugMessageLevel, level);
        m_pItems->m_arrbPackForbid[0] = 1;
        renderer.ClearCalls();
        m_pPack->RenderWindow(KPoint{0, 0}, 0);
        std::vector<RecordingRenderInterface::Call> lines;
        for (const RecordingRenderInterface::Call& call : renderer.Calls("DrawText"))
            if (call.text.rfind(u"[DEBUG]", 0) == 0) lines.push_back(call);
        if (level == kDebugMessageLevelOff) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 3u);
        // The middle text stops at the equals sign because only the label is checked there; the
        // loaded state itself is left open.
        const std::u16string texts[3] = {u"[DEBUG]PageID=0", u"[DEBUG]IsLoadedPageData=" , u"[DEBUG]IsPackForbid=1"};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(lines[i].text.substr(0, texts[i].size()), texts[i]);
            EXPECT_EQ(lines[i].args[0] + double(lines[i].text.size()), double(m_pPack->m_nX + m_pPack->m_nWidth));
            EXPECT_EQ(lines[i].args[1], double(m_pPack->m_nY + 14 * int32_t(i)));
            EXPECT_EQ(lines[i].args[5], 14.0);
        }
    }
    m_pItems->m_arrbPackForbid[0] = 0;
}

}  // namespace
