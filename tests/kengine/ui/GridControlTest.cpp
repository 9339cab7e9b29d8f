// The grid control: its sample table (typed columns, values from the
// engine's seedable generator), scrolling, sorting by a header click, the
// hover bar and what is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "PlatformClock.h"
#include "WindowTestSupport.h"
#include "core/KMath.h"
#include "ui/KGridControl.h"
#include "ui/KScrollBar.h"

namespace {

using GridControlRow = std::array<int32_t, 6>;  // the value words of columns 0 to 5

// Builds a dialog at (100, 100) with one grid at (10, 10) in it, so the expected pixels below
// start from 110. Input goes through the window manager in screen coordinates, while scrolling and
// drawing call the grid directly. Results are read from the grid's table and from the calls the
// renderer recorded.
class GridControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui.Layouts({{0, 0, 8}});
        m_pDialog = m_ui.Dialog(0x0200, 100, 100, 600, 400, 2, 0, {0}, "D");
        ASSERT_NE(m_pDialog, nullptr);
        // Seeded before the grid is created, because creation draws the sample values from this
        // generator. A test that seeds with 77 again can replay the same sequence.
        Platform::SRand(77);
        m_pGrid = static_cast<KGridControl*>(m_pDialog->AddClientWindow(u"KGridControl", 10, 10, 8, 8, 0, 1));
        ASSERT_NE(m_pGrid, nullptr);  // screen (110, 110)
        ASSERT_NE(m_pGrid->m_pGrid, nullptr);
    }
    GridControlRow Row(int32_t r) const {
        GridControlRow row{};
        // GetCell gives null past the last row, so r must be below GetRowCount; Rows keeps to
        // that.
        for (int32_t c = 0; c < 6; ++c) row[size_t(c)] = m_pGrid->m_pGrid->GetCell(r, c)->m_nValue;
        return row;
    }
    std::vector<GridControlRow> Rows() const {
        std::vector<GridControlRow> rows;
        for (int32_t r = 0; r < m_pGrid->m_pGrid->GetRowCount(); ++r) rows.push_back(Row(r));
        return rows;
    }
    // Move, press and release at one screen point, sent to the manager so that it finds the window
    // under the cursor itself.
    void Click(int32_t x, int32_t y) {
        m_ui.Cursor(x, y);
        m_ui.Manager()->OnMouseMove(KPoint{x, y}, 0, 0);
        m_ui.Manager()->OnLButtonDown(KPoint{x, y});
        m_ui.Manager()->OnLButtonUp(KPoint{x, y});
    }
    // The texts drawn at a line (y relative to the grid), by column.
    std::vector<std::u16string> Line(int32_t line) {
        std::vector<std::u16string> texts;
        for (const auto& call : m_Renderer.Calls("DrawText"))
            if (call.args[1] == 110.0 + 14.0 * line) texts.push_back(call.text);
        return texts;
    }

    EngineTestRenderer m_Renderer;
    WindowTestScope m_ui;
    // Both windows are only borrowed here; the fixture deletes neither.
    KTestDialog* m_pDialog = nullptr;
    KGridControl* m_pGrid = nullptr;
};

}  // namespace

TEST_F(GridControlTest, TheSampleTableComesFromTheSeededGenerator) {
    KGridManager<H_W>& table = *m_pGrid->m_pGrid;
    // The 8 by 8 passed at creation is not kept. The width is eight columns of 60 plus 16 for the
    // scroll bar at x 480, the height 20 lines of 14.
    EXPECT_EQ(m_pGrid->m_nWidth, 496);
    EXPECT_EQ(m_pGrid->m_nHeight, 280);
    EXPECT_EQ(table.GetRowCount(), 50);
    const int32_t types[8] = {2, 0, 0, 0, 0, 1, 2, 3};
    for (int32_t c = 0; c < 8; ++c) EXPECT_EQ(table.GetColumnType(c), types[c]) << c;
    EXPECT_EQ(table.GetColumnName(0), KBasicString(u"物品"));
    EXPECT_EQ(table.GetColumnName(5), KBasicString(u"(浮點數)"));
    EXPECT_EQ(table.GetColumnType(8), -1);
    EXPECT_EQ(table.GetCell(50, 0), nullptr);
    // Column by column, rows 0 to 49, as rand() % 20.
    Platform::SRand(77);
    // The order of the draws matters: 200 integers for columns 1 to 4 come first, then 50 values
    // for column 5. Swapping the loops would pair cells with the wrong draws.
    for (int32_t c = 1; c <= 4; ++c)
        for (int32_t r = 0; r < 50; ++r) ASSERT_EQ(table.GetCell(r, c)->m_nValue, RandomRange(0, 19)) << r << "," << c;
    for (int32_t r = 0; r < 50; ++r) ASSERT_EQ(table.GetCell(r, 5)->m_fValue, float(RandomRange(0, 19))) << r;

    ASSERT_NE(m_pGrid->m_pScrollBar, nullptr);
    // 50 rows less the 20 lines of the grid's height.
    EXPECT_EQ(m_pGrid->m_pScrollBar->m_nRange, 30);
    EXPECT_FALSE(m_pGrid->m_pScrollBar->IsHidden());
    EXPECT_EQ(m_pGrid->m_pScrollBar->m_nX, 480);
    EXPECT_EQ(m_pGrid->m_pScrollBar->m_nHeight, 280);
}

TEST_F(GridControlTest, SettersKeepToTheirColumnTypeAndTheTable) {
    KGridManager<H_W> table;
    table.SetColumnType(0, eGridColumn_Int);
    table.SetColumnType(1, eGridColumn_Float);
    table.SetFloat(3, 0, 1.5f);   // an integer column
    table.SetInt(4, 1, 9);        // a float column
    table.SetInt(50, 0, 1);       // outside
    table.SetInt(0, 8, 1);
    table.SetInt(-1, 0, 1);
    // Refused writes do not grow the table either, not even the one to row 4.
    EXPECT_EQ(table.GetRowCount(), 0);
    table.SetInt(5, 0, 12);
    table.SetFloat(2, 1, 2.5f);
    // The row count is the highest row written plus one: row 5 makes six, and the later write to
    // row 2 leaves it.
    EXPECT_EQ(table.GetRowCount(), 6);
    EXPECT_EQ(table.GetCell(5, 0)->m_nValue, 12);
    EXPECT_EQ(table.GetCell(2, 1)->m_fValue, 2.5f);
    // A new type clears the column.
    table.SetColumnType(0, eGridColumn_Float);
    EXPECT_EQ(table.GetCell(5, 0)->m_nValue, 0);
    table.SetColumnType(9, eGridColumn_Int);  // nothing

    KGridManager<H_W>& sample = *m_pGrid->m_pGrid;
    const std::vector<GridControlRow> before = Rows();
    // Column 5 holds floats, so this integer is ignored.
    sample.SetInt(10, 5, 99);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(sample.GetRowCount(), 50);
}

TEST_F(GridControlTest, AScrollNoticeShowsTheRowsFromItsPositionWithinTheRange) {
    m_pGrid->OnScrollBarNotify(40);
    // 40 is cut to the range's end, 30.
    EXPECT_EQ(m_pGrid->m_nFirstRow, 30);
    m_pGrid->RenderWindow(KPoint{100, 100}, 0);
    const KGridManager<H_W>& table = *m_pGrid->m_pGrid;
    EXPECT_EQ(Line(0).size(), 8u);  // the header
    EXPECT_EQ(Line(0)[0], u"物品");
    for (int32_t line = 1; line <= 19; ++line) {
        SCOPED_TRACE(line);
        const std::vector<std::u16string> texts = Line(line);
        // Only columns 1 to 5 give a text, so texts[0] is column 1 and texts[4] column 5.
        ASSERT_EQ(texts.size(), 5u);  // empty texts and pictures draw nothing
        KBasicString want;
        want.sprintf(u"%d", table.GetCell(29 + line, 1)->m_nValue);
        EXPECT_EQ(texts[0], std::u16string(want.View()));
        want.sprintf(u"%f", table.GetCell(29 + line, 5)->m_fValue);
        EXPECT_EQ(texts[4], std::u16string(want.View()));
    }
    EXPECT_TRUE(Line(20).empty());
    m_pGrid->OnScrollBarNotify(-3);
    EXPECT_EQ(m_pGrid->m_nFirstRow, 0);
    // Nothing of the grid goes into its dialog's cache.
    m_Renderer.ClearCalls();
    m_pGrid->RenderWindow(KPoint{100, 100}, 1);
    EXPECT_EQ(m_Renderer.Count("DrawText"), 0u);
}

TEST_F(GridControlTest, AHeaderClickSortsUpThenDownAndACellClickSelectsNothing) {
    std::vector<GridControlRow> rows = Rows();
    // Scrolled away first, so that the jump back to row 0 can be seen as the sort's doing.
    m_pGrid->OnScrollBarNotify(12);
    Click(110 + 60 + 5, 115);  // column 1's name
    EXPECT_EQ(m_pGrid->m_nFirstRow, 0);
    std::vector<GridControlRow> now = Rows();
    // Not strictly rising: 50 rows share 20 possible values, so some must be equal.
    for (size_t i = 1; i < now.size(); ++i) EXPECT_LE(now[i - 1][1], now[i][1]);
    std::vector<GridControlRow> sortedNow = now, sortedRows = rows;
    // Sorting both copies by whole row removes the order; they match only if no row was lost,
    // doubled or mixed with another.
    std::sort(sortedNow.begin(), sortedNow.end());
    std::sort(sortedRows.begin(), sortedRows.end());
    EXPECT_EQ(sortedNow, sortedRows);  // whole rows moved
    EXPECT_EQ(m_pGrid->m_pGrid->m_bSortDescending, 0);

    Click(110 + 60 + 5, 115);
    now = Rows();
    for (size_t i = 1; i < now.size(); ++i) EXPECT_GE(now[i - 1][1], now[i][1]);
    // The flag is -1 when descending, not 1, and each further click on the same name flips it.
    EXPECT_EQ(m_pGrid->m_pGrid->m_bSortDescending, -1);
    Click(110 + 60 + 5, 115);
    EXPECT_EQ(m_pGrid->m_pGrid->m_bSortDescending, 0);

    // Text columns (all empty) keep the order; a click on a cell line only
    // readjusts the scroll bar; the scroll bar's column sorts nothing.
    rows = Rows();
    Click(110 + 6 * 60 + 5, 115);
    EXPECT_EQ(Rows(), rows);
    // The column is still recorded as the sort column although no row moved.
    EXPECT_EQ(m_pGrid->m_pGrid->m_nSortColumn, 6);
    Click(110 + 2 * 60 + 5, 110 + 14 * 3 + 2);
    // 485 lies past the eight columns, which end at 480.
    Click(110 + 485, 115);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(m_pGrid->m_pGrid->m_nSortColumn, 6);
}

TEST_F(GridControlTest, TheHoverBarFollowsTheCellLineUnderTheCursor) {
    m_pGrid->OnScrollBarNotify(4);
    m_ui.Cursor(200, 110 + 14 * 3 + 5);
    m_ui.Manager()->OnMouseMove(KPoint{200, 110 + 14 * 3 + 5}, 0, 0);
    EXPECT_EQ(m_pGrid->m_nHoverLine, 7);
    m_ui.Manager()->OnMouseMove(KPoint{200, 112}, 0, 0);  // the header keeps it
    m_ui.Manager()->OnMouseMove(KPoint{595, 150}, 0, 0);  // the scroll bar too
    EXPECT_EQ(m_pGrid->m_nHoverLine, 7);
    m_Renderer.ClearCalls();
    m_pGrid->RenderWindow(KPoint{100, 100}, 0);
    ASSERT_EQ(m_Renderer.Count("DrawTileName"), 1u);
    const auto bar = m_Renderer.Last("DrawTileName");
    EXPECT_EQ(bar.text, u"NCHAT.CHB06");
    EXPECT_EQ(bar.args[2], 110.0);
    EXPECT_EQ(bar.args[3], 110.0 + 14 * 3);
    EXPECT_EQ(bar.args[4], 58.0);
    EXPECT_EQ(bar.args[5], 15.0);
    // The 58 by 15 tile is stretched over the 480 of the columns, leaving the scroll bar free, and
    // shrunk to one line's height, 14 / 15.
    EXPECT_FLOAT_EQ(float(bar.args[6]), 480.0f / 58.0f);
    EXPECT_FLOAT_EQ(float(bar.args[7]), 0.93333334f);
    // Scrolled so that the line is off the grid: no bar.
    m_pGrid->OnScrollBarNotify(30);
    m_Renderer.ClearCalls();
    m_pGrid->RenderWindow(KPoint{100, 100}, 0);
    EXPECT_EQ(m_Renderer.Count("DrawTileName"), 0u);
}
