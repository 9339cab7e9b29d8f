// The list control: its layout attributes and children, the row layout and
// scrolling, selection of wholly visible rows, the callbacks and their order,
// keys and Escape, the fatal index errors, drawing in the two render modes,
// and layouts without the optional children.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "ListTestSupport.h"
#include "ui/KLayoutReader.h"
#include "WindowTestSupport.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "ui/KListCtrl.h"
#include "ui/KTip.h"
#include "ui/KScrollBar.h"

namespace {

// A list at (10, 10) in a dialog at (100, 100): 200 x 100, columns 60 and
// 50, a bar seeing 5 rows, the four pictures named PIC.HOVER, PIC.SELECT
// (both 180 x 20) and PIC.BACK.
const std::string kListCtrlTestLayout =
    "<L X=\"10\" Y=\"10\" Width=\"200\" Height=\"100\" SetColumnWidthNumber=\"2\" Column0Width=\"60\""
    " Column1Width=\"50\" HoverPic=\"PIC.HOVER\" HoverPicWidth=\"180\" HoverPicHeight=\"20\""
    " SelectPic=\"PIC.SELECT\" SelectPicWidth=\"180\" SelectPicHeight=\"20\">"
    "<Child Kind=\"KSimplePicture\"/><Child Kind=\"KSimplePicture\"/>"
    "<Child Kind=\"KScrollBar\" X=\"184\" Width=\"16\" Height=\"100\" ViewRange=\"5\"/>"
    "<Child Kind=\"KSimplePicture\" Width=\"180\" Height=\"20\" CutPicSet=\"PIC.BACK\"/></L>";

class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Region.Set(0);
        m_renderer.m_fCharWidth = 7.0f;
        m_renderer.m_fFontHeight = 14.0f;
        m_ui.Layouts({{8, 0, 8}});  // group 0 holds the shared tip
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 300, 300, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
    }
    void TearDown() override {
        CInputManager::Instance()->m_byInputState = 0;
    }
    // The standard list with rows "R0".. of height 20, each two labels.
    KListCtrl* List(int32_t rows, const std::string& layout = kListCtrlTestLayout) {
        KListCtrl* list = MakeListFromLayout(m_pDialog, layout);
        if (!list) return nullptr;
        for (int32_t i = 0; i < rows; ++i) {
            KListItem* row = list->AddItem(KBasicString(u"R") + KBasicString(std::u16string_view(u"0123456789").substr(size_t(i % 10), 1)),
                                           KBasicString(), 0, 0, 20, 0);
            static_cast<KListItemLabel*>(row->AddContent(eListContent_Label, -1))->SetLabel(KBasicString(u"a"));
            static_cast<KListItemLabel*>(row->AddContent(eListContent_Label, -1))->SetLabel(KBasicString(u"b"));
        }
        return list;
    }
    // The screen point at (x, y) of row r's content, with the list unscrolled.
    static KPoint RowPoint(int32_t r, int32_t x = 20, int32_t y = 5) { return KPoint{110 + x, 110 + r * 20 + y}; }
    void Move(const KPoint& p) {
        m_ui.Cursor(p.x, p.y);
        m_ui.Manager()->OnMouseMove(p, 0, 0);
    }
    void Press(const KPoint& p) {
        Move(p);
        m_ui.Manager()->OnLButtonDown(p);
    }
    void Release(const KPoint& p) {
        Move(p);
        m_ui.Manager()->OnLButtonUp(p);
    }

    EngineTestRenderer m_renderer;
    WindowTestScope m_ui;
    KTestDialog* m_pDialog = nullptr;
    RegionScope m_Region;
};

}  // namespace

TEST_F(ListCtrlTest, LayoutTakesItsFourChildrenAndAppliesThePicturesOnceTheyExist) {
    KListCtrl* list = List(0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_vecChild.Count(), 4);
    EXPECT_EQ(list->m_pHoverPic, list->m_vecChild[0]);
    EXPECT_EQ(list->m_pSelectPic, list->m_vecChild[1]);
    EXPECT_EQ(static_cast<KWindowBase*>(list->m_pScrollBar), list->m_vecChild[2]);
    EXPECT_EQ(list->m_pItemBackPic, list->m_vecChild[3]);
    EXPECT_EQ(list->m_pHoverPic->m_pSpellTile->AccessCutPic()->m_strPicName, u"PIC.HOVER");
    EXPECT_EQ(list->m_pSelectPic->m_pSpellTile->AccessCutPic()->m_strPicName, u"PIC.SELECT");
    EXPECT_EQ(list->m_pHoverPic->m_nWidth, 180);
    EXPECT_EQ(list->m_pSelectPic->m_nHeight, 20);
    EXPECT_EQ(list->m_vecColumnWidth.Count(), 2);
    EXPECT_EQ(list->m_pScrollBar->m_bHidden, 0);
    EXPECT_EQ(list->m_pHoverPic->m_bHidden, 1);  // pictures are drawn by the list, never as children
}

TEST_F(ListCtrlTest, LayoutAttributesTable) {
    // "SetColumnWidthNumber" 3 with only column 1: widths 0 and that value.
    KListCtrl* columns = MakeListFromLayout(m_pDialog, "<L SetColumnWidthNumber=\"3\" Column1Width=\"40\"/>");
    ASSERT_NE(columns, nullptr);
    ASSERT_EQ(columns->m_vecColumnWidth.Count(), 2);
    EXPECT_EQ(columns->m_vecColumnWidth[0], 0);
    EXPECT_EQ(columns->m_vecColumnWidth[1], 40);

    // "CallbackDefault" absent installs the default key callback; 0 leaves
    // none, and keys then answer 0.
    KListCtrl* absent = List(3, "<L Width=\"200\" Height=\"100\"/>");
    ASSERT_TRUE(absent->m_pfnKeyDown);
    KListCtrl* off = MakeListFromLayout(m_pDialog, "<L CallbackDefault=\"0\" Width=\"200\" Height=\"100\"/>");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->m_pfnKeyDown);
    EXPECT_EQ(off->OnKey(200), 0);

    // "NoScroll" hides the bar the list holds when it is read (a fresh
    // list takes its bar only in InitWindow); "ItemSpace", "ColumnSpace" and
    // "SelectWholeLine" are kept; a huge column count is bounded.
    KLogCapture log;
    KListCtrl* other = MakeListFromLayout(
        m_pDialog, "<L NoScroll=\"1\" ItemSpace=\"3\" ColumnSpace=\"4\" SelectWholeLine=\"1\" "
                   "SetColumnWidthNumber=\"2000000000\"><Child Kind=\"KSimplePicture\"/>"
                   "<Child Kind=\"KSimplePicture\"/><Child Kind=\"KScrollBar\" Width=\"16\" Height=\"50\"/></L>");
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other->m_pScrollBar, nullptr);
    EXPECT_EQ(other->m_pScrollBar->m_bHidden, 0);
    EXPECT_EQ(other->m_nItemSpace, 3);
    EXPECT_EQ(other->m_nColumnSpace, 4);
    EXPECT_EQ(other->m_bSelectWholeLine, 1);
    EXPECT_TRUE(log.Contains(u"\"SetColumnWidthNumber\""));
}

TEST_F(ListCtrlTest, NoScrollHidesTheBarHeldWhenTheValueIsRead) {
    struct Case {
        const char* attribute;
        bool readAgain;  // read once more after InitWindow took the bar
        int32_t hidden;
    };
    const Case cases[] = {
        {"", false, 0},
        {"NoScroll=\"0\"", false, 0},
        {"NoScroll=\"1\"", false, 0},  // no bar held yet: nothing to hide
        {"", true, 0},
        {"NoScroll=\"0\"", true, 0},
        {"NoScroll=\"1\"", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.attribute << " " << c.readAgain);
        const std::string layout = std::string("<L Width=\"200\" Height=\"100\" ") + c.attribute +
                                   "><Child Kind=\"KSimplePicture\"/><Child Kind=\"KSimplePicture\"/>"
                                   "<Child Kind=\"KScrollBar\" Width=\"16\" Height=\"50\"/></L>";
        KListCtrl* list = MakeListFromLayout(m_pDialog, layout);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->m_pScrollBar, nullptr);
        if (c.readAgain) {
            TiXmlDocument document;
            ASSERT_TRUE(LayoutParseText(document, (std::string("<L ") + c.attribute + "/>").c_str(), u"again"));
            list->XMLSetProperties(document.RootElement());
        }
        EXPECT_EQ(list->m_pScrollBar->m_bHidden, c.hidden);
        list->InitWindow();  // a later InitWindow changes nothing
        EXPECT_EQ(list->m_pScrollBar->m_bHidden, c.hidden);
    }
}

TEST_F(ListCtrlTest, DefaultKeysMoveTheHoverAndSelectAndStopAtTheLastRow) {
    KListCtrl* list = List(3);
    ListCallbackLog log;
    list->SetItemClickCallback(
        [&log](KListCtrl* c, int32_t row) { log.m_vecEvents.push_back("ItemClick " + std::to_string(row)); });
    EXPECT_EQ(list->OnKey(208), 1);  // nothing hovered nor pressed: nothing moves
    EXPECT_TRUE(log.m_vecEvents.empty());
    list->m_nPressedItem = 0;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(list->OnKey(208), 1);
    // Each move scrolls through the bar, which takes the hover from the
    // cursor again: the pressed row carries the keys on.
    EXPECT_EQ(list->m_nPressedItem, 2);
    EXPECT_EQ(list->GetSelectItemIndex(), 2);
    EXPECT_EQ(log.m_vecEvents,
              (std::vector<std::string>{"ItemClick 1", "ItemClick 2", "ItemClick 2", "ItemClick 2"}));
    EXPECT_EQ(list->OnKey(200), 1);
    EXPECT_EQ(list->GetSelectItemIndex(), 1);
    list->m_nHoverItem = 0;
    EXPECT_EQ(list->OnKey(57), 1);  // Space selects the hovered row and clicks it
    EXPECT_EQ(list->GetSelectItemIndex(), 0);
    EXPECT_EQ(log.m_vecEvents.back(), "ItemClick 0");
}

TEST_F(ListCtrlTest, RowsStackAndTheScrollOffsetCountsWholeRowsWithoutSpacing) {
    KListCtrl* list = List(12);
    ASSERT_NE(list->m_pScrollBar, nullptr);
    list->SetItemSpacing(4);
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(list->m_vecItems[i]->m_nY, i * 24);
    EXPECT_EQ(list->m_pScrollBar->m_nRange, 12 - 5);
    list->SetScrollPosition(3);
    EXPECT_EQ(list->m_nScrollOffset, 60);  // three heights of 20, no spacing
    list->SetScrollPosition(100);          // at most the range
    EXPECT_EQ(list->m_pScrollBar->GetPosition(), 7);

    // The wheel: one row a notch, bounded by 0 and the range.
    list->SetScrollPosition(6);
    list->OnMouseWheel(-120);
    list->OnMouseWheel(-120);
    EXPECT_EQ(list->m_pScrollBar->GetPosition(), 7);
    for (int i = 0; i < 9; ++i) list->OnMouseWheel(120);
    EXPECT_EQ(list->m_pScrollBar->GetPosition(), 0);

    // A selected row near the end keeps the last page in view.
    list->SelectItemIgnoreScrollView(10, 1, 1);
    list->Reposition();
    EXPECT_EQ(list->m_pScrollBar->GetPosition(), 7);

    // A picture of width 0 and height 42 makes a row 42 high.
    KListItem* tall = list->AddItem(KBasicString(), KBasicString(u"PIC"), 0, 42, 0, 0);
    EXPECT_EQ(tall->GetHeight(), 42);
}

TEST_F(ListCtrlTest, OnlyWhollyVisibleRowsAreSelectedAndTheSelectionReadsBack) {
    KListCtrl* list = List(10);
    KVector<int32_t> out;
    out.PushBack(77);
    EXPECT_EQ(list->GetSelectItemIndex(), -1);
    EXPECT_EQ(list->GetSelectItemIndex(out), KListCtrl::kNothingSelected);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0], 77);  // left unchanged

    list->m_nScrollOffset = 10;  // row 0 half out at the top, row 5 half in at the bottom
    EXPECT_EQ(list->SelectItem(0, 1, 1), 0);
    EXPECT_EQ(list->SelectItem(5, 1, 1), 0);
    EXPECT_EQ(list->GetSelectItemIndex(), -1);
    EXPECT_EQ(list->SelectItem(3, 1, 1), 1);
    EXPECT_EQ(list->SelectItem(1, 1, 0), 1);
    EXPECT_EQ(list->GetSelectItemIndex(), 1);
    EXPECT_EQ(list->GetSelectItemIndex(out), 0);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(list->SelectItem(2, 1, 1), 1);  // exclusive
    EXPECT_EQ(list->GetSelectItemIndex(out), 0);
    EXPECT_EQ(out.Count(), 1);
    EXPECT_EQ(list->m_nHoverItem, 2);
}

TEST_F(ListCtrlTest, CallbackOrderOfClickDoubleClickAndPressHereReleaseThere) {
    KListCtrl* list = List(4);
    ListCallbackLog log;
    log.Attach(list);
    log.AttachRows(list);
    // The pressed row as the column-click callback sees it: the row's click
    // runs before the pressed row is forgotten.
    std::vector<int32_t> pressedInColumn;
    KListCtrl::ColumnClickFn logged = list->m_pfnColumnClick;
    list->SetColumnClickCallback([&pressedInColumn, logged](KListCtrl* control, int32_t column) {
        pressedInColumn.push_back(control->m_nPressedItem);
        logged(control, column);
    });

    struct Case {
        const char* name;
        std::vector<int> steps;  // 0 press, 1 release, 2 double click; on row steps[i + 1]
        std::vector<std::string> events;
        int32_t pressedAfter;
        std::vector<int32_t> pressedInColumn;
    } const cases[] = {
        {"click", {0, 2, 1, 2}, {"ItemClick 2", "Content 2", "Column 0", "Row 2"}, -1, {2}},
        {"double click", {2, 1}, {"ItemDBClick 1", "Content 1", "Column 0", "RowDB 1"}, -1, {1}},
        {"press here, release there", {0, 1, 1, 3}, {"ItemClick 1"}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->m_nPressedItem = -1;
        log.m_vecEvents.clear();
        pressedInColumn.clear();
        for (size_t i = 0; i + 1 < c.steps.size(); i += 2) {
            const KPoint p = RowPoint(c.steps[i + 1]);
            if (c.steps[i] == 0) Press(p);
            if (c.steps[i] == 1) Release(p);
            if (c.steps[i] == 2) {
                Move(p);
                list->OnLButtonDBClick(list->GetParentPos(), p);
            }
        }
        std::vector<std::string> got;
        for (const std::string& e : log.m_vecEvents)
            if (e.rfind("Hover", 0) != 0) got.push_back(e);
        EXPECT_EQ(got, c.events);
        EXPECT_EQ(list->m_nPressedItem, c.pressedAfter);
        EXPECT_EQ(pressedInColumn, c.pressedInColumn);
    }
    // A click in the second column reaches that column only.
    list->m_nPressedItem = -1;
    log.m_vecEvents.clear();
    Press(RowPoint(0, 80));
    Release(RowPoint(0, 80));
    std::vector<std::string> got;
    for (const std::string& e : log.m_vecEvents)
        if (e.rfind("Hover", 0) != 0) got.push_back(e);
    EXPECT_EQ(got, (std::vector<std::string>{"ItemClick 0", "Content 0", "Column 1", "Row 0"}));
}

TEST_F(ListCtrlTest, ShiftPressRecordsNothingAndAPlainPressFocuses) {
    KListCtrl* list = List(3);
    CInputManager::Instance()->m_byInputState = 0x40;
    Press(RowPoint(1));
    EXPECT_EQ(list->m_nPressedItem, -1);
    EXPECT_NE(KWindowManager::GetFocus(), list);
    CInputManager::Instance()->m_byInputState = 0;
    Press(RowPoint(1));
    EXPECT_EQ(list->m_nPressedItem, 1);
    EXPECT_EQ(KWindowManager::GetFocus(), list);
}

TEST_F(ListCtrlTest, EscapeReachesTheDialogOnce) {
    // In the dialog itself the default key callback hands it the key.
    KListCtrl* direct = List(2);
    direct->ObtainFocus();
    m_ui.ClearEvents();
    m_ui.Manager()->OnKeyDown(1);
    std::vector<std::string> events = m_ui.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "D.Key"), 1) << ::testing::PrintToString(events);

    // Inside a page of the dialog the list gives the dialog the key focus
    // and the key.
    KWindowBase* page = m_pDialog->AddClientWindow(u"KWindowBase", 0, 0, 300, 300, 0, 1);
    KListCtrl* nested = MakeListFromLayout(page, "<L CallbackDefault=\"0\" Width=\"100\" Height=\"100\"/>");
    ASSERT_NE(nested, nullptr);
    nested->ObtainFocus();
    m_ui.ClearEvents();
    EXPECT_EQ(nested->OnKey(1), m_pDialog->OnKey(1));
    events = m_ui.Events();
    EXPECT_EQ(KWindowManager::GetFocus(), m_pDialog);
    EXPECT_GE(std::count(events.begin(), events.end(), "D.Key"), 1);
}

TEST_F(ListCtrlTest, RowIndexesPast255AreReachedAndBadIndexesAreFatal) {
    KListCtrl* list = List(0);
    for (int32_t i = 0; i < 301; ++i) list->AddItem(KBasicString(), KBasicString(), 0, 0, 1, 0);
    EXPECT_EQ(list->GetListItem(300), list->m_vecItems[300]);
    EXPECT_EQ(list->GetItemOriginalOrdinal(300), 300);
    struct Case {
        int32_t index;
        bool ordinal;
        const char16_t* text;
    } const cases[] = {{301, false, u"FATAL ERROR! (at :3486)"},
                       {-1, false, u"FATAL ERROR! (at :3486)"},
                       {301, true, u"LISTCTRL ERROR (at :3138)"}};
    for (const Case& c : cases) {
        KLogCapture log;
        const char16_t* thrown = nullptr;
        try {
            if (c.ordinal) list->GetItemOriginalOrdinal(c.index);
            else list->GetListItem(c.index);
        } catch (const char16_t* text) {
            thrown = text;
        }
        ASSERT_NE(thrown, nullptr);
        EXPECT_EQ(std::u16string(thrown), c.text);
    }
}

TEST_F(ListCtrlTest, HoverCallbackFiresOnChangeOutsideTheEnglishRegionsAndEveryMoveInThem) {
    KListCtrl* list = List(4);
    ListCallbackLog log;
    log.Attach(list);
    for (int32_t region : {0, 3}) {
        SCOPED_TRACE(region);
        m_Region.Set(region);
        Move(RowPoint(0));
        log.m_vecEvents.clear();
        Move(RowPoint(1));
        Move(RowPoint(1, 22));
        const size_t english = region == 3 ? 2u : 1u;
        // In the English regions every move calculates the hover twice.
        EXPECT_EQ(log.m_vecEvents.size(), region == 3 ? 4u : english);
        EXPECT_EQ(log.m_vecEvents.front(), "Hover 1");
    }
    // A partly visible row is not hovered.
    m_Region.Set(0);
    list->m_nScrollOffset = 10;
    Move(KPoint{130, 112});
    EXPECT_EQ(list->m_nHoverItem, -1);
}

TEST_F(ListCtrlTest, ModeOneDrawsVisibleRowsWithTheirPicturesAndEachFrameOnlyTheHover) {
    KListCtrl* list = List(7);
    list->SelectItem(1, 1, 1);
    list->SetHoverPicIdx(1, 3);
    m_renderer.ClearCalls();
    list->RenderWindow(KPoint{0, 0}, 1);
    std::vector<double> backY, selectY;
    for (const auto& call : m_renderer.Calls("DrawTileName")) {
        if (call.text == u"PIC.BACK") backY.push_back(call.args[3]);
        if (call.text == u"PIC.SELECT") selectY.push_back(call.args[3]);
    }
    // Rows 0 to 4 are wholly visible; 1 and 3 carry the selection picture.
    EXPECT_EQ(backY, (std::vector<double>{90, 50, 10}));  // the list stands at y 10
    EXPECT_EQ(selectY, (std::vector<double>{70, 30}));
    size_t rowTexts = 0;
    for (const auto& call : m_renderer.Calls("DrawText"))
        if (call.text.size() == 2 && call.text[0] == u'R') ++rowTexts;
    EXPECT_EQ(rowTexts, 5u);
    EXPECT_EQ(m_renderer.Count("DrawTextOutline"), 0u);

    // Another mode: only the hover picture, at the hovered row.
    list->m_nHoverItem = -1;
    m_renderer.ClearCalls();
    list->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(m_renderer.Count("DrawTileName"), 0u);
    list->m_nHoverItem = 2;
    list->RenderWindow(KPoint{0, 0}, 0);
    const std::vector<RecordingRenderInterface::Call> hover = m_renderer.Calls("DrawTileName");
    ASSERT_FALSE(hover.empty());
    for (const auto& call : hover) {
        EXPECT_EQ(call.text, u"PIC.HOVER");
        EXPECT_GE(call.args[3], 50.0);  // row 2 at y 10 + 40, 20 high
        EXPECT_LE(call.args[3], 70.0);
    }
    EXPECT_EQ(m_renderer.Count("DrawText"), 0u);
}

TEST_F(ListCtrlTest, LayoutsWithoutTheOptionalChildrenWork) {
    KListCtrl* list = List(6, "<L X=\"10\" Y=\"10\" Width=\"200\" Height=\"100\"/>");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_pScrollBar, nullptr);
    EXPECT_EQ(list->m_pHoverPic, nullptr);
    // A layout whose third child is no scroll bar gets none (with a line).
    KLogCapture log;
    KListCtrl* odd = MakeListFromLayout(m_pDialog, "<L><Child Kind=\"KSimplePicture\"/><Child Kind=\"KSimplePicture\"/>"
                                                   "<Child Kind=\"KSimplePicture\"/></L>");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->m_pScrollBar, nullptr);
    EXPECT_TRUE(log.Contains(u"no vertical scroll bar"));

    list->SetScrollPosition(3);
    list->UpdateScrollPosition();
    list->SetNoScroll();
    EXPECT_EQ(list->OnMouseWheel(-120), 1);
    list->SetHoverPicture(KBasicString(u"X"), 1, 1);
    Press(RowPoint(2));
    Release(RowPoint(2));
    EXPECT_EQ(list->GetSelectItemIndex(), 2);
    EXPECT_EQ(list->OnKey(208), 1);
    EXPECT_EQ(list->GetSelectItemIndex(), 3);
    list->RenderWindow(KPoint{0, 0}, 1);
    list->RenderWindow(KPoint{0, 0}, 0);
    list->OnLeaveWindow();
    list->Reset();
    EXPECT_EQ(list->GetItemCount(), 0);
    list->Reposition();
    EXPECT_EQ(list->OnKey(208), 1);
    list->RenderWindow(KPoint{0, 0}, 1);
}

TEST_F(ListCtrlTest, ACallbackThatEmptiesTheListEndsTheClickSafely) {
    KListCtrl* list = List(3);
    list->SetItemClickCallback([](KListCtrl* c, int32_t) { c->Reset(); });
    Press(RowPoint(1));
    Release(RowPoint(1));
    EXPECT_EQ(list->GetItemCount(), 0);
    list->SetItemDBClickCallback([](KListCtrl* c, int32_t) {
        c->Reset();
        return 0;
    });
    for (int i = 0; i < 2; ++i) list->AddItem(KBasicString(u"R"), KBasicString(), 0, 0, 20, 0);
    Move(RowPoint(0, 3));
    EXPECT_EQ(list->OnLButtonDBClick(list->GetParentPos(), RowPoint(0, 3)), 1);
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(ListCtrlTest, RowAndCellTipsShowWhileHoveredAndHideOnLeaving) {
    m_ui.Manager()->InitTip(WindowTestLayouts());
    ASSERT_NE(m_ui.Manager()->GetTip(), nullptr);
    KListCtrl* list = List(3);
    list->m_vecItems[1]->m_strTip = u"Row one";
    Move(RowPoint(1));
    EXPECT_EQ(KWindowManager::IsTipShown(), 1);
    Move(RowPoint(2));  // a row without tip text shows nothing and leaves the tip
    EXPECT_EQ(KWindowManager::IsTipShown(), 1);
    Move(RowPoint(4));  // no hover row: the tips are hidden
    EXPECT_EQ(KWindowManager::IsTipShown(), 0);
    Move(RowPoint(2));
    EXPECT_EQ(KWindowManager::IsTipShown(), 0);
    Move(RowPoint(1));
    EXPECT_EQ(KWindowManager::IsTipShown(), 1);
    list->OnLeaveWindow();
    EXPECT_EQ(KWindowManager::IsTipShown(), 0);

    // A long row tip is laid out at the tip's text width: a few wide lines,
    // not one character a line.
    list->m_vecItems[2]->m_strTip = u"A world tip long enough to need more than one line of the tip's width";
    Move(RowPoint(2));
    KTip* tip = m_ui.Manager()->GetTip();
    ASSERT_EQ(KWindowManager::IsTipShown(), 1);
    EXPECT_GT(tip->m_nWidth, 100);
    EXPECT_LE(tip->m_nWidth, KTip::kTextWidth + 7);  // widest line + 1, 5 left and 1 right
    EXPECT_LT(tip->m_nHeight, tip->m_nWidth);
    list->OnLeaveWindow();

    // In the English regions a text cell shows its own tip where its text
    // is, within the fixed columns; a label cell shows none.
    m_Region.Set(3);
    KListItem* own = list->AddItem(KBasicString(), KBasicString(), 0, 0, 20, 0);
    auto* text = static_cast<KListItemString*>(own->AddContent(eListContent_String, -1));
    text->SetString(KBasicString(u"abcdefghijklmnop"));
    text->m_bTipEnabled = 1;
    list->m_nHoverItem = 3;
    // The y within the row is the content y less row heights until it
    // reaches 0 or less: (-20, 0] for these rows, so the text (at y 0 and
    // up) is hit only at the row's far edge.
    struct Case {
        int32_t y;
        int expected;
    } const yCases[] = {{1, 0}, {5, 0}, {19, 0}, {20, 1}};
    for (const Case& c : yCases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(list->IsReallyHitListItemContent(list->GetParentPos(), RowPoint(3, 5, c.y)), c.expected);
    }
    EXPECT_EQ(KWindowManager::IsTipShown(), 1);
    EXPECT_EQ(list->IsReallyHitListItemContent(list->GetParentPos(), RowPoint(3, 200, 20)), 0);  // past the columns
    list->m_nHoverItem = 2;
    EXPECT_EQ(list->IsReallyHitListItemContent(list->GetParentPos(), RowPoint(2, 5, 5)), 0);  // a label
    list->m_nHoverItem = -1;
    EXPECT_EQ(list->IsReallyHitListItemContent(list->GetParentPos(), RowPoint(3, 5, 20)), 0);  // nothing hovered
}

TEST_F(ListCtrlTest, HitTestsTakeTheRowsContentsOrTheWholeLineLeftOfTheBar) {
    KListCtrl* list = List(3);  // rows 14 + 60 + 50 = 124 wide; the list 200, its bar 16
    struct Case {
        int32_t wholeLine, x;
        int32_t hover;
    } const cases[] = {{0, 20, 1}, {0, 123, 1}, {0, 124, -1}, {0, 150, -1},
                       {1, 150, 1}, {1, 183, 1}, {1, 184, -1}, {1, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.wholeLine << " " << c.x);
        list->SetSelectWholeLine(c.wholeLine);
        list->CalculateMouseHover(list->GetParentPos(), RowPoint(1, c.x));
        EXPECT_EQ(list->m_nHoverItem, c.hover);
    }
}

TEST_F(ListCtrlTest, LabelsDrawnApartFromTheirRowsAndTheKeyToParentCallback) {
    KListCtrl* list = List(3);
    list->m_bRenderLabelWithItem = 0;
    list->RenderWindow(KPoint{0, 0}, 1);
    for (const auto& call : m_renderer.Calls("DrawText")) EXPECT_NE(call.text[0], u'R');
    m_renderer.ClearCalls();
    list->RenderWindow(KPoint{0, 0}, 0);
    std::vector<std::u16string> labels;
    for (const auto& call : m_renderer.Calls("DrawText")) labels.push_back(call.text);
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"R2", u"R1", u"R0"}));  // last first

    list->SetKeyDownCallback(&KListCtrl::ListCtrl_KeyToParentWndCallback);
    m_ui.ClearEvents();
    list->OnKey(30);
    EXPECT_EQ(m_ui.Events(), (std::vector<std::string>{"D.Key"}));
    KListCtrl* orphan = static_cast<KListCtrl*>(KObject::CreateObject(u"KListCtrl"));
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(KListCtrl::ListCtrl_KeyToParentWndCallback(orphan, 30), 1);
    EXPECT_EQ(KListCtrl::ListCtrl_DefaultKeyCallback(orphan, 30), 1);
    orphan->Destroy();
}
