// The list control's rows and cell contents: chains and columns, row sizes,
// alignment and padding in fixed columns, clicks and their order, the text
// content's measuring and drawing in and outside the English regions, its
// tip, ordering, child windows of visible rows, nested rows, and empty and
// very long texts.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "EngineTestRenderer.h"
#include "ListTestSupport.h"
#include "WindowTestSupport.h"
#include "files/KSystemConfig.h"
#include "ui/KListCtrl.h"

namespace {

// The fixture for the list row tests: one dialog with a 200 x 100 list, drawn through a recording
// renderer that gives 7 pixels a character and 16 a line. The expected sizes below are worked out
// from these two numbers. A test adds rows with Row(), fills them with contents and reads back
// fields, callbacks or draw calls.
class ListItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Region.Set(0);
        m_renderer.m_fCharWidth = 7.0f;
        m_renderer.m_fFontHeight = 16.0f;
        m_ui.Layouts({{0, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 300, 300, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
        m_pList = MakeListFromLayout(m_pDialog, "<L X=\"10\" Y=\"10\" Width=\"200\" Height=\"100\"/>");
        ASSERT_NE(m_pList, nullptr);
    }
    // The label stands before the row's contents and takes width of its own; the empty default
    // lets the first content start at x 0.
    KListItem* Row(const char16_t* label = u"", int32_t minHeight = 0) {
        return m_pList->AddItem(KBasicString(label), KBasicString(), 0, 0, minHeight, 0);
    }
    // Column -1 opens a new column, while an existing column's number chains the content below the
    // one already there. The static_cast holds because the kind asked for matches the class, so
    // the two have to change together.
    static KListItemString* Text(KListItem* row, const KBasicString& text, int32_t column = -1) {
        auto* c = static_cast<KListItemString*>(row->AddContent(eListContent_String, column));
        c->SetString(text);
        return c;
    }
    std::vector<std::u16string> DrawnTexts() {
        std::vector<std::u16string> out;
        for (const auto& call : m_renderer.Calls("DrawText")) out.push_back(call.text);
        return out;
    }

    // Members are destroyed in reverse order, so the renderer, declared first, is still there
    // while the window scope takes its windows down.
    EngineTestRenderer m_renderer;
    WindowTestScope m_ui;
    KTestDialog* m_pDialog = nullptr;
    KListCtrl* m_pList = nullptr;
    RegionScope m_Region;
};

}  // namespace

TEST_F(ListItemTest, ContentsOpenColumnsOrChainBelowTheFirstAndOnlyTheFirstIsClicked) {
    KListItem* row = Row();
    KListItemContent* a = row->AddContent(eListContent_String, -1);
    KListItemContent* b = row->AddContent(eListContent_String, -1);
    KListItemContent* c = row->AddContent(eListContent_String, 0);
    ASSERT_EQ(row->GetContentCount(), 2);
    EXPECT_EQ(row->GetContent(0), a);
    EXPECT_EQ(row->GetContent(1), b);
    EXPECT_EQ(a->m_pNext, c);
    EXPECT_EQ(c->m_pOwnerItem, row);
    EXPECT_EQ(row->AddContent(8, -1), nullptr);
    EXPECT_EQ(row->AddContent(-1, -1), nullptr);
    EXPECT_EQ(row->GetContentCount(), 2);

    std::vector<std::string> clicks;
    a->m_pfnClick = [&](KListItemContent*) { clicks.push_back("a"); return 0; };
    c->m_pfnClick = [&](KListItemContent*) { clicks.push_back("c"); return 0; };
    a->SetString(KBasicString(u"aaaa"));
    c->SetString(KBasicString(u"cccc"));
    // The x decides the column: a is 4 * 7 = 28 wide, so 3 falls in column 0. Its first content
    // takes the click even though y 30 lies under its 16-pixel line.
    row->OnClick(KPoint{3, 30});  // below the first, where c is drawn
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));

    // Index 2 is one past the two columns. The thrown value is a plain UTF-16 pointer, so it is
    // caught by hand to get at its text, which EXPECT_THROW would not give.
    const char16_t* thrown = nullptr;
    try {
        row->GetContent(2);
    } catch (const char16_t* text) {
        thrown = text;
    }
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(std::u16string(thrown), u"Fatal Error (at :1715)");
}

TEST_F(ListItemTest, RowsAreAtLeast14HighAndTakeTheirTallestFirstContent) {
    KListItem* empty = Row();
    EXPECT_EQ(empty->GetHeight(), 14);
    KListItem* row = Row(u"", 0);
    auto* image = static_cast<KListItemImage*>(row->AddContent(eListContent_Image, -1));
    image->SetPic(KBasicString(u"P.Q"), 10, 30, 0, 0, 0, 0);
    EXPECT_EQ(row->GetHeight(), 30);
    // A chained content does not count.
    auto* chained = static_cast<KListItemImage*>(row->AddContent(eListContent_Image, 0));
    chained->SetPic(KBasicString(u"P.Q"), 10, 50, 0, 0, 0, 0);
    EXPECT_EQ(row->GetHeight(), 30);
    // A collapsed first content counts for nothing, and the chained 50-pixel picture does not step
    // in for it, so the row drops to the floor of 14.
    image->m_bCollapsed = 1;
    EXPECT_EQ(row->GetHeight(), 14);
    // Width: label, then fixed columns (even 0) or the first content's width.
    KListItem* wide = Row(u"ab");
    Text(wide, KBasicString(u"abc"));
    Text(wide, KBasicString(u"abcdef"));
    EXPECT_EQ(wide->GetWidth(), 14 + 21 + 42);
    m_pList->SetColumnWidth(0, 0);  // a fixed width counts even when 0
    EXPECT_EQ(wide->GetWidth(), 14 + 0 + 42);
    // The space of 2 stands before each of the two columns and once more after the last, so three
    // spaces join 14 + 0 + 42 to give 62.
    m_pList->SetColumnSpace(2);
    EXPECT_EQ(wide->GetWidth(), 14 + 2 + 0 + 2 + 42 + 2);
}

TEST_F(ListItemTest, AlignmentPaddingAndFixedWidthGiveTheContentOffsets) {
    // The offset counts from the row's left edge. Align 0 gives the padding alone. The others
    // start after the 7-pixel label: 1 sets the text to the right, 7 + 100 - 28 = 79, and 4
    // centres it, 7 + (100 - 28) / 2 = 43. Align 6 centres if the row's centre flag is set and
    // otherwise gives 7 + 2 = 9.
    struct Case {
        int32_t align, padding, width;  // width -1: no fixed width
        int32_t centre;
        int32_t offset;
    } const cases[] = {
        {0, 0, 100, 0, 0},  {0, 3, 100, 0, 3},  {1, 0, 100, 0, 79}, {1, 5, 100, 0, 79}, {1, 0, 20, 0, 7},
        {1, 5, 20, 0, 12},  {4, 0, 100, 0, 43}, {4, 3, 100, 0, 43}, {4, 3, 30, 0, 10},  {6, 0, 100, 1, 43},
        {6, 2, 100, 0, 9},  {1, -2, 100, 0, 5}, {1, 0, -1, 0, 7},   {4, 0, 20, 0, 7},
    };
    // Padding is the least space before the text: in a 30-pixel column centring leaves 1, so
    // padding 3 wins and gives 7 + 3 = 10. A column of 20 is narrower than the text, and the
    // offset then stays at 7 plus the padding. A negative padding is taken as it is, 7 - 2 = 5,
    // and the text is not moved to the right.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.align << " " << c.padding << " " << c.width << " " << c.centre);
        m_pList->Reset();
        // Emptied so that no width carries over: the case with width -1 sets none and must not
        // meet the 100 of the case before it.
        m_pList->m_vecColumnWidth.Resize(0);
        if (c.width >= 0) m_pList->SetColumnWidth(0, c.width);
        KListItem* row = m_pList->AddItem(KBasicString(u"L"), KBasicString(), 0, 0, 20, c.centre);
        auto* label = static_cast<KListItemLabel*>(row->AddContent(eListContent_Label, -1));
        label->SetLabel(KBasicString(u"abcd"));  // 28 wide, the row's label 7
        label->m_nAlign = c.align;
        label->m_nPaddingX = c.padding;
        m_renderer.ClearCalls();
        // Align and padding are plain fields, so the offsets that follow from them are worked out
        // in Render, which must run before the checks. Rendering at 0, 0 makes the recorded x
        // equal to the offset.
        row->Render(KPoint{0, 0}, 1, 1);
        EXPECT_EQ(label->m_nOffsetX, c.offset);
        EXPECT_EQ(label->m_nMaxWidth, c.width >= 0 ? c.width : 0);
        EXPECT_EQ(m_renderer.Last("DrawText").args[0], double(c.offset));
        EXPECT_EQ(label->m_nOffsetY, 3);  // (20 - 14) / 2
    }
}

TEST_F(ListItemTest, ACheckBoxTogglesBeforeItsCallbackAndAHiddenContentGetsDoubleClicksOnly) {
    KListItem* row = Row();
    auto* box = static_cast<KListItemCheckBox*>(row->AddContent(eListContent_CheckBox, -1));
    box->m_nWidth = box->m_nHeight = 12;
    box->m_strCheckedPic = u"PIC.ON";
    box->m_strUncheckedPic = u"PIC.OFF";
    std::vector<std::pair<int32_t, std::u16string>> seen;
    // The callback notes state and picture at the moment it runs, which proves that both change
    // first: 1 with PIC.ON. The double click uses the same callback and toggles back to 0.
    box->m_pfnClick = [&](KListItemContent* c) {
        auto* b = static_cast<KListItemCheckBox*>(c);
        seen.emplace_back(b->m_bChecked, std::u16string(b->m_strShownPic.View()));
        return 0;
    };
    row->OnClick(KPoint{2, 2});
    row->OnDBClick(KPoint{2, 2});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<int32_t, std::u16string>{1, u"PIC.ON"}));
    EXPECT_EQ(seen[1], (std::pair<int32_t, std::u16string>{0, u"PIC.OFF"}));

    // Hidden: clicks skip the content but not the column and the row.
    ListCallbackLog log;
    log.Attach(m_pList);
    log.AttachRows(m_pList);
    box->SetHide(1);
    const int32_t row0 = 0;
    // The single click gives the first two events, column then row. The double click gives the
    // last three: the hidden content still hears it, ahead of the column and the row.
    m_pList->m_vecItems[row0]->OnClick(KPoint{2, 2});
    m_pList->m_vecItems[row0]->OnDBClick(KPoint{2, 2});
    EXPECT_EQ(log.m_vecEvents,
              (std::vector<std::string>{"Column 0", "Row 0", "Content 0", "Column 0", "RowDB 0"}));
}

TEST_F(ListItemTest, OffsetsAddThePaddingAndNotifyOnlyOnChange) {
    KListItem* row = Row();
    KListItemContent* c = row->AddContent(eListContent_Label, -1);
    c->m_nPaddingX = 3;
    c->m_nPaddingY = 1;
    const int32_t before = m_pDialog->m_nDirty;
    c->SetOffsetX(5);
    EXPECT_EQ(c->m_nOffsetX, 8);
    EXPECT_EQ(m_pDialog->m_nDirty, before + 1);
    // The field already holds 5 + 3 = 8. The comparison has to include the padding, or the same 5
    // would look like a change and notify again.
    c->SetOffsetX(5);
    EXPECT_EQ(m_pDialog->m_nDirty, before + 1);
    c->SetOffsetY(2);
    EXPECT_EQ(c->m_nOffsetY, 3);
    c->SetHide(0);
    EXPECT_EQ(m_pDialog->m_nDirty, before + 2);
    c->SetHide(1);
    EXPECT_EQ(m_pDialog->m_nDirty, before + 3);
    // A nested row has no list control: no notice.
    auto* nested = static_cast<KListItemCompositeContent*>(row->AddContent(eListContent_Composite, -1));
    nested->m_Item.AddContent(eListContent_Label, -1)->SetOffsetX(9);
    EXPECT_EQ(m_pDialog->m_nDirty, before + 3);
}

TEST_F(ListItemTest, TextMeasuresInAndOutsideTheEnglishRegions) {
    // Heights in multi-line mode follow the line breaks and not the lines: one break gives 16, and
    // the text with two gives 32. The width is that of the widest line, 3 * 7 = 21 there. An empty
    // text still takes one line of 16. A maximum width or minimum height of 0 sets no limit.
    struct Case {
        int32_t region, multiline, fontSize, maxWidth, minHeight;
        const char16_t* text;
        int32_t width, height;
    } const cases[] = {
        {0, 0, 20, 0, 0, u"abcd", 28, 16},     // measured at size 14
        {0, 1, 14, 0, 0, u"ab\ncd", 14, 16},   // one line break: one line height
        {0, 1, 14, 0, 0, u"abc\nd\n", 21, 32},
        {3, 0, 14, 0, 0, u"abcd", 28, 16},
        {3, 0, 20, 30, 0, u"abcd", 30, 16},    // limited, at the content's size
        {3, 0, 14, 0, 10, u"abcd", 28, 0},     // taller than the row's minimum
        {3, 1, 14, 0, 0, u"ab\ncd", 14, 16},   // no width limit without one
        {3, 1, 14, 14, 0, u"abcdef", 14, 32},  // lines end where the width reaches 14
        {0, 0, 14, 0, 0, u"", 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.region << " " << c.multiline << " " << c.maxWidth);
        m_Region.Set(c.region);
        KListItem* row = Row(u"", c.minHeight);
        auto* text = static_cast<KListItemString*>(row->AddContent(eListContent_String, -1));
        text->m_nMaxWidth = c.maxWidth;
        text->m_bMultiline = c.multiline;
        text->m_nFontSize = c.fontSize;
        text->SetString(KBasicString(c.text));
        EXPECT_EQ(text->GetWidth(), c.width);
        EXPECT_EQ(text->GetHeight(), c.height);
        EXPECT_EQ(text->m_strTip, c.text);
    }
}

TEST_F(ListItemTest, TextDrawsItsLinesAndShortensSingleLinesInTheEnglishRegions) {
    for (int32_t region : {0, 3}) {
        SCOPED_TRACE(region);
        m_Region.Set(region);
        KListItem* row = Row();
        auto* text = static_cast<KListItemString*>(row->AddContent(eListContent_String, -1));
        text->AddMultiLineColor(KColor{255, 255, 0, 0});
        text->SetMultilineMode(1);
        text->SetString(KBasicString(u"ab\n\ncd"));
        m_renderer.ClearCalls();
        text->Render(KPoint{10, 20}, 0);
        const std::vector<RecordingRenderInterface::Call> calls = m_renderer.Calls("DrawText");
        ASSERT_EQ(calls.size(), 2u);  // the empty line is skipped
        EXPECT_EQ(calls[0].text, u"ab");
        EXPECT_EQ(calls[0].args[2], double(0xFFFF0000u));  // its own line colour
        EXPECT_EQ(calls[1].text, u"cd");
        // The empty line is not drawn but keeps its place, so cd sits two lines down, at 20 + 32 =
        // 52.
        EXPECT_EQ(calls[1].args[1], 20.0 + 2 * 16);
        EXPECT_EQ(calls[1].args[2], double(0xFFFFFFFFu));
    }
    // A single line in a fixed column: cut with "..." in the English
    // regions (the cut is recorded), drawn whole elsewhere.
    m_pList->SetColumnWidth(0, 30);
    for (int32_t region : {0, 3}) {
        SCOPED_TRACE(region);
        m_Region.Set(region);
        KListItem* row = Row();
        // The text is 8 * 7 = 56 wide against a column of 30. One letter with the dots gives 4 * 7
        // = 28 and fits, while two letters would give 35.
        auto* text = Text(row, KBasicString(u"abcdefgh"));
        text->m_nAlign = 0;
        m_renderer.ClearCalls();
        row->Render(KPoint{0, 0}, 1, 1);
        EXPECT_EQ(DrawnTexts().back(), region == 3 ? u"a..." : u"abcdefgh");
        EXPECT_EQ(text->m_bTextCut, region == 3 ? 1 : 0);
    }
}

TEST_F(ListItemTest, TextTipsShowOnlyInTheEnglishRegionsWhereTheTextIs) {
    KListItem* row = Row();
    KListItemString* text = Text(row, KBasicString(u"abcd"));
    text->SetOffsetX(10);
    text->SetOffsetY(0);
    EXPECT_EQ(text->QueryTip(12, 4, 0, 0), 0);  // region 0
    m_Region.Set(3);
    text->m_bTipEnabled = 1;
    EXPECT_EQ(text->QueryTip(12, 4, 0, 0), 1);
    EXPECT_EQ(text->m_TipData.IsEmpty(), 0);
    EXPECT_EQ(text->QueryTip(50, 4, 0, 0), 0);  // past its 28 pixels
    // The result tells of a hit and not of a tip: with tips switched off the same point still
    // returns 1, so it does not say that m_TipData was filled.
    text->m_bTipEnabled = 0;
    EXPECT_EQ(text->QueryTip(12, 4, 0, 0), 1);  // a hit without a tip
}

TEST_F(ListItemTest, OrderingComparesOnlyKindsThatMatch) {
    KListItem* row = Row();
    // Each helper call adds a new column to the one row. The table below keeps pointers to
    // contents while later ones are added, so a content must stay at its address as the row grows.
    auto label = [&](const char16_t* t) {
        auto* c = static_cast<KListItemLabel*>(row->AddContent(eListContent_Label, -1));
        c->SetLabel(KBasicString(t));
        return c;
    };
    auto integer = [&](int32_t v) {
        auto* c = static_cast<KListItemInteger*>(row->AddContent(eListContent_Integer, -1));
        c->SetValue(v);
        return c;
    };
    auto real = [&](float v) {
        auto* c = static_cast<KListItemFloat*>(row->AddContent(eListContent_Float, -1));
        c->SetValue(v);
        return c;
    };
    KListItemContent* image = row->AddContent(eListContent_Image, -1);
    // False covers both not bigger and not comparable. Labels and strings do not compare with each
    // other in either direction. Numbers are uneven: a float accepts an integer, so 2.5 is bigger
    // than 2, but an integer refuses a float, so 5 is not bigger than 1.0.
    struct Case {
        KListItemContent* a;
        KListItemContent* b;
        bool bigger;
    } const cases[] = {
        {label(u"b"), label(u"a"), true},
        {label(u"abc"), label(u"ab"), true},
        {label(u"ab"), label(u"abc"), false},
        {label(u"ab"), label(u"ab"), false},
        {label(u"b"), Text(row, KBasicString(u"a")), false},
        {Text(row, KBasicString(u"b")), label(u"a"), false},
        {Text(row, KBasicString(u"b")), Text(row, KBasicString(u"a")), true},
        {integer(5), integer(-3), true},
        {integer(5), real(1.0f), false},
        {real(2.5f), integer(2), true},
        {real(2.5f), real(3.0f), false},
        {real(2.5f), label(u"a"), false},
        {image, integer(1), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].a->operator_biggerthan(cases[i].b), cases[i].bigger);
    }
    EXPECT_EQ(integer(-42)->m_strText, u"-42");
    EXPECT_EQ(real(2.5f)->m_strText, u"2.5");
    EXPECT_EQ(integer(-42)->GetWidth(), 21);
}

TEST_F(ListItemTest, ChildWindowsShowOnlyForVisibleRowsAndGoWithTheirRows) {
    for (int32_t i = 0; i < 8; ++i) Row(u"R0", 20);
    auto* content = static_cast<KListItemWinObject*>(m_pList->m_vecItems[1]->AddContent(eListContent_WinObject, -1));
    // The window becomes a child of the list and not of the row, and starts hidden; rendering the
    // list is what shows and places it.
    KWindowBase* window = content->SetWinObject(u"KTestWindow", 16, 16);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_pParent, m_pList);
    EXPECT_EQ(window->m_bHidden, 1);
    // An unknown class gives null and leaves the window made before in place, which the checks
    // after rendering rely on.
    EXPECT_EQ(content->SetWinObject(u"NoSuchClass", 1, 1), nullptr);
    m_pList->Reposition();
    m_pList->RenderWindow(KPoint{0, 0}, 1);
    EXPECT_EQ(window->m_bHidden, 0);
    EXPECT_EQ(window->m_nX, 14);      // after the label "R0"
    EXPECT_EQ(window->m_nY, 20 + 2);  // row 1, centred
    // Row 1 covers 20 to 40, so this scroll cuts off its upper half. A row has to be wholly in
    // view for its window to show.
    m_pList->m_nScrollOffset = 30;    // row 1 partly out
    m_pList->RenderWindow(KPoint{0, 0}, 1);
    EXPECT_EQ(window->m_bHidden, 1);

    // A nested row has no list control: no window.
    auto* nested = static_cast<KListItemCompositeContent*>(m_pList->m_vecItems[2]->AddContent(eListContent_Composite, -1));
    auto* inner = static_cast<KListItemWinObject*>(nested->m_Item.AddContent(eListContent_WinObject, -1));
    EXPECT_EQ(inner->SetWinObject(u"KTestWindow", 4, 4), nullptr);

    // Counted after the nested attempt, so the drop of one is the window of row 1 and nothing
    // else. The window pointer must not be used after Reset().
    const int32_t children = m_pList->m_vecChild.Count();
    m_pList->Reset();
    EXPECT_EQ(m_pList->m_vecChild.Count(), children - 1);
}

TEST_F(ListItemTest, NestedRowsMeasureAndPassClicksToTheirContents) {
    KListItem* row = Row();
    auto* nested = static_cast<KListItemCompositeContent*>(row->AddContent(eListContent_Composite, -1));
    // An empty nested row is 0 high; the floor of 14 for a row in the list does not apply to it.
    EXPECT_EQ(nested->GetHeight(), 0);
    auto* in = static_cast<KListItemLabel*>(nested->m_Item.AddContent(eListContent_Label, -1));
    in->SetLabel(KBasicString(u"In"));
    auto* value = static_cast<KListItemInteger*>(nested->m_Item.AddContent(eListContent_Integer, -1));
    value->SetValue(7);
    EXPECT_EQ(nested->GetHeight(), 14);
    EXPECT_EQ(nested->GetWidth(), 14 + 7);
    std::vector<std::string> clicks;
    value->m_pfnClick = [&](KListItemContent*) { clicks.push_back("value"); return 0; };
    in->m_pfnClick = [&](KListItemContent*) { clicks.push_back("in"); return 0; };
    // The label covers x 0 to 14 and the number the next 7 pixels, so 15 falls on the number. The
    // click goes from the outer row through the composite to the inner row's column.
    row->OnClick(KPoint{15, 3});
    EXPECT_EQ(clicks, (std::vector<std::string>{"value"}));
    m_renderer.ClearCalls();
    row->Render(KPoint{0, 0}, 1, 1);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::u16string>{u"In", u"7"}));
}

TEST_F(ListItemTest, EmptyAndVeryLongTextsMeasureDrawAndClick) {
    const std::u16string longText(20000, u'x');
    m_pList->SetColumnWidth(0, 50);
    for (int32_t region : {0, 3}) {
        for (int32_t multiline : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << region << " " << multiline);
            m_Region.Set(region);
            KListItem* row = Row();
            auto* empty = static_cast<KListItemString*>(row->AddContent(eListContent_String, -1));
            empty->SetMultilineMode(multiline);
            empty->SetString(KBasicString());
            // The empty text takes the fixed column of 50 and the long one the column after it, so
            // the click at 3 meets the empty text and the double click at 60 the long one.
            auto* text = static_cast<KListItemString*>(row->AddContent(eListContent_String, -1));
            text->m_nMaxWidth = 50;
            text->SetMultilineMode(multiline);
            text->SetString(KBasicString(std::u16string_view(longText)));
            EXPECT_EQ(empty->GetWidth(), 0);
            if (region == 3) {
                EXPECT_LE(text->GetWidth(), 50);
            } else if (!multiline) {
                EXPECT_GT(text->GetWidth(), 1000);
            }
            m_renderer.ClearCalls();
            // Nothing is expected of these calls beyond coming back: they run drawing, hit tests
            // and measuring over both extremes.
            row->Render(KPoint{0, 0}, 1, 1);
            row->OnClick(KPoint{3, 3});
            row->OnDBClick(KPoint{60, 3});
            text->QueryTip(3, 3, 0, 0);
            row->GetWidth();
        }
    }
}

TEST_F(ListItemTest, ARowBackgroundSpansTheListAndARowWithoutListDrawsNone) {
    KListItem* row = Row(u"", 24);
    row->SetBackGround(KBasicString(u"PIC.ROW"), KColor{255, 10, 20, 30});
    EXPECT_EQ(row->m_BackPic.m_fSrcWidth, 200.0f);  // the list's width
    EXPECT_EQ(row->m_BackPic.m_fSrcHeight, 24.0f);
    EXPECT_EQ(row->m_BackColor, (KColor{255, 10, 20, 30}));
    m_renderer.ClearCalls();
    row->Render(KPoint{5, 6}, 1, 1);
    const std::vector<RecordingRenderInterface::Call> drawn = m_renderer.Calls("DrawTileName");
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].text, u"PIC.ROW");
    EXPECT_EQ(drawn[0].args[2], 5.0);
    EXPECT_EQ(drawn[0].args[3], 6.0);

    auto* nested = static_cast<KListItemCompositeContent*>(row->AddContent(eListContent_Composite, -1));
    // The nested row stores the picture and its border but has no list to span, so its background
    // must be missing from the draw calls.
    nested->m_Item.SetBackGround(KBasicString(u"PIC.NESTED"), KColor{255, 0, 0, 0}, 50.0f, 2.0f);
    EXPECT_EQ(nested->m_Item.m_BackPic.m_fBorderX, 2.0f);
    m_renderer.ClearCalls();
    row->Render(KPoint{0, 0}, 1, 1);
    for (const auto& call : m_renderer.Calls("DrawTileName")) EXPECT_NE(call.text, u"PIC.NESTED");
}

// Text styles reach the renderer, per line in a multi-line text (the last
// line takes the content's own); an integer's colour from a null pointer
// stays; a row's Destroy empties its contents and texts, and a child-window
// content gives its window back to the list.
TEST_F(ListItemTest, StylesPerLineAndARowsDestroyEmptiesItsContents) {
    KListItem* row = Row(u"R");
    auto* text = static_cast<KListItemString*>(row->AddContent(eListContent_String, -1));
    text->SetTextStyle(1);
    text->AddMultiLineMode(2);
    text->SetMultilineMode(1);
    text->SetString(KBasicString(u"ab\ncd"));
    m_renderer.ClearCalls();
    text->Render(KPoint{0, 0}, 0);
    const std::vector<RecordingRenderInterface::Call> lines = m_renderer.Calls("DrawText");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].args[3], 2.0);  // line 0: its own style
    EXPECT_EQ(lines[1].args[3], 1.0);  // the last line: the content's
    // Single-line mode leaves the stored line styles unused and draws once with the content's own
    // style 1.
    text->SetMultilineMode(0);
    m_renderer.ClearCalls();
    text->Render(KPoint{0, 0}, 0);
    ASSERT_EQ(m_renderer.Count("DrawText"), 1u);
    EXPECT_EQ(m_renderer.Last("DrawText").args[3], 1.0);
    KBasicString copy;
    text->GetString(copy);
    EXPECT_EQ(std::u16string(copy.View()), u"ab\ncd");

    auto* number = static_cast<KListItemInteger*>(row->AddContent(eListContent_Integer, -1));
    const KColor red{255, 255, 0, 0};
    number->SetColor(&red);
    // The cast gives nullptr its pointer type. Null means no change, so the red set before it must
    // still reach the draw call.
    number->SetColor(static_cast<const KColor*>(nullptr));
    number->SetValue(-42);
    m_renderer.ClearCalls();
    number->Render(KPoint{0, 0}, 0);
    EXPECT_EQ(m_renderer.Last("DrawText").text, u"-42");
    EXPECT_EQ(m_renderer.Last("DrawText").args[2], double(0xFFFF0000u));

    auto* child = static_cast<KListItemWinObject*>(row->AddContent(eListContent_WinObject, -1));
    ASSERT_NE(child->SetWinObject(u"KTestWindow", 8, 8), nullptr);
    // Taken with the window in place, so Destroy() must bring it down by one. The contents go with
    // that call and their pointers are not used after it, while the row itself can still be read.
    const int32_t children = m_pList->m_vecChild.Count();
    row->Destroy();
    EXPECT_EQ(row->m_vecContents.Count(), 0);
    EXPECT_EQ(m_pList->m_vecChild.Count(), children - 1);
    EXPECT_TRUE(row->m_Label.m_strText.IsEmpty());
}
