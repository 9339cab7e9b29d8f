/*
 * Shows the guild battles on the activity board, built on the page for today's activities. A row
 * click selects the line, stores it with the activity manager and rebuilds the description, whose
 * times are worked out from the first time slot of the first scheduled day and the activity's
 * extra condition. Joining checks the guild rank first and then either confirms at once or opens
 * the ticket window. Callbacks look the page up through the board when they run, so they hold no
 * pointer to it.
 */
#include "activity/KOrvanTodayGuildBattlePage.h"

#include <string>

#include "base/KPlayerFace.h"
#include "base/StringInfoManager.h"
#include "core/KException.h"
#include "core/KWideFormat.h"
#include "files/KSystemConfig.h"
#include "guild/GuildManager.h"
#include "guild/PlayerGuildState.h"
#include "ui/KListCtrl.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTodayGuildBattlePage, KOrvanTodayActivitiesPage, 0)

namespace guild_battle_page {

const KColor kGuildPageWhite{255, 255, 255, 255};
// The components run alpha, red, green, blue, which makes this an opaque yellow.
const KColor kGuildPageYellow{0xFF, 0xFF, 0xFF, 0x00};

// Id 0 stands for "no text" and skips the lookup; WeekdayText() returns it for a day outside 0 to
// 6.
KBasicString GuildPageUIText(int32_t id) {
    KBasicString text;
    if (id != 0 && KWindowManager::Exists()) KWindowManager::Instance()->GetUIStringbyID(id, &text);
    return text;
}

}  // namespace guild_battle_page

void KOrvanTodayGuildBattlePage::class_PropertiesSetup() {}

KOrvanTodayGuildBattlePage* KOrvanTodayGuildBattlePage::FindOnBoard() {
    K_GUARD_BEGIN
    KOrvanActivityBoardDlg* board = KOrvanActivityBoardDlg::Find();
    return board ? board->GetGuildBattlePage() : nullptr;
    K_GUARD_END(u"KOrvanTodayGuildBattlePage::FindOnBoard")
}

// The base sets up first, so that no click callback it may install can replace the one set here.
void KOrvanTodayGuildBattlePage::InitWindow() {
    K_GUARD_BEGIN
    KOrvanTodayActivitiesPage::InitWindow();
    // A row click acts on this page, not on today's.
    if (KListCtrl* list = GetList())
        list->SetItemClickCallback([](KListCtrl* clicked, int32_t row) { ListCtrl_ClickCallback(clicked, row); });
    K_GUARD_END(u"KOrvanTodayGuildBattlePage::InitWindow")
}

void KOrvanTodayGuildBattlePage::ClearData() {
    K_GUARD_BEGIN
    KOrvanTodayActivitiesPage::ClearData();
    // The counts are indexed by row, so an old one would show beside a new activity in the same
    // row.
    for (int32_t& joined : m_anJoinedCount) joined = 0;
    K_GUARD_END(u"KOrvanTodayGuildBattlePage::ClearData")
}

// A null line is passed on as well, so an earlier selection doesn't stay behind when nothing is
// selected.
void KOrvanTodayGuildBattlePage::RememberSelectedLine(const SActivityBoardLine* line) {
    K_GUARD_BEGIN
    if (CActivityManager::Exists()) CActivityManager::Instance()->SetSelectedGuildBoardLine(line);
    K_GUARD_END(u"KOrvanTodayGuildBattlePage::RememberSelectedLine")
}

void KOrvanTodayGuildBattlePage::OnLineKept(int32_t index, const SActivityBoardLine& line) {
    // The index check keeps a longer list from writing past the array.
    K_GUARD_BEGIN
    if (index >= 0 && index < kMaxLines) m_anJoinedCount[index] = line.m_byJoinedCount;
    K_GUARD_END(u"KOrvanTodayGuildBattlePage::OnLineKept")
}

// ---- times --------------------------------------------------------------------------

void KOrvanTodayGuildBattlePage::AddMinutes(int32_t hour, int32_t minute, int32_t minutes, int32_t& outHour,
                                            int32_t& outMinute) {
    // Starting from 23:50, 20 minutes give hour 23 and minute 70, which the carry below turns into
    // 00:10. One carry is enough, as two values under 60 add up to 118 at most. The hour wraps at
    // midnight and the change of day is not reported to the caller.
    outHour = (minutes / 60 + hour) % 24;
    outMinute = minutes % 60 + minute;
    if (outMinute > 59) {
        outMinute -= 60;
        outHour = (outHour + 1) % 24;
    }
    // A negative count of minutes in the table would print a negative time.
    if (outHour < 0) outHour = 0;
    if (outMinute < 0) outMinute = 0;
}

void KOrvanTodayGuildBattlePage::FightStart(const SActivityExCondition& condition, const SActivityTime& slot,
                                            int32_t& hour, int32_t& minute) {
    K_GUARD_BEGIN
    AddMinutes(slot.m_nStartHour, slot.m_nStartMinute, condition.m_nStartMinutes, hour, minute);
    K_GUARD_END(u"KOrvanTodayGuildBattlePage::FightStart")
}

// Both spans count from the start of the slot and are added before the conversion: a slot at 20:00
// with 30 minutes before the fight and 60 minutes of fighting ends at 21:30.
void KOrvanTodayGuildBattlePage::FightEnd(const SActivityExCondition& condition, const SActivityTime& slot,
                                          int32_t& hour, int32_t& minute) {
    K_GUARD_BEGIN
    AddMinutes(slot.m_nStartHour, slot.m_nStartMinute, condition.m_nStartMinutes + condition.m_nLastMinutes, hour,
               minute);
    K_GUARD_END(u"KOrvanTodayGuildBattlePage::FightEnd")
}

int32_t KOrvanTodayGuildBattlePage::WeekdayText(int32_t day) {
    // Sunday is day 0 but has its own text id. Monday to Saturday have consecutive ids, so day 3
    // gives kMondayText + 2.
    if (day == 0) return kSundayText;
    if (day >= 1 && day <= 6) return kMondayText + day - 1;
    return 0;
}

// ---- selection and the description ----------------------------------------------------

void KOrvanTodayGuildBattlePage::ListCtrl_ClickCallback(KListCtrl* list, int32_t row) {
    K_GUARD_BEGIN
    if (!list) return;
    // The row is selected in the list before anything else, because SetSelectedIndex() asks
    // GetSelectActivityInfo() for the line without passing the row.
    list->SelectItem(row, 1, 1);
    KOrvanTodayGuildBattlePage* page = FindOnBoard();
    // Without a page on the board, the list's own parent serves if it is of this class.
    if (!page) page = dynamic_cast<KOrvanTodayGuildBattlePage*>(list->m_pParent);
    if (!page) return;
    page->SetSelectedIndex(row);
    page->SetButtonState(list, row);
    K_GUARD_END(u"KOrvanTodayGuildBattlePage::ListCtrl_ClickCallback")
}

// The line comes from the current selection; the row serves only to find the joined count. The
// lookups return 0 on success, and a failed one leaves the description as it was.
void KOrvanTodayGuildBattlePage::SetSelectedIndex(int32_t row) {
    K_GUARD_BEGIN
    const SActivityBoardLine* line = GetSelectActivityInfo();
    RememberSelectedLine(line);
    SActivityData* data = nullptr;
    if (!line || !CActivityManager::Exists() ||
        CActivityManager::Instance()->GetActivityDataByID(line->m_wActivityID, data) != 0 || !data ||
        !CStringInfoManager::Exists())
        return;
    KBasicString text;
    if (CStringInfoManager::Instance()->GetStringInfoData(data->m_dwDescStringID, text, 1) != 0) return;
    SetActivityDescript(text, data, row);
    K_GUARD_END(u"KOrvanTodayGuildBattlePage::SetSelectedIndex")
}

void KOrvanTodayGuildBattlePage::SetActivityDescript(const KBasicString& text, const SActivityData* data,
                                                     int32_t row) {
    K_GUARD_BEGIN
    using namespace guild_battle_page;
    KRichEditorBase* editor = GetDescription();
    if (!editor) return;
    // Cleared before the null test, so a call without data leaves an empty description instead of
    // the last activity's.
    editor->ClearData(1);
    OnDirtyNotify();
    if (!data) return;
    SActivityExCondition* condition = nullptr;
    if (CActivityManager::Exists()) CActivityManager::Instance()->GetActivityExCon(data->m_wActivityID, condition);
    // front() needs at least one day, so an activity without a schedule ends here with the editor
    // cleared.
    if (data->m_vecSchedule.empty()) return;
    const SActivityDay& day = data->m_vecSchedule.front();
    // The block of times and counts needs both the condition and a time slot. Without them only
    // the description text is added.
    if (condition && !day.m_vecTimes.empty()) {
        const SActivityTime& slot = day.m_vecTimes.front();
        const bool english = KSystemConfig::IsEnglishRegionLoaded();
        const KBasicString weekday = GuildPageUIText(WeekdayText(day.m_nDay));
        int32_t startHour = 0, startMinute = 0, endHour = 0, endMinute = 0;
        FightStart(*condition, slot, startHour, startMinute);
        FightEnd(*condition, slot, endHour, endMinute);
        // Sign-up runs from the start of the slot to the start of the fight. The two formats
        // differ only in spacing and in the kind of tilde.
        const std::u16string signUp = WideFormat(english ? u"%s %02d : %02d ~ %02d:%02d" : u"%s %02d:%02d ～ %02d:%02d",
                                                 weekday, slot.m_nStartHour, slot.m_nStartMinute, startHour,
                                                 startMinute);
        const std::u16string fight = WideFormat(u"%s %02d:%02d", weekday, endHour, endMinute);
        const std::u16string joined = WideFormat(u"%s%d / %d", GuildPageUIText(kJoinedText), GetJoinedCount(row),
                                                 condition->m_nEntryLimit);
        editor->AddParagraph(GuildPageUIText(kSignUpHeadText), kGuildPageYellow, 0, 0);
        editor->AddParagraph(KBasicString(WideFormat(u"%s%s", GuildPageUIText(kSignUpTimeText), signUp).c_str()),
                             kGuildPageWhite, 0, 0);
        editor->AddParagraph(KBasicString(WideFormat(u"%s%s", GuildPageUIText(kFightEndText), fight).c_str()),
                             kGuildPageWhite, 0, 0);
        editor->AddParagraph(KBasicString(joined.c_str()), kGuildPageWhite, 0, 0);
        editor->AddParagraph(GuildPageUIText(kSignUpTailText), kGuildPageYellow, 0, 0);
    }
    editor->AddParagraph(text, kGuildPageWhite, 0, 0);
    if (KScrollBarBase* bar = GetScrollBar()) {
        // Counted after the last paragraph is in. The range is the number of lines that don't fit:
        // two lines more than kVisibleDescLines give 2, and a text that fits gives 0.
        const int32_t range = editor->GetLineCount() - kVisibleDescLines;
        bar->SetRange(range > 0 ? range : 0);
        bar->SetPosition(0);
    }
    // The editor goes to the top together with the bar, so the two agree.
    editor->SetCurrentPos(0);
    K_GUARD_END(u"KOrvanTodayGuildBattlePage::SetActivityDescript")
}

// ---- joining ----------------------------------------------------------------------------

void KOrvanTodayGuildBattlePage::OnJoin() {
    // Returns without a message when the board, the manager, the selected line or its data can't
    // be found.
    K_GUARD_BEGIN
    if (!KOrvanActivityBoardDlg::Find() || !CActivityManager::Exists()) return;
    CActivityManager* activities = CActivityManager::Instance();
    const SActivityBoardLine* line = GetSelectActivityInfo();
    SActivityData* data = nullptr;
    if (!line || activities->GetActivityDataByID(line->m_wActivityID, data) != 0 || !data) return;
    // Stored before any join, since ConfirmJoinGuildActivity() takes no argument that would name
    // the line.
    RememberSelectedLine(line);
    // A sign-up is for the guild's higher ranks: a member whose rank number
    // is above the condition's is told which rank signs up.
    SActivityExCondition* condition = nullptr;
    const KPlayerFace main = KPlayerFace::MainPlayer();
    if (line->m_byLineKind == 2 && main && main.GuildState()->m_bInGuild &&
        activities->GetActivityExCon(line->m_wActivityID, condition) == 0 && condition && CGuildManager::Exists()) {
        const CGuildManager* guilds = CGuildManager::Instance();
        // A larger number is a lower rank: with a condition of 2, rank 3 is refused and rank 2
        // passes.
        if (guilds->GetMainPlayerRank() > condition->m_nGuildRank) {
            KBasicString rank;
            guilds->GetStrGuildRank(rank, condition->m_nGuildRank);
            if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(kRankRefusedText, rank);
            return;
        }
    }
    // With no ticket items to choose from there is nothing to show in a window, so the join goes
    // straight to its confirmation.
    if (data->m_vecTicketItems2.empty()) {
        activities->ConfirmJoinGuildActivity();
        return;
    }
    OpenTicketWindow(*data, 1);
    K_GUARD_END(u"KOrvanTodayGuildBattlePage::OnJoin")
}

void KOrvanTodayGuildBattlePage::OnFirstJoin() { K_GUARD_BEGIN AskFirstJoin(&OnConfirmFirstJoin);  K_GUARD_END(u"KOrvanTodayGuildBattlePage::OnFirstJoin") }

// Runs when the question is answered, which may be after the board has closed, so the page is
// looked up anew and may be null here.
void KOrvanTodayGuildBattlePage::OnConfirmFirstJoin(void*, int32_t answer, uint16_t, void*, int32_t) {
    K_GUARD_BEGIN
    ConfirmFirstJoinOn(FindOnBoard(), answer);
    K_GUARD_END(u"KOrvanTodayGuildBattlePage::OnConfirmFirstJoin")
}
