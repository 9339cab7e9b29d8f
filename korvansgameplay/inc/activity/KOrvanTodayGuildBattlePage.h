#pragma once
// KOrvanTodayGuildBattlePage: the activity board's third page, today's guild
// battles. It is today's-activities page (KOrvanTodayActivitiesPage) filled
// by the guild-battle list (67/0 list kind 1) with these differences:
//
// - paging asks for list kind 1; the selected line is kept for
//   CActivityManager::ConfirmJoinGuildActivity;
// - each shown line keeps its joined count (at most five);
// - the time cells are always the schedule entry's own start and end, and
//   the join caption follows the line kind only (no every-day caption);
// - the description shows, for an activity with an extra condition, the
//   sign-up and fight times of its first scheduled weekday and slot and the
//   joined count against the entry limit, then the description text; an
//   activity without a schedule shows nothing;
// - a sign-up (line kind 2) of a guild member whose rank number is above the
//   condition's highest rank is refused with 4055 before any request; the
//   join question and its Yes are those of today's page on this page's line.
//
// Children in layout order as today's page: 0 the list, 1 the previous and
// 2 the next page button, 3 the description editor, 4 not used, 5 the
// description's scroll bar, 6 the page label.
//
// Main thread only.
#include <cstdint>

#include "activity/KOrvanActivityBoardDlg.h"

class KOrvanTodayGuildBattlePage : public KOrvanTodayActivitiesPage {
    DECLARE_KRUNTIME_CLASS(KOrvanTodayGuildBattlePage)
public:
    static constexpr uint8_t kGuildListKind = 1;
    static constexpr uint32_t kRankRefusedText = 4055;
    static constexpr int32_t kSignUpHeadText = 6741, kSignUpTimeText = 6742, kFightEndText = 6743;
    static constexpr int32_t kJoinedText = 6744, kSignUpTailText = 6745;
    static constexpr int32_t kSundayText = 6807, kMondayText = 6801;

    void class_PropertiesSetup() override;
    void InitWindow() override;
    void ClearData() override;
    void SetSelectedIndex(int32_t row) override;
    void OnJoin() override;
    void OnFirstJoin() override;

    // The page of the board, or null.
    static KOrvanTodayGuildBattlePage* FindOnBoard();
    static void ListCtrl_ClickCallback(KListCtrl* list, int32_t row);
    static void OnConfirmFirstJoin(void* owner, int32_t answer, uint16_t tag, void* data, int32_t dataSize);

    // The description of a line's activity (definition may be null: the
    // editor is only cleared). Row picks the joined count shown.
    void SetActivityDescript(const KBasicString& text, const SActivityData* data, int32_t row);

    // A slot's start plus a number of minutes, within the day: the hour
    // modulo 24, a minute past 59 carried into the hour; a negative result
    // reads 0.
    static void AddMinutes(int32_t hour, int32_t minute, int32_t minutes, int32_t& outHour, int32_t& outMinute);
    // The fight start (the slot's start plus the condition's minutes to the
    // fight) and end (plus the minutes the fight lasts as well).
    static void FightStart(const SActivityExCondition& condition, const SActivityTime& slot, int32_t& hour,
                           int32_t& minute);
    static void FightEnd(const SActivityExCondition& condition, const SActivityTime& slot, int32_t& hour,
                         int32_t& minute);
    // The UI text of a weekday's name (0 Sunday to 6), 0 for another day.
    static int32_t WeekdayText(int32_t day);
    // The join caption by the line kind alone (a UI string id, 0 for none).
    static int32_t GuildCaption(int32_t lineKind) { return JoinCaption(-1, lineKind); }

    int32_t GetJoinedCount(int32_t row) const { return row >= 0 && row < kMaxLines ? m_anJoinedCount[row] : 0; }

protected:
    uint8_t GetListKind() const override { return kGuildListKind; }
    void RememberSelectedLine(const SActivityBoardLine* line) override;
    bool TimesFromCondition() const override { return false; }
    int32_t LineCaption(int32_t, int32_t lineKind) const override { return GuildCaption(lineKind); }
    void OnLineKept(int32_t index, const SActivityBoardLine& line) override;

private:
    int32_t m_anJoinedCount[kMaxLines] = {};
};
