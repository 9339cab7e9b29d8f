#pragma once
// KGridControl: a small self-filled table window (layout class
// "KGridControl"). A header line of eight column names and up to 19 lines of
// cells from a table of 50 rows by 8 typed columns (integer, float, text,
// picture name), a vertical scroll bar, a hover bar under the cursor and
// sorting by a click on a column name (a second click on the same column
// reverses the order). The grid fills itself with a fixed sample table when
// it is initialised; no operation gives it other columns or data.
//
// KGridManager<H_W> is the table: 50 x 8 cells, fixed.
//
// Main thread only.
#include <cstdint>
#include <string_view>
#include <utility>

#include "ui/KWindowBase.h"

class KScrollBarBase;

// The size of the grid's table.
struct H_W {
    static constexpr int32_t kRows = 50;
    static constexpr int32_t kColumns = 8;
};

// Column types of the grid's table.
enum EGridColumnType : int32_t {
    eGridColumn_Int = 0,
    eGridColumn_Float = 1,
    eGridColumn_Text = 2,
    eGridColumn_Picture = 3,
};

// One cell: an integer or a float (by the column's type) and a text.
struct SGridCell {
    union {
        int32_t m_nValue;
        float m_fValue;
    };
    KBasicString m_strText;
    SGridCell() : m_nValue(0) {}
};

template <class Size>
class KGridManager {
public:
    static constexpr int32_t kRows = Size::kRows;
    static constexpr int32_t kColumns = Size::kColumns;

    // A column outside the table does nothing; a new type clears the
    // column first (values 0, texts emptied).
    void SetColumnType(int32_t column, int32_t type) {
        if (!ValidColumn(column)) return;
        if (type != m_nColumnType[column])
            for (int32_t row = 0; row < kRows; ++row) {
                SGridCell& cell = m_aCells[row][column];
                if (m_nColumnType[column] == eGridColumn_Int || m_nColumnType[column] == eGridColumn_Float)
                    cell.m_nValue = 0;
                else
                    cell.m_strText.Empty();
            }
        m_nColumnType[column] = type;
    }
    void SetColumnName(int32_t column, const KBasicString& text) {
        if (ValidColumn(column)) m_strColumnName[column] = text;
    }
    // Only on an integer (float) column inside the table; raises the row
    // count to row + 1.
    void SetInt(int32_t row, int32_t column, int32_t value) {
        if (!ValidCell(row, column) || m_nColumnType[column] != eGridColumn_Int) return;
        m_aCells[row][column].m_nValue = value;
        RaiseRowCount(row);
    }
    void SetFloat(int32_t row, int32_t column, float value) {
        if (!ValidCell(row, column) || m_nColumnType[column] != eGridColumn_Float) return;
        m_aCells[row][column].m_fValue = value;
        RaiseRowCount(row);
    }
    // Null outside the table.
    SGridCell* GetCell(int32_t row, int32_t column) { return ValidCell(row, column) ? &m_aCells[row][column] : nullptr; }
    const SGridCell* GetCell(int32_t row, int32_t column) const {
        return ValidCell(row, column) ? &m_aCells[row][column] : nullptr;
    }
    // -1 for a column outside the table.
    int32_t GetColumnType(int32_t column) const { return ValidColumn(column) ? m_nColumnType[column] : -1; }
    const KBasicString& GetColumnName(int32_t column) const {
        static const KBasicString kNone;
        return ValidColumn(column) ? m_strColumnName[column] : kNone;
    }
    int32_t GetRowCount() const { return m_nRowCount; }

    // Sorts the rows in use by the column (by its type; texts by UTF-16
    // code units, a prefix first): ascending, or descending when the same
    // column is sorted again (and ascending again the time after).
    void SortByColumn(int32_t column) {
        if (!ValidColumn(column)) return;
        if (column == m_nSortColumn) {
            m_bSortDescending = ~m_bSortDescending;
        } else {
            m_nSortColumn = column;
            m_bSortDescending = 0;
        }
        for (int32_t i = 0; i < m_nRowCount; ++i)
            for (int32_t j = i + 1; j < m_nRowCount; ++j) {
                const int order = CompareCells(m_aCells[i][column], m_aCells[j][column], m_nColumnType[column]);
                if (m_bSortDescending ? order < 0 : order > 0)
                    for (int32_t c = 0; c < kColumns; ++c) std::swap(m_aCells[i][c], m_aCells[j][c]);
            }
    }

    SGridCell m_aCells[kRows][kColumns];
    int32_t m_nRowCount = 0;
    int32_t m_nColumnType[kColumns] = {};
    KBasicString m_strColumnName[kColumns];
    int32_t m_nSortColumn = -1;
    int32_t m_bSortDescending = 0;

private:
    static bool ValidColumn(int32_t column) { return column >= 0 && column < kColumns; }
    static bool ValidCell(int32_t row, int32_t column) { return row >= 0 && row < kRows && ValidColumn(column); }
    void RaiseRowCount(int32_t row) {
        if (m_nRowCount < row + 1) m_nRowCount = row + 1;
    }
    static int CompareCells(const SGridCell& a, const SGridCell& b, int32_t type) {
        switch (type) {
        case eGridColumn_Int:
            return a.m_nValue < b.m_nValue ? -1 : (a.m_nValue > b.m_nValue ? 1 : 0);
        case eGridColumn_Float:
            return a.m_fValue < b.m_fValue ? -1 : (a.m_fValue > b.m_fValue ? 1 : 0);
        default: {
            const int c = a.m_strText.View().compare(b.m_strText.View());
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        }
    }
};

class KGridControl : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KGridControl)
public:
    static constexpr int32_t kWidth = 496;
    static constexpr int32_t kHeight = 280;
    static constexpr int32_t kLineHeight = 14;
    static constexpr int32_t kColumnWidth = 60;
    static constexpr int32_t kScrollBarWidth = 16;
    static constexpr int32_t kShownRows = 19;   // cell lines under the header
    static constexpr int32_t kPageRows = 20;    // the scroll range is the row count less this

    void class_PropertiesSetup() override;
    void Destroy() override;
    // Builds the sample table and the scroll bar.
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    using KWindowBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position) override;

    // Range = row count - 20 (at least 0), the first row kept inside it, the
    // bar shown only when there is something to scroll.
    void AdjustScrollbar();
    // The text a cell shows (empty for picture names).
    static KBasicString CellText(const SGridCell& cell, int32_t type);

    int32_t m_nFirstRow = 0;
    KGridManager<H_W>* m_pGrid = nullptr;  // owned
    int32_t m_nHoverLine = 0;
    KScrollBarBase* m_pScrollBar = nullptr;  // a child
};
