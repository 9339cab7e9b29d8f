#include "ui/KGridControl.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KMath.h"
#include "render/KRenderInterface.h"
#include "ui/KScrollBar.h"

IMPLEMENT_KRUNTIME_CLASS(KGridControl, KWindowBase, 0)

namespace {
constexpr float kGridControlHoverPicWidth = 58.0f;
constexpr float kGridControlHoverPicHeight = 15.0f;
constexpr float kGridControlHoverScaleY = 0.93333334f;
}  // namespace

void KGridControl::class_PropertiesSetup() {}

void KGridControl::Destroy() {
    K_GUARD_BEGIN
    delete m_pGrid;
    m_pGrid = nullptr;
    m_pScrollBar = nullptr;
    KWindowBase::Destroy();
    K_GUARD_END(u"KGridControl::Destroy")
}

void KGridControl::InitWindow() {
    K_GUARD_BEGIN
    delete m_pGrid;  // a second initialisation starts a fresh table
    m_pGrid = new KGridManager<H_W>();
    m_nWidth = kWidth;
    m_nHeight = kHeight;
    static const int32_t kTypes[H_W::kColumns] = {eGridColumn_Text, eGridColumn_Int,   eGridColumn_Int,
                                                  eGridColumn_Int,  eGridColumn_Int,   eGridColumn_Float,
                                                  eGridColumn_Text, eGridColumn_Picture};
    static const char16_t* const kNames[H_W::kColumns] = {u"物品", u"價格", u"目前出價", u"直購價",
                                                          u"(整數)", u"(浮點數)", u"出價人", u"圖形"};
    for (int32_t c = 0; c < H_W::kColumns; ++c) {
        m_pGrid->SetColumnType(c, kTypes[c]);
        m_pGrid->SetColumnName(c, KBasicString(kNames[c]));
    }
    // The engine's seedable generator, drawn column by column as rand() % 20.
    for (int32_t c = 1; c <= 4; ++c)
        for (int32_t r = 0; r < H_W::kRows; ++r) m_pGrid->SetInt(r, c, RandomRange(0, 19));
    for (int32_t r = 0; r < H_W::kRows; ++r) m_pGrid->SetFloat(r, 5, float(RandomRange(0, 19)));
    if (!m_pScrollBar) {
        KWindowBase* bar = AddClientWindow(u"KScrollBar", m_nWidth - kScrollBarWidth, 0, kScrollBarWidth, kHeight, 0, 1);
        if (bar && bar->IsKindOf(KRUNTIME_CLASS(KScrollBarBase))) m_pScrollBar = static_cast<KScrollBarBase*>(bar);
    }
    AdjustScrollbar();
    m_bRefresh = 1;
    K_GUARD_END(u"KGridControl::InitWindow")
}

void KGridControl::AdjustScrollbar() {
    K_GUARD_BEGIN
    const int32_t rows = m_pGrid ? m_pGrid->GetRowCount() : 0;
    int32_t range = rows - kPageRows;
    if (range <= 0) range = 0;
    if (range < m_nFirstRow) m_nFirstRow = range;
    if (!m_pScrollBar) return;
    m_pScrollBar->SetRange(range);
    m_pScrollBar->SetPosition(m_nFirstRow);
    m_pScrollBar->ShowWindow(range > 0 ? eShow_Show : eShow_Hide, 0);
    K_GUARD_END(u"KGridControl::AdjustScrollbar")
}

void KGridControl::OnScrollBarNotify(int32_t position) {
    const int32_t rows = m_pGrid ? m_pGrid->GetRowCount() : 0;
    if (position > rows - kPageRows) position = rows - kPageRows;
    if (position < 0) position = 0;
    m_nFirstRow = position;
}

int KGridControl::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    const int32_t x = cursor.x - origin.x - m_nX;
    const int32_t y = cursor.y - origin.y - m_nY;
    if (x >= 0 && x < m_nWidth - kScrollBarWidth && y >= 0 && y < m_nHeight) {
        const int32_t line = y / kLineHeight;
        if (line >= 1 && line <= kShownRows) m_nHoverLine = line + m_nFirstRow;
    }
    return KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KGridControl::OnMouseMove")
}

int KGridControl::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    const int32_t x = cursor.x - origin.x - m_nX;
    const int32_t y = cursor.y - origin.y - m_nY;
    if (x >= 0 && x < m_nWidth - kScrollBarWidth && y >= 0 && y < m_nHeight) {
        const int32_t line = y / kLineHeight;
        if (line >= 1 && line <= kShownRows) {
            AdjustScrollbar();
        } else if (line == 0 && x / kColumnWidth < H_W::kColumns) {
            if (m_pGrid) m_pGrid->SortByColumn(x / kColumnWidth);
            m_nFirstRow = 0;
            AdjustScrollbar();
        }
    }
    KWindowBase::OnLButtonUp(origin, cursor);
    return 1;
    K_GUARD_END(u"KGridControl::OnLButtonUp")
}

KBasicString KGridControl::CellText(const SGridCell& cell, int32_t type) {
    KBasicString text;
    switch (type) {
    case eGridColumn_Int:
        text.sprintf(u"%d", cell.m_nValue);
        break;
    case eGridColumn_Float:
        text.sprintf(u"%f", cell.m_fValue);
        break;
    case eGridColumn_Text:
        text = cell.m_strText;
        break;
    default:
        break;
    }
    return text;
}

void KGridControl::RenderWindow(const KPoint& parent, int32_t mode) {
    K_GUARD_BEGIN
    // The grid is drawn live over its dialog's cache every frame: its hover
    // bar follows the cursor, so nothing of it goes into the cache.
    if (m_bHidden || mode == 1) return;
    const KPoint origin{parent.x + m_nX, parent.y + m_nY};
    KRenderInterface* renderer = g_KRenderInterface;
    const KColor white{255, 255, 255, 255};
    const int32_t line = m_nHoverLine - m_nFirstRow;
    if (renderer && line > 0 && line < kPageRows)
        renderer->DrawTile(KBasicString(u"NCHAT.CHB06"), 0.0f, 0.0f, float(origin.x),
                           float(origin.y + kLineHeight * line), kGridControlHoverPicWidth,
                           kGridControlHoverPicHeight, float(m_nWidth - kScrollBarWidth) / kGridControlHoverPicWidth,
                           kGridControlHoverScaleY, 0, &white, 0, uint32_t(-1), 1);
    CheckOriginMoved(origin);
    if (m_bRefresh && m_pGrid) {
        ClearStaticText();
        for (int32_t c = 0; c < H_W::kColumns; ++c)
            AddStaticText(m_pGrid->GetColumnName(c), kColumnWidth * c, 0, white, white);
        const int32_t rows = m_pGrid->GetRowCount() < kShownRows ? m_pGrid->GetRowCount() : kShownRows;
        for (int32_t r = 0; r < rows; ++r) {
            const SGridCell* cells = m_pGrid->GetCell(m_nFirstRow + r, 0);
            if (!cells) break;
            for (int32_t c = 0; c < H_W::kColumns; ++c) {
                const int32_t type = m_pGrid->GetColumnType(c);
                if (type == eGridColumn_Picture) continue;
                AddStaticText(CellText(cells[c], type), kColumnWidth * c, kLineHeight * (r + 1), white, white);
            }
        }
    }
    for (int32_t i = 0; i < m_vecChild.Count(); ++i) {
        KWindowBase* child = m_vecChild[i];
        if (child && !child->m_bHidden) child->RenderWindow(origin, mode);
    }
    if (!renderer) return;
    for (SStaticText* text : m_vecStaticText) {
        if (!text) break;
        if (!text->m_bShow || text->m_strText.IsEmpty()) continue;
        renderer->DrawText(origin.x + text->m_nX, origin.y + text->m_nY, text->m_strText.c_str(), &text->m_Color, 0,
                           0, 14);
    }
    K_GUARD_END(u"KGridControl::RenderWindow")
}
