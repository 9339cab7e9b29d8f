// The furniture storage window (2065), the manufacture window (2066) and
// the stored-piece picker (2067), made from the sample layout and driven as
// a player would: clicks, tabs, the wheel, the server's answers and an
// injected time for the manufacture bar.
#include "FurnitureWindowsFixture.h"

#include "ChatWindowLines.h"
#include "ExceptionHistoryCases.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "furniture/KOrvanFurnitureListDlg.h"
#include "furniture/KOrvanFurnitureManufactDlg.h"
#include "furniture/KOrvanFurnitureStorageMainDlg.h"
#include "items/PlayerItemState.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KItemPicture.h"
#include "ui/KOrvanTipReferenceData.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTextButton.h"
#include "ui/KTimeBar.h"
#include "ui/KTip.h"

namespace {

// The constructor builds the window from the sample layout and the tests then drive it through its
// own handlers. What a slot holds is read back from its icon: a visible icon with an index is a
// piece, a visible icon with index -1 is a locked slot, and a hidden icon is a free one.
class FurnitureStorageWindowTest : public FurnitureWindowsFixture {
protected:
    // GoogleTest's fatal assertions can't be used in a constructor, so a failed build only shows
    // as a null m_pDlg. That is why the tests of this class start with ASSERT_NE on it.
    FurnitureStorageWindowTest() { m_pDlg = FromSample<KOrvanFurnitureStorageMainDlg>("KOrvanFurnitureStorageMainDlg"); }
    void Open() { m_pDlg->ShowWindow(eShow_Show, 0); }
    // Counts the icons showing a piece. Null and hidden icons are skipped, so free slots are in
    // neither this count nor Locked(): with capacity 30 and 12 pieces the two give 12 and 20, and
    // the other 18 of the 50 icons are hidden.
    int Shown() const {
        int n = 0;
        for (KItemPicture* icon : m_pDlg->m_apIcon) n += icon && icon->IsVisible() && icon->m_nIndex != -1 ? 1 : 0;
        return n;
    }
    int Locked() const {
        int n = 0;
        for (KItemPicture* icon : m_pDlg->m_apIcon) n += icon && icon->IsVisible() && icon->m_nIndex == -1 ? 1 : 0;
        return n;
    }
    // Sends the icon command with the index the icon holds at that moment, not the slot number, so
    // a list must have been received before a click. On a locked slot this would send -1, which
    // selects nothing.
    void Click(int slot) { m_pDlg->OnCommand(0x70001, intptr_t(m_pDlg->m_apIcon[slot]->m_nIndex)); }
    KOrvanFurnitureStorageMainDlg* m_pDlg = nullptr;
};

TEST_F(FurnitureStorageWindowTest, TheSampleLayoutBindsEveryChild) {
    ASSERT_NE(m_pDlg, nullptr);
    EXPECT_EQ(m_pDlg->m_vecChild.Count(), 63);
    ASSERT_NE(m_pDlg->m_pScrollBar, nullptr) << "the last child bound";
    // The first and last slot of the top row, the first of the second row and the last slot of the
    // grid: the places where a wrong column count or row step would show.
    for (int s : {0, 9, 10, 49}) {
        EXPECT_EQ(m_pDlg->m_apIcon[s]->m_nX, KOrvanFurnitureStorageMainDlg::IconX(s));
        EXPECT_EQ(m_pDlg->m_apIcon[s]->m_nY, KOrvanFurnitureStorageMainDlg::IconY(s));
    }
    // Slot 11 is column 1, row 1 of a grid ten slots wide, so it stands one step of 39 from the
    // corner (136, 60) both ways. The literal numbers check the layout without relying on IconX
    // and IconY, which the loop above compares against.
    EXPECT_EQ(m_pDlg->m_apIcon[11]->m_nX, 136 + 39);
    EXPECT_EQ(m_pDlg->m_apIcon[11]->m_nY, 60 + 39);
}

// Capacity, not the number of pieces, decides both the locked slots and the scroll range. The
// window shows five rows of ten, so the range is the whole rows of capacity less five, and never
// below 0: 80 gives 8 - 5 = 3, while 30 gives 0.
TEST_F(FurnitureStorageWindowTest, CapacitiesLockTheSlotsPastThemAndSetTheScrollRange) {
    ASSERT_NE(m_pDlg, nullptr);
    // The first three fields are the input, the rest what must be seen. Take {60, 55, 1}: scrolled
    // by one row, the fifty icons stand for list indices 10 to 59; the pieces end at 54, so 45 are
    // shown, and as the capacity reaches 60 none of the last five is locked.
    struct Case {
        int capacity, pieces, scroll;
        int shown, locked, range, firstIndex;
    };
    const Case cases[] = {
        {30, 12, 0, 12, 20, 0, 0},   // 12 pieces, 18 free slots hidden, 20 locked
        {80, 80, 0, 50, 0, 3, 0},
        {80, 80, 3, 50, 0, 3, 30},   // rows 3-7: list indices 30-79
        {50, 0, 0, 0, 0, 0, 0},
        {60, 55, 1, 45, 0, 1, 10},   // the last five of row 6 are free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity * 1000 + c.pieces * 10 + c.scroll);
        ASSERT_EQ(List(0, 0, {}, uint8_t(c.capacity)), 0);
        ASSERT_EQ(List(2, 1, Pieces(c.pieces, 302), uint8_t(c.capacity), 1), 0);
        EXPECT_FALSE(m_pDlg->IsHidden()) << "window byte 1 opens the storage";
        // The bar's position is set and the window is then told of it explicitly, so the bar and
        // the rows shown agree before the icons are counted.
        m_pDlg->m_pScrollBar->SetPosition(c.scroll);
        m_pDlg->OnScrollBarNotify(c.scroll);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Locked(), c.locked);
        EXPECT_EQ(m_pDlg->m_pScrollBar->m_nRange, c.range);
        // The low 16 bits of an icon's index hold the list index plus 10, so list index 30 reads
        // as 40. Without a piece in view the first icon has no such index, hence the condition.
        if (c.shown > 0) EXPECT_EQ(m_pDlg->m_apIcon[0]->m_nIndex & 0xFFFF, c.firstIndex + 10);
        // The window is hidden again so that the next case's check for an open window proves that
        // its own list opened it.
        m_pDlg->ShowWindow(eShow_Hide, 0);
    }
    EXPECT_EQ(KOrvanFurnitureStorageMainDlg::ScrollRange(30), 0);
    EXPECT_EQ(KOrvanFurnitureStorageMainDlg::ScrollRange(80), 3);
    // 65535 / 10 gives 6553 whole rows, less the five in view is 6548. The part row of five slots
    // left over is not counted.
    EXPECT_EQ(KOrvanFurnitureStorageMainDlg::ScrollRange(0xFFFF), 6548) << "a 16-bit capacity scrolls past 255 rows";
}

// The count line at (42, 273) and the information line at (104, 273), in
// white and font 14, drawn into the window's picture.
TEST_F(FurnitureStorageWindowTest, TheCountAndInformationLinesSitAtTheirPlaces) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_EQ(List(0, 0, {}, 30), 0);
    ASSERT_EQ(List(2, 1, Pieces(12, 302), 30, 1), 0);
    ASSERT_FALSE(m_pDlg->IsHidden());
    EngineTestRenderer renderer;
    // Marks the window's cached picture as stale, so that RenderWindow draws the lines anew and
    // the renderer has calls to record.
    m_pDlg->m_bCacheValid = 0;
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    const struct {
        // The texts are taken from the window itself, so this test fixes where the lines stand. Of
        // the wording it fixes only the count, which is pieces stored over capacity.
        KBasicString text;
        double x;
    } lines[] = {{m_pDlg->m_strCount, 42.0}, {m_pDlg->m_strInfo, 104.0}};
    EXPECT_EQ(lines[0].text, KBasicString(u"12/30"));
    for (const auto& line : lines) {
        SCOPED_TRACE(line.x);
        ASSERT_FALSE(line.text.IsEmpty());
        // Counts the calls with exactly this text, so a line that is missing and a line that is
        // drawn twice both fail the check for 1 below.
        int found = 0;
        for (const auto& call : renderer.Calls("DrawText")) {
            if (call.text != std::u16string(line.text.View())) continue;
            ++found;
            EXPECT_EQ(call.args[0], line.x);
            EXPECT_EQ(call.args[1], 273.0);
            EXPECT_EQ(call.args[2], double(0xFFFFFFFFu)) << "white";
            EXPECT_EQ(call.args[5], 14.0);
        }
        EXPECT_EQ(found, 1);
    }
}

// A selection is kept in three places: the slot on screen, the index in the list, and the mark on
// the icon. A tab change or a scroll puts other pieces under the same slots, so a selection left
// behind would point at a piece the player did not choose.
TEST_F(FurnitureStorageWindowTest, TabsAndScrollingClearTheSelection) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_EQ(List(2, 1, Pieces(70, 302), 80), 0);
    // At scroll position 0 the slot and the list index are the same number, so both must read 3
    // here.
    Click(3);
    EXPECT_EQ(m_pDlg->m_nSelectSlot, 3);
    EXPECT_EQ(m_pDlg->m_nSelectIndex, 3);
    EXPECT_EQ(m_pDlg->m_apIcon[3]->m_bSelected, 1);
    m_pDlg->OnCommand(KOrvanFurnitureStorageMainDlg::kTabCommand, 2);
    EXPECT_EQ(m_pDlg->m_nType, 2);
    EXPECT_EQ(m_pDlg->m_nSelectIndex, -1);
    EXPECT_EQ(m_pDlg->m_apIcon[3]->m_bSelected, 0);
    Click(4);
    // A negative wheel delta scrolls down, here by one row. The capacity of 80 gives a range of 3,
    // so there is room for the step.
    m_pDlg->OnMouseWheel(-120);
    EXPECT_EQ(m_pDlg->m_nScrollPos, 1);
    EXPECT_EQ(m_pDlg->m_nSelectIndex, -1);
    EXPECT_EQ(m_pDlg->m_nSelectSlot, -1);
    // A locked slot (item index -1) selects nothing.
    m_pDlg->OnCommand(0x70001, intptr_t(-1));
    EXPECT_EQ(m_pDlg->m_nSelectIndex, -1);
    // Another tab of the layout: the count line shows stored and capacity.
    EXPECT_EQ(m_pDlg->m_strCount, KBasicString(u"70/80"));
}

// The two pieces share the furniture id and differ in their number, their slot and the third
// field, which is 1 for a stored piece and 0 for a placed one. That field alone decides whether a
// sale goes out.
TEST_F(FurnitureStorageWindowTest, SellingSendsOneSaleForAStoredPieceAndNoneForAPlacedOne) {
    ASSERT_NE(m_pDlg, nullptr);
    std::vector<Piece> pieces = {{302, 7, 1, 0}, {302, 8, 0, 1}};
    ASSERT_EQ(List(2, 1, pieces, 30), 0);
    Sent().Clear();
    Click(0);
    m_pDlg->OnBtn_SellFurniture();
    const auto sales = SentOf(74);
    ASSERT_EQ(sales.size(), 1u);
    // Numbers go out low byte first: furniture id 302 is 0x012E and becomes 0x2E, 1, and the
    // player's id 0x0102030405060708 starts with its 8.
    EXPECT_EQ(sales[0], (std::vector<uint8_t>{8, 7, 6, 5, 4, 3, 2, 1, 0x2E, 1, 7, 0, 0, 0, 0, 0}))
        << "own id, furniture id, its number, slot";
    Sent().Clear();
    Click(1);
    m_pDlg->OnBtn_SellFurniture();
    EXPECT_TRUE(SentOf(74).empty()) << "a placed piece is refused (18425)";
}

// QueryTipData returns 0 when the tip is ready and 1 when it must wait. For a placed piece it
// sends request 99 and remembers the icon as waiting; answer 100 then stores the condition in the
// piece's record and opens the tip if the cursor is still over that icon.
TEST_F(FurnitureStorageWindowTest, APlacedPieceAsksForItsDataOnEachHoverAndItsTipOpensWhenItArrives) {
    ASSERT_NE(m_pDlg, nullptr);
    // The tip window and a fresh tip manager are set up first, since the answer below opens the
    // tip through them and the checks read both.
    UI().Manager()->InitTip(WindowTestLayouts());
    Singletons().Fresh<CTipManager>();
    ASSERT_EQ(List(2, 1, {{302, 7, 1, 0}, {302, 8, 0, 4}}, 30), 0);
    KItemPicture* placed = m_pDlg->m_apIcon[1];
    ASSERT_TRUE(placed->IsVisible());
    EXPECT_EQ(placed->m_nIconState, KItemPicture::eIcon_Forbid);
    KFormattedTextData* data = nullptr;
    Sent().Clear();
    // A stored piece has its tip at once and asks nothing.
    EXPECT_EQ(m_pDlg->QueryTipData(m_pDlg->m_apIcon[0], &data, nullptr, nullptr, m_pDlg->m_apIcon[0]->m_nIndex), 0);
    EXPECT_TRUE(SentOf(99).empty());
    EXPECT_EQ(m_pDlg->QueryTipData(placed, &data, nullptr, nullptr, placed->m_nIndex), 1) << "no tip yet";
    // The request names the piece by its own slot, 4, and its id, 302 as 0x2E, 1. The piece is
    // shown in icon 1, so sending the icon's position instead would fail here.
    EXPECT_EQ(SentOf(99), (std::vector<std::vector<uint8_t>>{{4, 0, 0x2E, 1}}));
    EXPECT_EQ(m_pDlg->m_pWaitingIcon, placed);
    // The answer comes with the mouse still over the icon: the tip opens.
    const KPoint at = placed->GetWindowPos();
    // Four units inside the icon's corner, so the cursor counts as over the icon when the answer
    // arrives.
    UI().Manager()->m_ptCursor = KPoint{at.x + 4, at.y + 4};
    // The answer names slot 4 and furniture 302 again and carries the condition, 9, in its seventh
    // byte, which the record must hold right afterwards.
    ASSERT_EQ(Receive(100, {4, 0, 0, 0, 0x2E, 1, 9, 0}), 0);
    EXPECT_EQ(m_pGuild->FindFurnitureInfo(2, 4)->wCondition, 9);
    ASSERT_TRUE(CTipManager::Exists());
    EXPECT_EQ(CTipManager::Instance()->GetLastShownTip().m_pWindow, placed);
    ASSERT_NE(UI().Manager()->GetTip(), nullptr);
    EXPECT_FALSE(UI().Manager()->GetTip()->IsHidden());
    // The arrival flag serves for one tip. If it stayed set, the next hover would take the old
    // answer for a new one and would not ask the server, which the end of this test rules out.
    EXPECT_EQ(m_pDlg->m_bDetailArrived, 0) << "the shown tip used the arrival";
    // The next hover asks again.
    Sent().Clear();
    EXPECT_EQ(m_pDlg->QueryTipData(placed, &data, nullptr, nullptr, placed->m_nIndex), 1);
    EXPECT_EQ(SentOf(99).size(), 1u);
}

// The close message goes out when the visible window is cancelled. Hiding it a second time, or
// telling it again that it was hidden, must not repeat the message, so the count stays at 1.
TEST_F(FurnitureStorageWindowTest, ClosingTellsTheServerOnceAndEndsTheFunction) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_EQ(List(2, 1, Pieces(2, 302), 30), 0);
    Sent().Clear();
    m_pDlg->OnCancel();
    EXPECT_TRUE(m_pDlg->IsHidden());
    EXPECT_EQ(SentOf(62), (std::vector<std::vector<uint8_t>>{{109, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));
    m_pDlg->ShowWindow(eShow_Hide, 0);
    m_pDlg->OnShowWindow(0);
    EXPECT_EQ(SentOf(62).size(), 1u) << "a window already hidden sends nothing more";
    // A disabled close button keeps the window open.
    Open();
    m_pDlg->m_pCancelGuard->SetButtonDefaultState(eButtonState_Disabled);
    m_pDlg->OnCancel();
    EXPECT_FALSE(m_pDlg->IsHidden());
}

TEST_F(FurnitureStorageWindowTest, AnotherMembersPieceRefreshesTheStorageOnlyWhenItsRowIsKnown) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_EQ(List(2, 1, {{302, 7, 1, 0}}, 30), 0);
    // Builds the message for one piece, with the furniture id low byte first (999 is 0x03E7, so
    // 0xE7, 3) and the piece's slot in the seventh byte. Slot 1 is used below because slot 0 is
    // already taken.
    auto entry = [](uint16_t id, uint8_t slot) {
        return std::vector<uint8_t>{uint8_t(id), uint8_t(id >> 8), 5, 0, 1, 1, slot, 0, 0, 0, 0, 0};
    };
    // Set by hand so that a refresh can be seen: a refresh clears the flag, and if it were already
    // 0 the check after the unknown id would prove nothing.
    m_pDlg->m_bCacheValid = 1;
    ASSERT_EQ(Receive(106, entry(999, 1)), 0);
    EXPECT_TRUE(m_pDlg->m_bCacheValid) << "an entry without its row changes nothing, the window included";
    EXPECT_EQ(Shown(), 1);
    ASSERT_EQ(Receive(106, entry(302, 1)), 0);
    EXPECT_FALSE(m_pDlg->m_bCacheValid) << "a known piece refreshes the storage";
    EXPECT_EQ(Shown(), 2);
}

// The window byte has to be checked before any list is stored. A null m_pFurnitureLists after the
// refusal shows that nothing was created on the way, not merely that the window stayed closed.
TEST_F(FurnitureStorageWindowTest, AListNamingAnUnknownWindowIsRefusedBeforeItChangesAnything) {
    ASSERT_NE(m_pDlg, nullptr);
    KLogCapture log;
    EXPECT_EQ(List(2, 3, Pieces(3, 302), 30), -1);
    EXPECT_TRUE(log.Contains(u"window 3 is none of 0-2"));
    EXPECT_EQ(m_pGuild->m_pFurnitureLists, nullptr);
    EXPECT_TRUE(m_pDlg->IsHidden());
    // Pieces without a row are left out; the window shows the rest.
    EXPECT_EQ(List(2, 1, {{302, 1, 1, 0}, {999, 1, 1, 1}, {302, 1, 1, 2}}, 30), 0);
    // Furniture 999 in the middle is dropped while the 302 before it and the one after it stay, so
    // one unknown id neither fails the list nor cuts it short.
    EXPECT_EQ(Shown(), 2);
}

// ---- manufacture and the picker ----

class FurnitureManufactWindowTest : public FurnitureWindowsFixture {
protected:
    // Both windows are made for the whole class because the manufacture window opens the picker
    // for recipes that take a piece, and the picker hands its choice back to it.
    FurnitureManufactWindowTest() {
        m_pDlg = FromSample<KOrvanFurnitureManufactDlg>("KOrvanFurnitureManufactDlg");
        m_pList = FromSample<KOrvanFurnitureListDlg>("KOrvanFurnitureListDlg");
    }
    // Sends the piece list with window byte 0 and a serial not used by an earlier Open. Grade,
    // recipes, held items and m_vecPieces must be set before the call, because the window fills
    // itself from them. ASSERT_EQ leaves only this helper on failure; the test itself goes on.
    void Open() { ASSERT_EQ(List(2, 0, m_vecPieces, 40, ++m_nSerial), 0); }
    // The number is a button row on screen, not a recipe: with the list scrolled by 3, row 2
    // chooses recipe 5. The window ignores the command while the manufacture bar runs.
    void Choose(int button) { m_pDlg->OnCommand(KOrvanFurnitureManufactDlg::kFormulaEvent, button); }
    int ShownRows() const {
        int n = 0;
        for (KButtonBase* b : m_pDlg->m_apFormulaButton) n += b && b->IsVisible() ? 1 : 0;
        return n;
    }
    std::vector<Piece> m_vecPieces;
    uint32_t m_nSerial = 1;
    KOrvanFurnitureManufactDlg* m_pDlg = nullptr;
    KOrvanFurnitureListDlg* m_pList = nullptr;
};

TEST_F(FurnitureManufactWindowTest, TheSampleLayoutBindsAllFortyChildren) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_NE(m_pList, nullptr);
    EXPECT_EQ(m_pDlg->m_vecChild.Count(), KOrvanFurnitureManufactDlg::kChildren);
    EXPECT_NE(m_pDlg->m_pProductName, nullptr) << "the last child bound";
    EXPECT_NE(m_pDlg->m_pTypeCombo, nullptr);
    EXPECT_EQ(m_pDlg->m_pTypeCombo->m_nIndicator, 1);
    EXPECT_EQ(m_pList->m_vecChild.Count(), 8);
    EXPECT_NE(m_pList->m_pScrollBar, nullptr);
    // The picker's icons stand 41 apart from x 22, so the fifth is at 186.
    EXPECT_EQ(m_pList->m_apIcon[4]->m_nX, 22 + 41 * 4);
}

// Grades 1 to 3 offer that many levels and ten types; a grade outside them leaves both combos
// empty. The cases share one window, so going from grade 3 to 4 also shows that the old entries
// are removed.
TEST_F(FurnitureManufactWindowTest, TheLevelComboFollowsTheHouseGrade) {
    ASSERT_NE(m_pDlg, nullptr);
    const struct {
        uint8_t grade;
        int levels, types;
    } cases[] = {{0, 0, 0}, {1, 1, 10}, {2, 2, 10}, {3, 3, 10}, {4, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        Grade(c.grade);
        Open();
        EXPECT_EQ(m_pDlg->m_pLevelCombo->m_vecItems.Count(), c.levels);
        EXPECT_EQ(m_pDlg->m_pTypeCombo->m_vecItems.Count(), c.types);
        // Entry k of the combo stands for level k + 1, so entry 1 reads "Level 2". With fewer than
        // two entries there is nothing to read at that index.
        if (c.levels > 1) EXPECT_EQ(m_pDlg->m_pLevelCombo->m_vecItems[1]->m_strText, KBasicString(u"Level 2"));
    }
}

// The list has 11 rows on screen. Its range is the number of recipes past them, 14 - 11 = 3, and
// its page is the whole screens the recipes fill, 14 / 11 = 1.
TEST_F(FurnitureManufactWindowTest, RecipeListsScrollByTheirCount) {
    ASSERT_NE(m_pDlg, nullptr);
    for (int j = 0; j < 14; ++j) ASSERT_EQ(AddFormula(1, {{30, 1}}), 0);
    for (int j = 0; j < 5; ++j) ASSERT_EQ(AddFormula(2, {{30, 1}}), 0);
    Open();
    EXPECT_EQ(m_pDlg->FormulaCount(), 14);
    EXPECT_EQ(ShownRows(), 11);
    EXPECT_EQ(m_pDlg->m_pScrollBar->m_nRange, 3);
    EXPECT_EQ(m_pDlg->m_pScrollBar->m_nPage, 1);
    // Five steps are made on a range of 3, so the last two must stop at the end and not run past
    // the list.
    for (int j = 0; j < 5; ++j) m_pDlg->OnMouseWheel(-1);
    EXPECT_EQ(m_pDlg->m_nScrollPos, 3) << "recipes 3 to 13";
    EXPECT_EQ(ShownRows(), 11);
    Choose(2);
    // Row 2 plus the scroll position 3.
    EXPECT_EQ(m_pDlg->m_nSelectFormula, 5);
    EXPECT_EQ(m_pDlg->m_apFormulaButton[2]->m_nButtonState, eButtonState_Pressed);
    // The level entry k gives level k + 1: the recipe is cleared, the list back at its top.
    m_pDlg->OnCommand(eCmd_SelChange, intptr_t((0 << 16) | 1));
    EXPECT_EQ(m_pDlg->m_nLevel, 2);
    EXPECT_EQ(m_pDlg->m_nSelectFormula, -1);
    EXPECT_EQ(m_pDlg->m_nScrollPos, 0);
    EXPECT_EQ(ShownRows(), 5);
    EXPECT_EQ(m_pDlg->m_pScrollBar->m_nRange, 0);
    EXPECT_EQ(m_pDlg->m_pScrollBar->m_nPage, 0) << "5 / 11: no page to step";
    // The high half of the value says which combo changed, 0 for the level and 1 for the type,
    // matching the type combo's m_nIndicator. The low half is the entry: a type takes it as it is,
    // 3 for entry 3, while a level adds one.
    m_pDlg->OnCommand(eCmd_SelChange, intptr_t((1 << 16) | 3));
    EXPECT_EQ(m_pDlg->m_nType, 3);
    EXPECT_EQ(ShownRows(), 0) << "no recipe makes a kind-3 piece";
}

// The slots stand 38 apart around x 264. An even number leaves the middle place free, so two slots
// stand at 226 and 302 and not side by side. The four-slot and five-slot layouts have connectors
// at the same places and differ only in the middle picture.
TEST_F(FurnitureManufactWindowTest, MaterialLayoutsBySlotCount) {
    const auto layouts = KOrvanFurnitureManufactDlg::BuildMaterialLayouts();
    const struct {
        std::vector<int> slots;
        std::vector<std::pair<std::u16string, int>> connectors;
    } cases[] = {
        {{264}, {{u"NSKILL.SKI007", 265}}},
        {{226, 302}, {{u"NSKILL.SKI013", 233}, {u"NSKILL.SKI023", 265}, {u"NSKILL.SKI012", 297}}},
        {{226, 264, 302}, {{u"NSKILL.SKI013", 233}, {u"NSKILL.SKI009", 265}, {u"NSKILL.SKI012", 297}}},
        {{188, 226, 302, 340},
         {{u"NSKILL.SKI013", 201}, {u"NSKILL.SKI024", 233}, {u"NSKILL.SKI023", 265}, {u"NSKILL.SKI024", 297},
          {u"NSKILL.SKI012", 329}}},
        {{188, 226, 264, 302, 340},
         {{u"NSKILL.SKI013", 201}, {u"NSKILL.SKI024", 233}, {u"NSKILL.SKI009", 265}, {u"NSKILL.SKI024", 297},
          {u"NSKILL.SKI012", 329}}},
    };
    // The layout for n + 1 materials is at index n. The sizes are asserted before the inner loops
    // index into the layouts, so a short one ends the test and is not read past its end.
    for (size_t n = 0; n < 5; ++n) {
        SCOPED_TRACE(n + 1);
        ASSERT_EQ(layouts[n].vecSlot.size(), cases[n].slots.size());
        for (size_t j = 0; j < cases[n].slots.size(); ++j) {
            EXPECT_EQ(layouts[n].vecSlot[j].x, cases[n].slots[j]);
            EXPECT_EQ(layouts[n].vecSlot[j].y, 81);
        }
        ASSERT_EQ(layouts[n].vecConnector.size(), cases[n].connectors.size());
        for (size_t k = 0; k < cases[n].connectors.size(); ++k) {
            EXPECT_EQ(layouts[n].vecConnector[k].strPicture, KBasicString(cases[n].connectors[k].first));
            EXPECT_EQ(layouts[n].vecConnector[k].pos.x, cases[n].connectors[k].second);
            EXPECT_EQ(layouts[n].vecConnector[k].pos.y, 134);
        }
    }
}

// The recipe needs 5 of item 30. Holding 2 must forbid the slot, grey the recipe and disable the
// agree button; holding 5 or more allows all three. The count shown stops at the need, so 9 held
// shows 5.
TEST_F(FurnitureManufactWindowTest, AShortMaterialGreysTheRecipeAndForbidsItsSlot) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_EQ(m_nItemsLoaded, 0);
    ASSERT_EQ(AddFormula(1, {{30, 5}}), 0);
    // Region 3 is an English one: there the caption record's colour is not
    // taken, so the row's colour must be set on its own.
    const struct {
        int region, held;
        int shown, state, agree;
        uint8_t grey;
    } cases[] = {{0, 2, 2, KItemPicture::eIcon_Forbid, eButtonState_Disabled, 200},
                 {0, 5, 5, KItemPicture::eIcon_None, eButtonState_Normal, 255},
                 {0, 9, 5, KItemPicture::eIcon_None, eButtonState_Normal, 255},
                 {3, 2, 2, KItemPicture::eIcon_Forbid, eButtonState_Disabled, 200},
                 {3, 5, 5, KItemPicture::eIcon_None, eButtonState_Normal, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        SCOPED_TRACE(c.region);
        Region().Set(c.region);
        // Empties the item slots before each case, so items held for the case before do not add to
        // the count this one sets.
        for (int slot = 0; slot < 40; ++slot) m_Main.GetItemAreaMain()->PutItem(slot, 0, 0);
        Hold(30, c.held);
        Open();
        Choose(0);
        KItemPicture* slot = m_pDlg->m_apMaterial[0];
        EXPECT_TRUE(slot->IsVisible());
        EXPECT_EQ(slot->m_wCount, c.shown);
        EXPECT_EQ(slot->m_wMax, 5);
        EXPECT_EQ(slot->m_nIconState, c.state);
        EXPECT_EQ(slot->m_nX, 264);
        EXPECT_EQ(m_pDlg->m_pAgree->m_nButtonState, c.agree);
        // The caption belongs to KTextButton while the array holds base pointers, so the cast must
        // succeed before the colour can be read.
        auto* recipe = dynamic_cast<KTextButton*>(m_pDlg->m_apFormulaButton[0]);
        ASSERT_NE(recipe, nullptr);
        EXPECT_EQ(recipe->m_Caption.m_Color.g, c.grey) << "white, or grey when short";
        EXPECT_EQ(recipe->m_Caption.m_strOriginal, KBasicString(u"Piece")) << "the full name; English regions may cut what is shown";
        EXPECT_EQ(m_pDlg->IsStuffEnough(0), c.held >= 5 ? 1 : 0);
    }
}

// Drawing into the window's picture once a recipe is chosen: the frame of
// position 32 at 2 up and left of the product icon, whatever the frame's own
// place in the layout, and text 2336 centred on the icon's x + 16 at its
// y + 37 in font 14 and white; without a recipe neither.
TEST_F(FurnitureManufactWindowTest, TheProductFrameAndCaptionSitAtTheProductIcon) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_EQ(AddFormula(1, {{30, 1}}), 0);
    KWindowBase* frame = m_pDlg->m_pProductFrame;
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(m_pDlg->m_pProduct, nullptr);
    // The frame may come from the layout without a picture of its own. It is given one with a
    // known name, by which its draw calls are picked out below.
    if (!frame->m_pSpellTile) frame->m_pSpellTile = new KSpellTileFun(frame);
    frame->m_pSpellTile->CutPicSetName(u"NSKILL.SKI005");
    frame->m_pSpellTile->CutPicWidth(36.0f);
    frame->m_pSpellTile->CutPicHeight(36.0f);
    // The frame itself is hidden, so it is not drawn as an ordinary child and the calls counted
    // below are the window's own. Moving it off the corner then shows that its own position is not
    // added to the icon's.
    frame->m_bHidden = 1;
    frame->m_nX = 30;  // away from the window's corner
    frame->m_nY = 40;
    Open();
    EngineTestRenderer renderer;
    // A fixed character width makes the centring exact: "Made" is 4 x 7 = 28 wide, so it starts 14
    // left of the icon's centre.
    renderer.m_fCharWidth = 7.0f;
    // The pass without a recipe has to come first, because the choice made in the second one
    // stays.
    for (bool chosen : {false, true}) {
        SCOPED_TRACE(chosen);
        if (chosen) Choose(0);
        ASSERT_EQ(m_pDlg->m_nSelectFormula, chosen ? 0 : -1);
        // Drops the calls of the pass before, so the counts below belong to this drawing alone.
        renderer.ClearCalls();
        m_pDlg->m_bCacheValid = 0;
        m_pDlg->RenderWindow(KPoint{0, 0}, 0);
        std::vector<RecordingRenderInterface::Call> frames, captions;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"NSKILL.SKI005") frames.push_back(call);
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == u"Made") captions.push_back(call);
        ASSERT_EQ(frames.size(), chosen ? 1u : 0u);
        ASSERT_EQ(captions.size(), chosen ? 1u : 0u);
        if (!chosen) continue;
        const KItemPicture* icon = m_pDlg->m_pProduct;
        EXPECT_EQ(frames[0].args[2], double(icon->m_nX - 2));
        EXPECT_EQ(frames[0].args[3], double(icon->m_nY - 2));
        EXPECT_EQ(captions[0].args[0], double(icon->m_nX + 16 - 14));  // "Made": 4 x 7 wide, half of it
        EXPECT_EQ(captions[0].args[1], double(icon->m_nY + 37));
        EXPECT_EQ(captions[0].args[2], double(0xFFFFFFFFu)) << "white";
        EXPECT_EQ(captions[0].args[5], 14.0);
    }
}

// OnAgree starts the bar and the order goes out from the bar's own tick when it fills. 2.9 seconds
// send nothing and 0.2 more, 3.1 in all, send one order, so the bar takes more than 2.9 and at
// most 3.1 seconds.
TEST_F(FurnitureManufactWindowTest, AgreeRunsTheBarOnceAndSendsOneOrderWhenItFills) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_EQ(AddFormula(1, {{30, 2}}), 0);
    ASSERT_EQ(AddFormula(1, {{30, 1}}), 0);
    Hold(30, 10);
    Open();
    // The second entry of the list is chosen, yet the order below carries number 0. The number
    // sent is therefore not the position in the list, and the two must not be swapped.
    Choose(1);
    Sent().Clear();
    m_pDlg->OnAgree();
    m_pDlg->OnAgree();  // a second click during the bar does nothing
    EXPECT_TRUE(m_pDlg->IsRunning());
    m_pDlg->m_pTimeBar->TickWindow(nullptr, 2.9);
    EXPECT_TRUE(SentOf(0x51).empty());
    Choose(0);  // ignored while the bar runs
    EXPECT_EQ(m_pDlg->m_nSelectFormula, 1);
    m_pDlg->m_pTimeBar->TickWindow(nullptr, 0.2);
    const auto orders = SentOf(0x51);
    ASSERT_EQ(orders.size(), 1u);
    // Level 1, recipe 0 (the first recipe making 501), no piece, the main player's id.
    EXPECT_EQ(orders[0], (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_FALSE(m_pDlg->IsRunning());
    EXPECT_EQ(m_pDlg->m_pAgree->m_nButtonState, eButtonState_Disabled) << "until the result refreshes";
    // The result refreshes the window. No item was taken in this test, so the 10 held still cover
    // the recipe and the button comes back enabled.
    ASSERT_EQ(Receive(82, {1}), 0);
    EXPECT_EQ(m_pDlg->m_pAgree->m_nButtonState, eButtonState_Normal);
    // Escape during the bar stops it: nothing is sent, the function ends.
    Sent().Clear();
    m_pDlg->OnAgree();
    m_pDlg->OnCancel();
    // Longer than a full run, so a bar that was still going after the cancel would have sent its
    // order here.
    m_pDlg->m_pTimeBar->TickWindow(nullptr, 5.0);
    EXPECT_TRUE(SentOf(0x51).empty());
    EXPECT_TRUE(m_pDlg->IsHidden());
}

// A filled bar whose recipe can no longer be read sends no order but
// still ends the run: the window does not stay "running" (every control
// ignored) until it is closed.
TEST_F(FurnitureManufactWindowTest, ABarFilledForARecipeNoLongerReadEndsTheRunWithoutAnOrder) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_EQ(AddFormula(1, {{30, 1}}), 0);
    Hold(30, 10);
    Open();
    Choose(0);
    Sent().Clear();
    m_pDlg->OnAgree();
    ASSERT_TRUE(m_pDlg->IsRunning());
    // Written straight into the window because Choose is ignored during the run. The list holds
    // one recipe, so number 7 cannot be found when the bar fills.
    m_pDlg->m_nSelectFormula = 7;  // no recipe 7 in the list
    m_pDlg->m_pTimeBar->TickWindow(nullptr, 3.1);
    EXPECT_TRUE(SentOf(0x51).empty());
    EXPECT_FALSE(m_pDlg->IsRunning());
    Choose(0);
    EXPECT_EQ(m_pDlg->m_nSelectFormula, 0) << "the formula buttons answer again";
}

// The manufacture answer: made (1) and failed (4) play the making
// family's effect over the main player, named by region; the refusals
// play nothing. A result past 5 shows only a debug line, and only at the
// most detailed debug level (1), not at the "!Debug" command's 13.
TEST_F(FurnitureManufactWindowTest, TheAnswerPlaysItsEffectOverTheMainPlayerByRegion) {
    struct SCase {
        int32_t region;
        uint8_t result;
        const char16_t* effect;
    };
    const SCase cases[] = {{0, 1, u"SYSTEM.SUCCESS"},    {0, 4, u"SYSTEM.FAILURE"},    {4, 1, u"SYSTEM.SUCCESSBCN"},
                           {4, 4, u"SYSTEM.FAILUREBCN"}, {6, 1, u"SYSTEM.SUCCESSTR"},  {6, 4, u"SYSTEM.FAILURETR"},
                           {0, 2, u""},                  {0, 3, u""},                  {0, 0, u""}};
    for (const SCase& c : cases) {
        // The region picks the effect's name: plain for 0, ending in BCN for 4 and in TR for 6.
        Region().Set(c.region);
        // Cleared before each answer, so an empty name afterwards means that this answer played
        // nothing; otherwise the effect of the case before would still stand there.
        m_Main.ItemState().m_strLastCraftingEffect = KBasicString();
        ASSERT_EQ(Receive(82, {c.result}), 0);
        EXPECT_EQ(std::u16string(m_Main.ItemState().m_strLastCraftingEffect.View()), std::u16string(c.effect))
            << c.region << " " << int32_t(c.result);
    }
    Region().Set(0);
    ChatWindowLines chat(UI());
    // Discards the chat lines left by the answers above, so the first debug level is judged by its
    // own output. Take also empties the lines between the levels.
    chat.Take();
    const struct {
        int32_t level;
        bool shown;
    } levels[] = {{kDebugMessageLevelOff, false}, {kDebugMessageLevelOn, false}, {1, true}};
    for (const auto& l : levels) {
        DebugLevel().Set(l.level);
        m_Main.ItemState().m_strLastCraftingEffect = KBasicString();
        ASSERT_EQ(Receive(82, {9}), 0);
        EXPECT_TRUE(m_Main.ItemState().m_strLastCraftingEffect.IsEmpty());
        EXPECT_EQ(chat.Take(), l.shown ? std::vector<std::u16string>{u"Debug：S2CFurnitureManufact() byRetval=9"}
                                       : std::vector<std::u16string>{})
            << l.level;
    }
}

// The recipe number has one byte in the order, so 255 is the last that fits. Cut down to a byte,
// 256 would become 0 and -1 would become 255, each ordering a different recipe; the order is
// refused and logged instead.
TEST_F(FurnitureManufactWindowTest, TheOrderRefusesRecipeNumbersPastItsByte) {
    const struct {
        int level, number;
        bool piece, sent;
    } cases[] = {{1, 0, false, true}, {3, 255, true, true}, {1, 256, false, false}, {1, -1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        KLogCapture log;
        // Bytes 0 and 1 are the level and recipe number, byte 2 the piece's slot, 4-5 its
        // furniture id, 6-7 its number, and 8-15 the player's id, all low byte first. So 0x0302
        // puts 2 in byte 4 and 0x0504 puts 5 in byte 7.
        uint8_t order[16] = {};
        const bool sent = KOrvanFurnitureManufactDlg::FillOrder(order, c.level, c.number, c.piece, 6, 0x0302, 0x0504,
                                                                0x1122334455667788ull);
        EXPECT_EQ(sent, c.sent);
        if (!sent) {
            EXPECT_TRUE(log.Contains(u"does not fit the order"));
            continue;
        }
        EXPECT_EQ(order[0], c.level);
        EXPECT_EQ(order[1], uint8_t(c.number));
        // The piece's values are passed in all cases, but without a piece its fields must stay 0,
        // so a recipe that takes none does not name one to the server.
        EXPECT_EQ(order[2], c.piece ? 6 : 0);
        EXPECT_EQ(order[4], c.piece ? 2 : 0);
        EXPECT_EQ(order[7], c.piece ? 5 : 0);
        EXPECT_EQ(order[8], 0x88);
        EXPECT_EQ(order[15], 0x11);
    }
}

// Follows one order through both windows: the recipe's piece slot opens the picker, the picker's
// agree hands slot, id and list index back, and only then can the order be sent. The piece slot
// comes after the two materials, so the three-slot layout at 226, 264 and 302 is used.
TEST_F(FurnitureManufactWindowTest, ARecipeTakingAPieceOpensThePickerWithOnlyAcceptedStoredPieces) {
    ASSERT_NE(m_pDlg, nullptr);
    ASSERT_NE(m_pList, nullptr);
    ASSERT_EQ(AddFormula(1, {{30, 1}, {10, 1}}, "301"), 0);
    Hold(30, 3);
    m_Main.GetItemAreaMain()->PutItem(5, 10, 1);
    // Kind list 2: two stored 301, one placed 301, two stored 302.
    m_vecPieces = {{301, 3, 1, 0}, {302, 1, 1, 1}, {301, 4, 0, 2}, {301, 5, 1, 3}, {302, 1, 1, 4}};
    Open();
    Choose(0);
    ASSERT_TRUE(m_pDlg->m_apMaterial[2]->IsVisible());
    EXPECT_EQ(m_pDlg->m_apMaterial[0]->m_nX, 226);
    EXPECT_EQ(m_pDlg->m_apMaterial[1]->m_nX, 264);
    EXPECT_EQ(m_pDlg->m_apMaterial[2]->m_nX, 302);
    EXPECT_EQ(m_pDlg->m_apMaterial[2]->m_dwItemId, 0u);
    EXPECT_EQ(m_pDlg->m_pAgree->m_nButtonState, eButtonState_Disabled) << "no piece chosen yet";
    KFormattedTextData* data = nullptr;
    ASSERT_EQ(m_pDlg->QueryTipData(nullptr, &data, nullptr, nullptr, 2), 0);
    EXPECT_EQ(TipText(*m_pDlg->m_pTip), u"Choose a piece|from the storage");

    // Material slot 2 is the one for the piece, and clicking it opens the picker for the chosen
    // recipe.
    m_pDlg->OnCommand(0x70001, 2);
    ASSERT_FALSE(m_pList->IsHidden());
    EXPECT_EQ(m_pList->m_nKindList, 2);
    // An index holds the icon's slot in the high half and the list index in the low half, so icon
    // 2 has 2 << 16 | 2 = 131074. The 302 pieces are not accepted and leave -1 at their places;
    // the others do not move up.
    const int32_t expected[5] = {int32_t(0 << 16 | 0), -1, int32_t(2 << 16 | 2), int32_t(3 << 16 | 3), -1};
    for (int s = 0; s < 5; ++s) EXPECT_EQ(m_pList->m_apIcon[s]->m_nIndex, expected[s]) << s;
    // The placed 301 is listed because its kind is accepted, but it is marked forbidden. Clicking
    // it below must leave both the selection and the agree button as they were.
    EXPECT_EQ(m_pList->m_apIcon[2]->m_nIconState, KItemPicture::eIcon_Forbid);
    EXPECT_EQ(m_pList->QueryTipData(nullptr, &data, nullptr, nullptr, expected[2]), 1) << "a placed piece has no tip";
    EXPECT_EQ(m_pList->QueryTipData(nullptr, &data, nullptr, nullptr, expected[3]), 0);
    m_pList->OnCommand(0x70001, expected[2]);
    EXPECT_EQ(m_pList->m_nSelectIndex, -1);
    EXPECT_EQ(m_pList->m_pAgree->m_nButtonState, eButtonState_Disabled);
    m_pList->OnCommand(0x70001, expected[3]);
    EXPECT_EQ(m_pList->m_nSelectIndex, 3);
    EXPECT_EQ(m_pList->m_pAgree->m_nButtonState, eButtonState_Normal);
    m_pList->OnAgree();
    EXPECT_TRUE(m_pList->IsHidden());
    EXPECT_EQ(m_pList->m_pRecipe, nullptr) << "the recipe reference goes with the hide";
    EXPECT_EQ(m_pDlg->m_nChosenSlot, 3);
    EXPECT_EQ(m_pDlg->m_wChosenFurnitureID, 301);
    EXPECT_EQ(m_pDlg->m_nChosenListIndex, 3);
    EXPECT_EQ(m_pDlg->m_pAgree->m_nButtonState, eButtonState_Normal);
    ASSERT_EQ(m_pDlg->QueryTipData(nullptr, &data, nullptr, nullptr, 2), 0);

    Sent().Clear();
    m_pDlg->OnAgree();
    m_pDlg->m_pTimeBar->TickWindow(nullptr, 3.5);
    const auto orders = SentOf(0x51);
    ASSERT_EQ(orders.size(), 1u);
    // Level 1, recipe number 0, slot 3, a zero byte, furniture id 301 (0x012D, so 0x2D, 1) and the
    // piece's number 5. The slot, id and number are those of the piece chosen in the picker.
    EXPECT_EQ(std::vector<uint8_t>(orders[0].begin(), orders[0].begin() + 8),
              (std::vector<uint8_t>{1, 0, 3, 0, 0x2D, 1, 5, 0}));
    // Once the order is sent the piece counts as spent. Both references to it must go together, or
    // a second order could name it again.
    EXPECT_EQ(m_pDlg->m_nChosenListIndex, -1) << "the list index goes with the piece";
    EXPECT_EQ(m_pDlg->m_nChosenSlot, -1);
}

// The picker scrolls by whole pages of five. The range is the number of pages after the first, so
// 10 pieces give 1 and 11 give 2, and the last page holds the rest: 2 of 7, 1 of 11.
TEST_F(FurnitureManufactWindowTest, ThePickerPagesFivePiecesAndScrollingClearsItsChoice) {
    ASSERT_NE(m_pList, nullptr);
    ASSERT_EQ(AddFormula(1, {{30, 1}}, "302"), 0);
    const SFurnitureManufactData* recipe = nullptr;
    ASSERT_EQ(m_pFormulas->GetManufactDataByIDIndex(1, 0, 0, recipe), 0);
    const struct {
        int pieces, range, onLastPage;
    } cases[] = {{5, 0, 5}, {6, 1, 1}, {7, 1, 2}, {10, 1, 5}, {11, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces);
        EXPECT_EQ(KOrvanFurnitureListDlg::ScrollRange(c.pieces), c.range);
        ASSERT_EQ(List(0, 0, Pieces(c.pieces, 302)), 0);
        // The test sets the kind list and the recipe itself, before the window is shown, because
        // the manufacture window is not used to open the picker here. Closing resets the kind list
        // to 0, so both are set again for each case.
        m_pList->m_nKindList = 2;
        m_pList->m_pRecipe = recipe;
        m_pList->ShowWindow(eShow_Show, 0);
        EXPECT_EQ(m_pList->m_pScrollBar->m_nRange, c.range);
        m_pList->OnCommand(0x70001, m_pList->m_apIcon[0]->m_nIndex);
        EXPECT_EQ(m_pList->m_nSelectIndex, 0);
        // With five pieces the range is 0 and this reports position 0 again. The choice is cleared
        // all the same, so it is the notification that clears it and not a change of page.
        m_pList->OnScrollBarNotify(c.range);
        EXPECT_EQ(m_pList->m_nSelectIndex, -1);
        EXPECT_EQ(m_pList->m_pAgree->m_nButtonState, eButtonState_Disabled);
        int shown = 0;
        for (KItemPicture* icon : m_pList->m_apIcon) shown += icon->IsVisible() ? 1 : 0;
        EXPECT_EQ(shown, c.onLastPage);
        m_pList->OnClose();
        EXPECT_TRUE(m_pList->IsHidden());
        EXPECT_EQ(m_pList->m_nKindList, 0);
    }
}

// The query returns 0 for both grades. At grade 1 the text is empty, so a caller cannot tell from
// the result whether there is anything to show.
TEST_F(FurnitureManufactWindowTest, ThePickersLevelTipFormatsItsOneNumber) {
    ASSERT_NE(m_pList, nullptr);
    const struct {
        uint8_t grade;
        std::u16string text;
    } cases[] = {{1, u""}, {3, u"Next level needs 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        Grade(c.grade);
        KFormattedTextData* data = nullptr;
        EXPECT_EQ(m_pList->QueryTipData(nullptr, &data, nullptr, nullptr, KOrvanFurnitureListDlg::kLevelTip), 0);
        EXPECT_EQ(TipText(*m_pList->m_pTip), c.text);
    }
}

// A fault inside a refresh of the storage, manufacture or picker window
// leaves the window's operation in the exception history on its way out.

TEST(FurnitureWindowGuardsTest, AThrowingRefreshIsRecordedInTheExceptionHistory) {
    // These windows are made directly, with no fixture and no sample layout, so they have none of
    // the bound children or guild lists that the tests above rely on.
    SFailsWhenDirty<KOrvanFurnitureStorageMainDlg> storage;
    SFailsWhenDirty<KOrvanFurnitureManufactDlg> manufacture;
    SFailsWhenDirty<KOrvanFurnitureListDlg> picker;
    // Each entry pairs the name expected in the history with the call that must leave it there.
    // The names are plain text, so renaming one of these operations means changing its entry here
    // as well.
    ExpectEachOperationRecorded(
        {
            {u"KOrvanFurnitureStorageMainDlg::RefreshSelectIcon", [&] { storage.RefreshSelectIcon(); }},
            {u"KOrvanFurnitureStorageMainDlg::RefreshBtnState", [&] { storage.RefreshBtnState(); }},
            {u"KOrvanFurnitureManufactDlg::ClearFormula", [&] { manufacture.ClearFormula(); }},
            {u"KOrvanFurnitureManufactDlg::UpdateFurnitureLev", [&] { manufacture.UpdateFurnitureLev(1); }},
            {u"KOrvanFurnitureManufactDlg::UpdateFixRenderString", [&] { manufacture.UpdateFixRenderString(); }},
            {u"KOrvanFurnitureManufactDlg::ClearAllData", [&] { manufacture.ClearAllData(); }},
            {u"KOrvanFurnitureListDlg::RefreshSelectIcon", [&] { picker.RefreshSelectIcon(); }},
            {u"KOrvanFurnitureListDlg::UpdateList", [&] { picker.UpdateList(); }},
        },
        kOperationFault);
}

}  // namespace
