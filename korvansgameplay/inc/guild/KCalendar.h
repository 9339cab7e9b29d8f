#pragma once
// KCalendar and KDateGrid: the month grid of the guild calendar page. A
// month list and a year list with previous and next buttons for both, and
// 42 day cells laid out as six weeks from Sunday, with the last days of the
// previous month before day 1 and the first days of the next after the
// last day. Clicking a cell of the shown month chooses the day and tells
// the parent page (OnCommand 22 << 16 | 1). Each cell carries up to five
// activity-kind pictures, stacked up from its lower right corner, one per
// picture name.
//
// Browsing is free over the years of the year list; choosing a day and
// asking the server for a month's marks (26/53) are limited to the seven
// months around the date the server sent (InitDate). The grid stays inert
// until that date came.
//
// Children of KCalendar, in layout order: previous month, next month,
// month list, previous year, next year, year list, selection marker, the
// 42 cells (SubID 0-41, row by row), the five kind pictures (kinds 1, 2,
// 4, 8, 16). A shorter layout leaves the rest unbound (logged).
//
// Server input: the month marks come from the guild manager, which checked
// them; a cell SubID of 42 or more (a damaged layout) is logged and the
// click dropped. Main thread only.
#include <cstdint>

#include "core/KVector.h"
#include "ui/KWindowBase.h"

class KButtonBase;
class KComboBox;

// The calendar arithmetic the grid and the page share (Gregorian).
namespace guild_calendar {
constexpr int32_t kFirstYear = 2009;
constexpr int32_t kYearsAhead = 20;
constexpr int32_t kCells = 42;
constexpr int32_t kKinds = 5;
constexpr int32_t kWindowMonths = 3;  // months on either side of the current one
bool IsLeapYear(int32_t year);
// 1-12; 0 for another month.
int32_t MonthLength(int32_t year, int32_t month);
// The column (0 Sunday) of day 1 of the month.
int32_t FirstWeekday(int32_t year, int32_t month);
// Whether year/month lies within kWindowMonths of current year/month.
bool IsMonthInRange(int32_t currentYear, int32_t currentMonth, int32_t year, int32_t month);
// The kind picture index of a kind bit (1 -> 0 ... 16 -> 4); -1 otherwise.
int32_t KindIndex(int32_t kind);
}  // namespace guild_calendar

class KDateGrid : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KDateGrid)
public:
    static constexpr uint32_t kDayInMonthColor = 0xFFFFFFFFu;
    static constexpr uint32_t kDayOutsideColor = 0x8C8282FFu;  // alpha 255, red 130, green 130, blue 140

    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    int XMLSetProperties(TiXmlElement* element) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;

    void SetDate(int32_t day, int32_t inMonth);
    // Appends the picture window unless one of the same picture name is listed.
    void AddGuildActivityPics(KWindowBase* picture);
    void ClearGuildActivityPics() { m_vecPics.Resize(0); }
    void RenderGuildActivityPics(const KPoint& screen);
    // The picture name a kind picture window shows (empty without one).
    static KBasicString PictureName(KWindowBase* picture);
    // The colour a day is drawn in.
    static KColor DayColor(int32_t inMonth);

    int32_t m_bInMonth = 0;
    int32_t m_nDay = 0;
    uint16_t m_wSubID = 0;
    KVector<KWindowBase*> m_vecPics;  // not owned: the calendar's kind pictures
};

class KCalendar : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KCalendar)
public:
    static constexpr uint32_t kDaySelectedCommand = (uint32_t(eSubCmd_CalendarDaySelected) << 16) | uint32_t(eCmd_LClick);
    static constexpr uint32_t kOutOfWindowText = 3012;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    int OnCommand(uint32_t command, intptr_t param) override;

    void InitDate(int32_t day, int32_t month, int32_t year);
    void UpdateMonthDate();
    void SelectedDay(int32_t row, int32_t column);
    void RefreshButtonState();
    void OnMonthCountUp();
    void OnMonthCountDown();
    void OnYearCountUp();
    void OnYearCountDown();
    void UpdateGuildActivity();
    void ClearGuildActivityPics(int32_t day);
    void AddGuildActivityPics(int32_t day, int32_t kindIndex);
    void ClearAllGuildActivityPics();
    KDateGrid* GetDateGrid(int32_t day);
    bool IsMonthInRange(int32_t year, int32_t month) const {
        return guild_calendar::IsMonthInRange(m_nCurrentYear, m_nCurrentMonth, year, month);
    }
    // The shown month (the lists' selections); 0 while a list has none.
    int32_t ShownYear() const;
    int32_t ShownMonth() const;
    KWindowBase* KindPicture(int32_t index) const {
        return index >= 0 && index < guild_calendar::kKinds ? m_apKindPic[index] : nullptr;
    }

    int32_t m_bInitialised = 0;
    int32_t m_nSelectedYear = 0;
    int32_t m_nSelectedMonth = 0;
    int32_t m_nCurrentYear = 0;
    int32_t m_nCurrentMonth = 0;
    int32_t m_nSelectedDay = 0;
    KButtonBase* m_pPrevMonthBtn = nullptr;
    KButtonBase* m_pNextMonthBtn = nullptr;
    KButtonBase* m_pPrevYearBtn = nullptr;
    KButtonBase* m_pNextYearBtn = nullptr;
    KComboBox* m_pMonthList = nullptr;
    KComboBox* m_pYearList = nullptr;
    KDateGrid* m_apGrid[guild_calendar::kCells] = {};
    KDateGrid* m_pSelectedGrid = nullptr;
    KWindowBase* m_pMarker = nullptr;
    KWindowBase* m_apKindPic[guild_calendar::kKinds] = {};

private:
    void FillYearList(int32_t lastYear);
    // String 3012 formatted with the window's half width (3 months), as a
    // system line and as the centre text of the string's message type.
    void ShowOutOfWindow();
};
