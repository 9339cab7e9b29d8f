/*
 * Implements a scrolling list window whose rows are owned through m_vecItems. Reposition stacks
 * the rows from the top, and m_nScrollOffset shifts that stack in pixels for hit tests and
 * drawing, while the scroll bar counts in rows. Mouse events are turned into local points and row
 * indices, which set the hover and pressed rows and then reach the callbacks; selection is kept as
 * a flag on the rows plus a list of indices rebuilt from the flags. Picture attributes from a
 * layout wait in m_Pending until InitWindow has found the child windows they belong to.
 */
#include "ui/KListCtrl.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "files/KSystemConfig.h"
#include "input/InputManager.h"
#include "ui/KDialogBase.h"
#include "ui/ScrollWheelStep.h"
#include "ui/KLayoutReader.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "ui/KTip.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KListCtrl, KWindowBase, 0)

namespace {

constexpr int kListCtrlLogCategory = 13;
constexpr uint8_t kListCtrlShiftFlag = 0x40;
// "SetColumnWidthNumber" past this is taken as this many columns.
constexpr int32_t kListCtrlMaxLayoutColumns = 256;

enum : int32_t { kListCtrlKeyEscape = 1, kListCtrlKeySpace = 57, kListCtrlKeyUp = 200, kListCtrlKeyDown = 208 };

// In the English region the hover tip is refreshed on every mouse move, and the cell under the
// cursor is asked for a tip of its own.
bool ListCtrlEnglish() { return KSystemConfig::Instance()->IsEnglishRegion(); }

// A picture window has a picture when its current cut picture names one.
bool ListCtrlHasPicture(KWindowBase* window) {
    // A zero width or height counts as having no picture. A true result also guarantees
    // m_pSpellTile and its current record, which RenderWindow uses afterwards without testing.
    if (!window || window->m_nWidth == 0 || window->m_nHeight == 0 || !window->m_pSpellTile) return false;
    const SCutPicData* record = window->m_pSpellTile->AccessCutPic();
    return record && !record->m_strPicName.IsEmpty();
}

}  // namespace

// --- rows ---------------------------------------------------------------------------------

int KListCtrl::ListItemPack::IsHit(const KPoint& point) {
    // The right and bottom edges are excluded, so two touching rows never both match: a row at y
    // 20 with height 20 covers 20 to 39. The point is in content coordinates, with the scroll
    // offset already added.
    return point.x >= m_nX && point.x < m_nX + GetWidth() && point.y >= m_nY && point.y < m_nY + GetHeight() ? 1
                                                                                                            : 0;
}

// Tests only the height; HitRow limits x for this mode.
int KListCtrl::ListItemPack::IsHitWholeLine(const KPoint& point) {
    return point.y >= m_nY && point.y < m_nY + GetHeight() ? 1 : 0;
}

// --- the control ----------------------------------------------------------------------------

KListCtrl::~KListCtrl() noexcept(false) { DestroyRows(); }

void KListCtrl::class_PropertiesSetup() {}

// Deletes the rows and leaves an empty list, so the destructor can run it again after Destroy
// without effect. The selected indices are not cleared here; the callers Destroy and Reset do
// that.
void KListCtrl::DestroyRows() {
    for (int32_t i = m_vecItems.Count() - 1; i >= 0; --i) {
        ListItemPack* pack = m_vecItems[i];
        // The slot is emptied before the row is destroyed, so code reached from the row's Destroy
        // does not find it in the list.
        m_vecItems[i] = nullptr;
        if (!pack) continue;
        pack->Destroy();
        delete pack;
    }
    m_vecItems.Resize(0);
}

void KListCtrl::Destroy() {
    K_GUARD_BEGIN
    DestroyRows();
    m_vecSelectedItems.Resize(0);
    // These point at child windows the list did not create itself, so they are only forgotten here
    // and not deleted. The rows go before the base class is torn down.
    m_pScrollBar = nullptr;
    m_pHoverPic = nullptr;
    m_pSelectPic = nullptr;
    m_pItemBackPic = nullptr;
    KWindowBase::Destroy();
    K_GUARD_END(u"KListCtrl::Destroy")
}

// Children are taken by position: 0 hover picture, 1 selection picture, 2 scroll bar, 3 row
// background. It must run after the layout has created them; where fewer exist, the remaining
// pointers keep their values.
void KListCtrl::InitWindow() {
    K_GUARD_BEGIN
    const int32_t count = m_vecChild.Count();
    if (count > 0) m_pHoverPic = m_vecChild[0];
    if (count > 1) m_pSelectPic = m_vecChild[1];
    if (count > 2) {
        KWindowBase* bar = m_vecChild[2];
        // The cast is valid only after the class test. Any other window in this place is reported
        // and stays an ordinary child, which HideChildrenButScrollBar then hides.
        if (bar && bar->IsKindOf(KRUNTIME_CLASS(KScrollBarBase)))
            m_pScrollBar = static_cast<KScrollBarBase*>(bar);
        else
            CLogManager::Instance()->LogMessage(LOG_WARNING, kListCtrlLogCategory,
                                                u"KListCtrl: child 2 is no vertical scroll bar; the list has none\n");
    }
    if (count > 3) m_pItemBackPic = m_vecChild[3];

    // The layout's picture attributes, now that the picture windows exist.
    ApplyPendingAttributes();
    HideChildrenButScrollBar();
    K_GUARD_END(u"KListCtrl::InitWindow")
}

// Moves the stored layout values to the pictures that exist. A size below zero means the attribute
// was not given and keeps the picture's own size. The store is emptied at the end, so a second
// call without a new read changes nothing.
void KListCtrl::ApplyPendingAttributes() {
    SPendingPictures& p = m_Pending;
    if (m_pHoverPic) {
        // Sizes go first, because SetHoverPicture is handed the picture's width and height and
        // writes them back.
        if (p.hoverWidth >= 0) m_pHoverPic->m_nWidth = p.hoverWidth;
        if (p.hoverHeight >= 0) m_pHoverPic->m_nHeight = p.hoverHeight;
        if (p.hasHover) SetHoverPicture(p.hoverName, m_pHoverPic->m_nWidth, m_pHoverPic->m_nHeight);
    }
    if (m_pSelectPic) {
        if (p.selectWidth >= 0) m_pSelectPic->m_nWidth = p.selectWidth;
        if (p.selectHeight >= 0) m_pSelectPic->m_nHeight = p.selectHeight;
        if (p.hasSelect) SetSelectPicture(p.selectName, m_pSelectPic->m_nWidth, m_pSelectPic->m_nHeight);
    }
    m_Pending = SPendingPictures{};
}

// Reads the list's own attributes, then leaves the common ones to the base class, which also
// creates the children. On a first read the pictures therefore do not exist yet, and their
// attributes are stored for InitWindow.
int KListCtrl::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    if (!element) return 0;
    int32_t v = 0;
    if (LayoutReadInt(element, "SelectWholeLine", v)) m_bSelectWholeLine = v;
    v = 0;
    LayoutReadInt(element, "NoScroll", v);
    if (v) SetNoScroll();  // hides the bar the list holds when the value is read
    // LayoutReadInt leaves "v" alone when the attribute is missing, so the value set here is the
    // default: the callback is installed unless the layout says 0.
    v = 1;
    LayoutReadInt(element, "CallbackDefault", v);
    if (v) SetKeyDownCallbackToDefault();
    if (LayoutReadInt(element, "ItemSpace", v)) SetItemSpacing(v);
    if (LayoutReadInt(element, "ColumnSpace", v)) SetColumnSpace(v);
    int32_t columns = 0;
    if (LayoutReadInt(element, "SetColumnWidthNumber", columns)) {
        if (columns > kListCtrlMaxLayoutColumns) {
            CLogManager::Instance()->LogMessage(LOG_WARNING, kListCtrlLogCategory,
                                                u"KListCtrl: \"SetColumnWidthNumber\" %d taken as %d\n", columns,
                                                kListCtrlMaxLayoutColumns);
            columns = kListCtrlMaxLayoutColumns;
        }
        // Reads "Column0Width", "Column1Width" and so on. A missing one is skipped and keeps its
        // width, and a negative count reads nothing.
        for (int32_t i = 0; i < columns; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Column%dWidth", int(i));
            if (LayoutReadInt(element, name, v)) SetColumnWidth(i, v);
        }
    }
    // A negative size is raised to 0, because ApplyPendingAttributes takes values below zero to
    // mean "not given".
    if (LayoutReadInt(element, "HoverPicWidth", v)) m_Pending.hoverWidth = std::max(v, 0);
    if (LayoutReadInt(element, "HoverPicHeight", v)) m_Pending.hoverHeight = std::max(v, 0);
    m_Pending.hasHover = LayoutReadText(element, "HoverPic", m_Pending.hoverName);
    if (LayoutReadInt(element, "SelectPicWidth", v)) m_Pending.selectWidth = std::max(v, 0);
    if (LayoutReadInt(element, "SelectPicHeight", v)) m_Pending.selectHeight = std::max(v, 0);
    m_Pending.hasSelect = LayoutReadText(element, "SelectPic", m_Pending.selectName);
    if (m_Pending.hasHover) LayoutCheckPicture(m_Pending.hoverName);
    if (m_Pending.hasSelect) LayoutCheckPicture(m_Pending.selectName);
    // XMLSetCutPicProperties does nothing without m_pSpellTile, and the base class would create it
    // only later.
    if (!m_pSpellTile) Init();
    if (const TiXmlElement* hover = element->FirstChildElement("ListItemHoverPic"))
        XMLSetCutPicProperties(this, 1, hover);
    // A list whose children were taken before (read again) applies them now.
    if (m_pHoverPic || m_pSelectPic || m_pScrollBar) ApplyPendingAttributes();
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KListCtrl::XMLSetProperties")
}

// --- rows -------------------------------------------------------------------------------

KListCtrl::ListItemPack* KListCtrl::AddItem(const KBasicString& label, const KBasicString& picture,
                                             int32_t pictureWidth, int32_t pictureHeight, int32_t minHeight,
                                             int32_t centerContents) {
    K_GUARD_BEGIN
    auto* pack = new ListItemPack;
    // The row receives the addresses of the column widths and spacing, not copies, so later
    // changes reach existing rows. For the same reason a row must not outlive its list.
    pack->SetListCtrl(this);
    pack->m_Label.SetLabel(label);
    pack->m_Image.SetPic(picture, float(pictureWidth), float(pictureHeight), 0.0f, 0.0f, 0.0f, 0.0f);
    pack->SetColumnWidths(&m_vecColumnWidth);
    pack->SetColumnSpacing(&m_nColumnSpace);
    pack->m_nMinHeight = minHeight;
    pack->m_bCenterContents = centerContents;
    // The number of rows before this one is added, so the first row gets 0. It records the order
    // of insertion.
    pack->m_nOrdinal = m_vecItems.Count();
    m_vecItems.PushBack(pack);
    Reposition();
    // The list keeps ownership: the pointer is good until Reset or Destroy deletes the row.
    return pack;
    K_GUARD_END(u"KListCtrl::AddItem")
}

// Removes rows and selection together, since the selected entries are indices into the rows. The
// hover and pressed indices are not touched; the methods that use them to reach a row test them
// against the row count.
void KListCtrl::Reset() {
    K_GUARD_BEGIN
    DestroyRows();
    m_vecSelectedItems.Resize(0);
    K_GUARD_END(u"KListCtrl::Reset")
}

// An index out of range is a fatal assertion and not a null result, so callers check the count
// first.
KListCtrl::ListItemPack* KListCtrl::GetListItem(int32_t index) {
    if (index < 0 || index >= m_vecItems.Count()) K_FATAL_ASSERT(u"KListCtrl", 3486, u"FATAL ERROR!");
    return m_vecItems[index];
}

// Returns the insertion number stored by AddItem, which stays with the row even if its index
// changes.
int32_t KListCtrl::GetItemOriginalOrdinal(int32_t index) {
    if (index < 0 || index >= m_vecItems.Count()) K_FATAL_ASSERT(u"KListCtrl", 3138, u"LISTCTRL ERROR");
    return m_vecItems[index]->m_nOrdinal;
}

// The picture children serve as stamps that RenderWindow draws at row positions, so they must not
// also appear as windows. Without a scroll bar every child is hidden.
void KListCtrl::HideChildrenButScrollBar() {
    for (int32_t i = 0; i < m_vecChild.Count(); ++i)
        if (KWindowBase* child = m_vecChild[i]; child && child != m_pScrollBar) child->m_bHidden = 1;
}

// Recomputes the position of each row and then brings the scroll bar in line. With heights 20 and
// 30 and a spacing of 5, the rows start at 0, 25 and 60.
int KListCtrl::Reposition() {
    K_GUARD_BEGIN
    int32_t y = 0;
    for (int32_t i = 0; i < m_vecItems.Count(); ++i) {
        ListItemPack* pack = m_vecItems[i];
        // The row lays itself out before GetHeight is read for the next row's position.
        pack->Reposition();
        pack->m_nY = y;
        pack->m_nX = 0;
        y += pack->GetHeight() + m_nItemSpace;
    }
    HideChildrenButScrollBar();
    if (m_pScrollBar) {
        const int32_t count = m_vecItems.Count();
        const int32_t view = m_pScrollBar->m_nViewRange;
        // The bar moves in rows: 10 rows with 4 in view give a range of 6.
        m_pScrollBar->SetRange(count - view);
        if (!m_vecSelectedItems.IsEmpty()) {
            int32_t s = m_vecSelectedItems[0];
            // Keeps the last page full: with 10 rows, 4 in view and row 8 selected, the position
            // becomes 6. If there are fewer rows than the view holds, the result is negative and 0
            // is used.
            if (count < s + view) s = count - view;
            m_pScrollBar->SetPosition(s < 0 ? 0 : s);
        }
    }
    return OnDirtyNotify();
    K_GUARD_END(u"KListCtrl::Reposition")
}

// Columns skipped over get width 0, so setting column 2 first creates 0 and 1 as well. The rows
// share this vector, but nothing is laid out again here; that waits for the next Reposition.
void KListCtrl::SetColumnWidth(int32_t column, int32_t width) {
    if (column < 0) return;
    while (m_vecColumnWidth.Count() <= column) m_vecColumnWidth.PushBack(0);
    m_vecColumnWidth[column] = width;
}

// Lays the rows out at once, unlike SetColumnSpace, which only stores its value. Both ignore a
// negative number.
void KListCtrl::SetItemSpacing(int32_t n) {
    if (n < 0) return;
    m_nItemSpace = n;
    Reposition();
}

void KListCtrl::SetColumnSpace(int32_t n) {
    if (n < 0) return;
    m_nColumnSpace = n;
}

// --- selection and hover ----------------------------------------------------------------------

int KListCtrl::SelectItemIgnoreScrollView(int32_t index, int32_t selected, int32_t exclusive) {
    K_GUARD_BEGIN
    const int32_t count = m_vecItems.Count();
    // An invalid index is not an error: combined with "exclusive" it simply clears the selection.
    const bool valid = index >= 0 && index < count;
    if (exclusive)
        for (int32_t i = 0; i < count; ++i) m_vecItems[i]->m_nSelected = 0;
    if (valid) m_vecItems[index]->m_nSelected = selected;
    // The index list is rebuilt from the row flags in ascending order, so the first entry, which
    // GetSelectItemIndex returns, is the lowest selected row.
    m_vecSelectedItems.Resize(0);
    for (int32_t i = 0; i < count; ++i)
        if (m_vecItems[i]->m_nSelected) m_vecSelectedItems.PushBack(i);
    if (selected && valid) m_nHoverItem = index;
    OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KListCtrl::SelectItemIgnoreScrollView")
}

// Refuses a row that is not fully in view and returns 0; SelectItemIgnoreScrollView does the same
// work without that condition.
int KListCtrl::SelectItem(int32_t index, int32_t selected, int32_t exclusive) {
    if (!CheckInScrollShowRange(index)) return 0;
    return SelectItemIgnoreScrollView(index, selected, exclusive);
}

void KListCtrl::SelectHoveredItem() {
    if (m_nHoverItem >= 0 && m_nHoverItem < m_vecItems.Count()) SelectItem(m_nHoverItem, 1, 1);
}

int32_t KListCtrl::GetSelectItemIndex() const { return m_vecSelectedItems.IsEmpty() ? -1 : m_vecSelectedItems[0]; }

// Returns kNothingSelected and leaves "out" as it was when nothing is selected; otherwise it
// copies all indices and returns 0.
int32_t KListCtrl::GetSelectItemIndex(KVector<int32_t>& out) const {
    if (m_vecSelectedItems.IsEmpty()) return kNothingSelected;
    out = m_vecSelectedItems;
    return 0;
}

void KListCtrl::SetHoverPicIdx(int32_t value, int32_t index) {
    if (index < 0 || index >= m_vecItems.Count()) return;
    if (m_vecItems[index]->m_nHoverPicIdx == value) return;
    m_vecItems[index]->m_nHoverPicIdx = value;
    OnDirtyNotify();
}

// Sums the heights of the rows ahead of "row". An index past the end gives the sum over all rows,
// which lets MoveHoverDown ask for hover + 1 on the last row.
int32_t KListCtrl::HeightBefore(int32_t row) {
    int32_t height = 0;
    const int32_t end = std::min(row, m_vecItems.Count());
    for (int32_t i = 0; i < end; ++i) height += m_vecItems[i]->GetHeight();
    return height;
}

// Scrolls only if the new row starts above the view: with rows 20 high and an offset of 60, moving
// from row 3 to row 2 sets the offset to 40. On the first row the hover stays where it is.
void KListCtrl::MoveHoverUp() {
    if (m_nHoverItem < 0 || m_nHoverItem >= m_vecItems.Count()) return;
    if (m_nHoverItem > 0) --m_nHoverItem;
    const int32_t top = HeightBefore(m_nHoverItem);
    if (top < m_nScrollOffset) m_nScrollOffset = top;
}

// Scrolls just far enough to show the row's lower edge: with rows 20 high, a list 100 high and
// offset 0, moving from row 4 to row 5 needs 120, so the offset becomes 20.
void KListCtrl::MoveHoverDown() {
    if (m_nHoverItem < 0 || m_nHoverItem >= m_vecItems.Count()) return;
    if (m_nHoverItem < m_vecItems.Count() - 1) ++m_nHoverItem;
    const int32_t bottom = HeightBefore(m_nHoverItem + 1);
    if (m_nScrollOffset + m_nHeight < bottom) m_nScrollOffset = bottom - m_nHeight;
}

// Converts a screen cursor to a point relative to the list's corner, where "origin" is the
// parent's position. The scroll offset is not included; HitRow adds it.
KPoint KListCtrl::LocalPoint(const KPoint& origin, const KPoint& cursor) const {
    return KPoint{cursor.x - origin.x - m_nX, cursor.y - origin.y - m_nY};
}

// Returns the first row under the point, or -1, for example in the spacing between two rows.
// Visibility is not tested here, so CalculateMouseHover adds that check.
int32_t KListCtrl::HitRow(const KPoint& local) {
    const KPoint content{local.x, local.y + m_nScrollOffset};
    for (int32_t i = 0; i < m_vecItems.Count(); ++i) {
        ListItemPack* pack = m_vecItems[i];
        if (!m_bSelectWholeLine) {
            // The whole-line mode accepts any x from the left edge to the right margin and scroll
            // bar: a width of 200 less 5 and 15 gives 0 to 179.
            if (pack->IsHit(content)) return i;
        } else if (pack->IsHitWholeLine(content) && local.x >= 0 &&
                   local.x < m_nWidth - m_nRightMargin - m_nScrollBarWidth) {
            return i;
        }
    }
    return -1;
}

void KListCtrl::ShowHoverTip(const KPoint& cursor) {
    KWindowManager* manager = KWindowManager::Instance();
    const KBasicString* text = m_nHoverItem >= 0 && m_nHoverItem < m_vecItems.Count()
                                   ? &m_vecItems[m_nHoverItem]->m_strTip
                                   : nullptr;
    // No hover row hides the tips; a hover row without tip text shows
    // nothing and leaves the tips as they are.
    if (!text) {
        manager->HideTip();
        return;
    }
    // The plain-text tip: laid out at the tip's own text width, so a long
    // text wraps at whole widths instead of one character a line.
    manager->ShowTip(cursor, *text);
}

// Finds the hover row afresh from the cursor; a row only partly in view does not count. The
// callback also runs with -1 when the cursor has moved off the rows.
void KListCtrl::CalculateMouseHover(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    m_nHoverItem = -1;
    const int32_t hit = HitRow(LocalPoint(origin, cursor));
    if (hit >= 0 && CheckInScrollShowRange(hit)) m_nHoverItem = hit;
    // Outside the English region nothing more happens while the cursor stays on the same row, so
    // tip and callback run only on a change.
    if (!ListCtrlEnglish() && m_nHoverItem == m_nLastHoverItem) return;
    ShowHoverTip(cursor);
    m_nLastHoverItem = m_nHoverItem;
    OnColumnHover(m_nHoverItem);
    K_GUARD_END(u"KListCtrl::CalculateMouseHover")
}

int KListCtrl::IsReallyHitListItemContent(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    if (m_nHoverItem < 0 || m_nHoverItem >= m_vecItems.Count()) return 0;
    const KPoint local = LocalPoint(origin, cursor);
    // The widths are summed in 64 bits so that large layout values cannot overflow. The hover row
    // must be current, so CalculateMouseHover has to run first.
    int64_t total = 0;
    for (int32_t i = 0; i < m_vecColumnWidth.Count(); ++i) total += m_vecColumnWidth[i];
    if (local.x < 0 || local.x > total || local.y < 0) return 0;
    int32_t column = -1;
    int32_t xIn = 0;
    int64_t before = 0;
    for (int32_t i = 0; i < m_vecColumnWidth.Count(); ++i) {
        // Finds the column and the x inside it: with widths 50 and 80, x 60 is column 1 at 10. A
        // point exactly on a border belongs to the column on its left, so x 50 is column 0 at 50.
        if (before + m_vecColumnWidth[i] >= local.x) {
            column = i;
            xIn = int32_t(local.x - before);
            break;
        }
        before += m_vecColumnWidth[i];
    }
    if (column < 0) return 0;
    // With rows 20 high, a value of 45 goes to 25, 5 and then -15, which is what the cell
    // receives.
    int32_t yIn = local.y + m_nScrollOffset;
    // Row heights are subtracted until the value reaches 0 or less, so the
    // content is asked with a y in (-h, 0].
    for (int32_t i = 0; i < m_vecItems.Count() && yIn > 0; ++i) yIn -= m_vecItems[i]->GetHeight();
    ListItemPack* row = m_vecItems[m_nHoverItem];
    // A row may hold fewer cells than the list has columns, or an empty slot.
    if (column >= row->m_vecContents.Count() || !row->m_vecContents[column]) return 0;
    return row->m_vecContents[column]->QueryTip(xIn, yIn, cursor.x, cursor.y);
    K_GUARD_END(u"KListCtrl::IsReallyHitListItemContent")
}

// --- scrolling --------------------------------------------------------------------------

int KListCtrl::CheckInScrollShowRange(int32_t index) {
    if (index < 0 || index >= m_vecItems.Count()) return 0;
    ListItemPack* pack = m_vecItems[index];
    // The row must be in view completely: with offset 20 and height 100, a row at 100 with height
    // 20 just fits, and one at 10 does not. A row taller than the list never passes, so SelectItem
    // cannot select it.
    return pack->m_nY >= m_nScrollOffset && pack->m_nY + pack->GetHeight() <= m_nScrollOffset + m_nHeight ? 1 : 0;
}

void KListCtrl::SetScrollPosition(int32_t n) {
    if (!m_pScrollBar) return;
    // Clamping to the range comes first and to 0 second, so a negative range still gives position
    // 0.
    m_pScrollBar->SetPosition(std::max(0, std::min(n, m_pScrollBar->m_nRange)));
}

// Sets the bar to the first fully visible row. It is needed after keyboard moves, which change
// m_nScrollOffset directly without going through the bar.
void KListCtrl::UpdateScrollPosition() {
    for (int32_t i = 0; i < m_vecItems.Count(); ++i) {
        if (!CheckInScrollShowRange(i)) continue;
        if (m_pScrollBar) m_pScrollBar->SetPosition(i);
        return;
    }
}

void KListCtrl::SetNoScroll() {
    if (m_pScrollBar) m_pScrollBar->ShowWindow(eShow_Hide, 0);
}

// The position is a row index and becomes pixels here: with rows 20 high, position 3 gives an
// offset of 60. The hover is computed again because the rows moved under a cursor that may have
// stood still.
void KListCtrl::OnScrollBarNotify(int32_t position) {
    K_GUARD_BEGIN
    m_nScrollOffset = HeightBefore(position);
    CalculateMouseHover(GetParentPos(), CInputManager::Instance()->m_ptCursor);
    K_GUARD_END(u"KListCtrl::OnScrollBarNotify")
}

// Returns 1 even when there is no visible bar to move.
int KListCtrl::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (!m_pScrollBar || m_pScrollBar->m_bHidden) return 1;
    StepScrollBarByWheel(*m_pScrollBar, delta);
    return 1;
    K_GUARD_END(u"KListCtrl::OnMouseWheel")
}

// --- pictures ------------------------------------------------------------------------------

void KListCtrl::SetHoverPicture(const KBasicString& name, int32_t width, int32_t height) {
    // Before InitWindow there is no picture and the call is lost, which is why layout values are
    // kept in m_Pending.
    if (!m_pHoverPic) return;
    if (m_pHoverPic->m_pSpellTile) m_pHoverPic->m_pSpellTile->CutPicSetName(m_pHoverPic->m_pSpellTile->m_nCurPic, name);
    m_pHoverPic->m_nWidth = width;
    m_pHoverPic->m_nHeight = height;
}

void KListCtrl::SetSelectPicture(const KBasicString& name, int32_t width, int32_t height) {
    if (!m_pSelectPic) return;
    if (m_pSelectPic->m_pSpellTile)
        m_pSelectPic->m_pSpellTile->CutPicSetName(m_pSelectPic->m_pSpellTile->m_nCurPic, name);
    m_pSelectPic->m_nWidth = width;
    m_pSelectPic->m_nHeight = height;
}

// --- callbacks -----------------------------------------------------------------------------

void KListCtrl::OnColumnClick(int32_t column) {
    if (m_pfnColumnClick) m_pfnColumnClick(this, column);
}

void KListCtrl::OnItemClick(int32_t row) {
    if (m_pfnItemClick) m_pfnItemClick(this, row);
}

int KListCtrl::OnItemDBClick(int32_t row) { return m_pfnItemDBClick ? m_pfnItemDBClick(this, row) : 0; }

void KListCtrl::OnColumnHover(int32_t row) {
    if (m_pfnColumnHover) m_pfnColumnHover(this, row);
}

// A ready-made item click callback that makes the clicked row the only selected one. It goes
// through SelectItem, so a partly visible row is not selected.
void KListCtrl::ListCtrl_ClickCallback(KListCtrl* control, int32_t row) {
    if (control) control->SelectItem(row, 1, 1);
}

int KListCtrl::ListCtrl_DefaultKeyCallback(KListCtrl* control, int32_t key) {
    K_GUARD_BEGIN
    if (!control) return 0;
    KListCtrl& c = *control;
    const int32_t count = c.m_vecItems.Count();
    auto valid = [count](int32_t i) { return i >= 0 && i < count; };
    switch (key) {
        case kListCtrlKeySpace:
            // Space acts as a click on the hover row: select it, make it the pressed row and run
            // the item callback.
            if (valid(c.m_nHoverItem)) {
                c.SelectHoveredItem();
                c.m_nPressedItem = c.m_nHoverItem;
                c.OnItemClick(c.m_nPressedItem);
            }
            break;
        case kListCtrlKeyUp:
        case kListCtrlKeyDown: {
            // A valid hover row is the starting point as it stands. Otherwise the pressed row
            // takes its place, and with neither the key moves nothing.
            if (valid(c.m_nHoverItem)) {
            } else if (valid(c.m_nPressedItem)) {
                c.m_nHoverItem = c.m_nPressedItem;
            } else {
                break;
            }
            // Moving comes first because it also scrolls: SelectHoveredItem refuses a row outside
            // the view. The item callback runs last, when hover, selection, pressed row and bar
            // have been updated.
            if (key == kListCtrlKeyUp) c.MoveHoverUp();
            else c.MoveHoverDown();
            c.SelectHoveredItem();
            c.m_nPressedItem = c.m_nHoverItem;
            c.UpdateScrollPosition();
            c.OnItemClick(c.m_nPressedItem);
            break;
        }
        default:
            // Keys the list does not use go to the parent, whose result is returned as it is,
            // without a repaint request from the list.
            if (c.m_pParent) return c.m_pParent->OnKey(uint8_t(key));
            break;
    }
    c.OnDirtyNotify();
    return 1;
    K_GUARD_END(u"KListCtrl::ListCtrl_DefaultKeyCallback")
}

// Passes every key on, the arrows and space included, so the list itself does not react to the
// keyboard. Without a parent it asks for a repaint and returns 1.
int KListCtrl::ListCtrl_KeyToParentWndCallback(KListCtrl* control, int32_t key) {
    if (!control) return 0;
    if (control->m_pParent) return control->m_pParent->OnKey(uint8_t(key));
    control->OnDirtyNotify();
    return 1;
}

// --- window operations ------------------------------------------------------------------------

int KListCtrl::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KWindowBase::OnLButtonDown(origin, cursor);
    // With this flag set the base class still sees the press, but the list takes neither the focus
    // nor a pressed row.
    if (CInputManager::Instance()->m_byInputState & kListCtrlShiftFlag) return 1;
    ObtainFocus();
    const int32_t hit = HitRow(LocalPoint(origin, cursor));
    if (hit >= 0) m_nPressedItem = hit;
    return 1;
    K_GUARD_END(u"KListCtrl::OnLButtonDown")
}

int KListCtrl::OnLButtonUp(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KWindowBase::OnLButtonUp(origin, cursor);
    if (m_nPressedItem < 0 || m_nPressedItem >= m_vecItems.Count()) return 1;
    // This callback runs wherever the button is released. The row's own click further down needs
    // the release to be on the pressed row.
    OnItemClick(m_nPressedItem);
    // The callback may have changed the rows: the index is checked again.
    const int32_t pressed = m_nPressedItem;
    if (pressed < 0 || pressed >= m_vecItems.Count()) return 1;
    const KPoint local = LocalPoint(origin, cursor);
    // The row's click runs while the row is still the pressed one, so its
    // cell, column and row callbacks can ask which row was pressed.
    if (HitRow(local) == pressed) {
        ListItemPack* pack = m_vecItems[pressed];
        // The point is made relative to the row's corner: local y 25 with offset 20 on a row at y
        // 40 gives 5.
        pack->OnClick(KPoint{local.x - pack->m_nX, local.y + m_nScrollOffset - pack->m_nY});
        m_nPressedItem = -1;
    }
    return 1;
    K_GUARD_END(u"KListCtrl::OnLButtonUp")
}

int KListCtrl::OnLButtonDBClick(const KPoint& origin, const KPoint& cursor) {
    K_GUARD_BEGIN
    KWindowBase::OnLButtonDBClick(origin, cursor);
    const KPoint local = LocalPoint(origin, cursor);
    const int32_t hit = HitRow(local);
    // A completed click has reset the pressed row to -1, so the double click finds it again from
    // the cursor.
    if (hit >= 0) m_nPressedItem = hit;
    if (m_nPressedItem < 0 || m_nPressedItem >= m_vecItems.Count()) return 1;
    OnItemDBClick(m_nPressedItem);
    const int32_t pressed = m_nPressedItem;
    if (pressed < 0 || pressed >= m_vecItems.Count()) return 1;
    if (HitRow(local) == pressed) {
        ListItemPack* pack = m_vecItems[pressed];
        pack->OnDBClick(KPoint{local.x - pack->m_nX, local.y + m_nScrollOffset - pack->m_nY});
        m_nPressedItem = -1;
    }
    return 1;
    K_GUARD_END(u"KListCtrl::OnLButtonDBClick")
}

int KListCtrl::OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) {
    K_GUARD_BEGIN
    if (ListCtrlEnglish()) {
        // IsReallyHitListItemContent works on the hover row, so that has to be computed first. A
        // result of 1 from the cell ends the handling, and neither the plain tip nor the base
        // class follows.
        CalculateMouseHover(origin, cursor);
        if (IsReallyHitListItemContent(origin, cursor) == 1) return 1;
    }
    CalculateMouseHover(origin, cursor);
    return KWindowBase::OnMouseMove(origin, cursor, dx, dy);
    K_GUARD_END(u"KListCtrl::OnMouseMove")
}

int KListCtrl::OnKey(uint8_t key) {
    K_GUARD_BEGIN
    int result = 0;
    // The callback gets keys 1 to 254 only; 0 and 255 are left out.
    if (key >= 1 && key <= 254 && m_pfnKeyDown) result = m_pfnKeyDown(this, key);
    if (key == kListCtrlKeyEscape) {
        KWindowBase* root = GetRootParentDialog();
        // Escape also goes to the root dialog, whose result then replaces that of the callback.
        // The parent is left out because both key callbacks of this class already pass Escape to
        // it, and it would otherwise get the key twice.
        if (root && root != this && root != m_pParent) {
            ReleaseFocus();
            root->ObtainFocus();
            result = root->OnKey(kListCtrlKeyEscape);
        }
    }
    return result;
    K_GUARD_END(u"KListCtrl::OnKey")
}

void KListCtrl::OnLeaveWindow() {
    K_GUARD_BEGIN
    m_nHoverItem = -1;
    // Forgetting the last hover row makes CalculateMouseHover treat a return to the same row as a
    // change, so its tip is shown again.
    m_nLastHoverItem = -1;
    KWindowBase::OnLeaveWindow();
    KWindowManager::Instance()->HideTip();
    K_GUARD_END(u"KListCtrl::OnLeaveWindow")
}

int KListCtrl::MouseCursorInWindow(int32_t ox, int32_t oy, int32_t px, int32_t py) {
    // The bar is asked first and with the cursor alone, so a cursor over it counts as inside the
    // list even where the list's own box does not reach.
    if (m_pScrollBar && m_pScrollBar->MouseCursorInWindow(px, py)) return 1;
    return KWindowBase::MouseCursorInWindow(ox, oy, px, py);
}

int KListCtrl::QueryTipData(KWindowBase* hovered, KFormattedTextData** data, int32_t* startMode,
                            int32_t* direction, int32_t index) {
    // The parent answers tip queries for the list; the base class is used only when there is no
    // parent.
    if (m_pParent) return m_pParent->QueryTipData(hovered, data, startMode, direction, index);
    return KWindowBase::QueryTipData(hovered, data, startMode, direction, index);
}

// Draws in two passes chosen by "mode". Pass 1 draws row backgrounds, rows and selection pictures;
// the other pass draws the labels, if these are separate, and the hover picture. The base class
// draws last in both.
void KListCtrl::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    if (mode == 1) {
        // Repeated in each such pass, so a child that was shown in the meantime is hidden again
        // before the base class draws.
        HideChildrenButScrollBar();
        const KPoint rowOrigin{abs.x + m_nItemOffsetX, abs.y - m_nScrollOffset};
        const bool backPic = ListCtrlHasPicture(m_pItemBackPic);
        const bool selectPic = ListCtrlHasPicture(m_pSelectPic);
        for (int32_t i = m_vecItems.Count() - 1; i >= 0; --i) {
            // Rows cut by the upper or lower edge are left out entirely, so the list shows whole
            // rows only.
            if (!CheckInScrollShowRange(i)) continue;
            ListItemPack* pack = m_vecItems[i];
            const float x = float(pack->m_nX + abs.x);
            const float y = float(pack->m_nY + abs.y - m_nScrollOffset);
            // The background belongs to plain rows only; a selected row or one with a hover
            // picture index goes without it.
            if (!pack->m_nSelected && !pack->m_nHoverPicIdx && backPic) {
                KColor white{255, 255, 255, 255};
                m_pItemBackPic->DrawCacheBackPic(x, y, 1.0f, 1.0f, 0, &white, 1, -1, 1);
            }
            pack->Render(rowOrigin, 1, m_bRenderLabelWithItem);
            if (selectPic) {
                KColor white{255, 255, 255, 255};
                // Both marks use the selection picture, so a row with both is drawn over twice.
                // The hover picture itself belongs to the other pass.
                if (pack->m_nHoverPicIdx) m_pSelectPic->DrawCacheBackPic(x, y, 1.0f, 1.0f, 0, &white, 1, -1, 1);
                if (pack->m_nSelected) m_pSelectPic->DrawCacheBackPic(x, y, 1.0f, 1.0f, 0, &white, 1, -1, 1);
            }
        }
        KWindowBase::RenderWindow(origin, 1);
        return;
    }
    // With m_bRenderLabelWithItem set, the labels were already requested together with the rows in
    // pass 1.
    if (!m_bRenderLabelWithItem)
        for (int32_t i = m_vecItems.Count() - 1; i >= 0; --i) m_vecItems[i]->Render(abs, mode, 0);
    if (m_nHoverItem >= 0 && m_nHoverItem < m_vecItems.Count() && ListCtrlHasPicture(m_pHoverPic)) {
        ListItemPack* pack = m_vecItems[m_nHoverItem];
        KColor white{255, 255, 255, 255};
        // ListCtrlHasPicture has just confirmed the tile and its record, so the pointer can be
        // dereferenced below.
        const SCutPicData* record = m_pHoverPic->m_pSpellTile->AccessCutPic();
        m_pHoverPic->DrawNinePic(*record, float(pack->m_nX + abs.x), float(pack->m_nY - m_nScrollOffset + abs.y),
                                 &white);
    }
    KWindowBase::RenderWindow(origin, mode);
    K_GUARD_END(u"KListCtrl::RenderWindow")
}
