/*
 * Holds the score rows of a two-sided battle, shows them in a header, a row and a totals list, and
 * runs a battle clock. Rows are appended one by one. A separate pass then sums them per side,
 * resets the scroll range and applies the sort. The score type picks which columns all three lists
 * use. Filter and reverse order are applied when rows are gathered for display, not to the stored
 * data. The clock starts from a synced number of seconds, advances on each viewport tick and is
 * drawn live over a cached dialog picture.
 */
#include "team/KOrvanBattleGroundScoreDlg.h"

#include <algorithm>
#include <cmath>

#include "ui/DialogCacheDraw.h"
#include "audio/SystemSoundManager.h"
#include "base/FunctionBarHooks.h"
#include "base/StringInfoManager.h"
#include "base/WindowChildCursor.h"
#include "base/KPlayerFace.h"
#include "ui/KButtonBase.h"
#include "ui/KLayoutReader.h"
#include "ui/KListCtrl.h"
#include "ui/KScrollBar.h"
#include "core/KException.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KWindowManager.h"
#include "base/MapRecords.h"
#include "core/FrameTimer.h"
#include "files/KSystemConfig.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBattleGroundScoreDlg, KDialogBase, 0)

void KOrvanBattleGroundScoreDlg::class_PropertiesSetup() {}

// This overload takes battle seconds, not frame time. It stores them and passes them on to the
// function bar. The overload with a viewport is the per-frame one.
void KOrvanBattleGroundScoreDlg::TickWindow(double passed) {
    K_GUARD_BEGIN
    m_dPassedTime = passed;
    SFunctionBarHooks::SetRemainTimeByPassedTime(passed);
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::TickWindow")
}

KOrvanBattleGroundScoreDlg* KOrvanBattleGroundScoreDlg::Find() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanBattleGroundScoreDlg>(kKind);
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::Find")
}

// Only appends: there is no check for a duplicate name, and totals, order and scroll range stay as
// they were until CalculateTotalScore runs. Sides other than 0 and 1 are dropped here, so later
// code can use the side as an index into two-element arrays.
void KOrvanBattleGroundScoreDlg::AddScore(const SBattleScoreEntry& entry) {
    K_GUARD_BEGIN
    if (entry.bySide > 1) return;
    SBattleScoreRow row;
    row.strName = KBasicString(std::u16string_view(entry.strName));
    row.dwPlace = entry.wPlace;
    row.wValue1 = entry.wValue1;
    row.wValue2 = entry.wValue2;
    row.wValue3 = entry.wValue3;
    row.wValue4 = entry.wValue4;
    row.bySide = entry.bySide;
    row.wValue5 = entry.wValue5;
    row.wValue6 = entry.byValue6;
    m_vecScore.push_back(row);
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::AddScore")
}

// Starts a new sync point. The -1 in m_dSyncClock means no engine time is tied to these seconds
// yet; StepClock ties them on its next run. An invalid time also puts -1 in m_dSyncPassedTime,
// which keeps StepClock from advancing, and sets the shown clock to zero.
void KOrvanBattleGroundScoreDlg::SetPassedTime(double seconds) {
    K_GUARD_BEGIN
    // A time the server cannot mean (not a number, negative, past a year)
    // is no clock.
    const bool valid = std::isfinite(seconds) && seconds >= 0.0 && seconds < 366.0 * 86400.0;
    m_dSyncPassedTime = valid ? seconds : -1.0;
    m_dSyncClock = -1.0;
    // The range check comes first because converting a NaN or an out-of-range double to an integer
    // is undefined. For 3725.9 seconds, whole is 3725, giving 1 hour, 2 minutes and 5 seconds.
    const uint32_t whole = valid ? uint32_t(seconds) : 0;
    // A valid time can reach 8783 hours, far more than a byte holds, so the hour stops at 255
    // instead of wrapping.
    m_byHour = uint8_t(std::min<uint32_t>(whole / 3600, 255));
    m_byMinute = uint8_t(whole % 3600 / 60);
    m_bySecond = uint8_t(whole % 60);
    if (valid) TickWindow(seconds);
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::SetPassedTime")
}

// Rebuilds both totals from zero, so it can be called again after more rows arrive without
// counting any twice. Call it once a batch of AddScore calls is complete.
void KOrvanBattleGroundScoreDlg::CalculateTotalScore() {
    K_GUARD_BEGIN
    // The totals are kept by side (a sort may have swapped them).
    if (m_vecTotal[0].bySide == 1 && m_vecTotal[1].bySide == 0) std::swap(m_vecTotal[0], m_vecTotal[1]);
    for (size_t side = 0; side < 2; ++side) {
        // The side names are loaded in InitWindow, not from score rows, so they must be carried
        // over the reset.
        const KBasicString name = m_vecTotal[side].strName;
        m_vecTotal[side] = SBattleScoreRow{};
        m_vecTotal[side].strName = name;
        m_vecTotal[side].bySide = uint8_t(side);
        m_bySideCount[side] = 0;
    }
    for (const SBattleScoreRow& row : m_vecScore) {
        SBattleScoreRow& total = m_vecTotal[row.bySide & 1];
        // The count stops at 255; the sums below still include rows beyond that.
        if (m_bySideCount[row.bySide & 1] < 255) ++m_bySideCount[row.bySide & 1];
        total.dwPlace += row.dwPlace;
        total.wValue1 += row.wValue1;
        total.wValue2 += row.wValue2;
        total.wValue3 += row.wValue3;
        total.wValue4 += row.wValue4;
        total.wValue5 += row.wValue5;
        total.wValue6 += row.wValue6;
    }
    // UpdateTotal is needed even though Sort can redraw the totals, because Sort returns early
    // when its key matches no column. Sort comes last since it also orders the two totals by their
    // fresh sums.
    UpdateScrollBar();
    UpdateTotal();
    Sort(m_bySortColumn);
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::CalculateTotalScore")
}

// ---- columns, filters, sorting -------------------------------------------------------------------

std::vector<KOrvanBattleGroundScoreDlg::ECell> KOrvanBattleGroundScoreDlg::Columns(uint8_t type) {
    // The order here is the order on screen, and a sort key is a position in this list plus 4.
    // HeaderStrings and HeaderWidths must keep the same grouping of types and the same length per
    // group, or headings would stand over the wrong values. An unknown type gives no columns,
    // which leaves the lists without cells.
    switch (type) {
    case 0: case 6: case 10:
        return {eCellName, eCellValue1, eCellValue2, eCellValue3, eCellValue4, eCellValue5, eCellPlace};
    case 1: case 7: case 11: return {eCellName, eCellValue1, eCellValue2, eCellValue6, eCellPlace};
    case 2: case 5: case 9: case 12: return {eCellName, eCellValue1, eCellValue2, eCellValue5, eCellPlace};
    case 3: case 8: case 13:
        return {eCellName, eCellValue1, eCellValue2, eCellValue3, eCellValue4, eCellValue6, eCellPlace};
    default: return {};
    }
}

std::vector<uint32_t> KOrvanBattleGroundScoreDlg::HeaderStrings(uint8_t type) {
    switch (type) {
    case 0: case 6: case 10: return {16020, 16021, 16022, 16023, 16024, 16025, 16026};
    case 1: case 7: case 11: return {16020, 16021, 16022, 16027, 16026};
    case 2: case 5: case 9: case 12: return {16020, 16021, 16022, 16025, 16026};
    case 3: case 8: case 13: return {16020, 16021, 16022, 16023, 16024, 16655, 16026};
    default: return {};
    }
}

// Pixel limits for cutting the heading texts, one per entry of HeaderStrings; UpdateTitle reads
// both lists with the same index. The real column widths are set in SetScoreType.
std::vector<int32_t> KOrvanBattleGroundScoreDlg::HeaderWidths(uint8_t type) {
    switch (type) {
    case 0: case 6: case 10: return {120, 90, 90, 90, 90, 90, 90};
    case 1: case 7: case 11: return {120, 90, 90, 90, 90};
    case 2: case 5: case 9: case 12: return {90, 90, 90, 90, 90};
    case 3: case 8: case 13: return {120, 50, 50, 50, 50, 50, 50};
    default: return {};
    }
}

// Serves both as the sort key and as the number shown in a cell. A name yields its length, so
// sorting by the name column puts a 3-character name before a 10-character one, whatever the
// letters.
uint32_t KOrvanBattleGroundScoreDlg::CellValue(const SBattleScoreRow& row, ECell cell) {
    K_GUARD_BEGIN
    switch (cell) {
    case eCellName: return uint32_t(row.strName.View().size());
    case eCellValue1: return row.wValue1;
    case eCellValue2: return row.wValue2;
    case eCellValue3: return row.wValue3;
    case eCellValue4: return row.wValue4;
    case eCellValue5: return row.wValue5;
    case eCellValue6: return row.wValue6;
    case eCellPlace: return row.dwPlace;
    }
    return 0;
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::CellValue")
}

// Camp mask 1 is side 0; any other mask value counts as side 1.
uint8_t KOrvanBattleGroundScoreDlg::OwnSide() const {
    K_GUARD_BEGIN
    return KPlayerFace::MainPlayer().GetCampMask() == 1 ? 0 : 1;
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::OwnSide")
}

// Returns indices into m_vecScore, so the result is stale once rows are added or sorted. With
// sides 0, 1, 0, 1, own side 0 and filter 1, the result is {0, 2}, or {2, 0} when reversed. Filter
// 2 keeps the other side, and any other value keeps all rows.
std::vector<uint32_t> KOrvanBattleGroundScoreDlg::FilteredRows() const {
    K_GUARD_BEGIN
    std::vector<uint32_t> rows;
    const uint8_t own = OwnSide();
    for (uint32_t i = 0; i < m_vecScore.size(); ++i) {
        const uint8_t side = m_vecScore[i].bySide;
        if (m_byFilter == 1 && side != own) continue;
        if (m_byFilter == 2 && side == own) continue;
        rows.push_back(i);
    }
    if (m_bReverse) std::reverse(rows.begin(), rows.end());
    return rows;
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::FilteredRows")
}

// Gives the highest first-row position, not the row count. 25 filtered rows with a view range of
// 10 give 15; if everything fits, the result is 0.
int32_t KOrvanBattleGroundScoreDlg::ScrollRange() const {
    K_GUARD_BEGIN
    const int32_t rows = int32_t(FilteredRows().size());
    const int32_t page = m_pScrollBar && m_pScrollBar->m_nViewRange > 0 ? m_pScrollBar->m_nViewRange : kShownRows;
    return std::max(0, rows - page);
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::ScrollRange")
}

// Orders the stored rows in ascending order; descending order comes from m_bReverse at display
// time. The key is stored even when the current type has no such column, but then neither the
// order nor the lists change.
void KOrvanBattleGroundScoreDlg::Sort(uint8_t key) {
    K_GUARD_BEGIN
    m_bySortColumn = key;
    const std::vector<ECell> columns = Columns(m_byScoreType);
    if (key < 4 || size_t(key - 4) >= columns.size()) return;
    // For type 1, key 7 becomes index 3, which is eCellValue6; for type 0 the same key is
    // eCellValue3.
    const ECell cell = columns[size_t(key - 4)];
    const auto less = [cell](const SBattleScoreRow& a, const SBattleScoreRow& b) {
        return CellValue(a, cell) < CellValue(b, cell);
    };
    // A stable sort keeps rows with equal values in their earlier order, so sorting by one column
    // and then by another leaves ties ordered by the first.
    std::stable_sort(m_vecScore.begin(), m_vecScore.end(), less);
    // This may put side 1 first in m_vecTotal, so code that uses these entries must read bySide
    // instead of relying on the index.
    std::stable_sort(m_vecTotal.begin(), m_vecTotal.end(), less);
    UpdateData(0);
    UpdateTotal();
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::Sort")
}

// Clicking the current sort column flips the direction; another column sorts by that one and keeps
// the direction. Column 2 is key 6, the same numbering OnCommand uses.
void KOrvanBattleGroundScoreDlg::ColumnClickCallback(int32_t column) {
    K_GUARD_BEGIN
    if (column < 0) return;
    if (column + 4 == m_bySortColumn) {
        m_bReverse = m_bReverse ? 0 : 1;
        UpdateData(0);
        UpdateTotal();
    } else {
        Sort(uint8_t(column + 4));
    }
    // The header is only marked here and rebuilt on the next tick, so the header list is not reset
    // while its own click callback is still running.
    m_bTitleDirty = 1;
    m_nClickedColumn = column;
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::ColumnClickCallback")
}

// Builds the texts even without a header list. It writes no sort arrow, so a rebuild removes the
// old one and the viewport tick must add the new one afterwards.
void KOrvanBattleGroundScoreDlg::UpdateTitle() {
    K_GUARD_BEGIN
    m_vecHeaderText.clear();
    const std::vector<uint32_t> ids = HeaderStrings(m_byScoreType);
    const std::vector<int32_t> widths = HeaderWidths(m_byScoreType);
    constexpr int32_t fontSize = 14;  // the list cells' text size
    for (size_t i = 0; i < ids.size(); ++i) {
        KBasicString text;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(ids[i], text);
        // Cut to the cell's width with "..." when it is wider.
        KBasicString shown;
        int32_t cut = 0;
        StringTooLongProcess1(shown, widths[i], fontSize, cut, KBasicString(u"..."), text);
        m_vecHeaderText.push_back(shown);
    }
    if (!m_pListHeader) return;
    m_pListHeader->Reset();
    if (m_vecHeaderText.empty()) return;
    if (KListItem* row = m_pListHeader->AddItem(KBasicString(), KBasicString(), 0, 19, 0, 1))
        for (const KBasicString& text : m_vecHeaderText)
            if (KListItemContent* cell = row->AddContent(eListContent_String, -1)) cell->SetString(text);
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::UpdateTitle")
}

// Refills the list with at most kShownRows rows starting at position, counted in filtered order.
// Only the visible rows exist as list items, so every scroll step has to come through here. A
// negative position starts at the top; one past the end leaves the list empty.
void KOrvanBattleGroundScoreDlg::UpdateData(int32_t position) {
    K_GUARD_BEGIN
    if (!m_pListScore) return;
    m_pListScore->Reset();
    const std::vector<uint32_t> rows = FilteredRows();
    const std::vector<ECell> columns = Columns(m_byScoreType);
    for (int32_t i = std::max(0, position), shown = 0; i < int32_t(rows.size()) && shown < kShownRows; ++i, ++shown) {
        const SBattleScoreRow& row = m_vecScore[rows[size_t(i)]];
        // The row background depends on the side, so both sides stay distinguishable when shown
        // together.
        KListItem* item = m_pListScore->AddItem(
            KBasicString(), KBasicString(row.bySide ? u"NBATTLEGUD.BAT011" : u"NBATTLEGUD.BAT010"), 0, 19, 0, 1);
        if (!item) continue;
        for (ECell cell : columns) {
            if (cell == eCellName) {
                if (KListItemContent* text = item->AddContent(eListContent_String, -1)) text->SetString(row.strName);
            } else if (auto* number = static_cast<KListItemInteger*>(item->AddContent(eListContent_Integer, -1))) {
                number->SetValue(int32_t(CellValue(row, cell)));
            }
        }
    }
    m_pListScore->Reposition();
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::UpdateData")
}

// Applies the same filter and reverse rules as FilteredRows, so the totals match the rows above
// them. The pointers in shown refer into m_vecTotal, which must not be sorted or replaced until
// the loop ends.
void KOrvanBattleGroundScoreDlg::UpdateTotal() {
    K_GUARD_BEGIN
    if (!m_pListTotal) return;
    m_pListTotal->Reset();
    const uint8_t own = OwnSide();
    const std::vector<ECell> columns = Columns(m_byScoreType);
    std::vector<const SBattleScoreRow*> shown;
    for (const SBattleScoreRow& total : m_vecTotal) {
        if (m_byFilter == 1 && total.bySide != own) continue;
        if (m_byFilter == 2 && total.bySide == own) continue;
        shown.push_back(&total);
    }
    if (m_bReverse) std::reverse(shown.begin(), shown.end());
    for (const SBattleScoreRow* total : shown) {
        KListItem* item = m_pListTotal->AddItem(
            KBasicString(), KBasicString(total->bySide ? u"NBATTLEGUD.BAT011" : u"NBATTLEGUD.BAT010"),
            m_pListScore ? m_pListScore->m_nWidth : 0, 18, 0, 1);
        if (!item) continue;
        for (ECell cell : columns) {
            if (cell == eCellName) {
                if (KListItemContent* text = item->AddContent(eListContent_String, -1)) text->SetString(total->strName);
            } else if (auto* number = static_cast<KListItemInteger*>(item->AddContent(eListContent_Integer, -1))) {
                number->SetValue(int32_t(CellValue(*total, cell)));
            }
        }
    }
    m_pListTotal->Reposition();
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::UpdateTotal")
}

// Must run after a change to the rows or the filter, since both alter the range.
void KOrvanBattleGroundScoreDlg::UpdateScrollBar() {
    K_GUARD_BEGIN
    if (m_pScrollBar) m_pScrollBar->SetRange(ScrollRange());
    OnDirtyNotify();
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::UpdateScrollBar")
}

void KOrvanBattleGroundScoreDlg::RefreshSwitchBtnState() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < 3; ++i)
        if (m_pBtnFilter[i])
            m_pBtnFilter[i]->SetButtonDefaultState(i == m_byFilter ? eButtonState_Pressed : eButtonState_Normal);
    UpdateScrollBar();
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::RefreshSwitchBtnState")
}

// Once the battle is finished, the two buttons that hide the dialog are disabled. The third stays
// as it is, and its command then sends the exit request directly.
void KOrvanBattleGroundScoreDlg::SetBattleFinish(int32_t finished) {
    K_GUARD_BEGIN
    m_bFinished = finished ? 1 : 0;
    for (KButtonBase* b : {m_pBtn0, m_pBtn1}) {
        if (!b) continue;
        b->SetEnable(m_bFinished ? 0 : 1);
        b->SetButtonDefaultState(m_bFinished ? eButtonState_Disabled : eButtonState_Normal);
    }
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::SetBattleFinish")
}

void KOrvanBattleGroundScoreDlg::Destroy() {
    K_GUARD_BEGIN
    m_vecScore.clear();
    m_vecTotal = {};
    for (KBasicString& label : m_strLabel) label.Empty();
    KDialogBase::Destroy();
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::Destroy")
}

// Finds the child controls, wires their events and loads the texts. The Take calls carry no name
// or id, so their order decides which child each pointer gets; swapping two of the same type would
// swap their roles.
void KOrvanBattleGroundScoreDlg::InitWindow() {
    K_GUARD_BEGIN
    SWindowChildCursor children{this};
    m_pBtn0 = children.Take<KButtonBase>();
    m_pBtn1 = children.Take<KButtonBase>();
    m_pBtn2 = children.Take<KButtonBase>();
    for (KButtonBase*& filter : m_pBtnFilter) filter = children.Take<KButtonBase>();
    m_pScrollBar = children.Take<KScrollBarBase>();
    m_pListHeader = children.Take<KListCtrl>();
    m_pListScore = children.Take<KListCtrl>();
    m_pListTotal = children.Take<KListCtrl>();
    BindClick(m_pBtn0, [this] { OnCancel(); });
    BindClick(m_pBtn1, [this] { OnCancel(); });
    // Command ids share one number space in OnCommand: 0 to 2 are filters, 4 to 11 sort keys, 13
    // leaves the battle.
    BindClick(m_pBtn2, [this] { OnCommand(1, 13); });
    for (int32_t i = 0; i < 3; ++i)
        BindClick(m_pBtnFilter[i], [this, i] { OnCommand(1, intptr_t(i)); });
    if (m_pListHeader)
        m_pListHeader->SetColumnClickCallback([](KListCtrl*, int32_t column) {
            if (KOrvanBattleGroundScoreDlg* score = Find()) score->ColumnClickCallback(column);
        });
    KBasicString side0, side1;
    if (CStringInfoManager::Exists()) {
        CStringInfoManager::Instance()->GetStringInfoData(16650, side0);
        CStringInfoManager::Instance()->GetStringInfoData(16651, side1);
    }
    // At this point index and side agree; CalculateTotalScore restores that after a sort.
    m_vecTotal[0].strName = side0;
    m_vecTotal[0].bySide = 0;
    m_vecTotal[1].strName = side1;
    m_vecTotal[1].bySide = 1;
    for (size_t i = 0; i < m_strLabel.size(); ++i) {
        m_strLabel[i] = KBasicString();
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(uint32_t(9204 + i), m_strLabel[i]);
    }
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::InitWindow")
}

void KOrvanBattleGroundScoreDlg::TickWindow(KViewport* viewport, double elapsed) {
    K_GUARD_BEGIN
    if (m_bTitleDirty) {
        // UpdateTitle must come before the arrow is added, because it clears the texts and the
        // header row. The flag makes several clicks between two ticks cost one rebuild.
        m_bTitleDirty = 0;
        UpdateTitle();
        if (m_nClickedColumn >= 0 && size_t(m_nClickedColumn) < m_vecHeaderText.size()) {
            m_vecHeaderText[size_t(m_nClickedColumn)] += m_bReverse ? u"▼" : u"▲";
            if (m_pListHeader && m_pListHeader->GetItemCount() > 0)
                if (KListItemContent* cell = m_pListHeader->GetListItem(0)->GetContent(m_nClickedColumn))
                    cell->SetString(m_vecHeaderText[size_t(m_nClickedColumn)]);
        }
        // Forgets the click, so a later rebuild does not put an arrow on an old column.
        m_nClickedColumn = -1;
    }
    StepClock(Now());
    KDialogBase::TickWindow(viewport, elapsed);
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::TickWindow")
}

// Only the low 16 bits of the command select the action, and only 1 is handled here. Other ids
// under command 1 are swallowed with a result of 1.
int KOrvanBattleGroundScoreDlg::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    if ((command & 0xFFFF) != 1) return KDialogBase::OnCommand(command, param);
    const int32_t id = int32_t(param);
    if (id >= 0 && id <= 2) {
        // The filter must be set first, because the refresh below computes the scroll range from
        // it. The scroll position then returns to 0, as the old one may lie beyond the shorter
        // list.
        m_byFilter = uint8_t(id);
        RefreshSwitchBtnState();
        if (m_pScrollBar) m_pScrollBar->SetPosition(0);
        UpdateData(0);
        UpdateTotal();
    } else if (id == 13) {
        const KPlayerFace player = KPlayerFace::MainPlayer();
        if (!player) return 1;
        if (m_bFinished) {
            player.C2SExitBattleReq();
        } else if (!player.IsMessageBoxEngaged() && KWindowManager::Exists()) {
            // The flag is set before the box opens, and the box opens only if the player is not
            // already engaged with one. The answer goes to MessageDlgCallBack, not to this dialog.
            player.SetMessageBoxPending(1);
            KBasicString text;
            const uint32_t line = player.GetMapType() == 1 ? 9202u : 9235u;
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(line, text);
            uint8_t data[8] = {};
            KWindowManager::Instance()->MessageBox(&text, 24, player.Get(), &KPlayerFace::MessageDlgCallBack, 4, 4, 1, 0,
                                                   1, 0, data, int32_t(sizeof data), 0.0f, 0, 0, 0);
        }
    } else if (id >= 4 && id <= 11) {
        if (uint8_t(id) == m_bySortColumn) {
            m_bReverse = m_bReverse ? 0 : 1;
            UpdateData(0);
            UpdateTotal();
        } else {
            Sort(uint8_t(id));
        }
    }
    return 1;
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::OnCommand")
}

// Only the sign of delta matters: each event moves one row, down for negative values. With a range
// of 15, a step down from 15 stays at 15, and a step up from 0 stays at 0.
int KOrvanBattleGroundScoreDlg::OnMouseWheel(int32_t delta) {
    K_GUARD_BEGIN
    if (!delta || !m_pScrollBar) return 1;
    const int32_t position = m_pScrollBar->GetPosition();
    const int32_t range = ScrollRange();
    const int32_t next = delta < 0 ? std::min(range, position + 1) : std::max(0, position - 1);
    m_pScrollBar->SetPosition(next);
    UpdateData(next);
    return 1;
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::OnMouseWheel")
}

void KOrvanBattleGroundScoreDlg::OnScrollBarNotify(int32_t position, KWindowBase* sender) {
    // The null check matters: without it, a null sender would equal a missing scroll bar.
    K_GUARD_BEGIN
    if (sender && sender == m_pScrollBar) UpdateData(position);
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::OnScrollBarNotify")
}

// Empties all three lists and rebuilds only the header. The rows and totals stay blank until a
// later update fills them.
void KOrvanBattleGroundScoreDlg::SetScoreType(uint8_t type) {
    K_GUARD_BEGIN
    m_byScoreType = type;
    for (KListCtrl* list : {m_pListHeader, m_pListScore, m_pListTotal})
        if (list) list->Reset();
    int32_t first = 0, other = 0, count = 0;
    // Here first is the width of column 0, and count is how many further columns get the width
    // other. 135 + 4 * 91 and 133 + 6 * 61 both come to 499, so these two layouts are equally
    // wide.
    switch (type) {
    case 2: case 5: case 9: case 12: first = 135, other = 91, count = 4; break;
    case 1: case 7: case 11: first = 135, other = 91, count = 3; break;
    case 0: case 3: case 6: case 8: case 10: case 13: first = 133, other = 61, count = 6; break;
    default: break;
    }
    if (count) {
        for (KListCtrl* list : {m_pListHeader, m_pListScore, m_pListTotal}) {
            if (!list) continue;
            list->SetColumnWidth(0, first);
            // With count below 6, the totals list leaves its column number count at the width it
            // already has.
            const int32_t columns = list == m_pListTotal && count < 6 ? count - 1 : count;
            for (int32_t c = 1; c <= columns; ++c) list->SetColumnWidth(c, other);
        }
    }
    UpdateTitle();
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::SetScoreType")
}

int KOrvanBattleGroundScoreDlg::OnShowWindow(int32_t shown) {
    K_GUARD_BEGIN
    const int result = KDialogBase::OnShowWindow(shown);
    if (shown && KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->PlayShowDlgSound(this);
    return result;
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::OnShowWindow")
}

// Hides the dialog without destroying it, so rows and totals are kept for the next showing.
void KOrvanBattleGroundScoreDlg::OnCancel() {
    K_GUARD_BEGIN
    if (CSystemSoundManager::Exists()) CSystemSoundManager::Instance()->PlaySystemSound(55);
    if (m_pBtn0) m_pBtn0->OnLeaveWindow();
    ShowWindow(eShow_Hide, 0);
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::OnCancel")
}

// ---- battle clock ------------------------------------------------------------------------------

double KOrvanBattleGroundScoreDlg::Now() { K_GUARD_BEGIN return s_pfnNow ? s_pfnNow() : 0.0;  K_GUARD_END(u"KOrvanBattleGroundScoreDlg::Now") }

double KOrvanBattleGroundScoreDlg::FrameTimerSeconds() {
    K_GUARD_BEGIN
    return CFrameTimer::Exists() ? CFrameTimer::Instance()->m_dTotalTime : 0.0;
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::FrameTimerSeconds")
}

// Computes the time from the sync point on each call instead of adding up frame times, so rounding
// errors do not build up. With 100 synced seconds tied to engine time 50, a call at 53.5 gives
// 103.5, shown as 0, 1 and 43.
void KOrvanBattleGroundScoreDlg::StepClock(double now) {
    K_GUARD_BEGIN
    if (SFunctionBarHooks::BattleGroundTotalTime() > 0.0 && m_dSyncPassedTime >= 0.0) {
        // The first step after a sync ties it to the engine time, so that step shows exactly the
        // synced seconds.
        if (m_dSyncClock < 0.0) m_dSyncClock = now;
        const double passed = now - m_dSyncClock + m_dSyncPassedTime;
        // An engine time before the sync point (a clock set back) shows
        // the answer's own seconds rather than a negative time.
        const double shown = std::max(passed, 0.0);
        const double whole = std::floor(shown);
        // The parts are recomputed only when the whole second changes. This relies on
        // SetPassedTime setting both the parts and m_dPassedTime, so they agree at the start.
        if (whole != std::floor(std::max(m_dPassedTime, 0.0))) {
            const uint64_t s = uint64_t(std::min(whole, 366.0 * 86400.0));
            m_byHour = uint8_t(std::min<uint64_t>(s / 3600, 255));
            m_byMinute = uint8_t(s % 3600 / 60);
            m_bySecond = uint8_t(s % 60);
        }
        m_dPassedTime = shown;
        return;
    }
    // Reached when there is no total time or no valid sync. A sync that was already running is
    // dropped, while one not yet tied to an engine time is kept and starts once a total time is
    // known. The last shown clock stays.
    if (m_dSyncClock >= 0.0) {
        m_dSyncClock = -1.0;
        m_dSyncPassedTime = -1.0;
    }
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::StepClock")
}

// The numbers are not padded: 1 hour, 2 minutes and 5 seconds read 1, 2, 5 after the label, not
// 01, 02, 05.
KBasicString KOrvanBattleGroundScoreDlg::ClockLine() const {
    K_GUARD_BEGIN
    const char16_t* separator = KSystemConfig::IsEnglishRegionLoaded() ? u": " : u"\uFF1A";
    KBasicString line = m_strLabel[0];
    KBasicString number;
    number.sprintf(u"%d", int32_t(m_byHour));
    line += number;
    line += separator;
    number.sprintf(u"%d", int32_t(m_byMinute));
    line += number;
    line += separator;
    number.sprintf(u"%d", int32_t(m_bySecond));
    line += number;
    return line;
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::ClockLine")
}

// Without a parent, the background and fixed texts go into a cached picture that is rebuilt only
// when invalid. With a parent, the base class does all the drawing.
void KOrvanBattleGroundScoreDlg::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden) return;
    if (m_pParent) {
        KDialogBase::RenderWindow(origin, mode);
        return;
    }
    KRenderInterface* renderer = g_KRenderInterface;
    const KPoint abs{origin.x + m_nX, origin.y + m_nY};
    if (!m_bCacheValid) {
        m_vecCachedText.clear();
        StartCache();
        const uint8_t alpha = GetAlphaLevel(0);
        const KColor white{alpha, 255, 255, 255};
        DrawOwnBackground(white);
        KBasicString title;
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->GetStringInfoData(16652, title);
        m_vecCachedText.push_back(title);
        // Positions inside the cache are relative to the dialog, so abs is not added here; the
        // clock, drawn outside the cache, does add it.
        if (renderer) renderer->DrawText(36, 288, title.c_str(), &white, int32_t(0), 1, 14);
        if (const SMapData* now = KPlayerFace::MainPlayer().GetNowMapData()) {
            const KBasicString& map = now->m_strMapName;
            m_vecCachedText.push_back(map);
            if (renderer) renderer->DrawText(36, 342, map.c_str(), &white, int32_t(0), 1, 14);
        }
        KWindowBase::RenderWindow(KPoint{origin.x - m_nX, origin.y - m_nY}, 1);
        EndCache();
    }
    if (m_bCacheValid && m_pCacheTexture && renderer) {
        const KColor white{255, 255, 255, 255};
        DialogCache::DrawCachePicture(*this, abs);
    }
    // The children are drawn after the cached picture, which would otherwise cover them.
    RenderChilds(abs, mode);
    // The clock is drawn outside the cache because it changes every second; inside, it would
    // freeze until the next rebuild.
    m_strDrawnClock = ClockLine();
    if (renderer) {
        const KColor white{GetAlphaLevel(0), 255, 255, 255};
        renderer->DrawText(abs.x + 36, abs.y + 360, m_strDrawnClock.c_str(), &white, int32_t(0), 1, 14);
    }
    K_GUARD_END(u"KOrvanBattleGroundScoreDlg::RenderWindow")
}
