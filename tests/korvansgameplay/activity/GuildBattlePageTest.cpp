// The activity board's guild-battle page from the sample layout: the guild
// list (67/0 list kind 1) shows the board and fills this page only (five
// lines at most, the joined counts, the entry's own times, captions by the
// line kind), paging asks for list kind 1, a row shows the sign-up and
// fight times of the activity's first slot with the joined count, the join
// refuses a rank below the condition's with 4055 before any request, and
// the question's Yes sends 67/2 for this page's line (a ticket activity
// through the ticket window, whose OK goes on with this page's join).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../crafting/ItemOperationTestSupport.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "activity/ActivityManager.h"
#include "activity/KOrvanActivityBoardDlg.h"
#include "activity/KOrvanTodayGuildBattlePage.h"
#include "guild/GuildManager.h"
#include "guild/PlayerGuildState.h"
#include "items/RentManager.h"
#include "pawn/KPlayerController.h"
#include "activity/KOrvanSurviveTicketSelectDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KDragDrop.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KMessageBox.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"

namespace guild_battle_page_test {

// Lines in a list message name their activity by these ids. The string ids below are resolved
// through the texts of GuildPageTexts.
constexpr uint16_t kRace = 4, kTug = 9, kDaily = 12, kTicketTug = 21;
constexpr uint32_t kRaceName = 7131, kTugName = 7133, kTugDesc = 7132, kDailyName = 7136, kTicketTugName = 7140;

// Cuts one window's element out of the sample WindowState.xml and rewrites its opening and closing
// tags as a dialog inside a layout. An unknown kind or an unreadable file gives an empty string,
// which leaves the fixture's window pointer null.
std::string GuildPageSampleLayout(const std::string& window) {
    std::ifstream in(KorvansSourceDir() / "data" / "RiriData" / "ClientSide2" / "WindowState.xml", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "<Window Kind=\"" + window + "\"";
    const size_t start = all.find(head);
    if (start == std::string::npos) return std::string();
    const size_t end = all.find("</Window>", start);
    std::string text = all.substr(start, end - start);
    text.replace(0, head.size(), "<Dialog Class=\"" + window + "\"");
    return "<Layout>" + text + "</Dialog></Layout>";
}

// The texts the page builds its cells and messages from. 3402 numbers the slots of an activity
// that has several, as in "Race (1)"; 8914 pads a one-digit minute, as in "21:05", while hours
// stay unpadded, as in "8:00"; 2905 is the question before a join and 4055 the refusal naming a
// rank.
std::vector<std::pair<int, std::string>> GuildPageTexts() {
    return {{2905, "Join %s?"},     {3400, ":"},   {3402, " (%d)"},        {8914, "0%d"},
            {16081, "Page "},       {4055, "Only the %s and above sign up"}, {int(kRaceName), "Race"},
            {int(kTugName), "Tug"}, {int(kTugDesc), "Pull!"},               {int(kDailyName), "Daily"},
            {int(kTicketTugName), "Ticket tug"}};
}

// One line of a list message. The info value is the index of an entry among those the fixture sets
// up (0 and 1 race, 2 tug, 3 daily, 4 ticket tug), and the kind decides the caption of the line's
// button.
struct GuildLine {
    uint16_t activity = kTug, info = 0;
    uint8_t kind = 1, joined = 0;
};
// Builds the payload of 67/0: line count, page count, page and list kind, then eight bytes a line.
// The 16-bit values go low byte first, so a tug line with entry 2, kind 1 and three joined is 9,
// 0, 2, 0, 1, 3, 0, 0. The count is passed apart from the lines, so the caller must keep the two
// in step.
std::vector<uint8_t> GuildListPayload(uint8_t count, uint8_t pageCount, uint8_t page,
                                      const std::vector<GuildLine>& lines, uint8_t listKind = 1) {
    std::vector<uint8_t> v = {count, pageCount, page, listKind};
    for (const GuildLine& l : lines)
        v.insert(v.end(), {uint8_t(l.activity), uint8_t(l.activity >> 8), uint8_t(l.info), uint8_t(l.info >> 8), l.kind,
                           l.joined, 0, 0});
    return v;
}

// Sets up the guilds, the activities, the board and the ticket window around a player who can
// join. Tests feed lists through List, pick rows through Select and read what was sent through
// Sent67.
class GuildBattlePageTest : public ItemOperationFixture {
protected:
    GuildBattlePageTest() : ItemOperationFixture("guild-battle-page", {3403, 7139}, GuildPageTexts()) {
        Switches().Set(FO_ENABLEACTIVITY, 1);
        Switches().Set(FO_ENABLECOUNTRYWAR, 1);
        // With this switch off, a list of kind 1 goes to today's page instead, which the list test
        // checks at its end.
        Switches().Set(FO_ENABLEFOOTHOLDWAR, 1);
        m_pClock = Singletons().Fresh<CRentManager>();
        // 400 whole days and 19 hours in minutes, so the time of day is 19:00.
        m_pClock->SetNowPassedMinute(60 * 24 * 400 + 19 * 60);
        m_pGuilds = Singletons().Fresh<CGuildManager>();
        // The index is the rank and a smaller one stands higher: 0 is the leader, 4 the veteran, 5
        // the member. Each name has room for eight characters and its terminator.
        const char16_t ranks[6][9] = {u"Leader", u"Deputy", u"Elder", u"Captain", u"Veteran", u"Member"};
        m_pGuilds->InitGuildRankName(ranks);
        m_pActivities = Singletons().Fresh<CActivityManager>();
        // Entries: 0 and 1 the race's Monday slots (19:00-20:30, 21:05-24:00),
        // 2 the tug's Saturday 20:00-21:00, 3 the daily challenge (type 25),
        // 4 the tug that needs a second ticket.
        SActivityData race;
        race.m_wActivityID = kRace;
        race.m_dwNameStringID = kRaceName;
        race.m_dwDescStringID = kTugDesc;
        race.m_byMinLevel = 1;
        race.m_byMaxLevel = 60;
        race.m_bReleased = 1;
        // The value 1 reads as "Single" in the kind column and the 4 of the tug below as "Guild".
        race.m_nShowAllowType = 1;
        // Day 1 is Monday. Two slots on one day make two entries, which is why the race takes the
        // indexes 0 and 1 and its name gets a number.
        race.m_vecSchedule = {SActivityDay{1, {SActivityTime{19, 0, 20, 30}, SActivityTime{21, 5, 24, 0}}}};
        EXPECT_EQ(m_pActivities->SetActivityData(race), 0);
        // The other activities start as copies, so the level range, the release flag and the
        // description carry over and only what differs is set.
        SActivityData tug = race;
        tug.m_wActivityID = kTug;
        tug.m_dwNameStringID = kTugName;
        tug.m_nShowAllowType = 4;
        tug.m_vecSchedule = {SActivityDay{6, {SActivityTime{20, 0, 21, 0}}}};
        EXPECT_EQ(m_pActivities->SetActivityData(tug), 0);
        SActivityData daily = race;
        daily.m_wActivityID = kDaily;
        daily.m_dwNameStringID = kDailyName;
        daily.m_nType = 25;
        daily.m_vecSchedule = {SActivityDay{2, {SActivityTime{8, 0, 22, 0}}}};
        EXPECT_EQ(m_pActivities->SetActivityData(daily), 0);
        SActivityData ticketTug = tug;
        ticketTug.m_wActivityID = kTicketTug;
        ticketTug.m_dwNameStringID = kTicketTugName;
        // With an item in the second ticket list as well, a join goes through the ticket window
        // first.
        ticketTug.m_vecTicketItems = {SActivityItemPair{9001, 1}};
        ticketTug.m_vecTicketItems2 = {SActivityItemPair{9002, 1}};
        EXPECT_EQ(m_pActivities->SetActivityData(ticketTug), 0);
        // Only the two tugs get an extra condition. The race and the daily challenge go without
        // one, and the row test relies on that for its description without times.
        for (uint16_t id : {kTug, kTicketTug}) {
            SActivityExCondition condition;
            condition.m_nActivityID = id;
            condition.m_nHour = 23;  // the today's page's slot time; never shown here
            condition.m_nMinute = 50;
            // Counted from the start of the slot: with the tug's 20:00 the sign-up ends at 20:30,
            // and 60 minutes more give 21:30.
            condition.m_nStartMinutes = 30;
            condition.m_nLastMinutes = 60;
            condition.m_nEntryLimit = 8;
            // The lowest rank that may sign up, here the veteran.
            condition.m_nGuildRank = 4;
            m_pActivities->AddActivityExCon(condition);
        }
        // Turns the schedules set above into the five numbered entries, so it has to follow all of
        // them. The order of the SetActivityData calls fixes the indexes the list lines use.
        EXPECT_EQ(m_pActivities->RebuildActivityInfo(), 0);
        const std::vector<KDialogBase*> board =
            LoadLayoutText(UI().Manager(), GuildPageSampleLayout("KOrvanActivityBoardDlg"), "WindowState.xml");
        // A constructor can't use the ASSERT macros, so a failed load leaves null here and each
        // test checks the pointers it needs before using them.
        m_pBoard = board.size() == 1 ? dynamic_cast<KOrvanActivityBoardDlg*>(board[0]) : nullptr;
        const std::vector<KDialogBase*> tickets =
            LoadLayoutText(UI().Manager(), GuildPageSampleLayout("KOrvanSurviveTicketSelectDlg"), "WindowState.xml");
        m_pTickets = tickets.size() == 1 ? dynamic_cast<KOrvanSurviveTicketSelectDlg*>(tickets[0]) : nullptr;
        // 6741 to 6745 are the fixed parts of the description and 6801 to 6807 the weekdays from
        // Monday to Sunday.
        SetUIStrings({{131, u"Join"},       {138, u"Enter"},      {139, u"Order"},        {140, u"Warp"},
                      {225, u"Open"},       {6416, u"Single"},    {6175, u"Guild"},       {6741, u"Head"},
                      {6742, u"Sign-up: "}, {6743, u"Fight: "},   {6744, u"Joined: "},    {6745, u"Tail"},
                      {6801, u"Mon"},       {6802, u"Tue"},       {6803, u"Wed"},         {6804, u"Thu"},
                      {6805, u"Fri"},       {6806, u"Sat"},       {6807, u"Sun"}});
        m_Controller.SetPawn(&m_Main);
        m_Controller.m_eCurPlayerState = EPS_Stand;
        m_Main.SetController(&m_Controller);
        // Inside the level range of 1 to 60 that all the activities share.
        m_Main.SetPlayerLev(30);
        m_pPage = m_pBoard ? m_pBoard->GetGuildBattlePage() : nullptr;
    }
    // The controller is a member of this class and is destroyed before the base fixture's player,
    // so the player has to let go of it here.
    ~GuildBattlePageTest() noexcept override { m_Main.SetController(nullptr); }

    // Dispatches a list as the server would send it and returns the handler's result, 0 on
    // success.
    int List(const std::vector<uint8_t>& payload) {
        CMessageWriter w;
        w.WriteBytes(payload.data(), payload.size());
        return Dispatch(67, 0, w);
    }
    // A row or column that doesn't exist reads as empty text, so a comparison fails instead of
    // reading past the end. The page itself must be there.
    std::u16string Cell(int32_t row, int32_t column) {
        KListCtrl::ListItemPack* item = m_pPage->GetList()->GetListItem(row);
        KBasicString text;
        if (item && column < item->GetContentCount()) item->GetContent(column)->GetString(text);
        return std::u16string(text.View());
    }
    // A KLabel is asked for its text directly; any other window is first checked for having one.
    // Null gives an empty string.
    static std::u16string Text(KWindowBase* window) {
        if (auto* label = dynamic_cast<KLabel*>(window)) return std::u16string(label->GetStaticText(0).View());
        return window && window->GetStaticTextCount() ? std::u16string(window->GetStaticText(0).View()) : std::u16string();
    }
    // The description's paragraphs as added.
    std::vector<std::u16string> Description() const {
        std::vector<std::u16string> out;
        for (KBasicString* text : m_pPage->GetDescription()->m_vecTexts)
            if (text) out.emplace_back(text->View());
        return out;
    }
    // Returns the messages of main type 67 since the recorder was last cleared, then clears
    // everything, other types included. A second call in a row therefore returns nothing.
    std::vector<SSentGameMessage> Sent67() {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& s : Sent().Sent())
            if (s.mainType == 67) out.push_back(s);
        Sent().Clear();
        return out;
    }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }
    // Calls the list's click callback directly, as a click on that row would.
    void Select(int32_t row) { KOrvanTodayGuildBattlePage::ListCtrl_ClickCallback(m_pPage->GetList(), row); }
    // The 16-byte payload of a join: eight fixed bytes, the entry index, the slot and a zero, then
    // the item id, low bytes first. Join(4, 12, 9002) ends in 4, 0, 12, 0, 0x2A, 0x23, 0, 0.
    // Without a ticket, slot and item stay 0.
    static std::vector<uint8_t> Join(uint16_t info, uint8_t slot = 0, uint32_t item = 0) {
        return {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, uint8_t(info), uint8_t(info >> 8), slot, 0,
                uint8_t(item), uint8_t(item >> 8), uint8_t(item >> 16), uint8_t(item >> 24)};
    }

    CRentManager* m_pClock = nullptr;
    CGuildManager* m_pGuilds = nullptr;
    CActivityManager* m_pActivities = nullptr;
    KOrvanActivityBoardDlg* m_pBoard = nullptr;
    KOrvanTodayGuildBattlePage* m_pPage = nullptr;
    KOrvanSurviveTicketSelectDlg* m_pTickets = nullptr;
    KPlayerController m_Controller;
};

TEST_F(GuildBattlePageTest, TheSampleLayoutBindsThePageAndItsSwitchAsksForListKindOne) {
    ASSERT_NE(m_pBoard, nullptr);
    ASSERT_NE(m_pPage, nullptr);
    // Today's page has to keep index 0, with the guild page found as a page of its own beside it.
    EXPECT_EQ(m_pBoard->GetTodayPage(), m_pBoard->GetPage(0)) << "today's page stays the first";
    EXPECT_NE(m_pBoard->GetTodayPage(), m_pPage);
    EXPECT_NE(m_pPage->GetList(), nullptr);
    EXPECT_NE(m_pPage->GetPrevButton(), nullptr);
    EXPECT_NE(m_pPage->GetNextButton(), nullptr);
    EXPECT_NE(m_pPage->GetDescription(), nullptr);
    EXPECT_NE(m_pPage->GetScrollBar(), nullptr);
    EXPECT_NE(m_pPage->GetPageLabel(), nullptr);
    // No list has arrived yet. Pages count from 0 in messages and from 1 on the label.
    EXPECT_EQ(Text(m_pPage->GetPageLabel()), u"Page 1 / 1");
    EXPECT_EQ(KOrvanTodayGuildBattlePage::FindOnBoard(), m_pPage);
    EXPECT_FALSE(m_pBoard->GetSwitchButton(2)->IsHidden()) << "foothold war on";
    // Drops whatever the setup has sent, so that the request of the switch stands alone.
    Sent().Clear();
    m_pBoard->OnSwitchGuildBattlePage();
    EXPECT_EQ(m_pBoard->Pages().GetCurrentPage(), m_pPage);
    // In the twelve request bytes, byte 8 is the page asked for and byte 9 the list kind; here
    // that is page 0 of kind 1.
    EXPECT_EQ(Sent67(), (std::vector<SSentGameMessage>{{2, 67, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}}}));
}

TEST_F(GuildBattlePageTest, AGuildListFillsThisPageWithTheEntrysTimesAndKindCaptions) {
    ASSERT_NE(m_pPage, nullptr);
    // Hidden first, so that the check after the list proves the list itself opened the board.
    m_pBoard->ShowWindow(eShow_Hide, 0);
    // Seven lines: five are shown, byte 0 reads 5; the tug's condition does
    // not change its time cells; the daily challenge's type 25 gets no
    // every-day caption here.
    const std::vector<GuildLine> seven = {{kTug, 2, 1, 3}, {kTug, 2, 2, 7}, {kDaily, 3, 0, 0}, {kRace, 0, 3, 1},
                                          {kRace, 1, 4, 9}, {kTug, 2, 1, 2}, {kTug, 2, 1, 4}};
    ASSERT_EQ(List(GuildListPayload(7, 2, 0, seven)), 0);
    EXPECT_FALSE(m_pBoard->IsHidden()) << "the list shows the board";
    EXPECT_EQ(m_pBoard->GetTodayPage()->GetLineCount(), 0) << "today's page is not touched";
    // Five is the page's limit, and the last two of the seven lines are dropped.
    ASSERT_EQ(m_pPage->GetLineCount(), 5);
    ASSERT_EQ(m_pPage->GetList()->GetItemCount(), 5);
    EXPECT_EQ(m_pPage->GetColumnCount(), 5);
    EXPECT_EQ(Text(m_pPage->GetPageLabel()), u"Page 1 / 2");
    // Page 0 of 2 has a page after it.
    EXPECT_EQ(m_pPage->GetNextButton()->m_nButtonState, eButtonState_Normal);
    struct Row {
        std::u16string name, kind, start, end, caption;
        int32_t joined;
    } const rows[] = {
        {u"Tug", u"Guild", u"20:00", u"21:00", u"Join", 3},  {u"Tug", u"Guild", u"20:00", u"21:00", u"Enter", 7},
        {u"Daily", u"Single", u"8:00", u"22:00", u"Join", 0}, {u"Race (1)", u"Single", u"19:00", u"20:30", u"Warp", 1},
        {u"Race (2)", u"Single", u"21:05", u"24:00", u"Order", 9},
    };
    // The loop below indexes the buttons, so their number is asserted first.
    ASSERT_EQ(m_pPage->GetJoinButtons().size(), 5u);
    for (int32_t r = 0; r < 5; ++r) {
        EXPECT_EQ(Cell(r, 0), rows[r].name) << r;
        EXPECT_EQ(Cell(r, 1), rows[r].kind) << r;
        // The times are those of the line's entry: the tug shows its Saturday slot of 20:00 to
        // 21:00, not the 23:50 of its condition. An end of 24:00 is shown as it stands and doesn't
        // turn into 0:00.
        EXPECT_EQ(Cell(r, 2), rows[r].start) << r;
        EXPECT_EQ(Cell(r, 3), rows[r].end) << r;
        KButtonBase* join = m_pPage->GetJoinButtons()[size_t(r)];
        ASSERT_GT(join->GetStaticTextCount(), 0) << r;
        EXPECT_EQ(std::u16string(join->GetStaticText(0).View()), rows[r].caption) << r;
        // Whatever the kind, a button stays disabled until its row is selected.
        EXPECT_EQ(join->m_nButtonState, eButtonState_Disabled) << r;
        EXPECT_EQ(m_pPage->GetJoinedCount(r), rows[r].joined) << r;
    }
    // An index outside 0 to 4 reads as 0 and needs no check by the caller.
    EXPECT_EQ(m_pPage->GetJoinedCount(5), 0) << "five counters";
    EXPECT_EQ(m_pPage->GetJoinedCount(-1), 0);
    // The next list starts from cleared counters; a line of an unknown
    // activity ends the filling there with a line, the earlier one stays.
    KLogCapture log;
    // Activity 77 was not set up. Its row still counts, so lines and items are both 2, and the log
    // names the activity.
    ASSERT_EQ(List(GuildListPayload(2, 1, 0, {{kTug, 2, 1, 5}, {77, 2, 1, 6}})), 0);
    EXPECT_EQ(m_pPage->GetLineCount(), 2);
    EXPECT_EQ(m_pPage->GetList()->GetItemCount(), 2);
    EXPECT_EQ(m_pPage->GetJoinedCount(0), 5);
    EXPECT_EQ(m_pPage->GetJoinedCount(2), 0);
    EXPECT_TRUE(log.Contains(u"activity 77")) << log.Dump();
    // The guild list without the foothold war is today's.
    Switches().Set(FO_ENABLEFOOTHOLDWAR, 0);
    ASSERT_EQ(List(GuildListPayload(1, 1, 0, {{kRace, 0, 1, 0}})), 0);
    EXPECT_EQ(m_pBoard->GetTodayPage()->GetLineCount(), 1);
    // The list went to today's page, so this one keeps the two lines of the list before.
    EXPECT_EQ(m_pPage->GetLineCount(), 2);
}

// Only pages that exist are asked for. On page 1 of 3, previous asks for page 0 and next for page
// 2; at either end the call in that direction sends nothing.
TEST_F(GuildBattlePageTest, PagingAsksForTheNeighbourPagesOfTheGuildList) {
    ASSERT_NE(m_pPage, nullptr);
    struct Case {
        uint8_t page, count;
        int32_t prevState, nextState;
        std::vector<std::vector<uint8_t>> sent;  // after previous, then next
    } const cases[] = {
        {0, 1, eButtonState_Disabled, eButtonState_Disabled, {}},
        {0, 3, eButtonState_Disabled, eButtonState_Normal, {{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0}}},
        {2, 3, eButtonState_Normal, eButtonState_Disabled, {{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0}}},
        {1, 3, eButtonState_Normal, eButtonState_Normal,
         {{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0}}},
    };
    for (const Case& c : cases) {
        // The page and the page count come from the message alone, so a fresh list sets up each
        // case.
        ASSERT_EQ(List(GuildListPayload(1, c.count, c.page, {{kTug, 2, 1, 0}})), 0);
        Sent().Clear();
        EXPECT_EQ(m_pPage->GetPrevButton()->m_nButtonState, c.prevState) << int(c.page);
        EXPECT_EQ(m_pPage->GetNextButton()->m_nButtonState, c.nextState) << int(c.page);
        // The handlers are called directly, even where the button is disabled, so the limits are
        // checked in them as well as in the button states.
        m_pPage->OnBtnPrevPage();
        m_pPage->OnBtnNextPage();
        std::vector<SSentGameMessage> expected;
        for (const auto& p : c.sent) expected.push_back({2, 67, 0, p});
        EXPECT_EQ(Sent67(), expected) << int(c.page);
        // This is why next asks for page 2 right after previous asked for page 0: both start from
        // page 1, which stays until a list arrives.
        EXPECT_EQ(m_pPage->GetCurrentPage(), c.page) << "the page changes with the answer only";
    }
}

// Both functions add minutes to the slot's start and wrap at midnight. 23:50 + 20 passes 24:00 and
// gives 0:10, and 20 more give 0:30; 22:30 + 150 is 25:00 and reads 1:00, and 75 more give 2:15.
TEST_F(GuildBattlePageTest, FightTimesAndWeekdays) {
    struct Time {
        int32_t hour, minute, toFight, lasts;
        int32_t startHour, startMinute, endHour, endMinute;
    } const times[] = {
        {20, 0, 30, 60, 20, 30, 21, 30},   // the fight 20:30 to 21:30
        {23, 50, 20, 20, 0, 10, 0, 30},    // past midnight
        {20, 45, 15, 0, 21, 0, 21, 0},     // a minute of 60 carries
        {22, 30, 150, 75, 1, 0, 2, 15},    // hours in the minutes
        {12, 0, 0, 0, 12, 0, 12, 0},
        {0, 0, -30, 0, 0, 0, 0, 0},        // a negative count reads 0
    };
    for (const Time& t : times) {
        SActivityExCondition c;
        c.m_nStartMinutes = t.toFight;
        c.m_nLastMinutes = t.lasts;
        // The slot's own end is left at 0:00 because the end of the fight follows from the start
        // and the two minute counts.
        const SActivityTime slot{t.hour, t.minute, 0, 0};
        // Starting at -1 would expose a function that leaves its outputs unset, since no expected
        // value is negative.
        int32_t hour = -1, minute = -1;
        KOrvanTodayGuildBattlePage::FightStart(c, slot, hour, minute);
        EXPECT_EQ(hour, t.startHour) << t.hour << ":" << t.minute << " + " << t.toFight;
        EXPECT_EQ(minute, t.startMinute) << t.hour << ":" << t.minute << " + " << t.toFight;
        KOrvanTodayGuildBattlePage::FightEnd(c, slot, hour, minute);
        EXPECT_EQ(hour, t.endHour) << t.hour << ":" << t.minute << " + " << t.toFight << " + " << t.lasts;
        EXPECT_EQ(minute, t.endMinute) << t.hour << ":" << t.minute << " + " << t.toFight << " + " << t.lasts;
    }
    // Days run from Sunday as 0, while the strings run from Monday: 0 takes the last one, 6807,
    // and 1 to 6 take 6800 plus the day. Anything outside 0 to 6 gives 0, no text.
    const int32_t days[][2] = {{0, 6807}, {1, 6801}, {3, 6803}, {6, 6806}, {7, 0}, {-1, 0}};
    for (const auto& d : days) EXPECT_EQ(KOrvanTodayGuildBattlePage::WeekdayText(d[0]), d[1]) << d[0];
    // The kinds don't follow the string ids: kind 3 is 140, "Warp", and kind 4 is 139, "Order".
    // Kinds 0 and 1 share "Join", and an unknown kind gives 0.
    const int32_t captions[][2] = {{0, 131}, {1, 131}, {2, 138}, {3, 140}, {4, 139}, {5, 0}};
    for (const auto& c : captions) EXPECT_EQ(KOrvanTodayGuildBattlePage::GuildCaption(c[0]), c[1]) << c[0];
}

TEST_F(GuildBattlePageTest, ARowShowsTheSignUpAndFightTimesWithTheJoinedCount) {
    ASSERT_NE(m_pPage, nullptr);
    ASSERT_EQ(List(GuildListPayload(3, 1, 0, {{kTug, 2, 2, 3}, {kRace, 0, 0, 0}, {kDaily, 3, 1, 0}})), 0);
    const auto& buttons = m_pPage->GetJoinButtons();
    ASSERT_EQ(buttons.size(), 3u);
    Select(0);
    // A line of kind 2 can be joined, so selecting its row enables the button.
    EXPECT_EQ(buttons[0]->m_nButtonState, eButtonState_Normal);
    ASSERT_NE(m_pActivities->GetSelectedGuildBoardLine(), nullptr);
    EXPECT_EQ(m_pActivities->GetSelectedGuildBoardLine()->m_wInfoIndex, 2);
    // The guild page records its selection apart from today's page; a shared one would let one
    // page join the other's line.
    EXPECT_EQ(m_pActivities->GetSelectedBoardLine(), nullptr) << "today's selection is its own";
    // 20:00 and the 30 minutes of the condition give 20:30; 60 minutes more give the 21:30 of the
    // fight line, as FightEnd works it out. 3 is the joined count of the line and 8 the entry
    // limit of the condition. The activity's own description comes last.
    EXPECT_EQ(Description(), (std::vector<std::u16string>{u"Head", u"Sign-up: Sat 20:00 ～ 20:30", u"Fight: Sat 21:30",
                                                         u"Joined: 3 / 8", u"Tail", u"Pull!"}));
    const KRichEditorBase* editor = m_pPage->GetDescription();
    // One colour for each of the six paragraphs. The values go alpha, red, green, blue, so a blue
    // of 0 makes yellow; the head and tail lines have it and the sign-up line is white.
    ASSERT_EQ(editor->m_vecColors.Count(), 6);
    EXPECT_EQ(editor->m_vecColors[0], (KColor{0xFF, 0xFF, 0xFF, 0x00})) << "yellow";
    EXPECT_EQ(editor->m_vecColors[1], (KColor{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(editor->m_vecColors[4], (KColor{0xFF, 0xFF, 0xFF, 0x00}));
    // An activity without an extra condition shows its description only; a
    // line of kind 0 leaves its button disabled.
    Select(1);
    // Selecting another row takes the former row's button back to disabled.
    EXPECT_EQ(buttons[0]->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(buttons[1]->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(Description(), (std::vector<std::u16string>{u"Pull!"}));
    // Without a schedule nothing is shown; a null definition only clears.
    SActivityData bare;
    // Only the id is set, so the schedule is empty. Even the text passed in is then left out, and
    // the description of the row before is gone.
    bare.m_wActivityID = kTug;
    m_pPage->SetActivityDescript(KBasicString(u"Pull!"), &bare, 0);
    EXPECT_TRUE(Description().empty());
    // Fills the description again, so that the call with null has something to clear.
    Select(0);
    m_pPage->SetActivityDescript(KBasicString(u"Pull!"), nullptr, 0);
    EXPECT_TRUE(Description().empty());
    // The English regions' form of the sign-up line.
    Region().Set(3);
    // The text is built when the row is selected, so the region has to be set before this. It goes
    // back to 0 ahead of the assertions, since a failed one would leave the test at once.
    Select(0);
    Region().Set(0);
    ASSERT_GE(Description().size(), 2u);
    EXPECT_EQ(Description()[1], u"Sign-up: Sat 20 : 00 ~ 20:30");
}

// Both rows name entry 2 and differ in kind only, so a join from either sends the same message.
// The rank check applies to kind 2 for a player in a guild: the condition's 4 admits ranks 0 to 4
// and refuses 5, and the refusal names the lowest rank allowed.
TEST_F(GuildBattlePageTest, ASignUpChecksTheGuildRankThenAsksAndYesSendsTheJoin) {
    ASSERT_NE(m_pPage, nullptr);
    ASSERT_EQ(List(GuildListPayload(2, 1, 0, {{kTug, 2, 2, 3}, {kTug, 2, 1, 3}})), 0);
    struct Case {
        const char* what;
        int32_t row, inGuild, rank, state;
        bool asks;
        std::vector<SSentGameMessage> sent;
        std::vector<std::u16string> shown;
    } const cases[] = {
        {"a veteran signs up", 0, 1, 4, EPS_Stand, true, {{2, 67, 2, Join(2)}}, {}},
        {"a member is refused", 0, 1, 5, EPS_Stand, false, {}, {u"Only the Veteran and above sign up"}},
        {"no guild: no rank check", 0, 0, 5, EPS_Stand, true, {{2, 67, 2, Join(2)}}, {}},
        {"kind 1 is no sign-up", 1, 1, 5, EPS_Stand, true, {{2, 67, 2, Join(2)}}, {}},
        {"trading at the answer", 0, 1, 0, EPS_Trade, true, {}, {S(3403)}},
    };
    for (const Case& c : cases) {
        Select(c.row);
        Sent().Clear();
        m_Main.GuildState().m_bInGuild = c.inGuild;
        m_pGuilds->m_nRank = c.rank;
        // The player stands while asking. The state of the case is set only before the answer, so
        // the trading case shows that it's tested again when Yes is pressed.
        m_Controller.m_eCurPlayerState = EPS_Stand;
        // Hidden for each case, so that a visible box can only come from this OnJoin.
        Box()->ShowWindow(eShow_Hide, 0);
        const size_t before = ChatLines().size();
        m_pPage->OnJoin();
        EXPECT_EQ(!Box()->IsHidden(), c.asks) << c.what;
        if (c.asks) {
            EXPECT_EQ(Box()->m_pfnCallBack, &KOrvanTodayGuildBattlePage::OnConfirmFirstJoin) << c.what;
            KBasicString question;
            Box()->m_pEditor->GetTextContent(question);
            // The editor ends its paragraph with a line break, which is part of the text it
            // returns.
            EXPECT_EQ(std::u16string(question.View()), u"Join Tug?\r\n") << c.what;
            // Reading the messages also clears them, so the check after the answer sees only what
            // Yes has sent.
            EXPECT_TRUE(Sent67().empty()) << "nothing before the answer: " << c.what;
            m_Controller.m_eCurPlayerState = c.state;
            Box()->OnYesCallBack();
            // Cleared by the answer even when the join is refused because of trading.
            EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
        }
        EXPECT_EQ(Sent67(), c.sent) << c.what;
        EXPECT_EQ(NewLines(before), c.shown) << c.what;
    }
    // No sends nothing.
    Select(1);
    // The last case left the player trading, which would stop a join by itself and hide what No
    // does.
    m_Controller.m_eCurPlayerState = EPS_Stand;
    m_pPage->OnJoin();
    Box()->OnNoCallBack();
    EXPECT_TRUE(Sent67().empty());
}

TEST_F(GuildBattlePageTest, ASecondTicketGoesThroughTheTicketWindowToThisPagesJoin) {
    ASSERT_NE(m_pPage, nullptr);
    ASSERT_NE(m_pTickets, nullptr);
    ASSERT_EQ(List(GuildListPayload(1, 1, 0, {{kTicketTug, 4, 1, 0}})), 0);
    // Today's page holds another line: the ticket must not join it.
    ASSERT_EQ(List(GuildListPayload(1, 1, 0, {{kRace, 0, 1, 0}}, 0)), 0);
    // Gives today's page a selected line as well, so that a join taking the wrong selection would
    // send the race's entry 0 instead of 4.
    KOrvanTodayActivitiesPage::ListCtrl_ClickCallback(m_pBoard->GetTodayPage()->GetList(), 0);
    Select(0);
    m_pPage->OnJoin();
    // The board makes way for the ticket window, and neither question nor message comes before a
    // ticket is chosen.
    EXPECT_TRUE(m_pBoard->IsHidden());
    EXPECT_FALSE(m_pTickets->IsHidden());
    // Items of both ticket lists are accepted, the first list's ahead of the second's.
    EXPECT_EQ(m_pTickets->GetAcceptItems(), (std::vector<uint32_t>{9001, 9002}));
    // This mark tells the ticket window whose join to go on with after OK.
    EXPECT_EQ(m_pTickets->m_bGuildJoin, 1);
    EXPECT_TRUE(Sent67().empty());
    // The ticket put in; OK asks this page's question, Yes sends its line
    // with the ticket.
    Item(9002, 120);
    // Slot 12 of the backpack holds the ticket, and the drag data below must name the same slot
    // and item. The slot number comes back in the join message.
    Put(12, 9002);
    SDragData drag;
    drag.m_wDragType = 0;
    drag.m_wSourceKind = 1;
    drag.m_dwItemId = 9002;
    drag.m_wSlotIndex = 12;
    drag.m_pSourceWindow = m_pBackpack;
    // Puts the ticket in as a double click in the backpack would, without a real drag.
    m_pTickets->OnItemDockByDBCLick(&drag);
    ASSERT_NE(m_pTickets->m_pTicketSlot, nullptr);
    ASSERT_EQ(m_pTickets->m_pTicketSlot->unItemID, 9002u);
    m_pTickets->OnOK();
    EXPECT_EQ(m_pTickets->m_bGuildJoin, 0) << "hiding clears the mark";
    ASSERT_FALSE(Box()->IsHidden());
    // OK hides the window, which clears the mark, yet the question must still be this page's: the
    // choice of page has to be made from the mark before it's lost.
    EXPECT_EQ(Box()->m_pfnCallBack, &KOrvanTodayGuildBattlePage::OnConfirmFirstJoin);
    Box()->OnYesCallBack();
    // Entry 4 with the ticket's slot 12 and item 9002, where a join without a ticket has zeros.
    EXPECT_EQ(Sent67(), (std::vector<SSentGameMessage>{{2, 67, 2, Join(4, 12, 9002)}}));
}

}  // namespace guild_battle_page_test
