// KCalendar and KDateGrid: the guild calendar's month grid.
#include "guild/KCalendar.h"

#include "guild/GuildSetupSupport.h"
#include "base/GameMessageHooks.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "guild/GuildManager.h"
#include "render/KRenderInterface.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KLayoutReader.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowPictureAt.h"

IMPLEMENT_KRUNTIME_CLASS(KDateGrid, KWindowBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KCalendar, KWindowBase, 0)

using namespace social_wire;
using namespace guild_setup;

// ---- arithmetic ---------------------------------------------------------------------------

namespace guild_calendar {

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t MonthLength(int32_t year, int32_t month) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 has length 0, so GetDateGrid finds no valid day in it.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Gives the column of the first of the month, with 0 for Sunday. January 2005 has before 0 and a
// leap sum of -1, which becomes 6: a Saturday, in the last column.
int32_t FirstWeekday(int32_t year, int32_t month) {
    if (month < 1 || month > 12) return 0;
    int32_t before = 0;
    // February always counts 28 here, because the leap day is already part of the year terms
    // below.
    for (int32_t m = 1; m < month; ++m) before += m == 2 ? 28 : MonthLength(year, m);
    // In January and February of a leap year that extra day is still to come, so it is taken off
    // again.
    const int32_t leapShift = IsLeapYear(year) && month <= 2 ? 1 : 0;
    // Days since a Sunday-based origin, kept non-negative for any year the
    // lists offer (the formula counts from 2005 with its leap days).
    const int32_t s = (((year / 4 - year / 100 + year / 400 - 487 - leapShift) % 7) + 7) % 7;
    // Remainders of negative numbers are negative in C++, so 7 is added before the last division;
    // years before 2005 would otherwise give a negative column.
    const int32_t first = ((before % 7 + year - 2005) % 7 + 7 + s) % 7;
    return first;
}

bool IsMonthInRange(int32_t currentYear, int32_t currentMonth, int32_t year, int32_t month) {
    if (month < 1 || month > 12 || currentMonth < 1 || currentMonth > 12) return false;
    // Turning both dates into a count of months makes the turn of the year harmless: December 2024
    // to February 2025 is 24301 - 24299 = 2. Both ends of the window are included.
    const int32_t distance = (year * 12 + month - 1) - (currentYear * 12 + currentMonth - 1);
    return distance >= -kWindowMonths && distance <= kWindowMonths;
}

int32_t KindIndex(int32_t kind) {
    // A kind is a single bit: 4 gives index 2, while 0 or a mix such as 3 gives -1.
    for (int32_t i = 0; i < kKinds; ++i)
        if (kind == (1 << i)) return i;
    return -1;
}

}  // namespace guild_calendar

using namespace guild_calendar;

// ---- KDateGrid ----------------------------------------------------------------------------

void KDateGrid::class_PropertiesSetup() {}

KColor KDateGrid::DayColor(int32_t inMonth) {
    return inMonth ? KColor{255, 255, 255, 255} : KColor{255, 130, 130, 140};
}

void KDateGrid::SetDate(int32_t day, int32_t inMonth) {
    K_GUARD_BEGIN
    m_nDay = day;
    m_bInMonth = inMonth;
    const KBasicString text = Decimal(day);
    const KColor color = DayColor(inMonth);
    // The text is created once and then overwritten at index 0, so redrawing a month does not pile
    // up texts in the cell.
    if (GetStaticTextCount() == 0) AddStaticText(text, 4, 2, color, color);
    SetStaticText(text, 0);
    SetStaticText(color, 0);
    K_GUARD_END(u"KDateGrid::SetDate")
}

int KDateGrid::XMLSetProperties(TiXmlElement* element) {
    K_GUARD_BEGIN
    int32_t value = 0;
    if (element && LayoutReadInt(element, "SubID", value)) {
        // A number that does not fit 16 bits is logged and the former one kept; the remaining
        // properties are still read.
        if (value < 0 || value > 0xFFFF)
            Log(LOG_ERROR, u"KDateGrid::XMLSetProperties() SubID (=%d) OUT OF RANGE\n", value);
        else
            m_wSubID = uint16_t(value);
    }
    return KWindowBase::XMLSetProperties(element);
    K_GUARD_END(u"KDateGrid::XMLSetProperties")
}

int KDateGrid::OnLButtonDown(const KPoint& origin, const KPoint& cursor) {
    // Days of the neighbouring months ignore the click. The parent receives the cell number, not
    // the day, and KCalendar::OnCommand turns it into row and column.
    K_GUARD_BEGIN
    if (m_bInMonth && m_pParent) m_pParent->OnCommand(KCalendar::kDaySelectedCommand, intptr_t(m_wSubID));
    return 1;
    K_GUARD_END(u"KDateGrid::OnLButtonDown")
}

KBasicString KDateGrid::PictureName(KWindowBase* picture) {
    K_GUARD_BEGIN
    // The name of the picture the window shows now (its current picture),
    // read by naming it with an empty name; a window whose current picture
    // does not exist has no name, and no empty record is made for it.
    KSpellTileFun* tile = picture ? picture->m_pSpellTile : nullptr;
    // The index is checked before the tile is asked, because the current picture may lie outside
    // its records.
    if (!tile || tile->m_nCurPic < 0 || tile->m_nCurPic >= tile->Count()) return KBasicString();
    const SCutPicData* record = tile->CutPicSetName(nullptr);
    return record ? record->m_strPicName : KBasicString();
    K_GUARD_END(u"KDateGrid::PictureName")
}

void KDateGrid::AddGuildActivityPics(KWindowBase* picture) {
    K_GUARD_BEGIN
    if (!picture) return;
    const KBasicString name = PictureName(picture);
    // A picture already listed, or another one with the same name, is not added twice. Windows
    // without a name all compare as equal, so one of them at most is kept.
    for (KWindowBase* listed : m_vecPics)
        if (listed == picture || PictureName(listed) == name) return;
    m_vecPics.PushBack(picture);
    K_GUARD_END(u"KDateGrid::AddGuildActivityPics")
}

void KDateGrid::RenderGuildActivityPics(const KPoint& screen) {
    K_GUARD_BEGIN
    const int32_t x0 = screen.x + m_nWidth - 4;
    int32_t y = screen.y + m_nHeight - 1;
    KColor white{255, 255, 255, 255};
    for (KWindowBase* picture : m_vecPics) {
        if (!picture) continue;
        y -= picture->m_nHeight;
        // At the corner alone: the picture's own place in the calendar's
        // layout does not move it.
        DrawWindowPictureAt(*picture, 0, float(x0 - picture->m_nWidth), float(y), 1.0f, 1.0f, 0, &white, 0, -1, 1);
    }
    K_GUARD_END(u"KDateGrid::RenderGuildActivityPics")
}

void KDateGrid::RenderWindow(const KPoint& origin, int32_t mode) {
    K_GUARD_BEGIN
    if (m_bHidden || mode != 1) return;
    KWindowBase::RenderWindow(origin, mode);
    // Drawn after the base window so that the marks lie over the cell and its number.
    RenderGuildActivityPics(KPoint{origin.x + m_nX, origin.y + m_nY});
    K_GUARD_END(u"KDateGrid::RenderWindow")
}

// ---- KCalendar ----------------------------------------------------------------------------

void KCalendar::class_PropertiesSetup() {}

void KCalendar::Destroy() {
    K_GUARD_BEGIN
    m_pSelectedGrid = nullptr;
    for (KDateGrid*& grid : m_apGrid) grid = nullptr;
    for (KWindowBase*& picture : m_apKindPic) picture = nullptr;
    m_pMarker = nullptr;
    m_pMonthList = m_pYearList = nullptr;
    m_pPrevMonthBtn = m_pNextMonthBtn = m_pPrevYearBtn = m_pNextYearBtn = nullptr;
    KWindowBase::Destroy();
    K_GUARD_END(u"KCalendar::Destroy")
}

void KCalendar::InitWindow() {
    K_GUARD_BEGIN
    KWindowBase::InitWindow();
    const int32_t count = m_vecChild.Count();
    // Gives null past the end of the child list, so a short layout leaves members empty instead of
    // reading beyond it.
    auto child = [&](int32_t i) -> KWindowBase* { return i < count ? m_vecChild[i] : nullptr; };
    m_pPrevMonthBtn = AsButton(child(0));
    m_pNextMonthBtn = AsButton(child(1));
    m_pMonthList = As<KComboBox>(child(2));
    m_pPrevYearBtn = AsButton(child(3));
    m_pNextYearBtn = AsButton(child(4));
    m_pYearList = As<KComboBox>(child(5));
    m_pMarker = child(6);
    // The order of the children is fixed: seven controls, then the day cells row by row, then one
    // picture for each activity kind. A change in the layout's order has to be made here too.
    for (int32_t i = 0; i < kCells; ++i) {
        m_apGrid[i] = As<KDateGrid>(child(7 + i));
        if (child(7 + i) && !m_apGrid[i]) Log(LOG_ERROR, u"KCalendar::InitWindow() child %d is no day cell\n", 7 + i);
    }
    for (int32_t i = 0; i < kKinds; ++i) m_apKindPic[i] = child(7 + kCells + i);
    if (count < 7 + kCells + kKinds)
        Log(LOG_WARNING, u"KCalendar::InitWindow() the layout gives %d of %d children\n", count, 7 + kCells + kKinds);
    Bind(m_pPrevMonthBtn, [this] { OnMonthCountDown(); });
    Bind(m_pNextMonthBtn, [this] { OnMonthCountUp(); });
    Bind(m_pPrevYearBtn, [this] { OnYearCountDown(); });
    Bind(m_pNextYearBtn, [this] { OnYearCountUp(); });
    // Hidden until SelectedDay has a cell to put it on.
    if (m_pMarker) m_pMarker->m_bHidden = 1;
    K_GUARD_END(u"KCalendar::InitWindow")
}

int32_t KCalendar::ShownYear() const {
    // List entry 0 is kFirstYear. No list or no selection gives 0, which UpdateMonthDate takes as
    // nothing to show.
    K_GUARD_BEGIN
    return m_pYearList && m_pYearList->GetCurSel() >= 0 ? m_pYearList->GetCurSel() + kFirstYear : 0;
    K_GUARD_END(u"KCalendar::ShownYear")
}

int32_t KCalendar::ShownMonth() const {
    K_GUARD_BEGIN
    return m_pMonthList && m_pMonthList->GetCurSel() >= 0 ? m_pMonthList->GetCurSel() + 1 : 0;
    K_GUARD_END(u"KCalendar::ShownMonth")
}

void KCalendar::FillYearList(int32_t lastYear) {
    K_GUARD_BEGIN
    if (!m_pYearList) return;
    m_pYearList->ClearAllString();
    // Years are added without gaps from kFirstYear, since the index is turned into a year by
    // adding that constant.
    for (int32_t year = kFirstYear; year <= lastYear; ++year) m_pYearList->AddString(Decimal(year));
    K_GUARD_END(u"KCalendar::FillYearList")
}

void KCalendar::InitDate(int32_t day, int32_t month, int32_t year) {
    K_GUARD_BEGIN
    m_nCurrentMonth = m_nSelectedMonth = month;
    m_nCurrentYear = m_nSelectedYear = year;
    // Keeps UpdateMonthDate from asking the server for activities while the first date is being
    // set up; the flag goes up again only after that draw.
    m_bInitialised = 0;
    m_nSelectedDay = day;
    if (m_pMonthList) m_pMonthList->SetCurSel(month - 1, 0);
    // The list must be filled before the year is selected, as filling clears it.
    FillYearList(year + kYearsAhead);
    if (m_pYearList) m_pYearList->SetCurSel(year - kFirstYear, 0);
    UpdateMonthDate();
    m_bInitialised = 1;
    K_GUARD_END(u"KCalendar::InitDate")
}

// Redraws the grid for the month chosen in the two lists: the month's own days, the tail of the
// next month, then the end of the previous one. Old marks are removed, and new ones are requested
// when the month lies in the window.
void KCalendar::UpdateMonthDate() {
    K_GUARD_BEGIN
    if (m_nSelectedYear < kFirstYear) return;
    const int32_t year = ShownYear(), month = ShownMonth();
    if (month < 1 || month > 12 || year < kFirstYear) return;
    // Hidden first because the selected day may not be in this month; SelectedDay shows the marker
    // again when it is.
    if (m_pMarker) m_pMarker->ShowWindow(eShow_Hide, 0);
    const int32_t first = FirstWeekday(year, month);
    const int32_t length = MonthLength(year, month);
    const bool selectedShown = year == m_nSelectedYear && month == m_nSelectedMonth;
    // With the first on column 3 and 30 days, cells 3 to 32 get 1 to 30, and cell 33 starts the
    // next month at 1.
    for (int32_t cell = first, k = 0; cell < kCells; ++cell, ++k) {
        KDateGrid* grid = m_apGrid[cell];
        if (k < length) {
            if (grid) grid->SetDate(k + 1, 1);
            // Goes through SelectedDay, so the parent is told about the day on a redraw as well as
            // on a click.
            if (selectedShown && k + 1 == m_nSelectedDay) SelectedDay(cell / 7, cell % 7);
        } else if (grid) {
            grid->SetDate(k - length + 1, 0);
        }
    }
    // The month before January is December, with 31 days. For a March starting on column 3 after
    // 28 days, the first cells read 26, 27 and 28.
    const int32_t previous = month == 1 ? 31 : MonthLength(year, month - 1);
    for (int32_t column = 0; column < first; ++column)
        if (m_apGrid[column]) m_apGrid[column]->SetDate(previous - first + 1 + column, 0);
    // The marks belong to the month shown before; UpdateGuildActivity puts in the new ones from
    // the guild manager's calendar.
    ClearAllGuildActivityPics();
    if (IsMonthInRange(year, month) && m_bInitialised && CGuildManager::Exists())
        CGuildManager::Instance()->C2SCalendarInfoReq(uint16_t(year), uint8_t(month));
    RefreshButtonState();
    OnDirtyNotify();
    K_GUARD_END(u"KCalendar::UpdateMonthDate")
}

void KCalendar::SelectedDay(int32_t row, int32_t column) {
    K_GUARD_BEGIN
    if (row < 0 || row > 5 || column < 0 || column > 6) return;
    const int32_t year = ShownYear(), month = ShownMonth();
    // A month outside the window is refused before any field changes, so the former selection
    // stays.
    if (!IsMonthInRange(year, month)) {
        // The server keeps activities for the seven months only.
        ShowOutOfWindow();
        if (KWindowBase* page = m_pParent) {
            // The page's add button is its first child.
            if (page->m_vecChild.Count() > 0) SetButtonState(AsButton(page->m_vecChild[0]), 2);
        }
        return;
    }
    KDateGrid* grid = m_apGrid[row * 7 + column];
    // The selection is stored before the parent gets its command, so a parent that reads it then
    // sees the new day.
    m_nSelectedMonth = month;
    m_nSelectedYear = year;
    m_pSelectedGrid = grid;
    // A cell outside the month, or a missing one, leaves 0, which equals no day of the grid.
    m_nSelectedDay = grid && grid->m_bInMonth ? grid->m_nDay : 0;
    if (m_pMarker && grid) m_pMarker->MoveTo(grid->m_nX + 2, grid->m_nY + 2, 0);
    if (m_pParent) m_pParent->OnCommand(kDaySelectedCommand, 0);
    if (m_pMarker) m_pMarker->ShowWindow(eShow_Display | eShow_Focus, 0);
    K_GUARD_END(u"KCalendar::SelectedDay")
}

void KCalendar::ShowOutOfWindow() {
    K_GUARD_BEGIN
    if (!CStringInfoManager::Exists()) return;
    CStringInfoManager* strings = CStringInfoManager::Instance();
    KBasicString format, text;
    strings->GetStringInfoData(kOutOfWindowText, format);
    // The string itself is the format and takes the window's length in months.
    text.sprintf(format.c_str(), int32_t(kWindowMonths));
    strings->ShowGameMessage(text.c_str());
    const SStringInfo* info = nullptr;
    const int32_t type =
        strings->GetStringInfo(kOutOfWindowText, info) == 0 && info ? int32_t(info->m_byCenterMessageType) : 0;
    // The centre text is an extra and is skipped when no hook is set; its type falls back to 0
    // when the string has no record.
    if (SGameMessageHooks::HasCenterText()) SGameMessageHooks::ShowCenterInfo(text, type);
    K_GUARD_END(u"KCalendar::ShowOutOfWindow")
}

void KCalendar::RefreshButtonState() {
    K_GUARD_BEGIN
    const int32_t yearIndex = m_pYearList ? m_pYearList->GetCurSel() : -1;
    const int32_t lastYearIndex = m_pYearList ? m_pYearList->GetCount() - 1 : -1;
    const int32_t monthIndex = m_pMonthList ? m_pMonthList->GetCurSel() : -1;
    // A month arrow changes to state 2 only when both lists stand at that end: January of the
    // first year, or December of the last. The year arrows look at the year alone. A missing
    // selection, -1, counts as the start.
    SetButtonState(m_pPrevMonthBtn, yearIndex <= 0 && monthIndex <= 0 ? 2 : 0);
    SetButtonState(m_pNextMonthBtn, yearIndex >= lastYearIndex && monthIndex >= 11 ? 2 : 0);
    SetButtonState(m_pPrevYearBtn, yearIndex <= 0 ? 2 : 0);
    SetButtonState(m_pNextYearBtn, yearIndex >= lastYearIndex ? 2 : 0);
    K_GUARD_END(u"KCalendar::RefreshButtonState")
}

void KCalendar::OnMonthCountDown() {
    K_GUARD_BEGIN
    if (!m_pMonthList || !m_pYearList) return;
    const int32_t month = m_pMonthList->GetCurSel(), year = m_pYearList->GetCurSel();
    if (month < 0 || year < 0) return;
    // January steps back to December of the year before. In the first year it returns before
    // either list moves, so the two never disagree.
    if (month == 0) {
        if (year == 0) return;
        m_pYearList->SetCurSel(year - 1, 0);
        m_pMonthList->SetCurSel(11, 0);
    } else {
        m_pMonthList->SetCurSel(month - 1, 0);
    }
    UpdateMonthDate();
    K_GUARD_END(u"KCalendar::OnMonthCountDown")
}

void KCalendar::OnMonthCountUp() {
    K_GUARD_BEGIN
    if (!m_pMonthList || !m_pYearList) return;
    const int32_t month = m_pMonthList->GetCurSel(), year = m_pYearList->GetCurSel();
    if (month < 0 || year < 0) return;
    // December steps on to January of the next year, unless the list has no further year.
    if (month >= 11) {
        if (year + 1 >= m_pYearList->GetCount()) return;
        m_pYearList->SetCurSel(year + 1, 0);
        m_pMonthList->SetCurSel(0, 0);
    } else {
        m_pMonthList->SetCurSel(month + 1, 0);
    }
    UpdateMonthDate();
    K_GUARD_END(u"KCalendar::OnMonthCountUp")
}

void KCalendar::OnYearCountDown() {
    K_GUARD_BEGIN
    if (!m_pYearList) return;
    const int32_t year = m_pYearList->GetCurSel();
    // At the first year the selection stays, but the month is still redrawn.
    if (year > 0) m_pYearList->SetCurSel(year - 1, 0);
    UpdateMonthDate();
    K_GUARD_END(u"KCalendar::OnYearCountDown")
}

void KCalendar::OnYearCountUp() {
    K_GUARD_BEGIN
    if (!m_pYearList) return;
    const int32_t year = m_pYearList->GetCurSel();
    if (year >= 0 && year < m_pYearList->GetCount() - 1) m_pYearList->SetCurSel(year + 1, 0);
    UpdateMonthDate();
    K_GUARD_END(u"KCalendar::OnYearCountUp")
}

int KCalendar::OnCommand(uint32_t command, intptr_t param) {
    K_GUARD_BEGIN
    const uint32_t event = command & 0xFFFFu, sub = command >> 16;
    if (event == 1 && sub == 22) {
        const uint32_t subId = uint32_t(param) & 0xFFFFu;
        if (subId >= uint32_t(kCells)) {
            // Only a damaged layout gives such a cell: its click is dropped.
            Log(LOG_ERROR, u"KCalendar::OnCommand() eSubCmd_CalendarDaySelected wSubID (=%d) OUT OF RANGE\n",
                int32_t(subId));
            return int(sub);
        }
        // Seven cells make a row: cell 17 is row 2, column 3.
        SelectedDay(int32_t(subId / 7), int32_t(subId % 7));
        RefreshButtonState();
        OnDirtyNotify();
    } else if (event == 5) {
        UpdateMonthDate();
    }
    return int(sub);
    K_GUARD_END(u"KCalendar::OnCommand")
}

// Puts the activity pictures on the shown month from the manager's calendar, replacing all earlier
// ones.
void KCalendar::UpdateGuildActivity() {
    K_GUARD_BEGIN
    ClearAllGuildActivityPics();
    if (!CGuildManager::Exists()) return;
    const CGuildManager::SCalendar& marks = CGuildManager::Instance()->m_oCalendar;
    int32_t k = 0;
    for (int32_t day = 1; day <= 31; ++day) {
        // abyMarks has an entry only for days whose bit is set, so k moves on just for those. With
        // bits 1 and 4 set, entry 0 belongs to day 2 and entry 1 to day 5.
        if (!(marks.dwMonthKey & (1u << (day - 1)))) continue;
        // Stops when the entries run out, even if more day bits are set.
        if (k >= marks.byDayCount || k >= 31) break;
        const uint8_t kinds = marks.abyMarks[k++];
        // Each bit of the byte is one kind: 5 adds the pictures of kinds 0 and 2.
        for (int32_t i = 0; i < kKinds; ++i)
            if (kinds & (1 << i)) AddGuildActivityPics(day, i);
    }
    OnDirtyNotify();
    K_GUARD_END(u"KCalendar::UpdateGuildActivity")
}

KDateGrid* KCalendar::GetDateGrid(int32_t day) {
    K_GUARD_BEGIN
    const int32_t length = MonthLength(ShownYear(), ShownMonth());
    if (day < 1 || day > length || !m_apGrid[6]) return nullptr;
    // Cell 6 ends the first row and so always lies in the shown month, which makes it a fixed
    // point to count from. If the month starts on column 3, cell 6 holds day 4, and day 10 is
    // found at 10 - 4 + 6 = 12. The cells must have been numbered by UpdateMonthDate first.
    const int32_t index = day - m_apGrid[6]->m_nDay + 6;
    return index >= 0 && index < kCells ? m_apGrid[index] : nullptr;
    K_GUARD_END(u"KCalendar::GetDateGrid")
}

void KCalendar::ClearGuildActivityPics(int32_t day) {
    K_GUARD_BEGIN
    if (KDateGrid* grid = GetDateGrid(day)) grid->ClearGuildActivityPics();
    K_GUARD_END(u"KCalendar::ClearGuildActivityPics")
}

void KCalendar::AddGuildActivityPics(int32_t day, int32_t kindIndex) {
    K_GUARD_BEGIN
    if (kindIndex < 0 || kindIndex >= kKinds) return;
    if (KDateGrid* grid = GetDateGrid(day)) grid->AddGuildActivityPics(m_apKindPic[kindIndex]);
    K_GUARD_END(u"KCalendar::AddGuildActivityPics")
}

// Cells only ever add pictures, so this has to run before a new month or a new set of marks is
// shown.
void KCalendar::ClearAllGuildActivityPics() {
    K_GUARD_BEGIN
    for (KDateGrid* grid : m_apGrid)
        if (grid) grid->ClearGuildActivityPics();
    K_GUARD_END(u"KCalendar::ClearAllGuildActivityPics")
}
