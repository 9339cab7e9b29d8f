// The activity board (1549) and the activity prize window (1554), built from
// the sample layouts: the list page (67/0) fills today's page (five lines at
// most, the cells, times from the extra condition, grey lines, join button
// captions), paging and selection, the join through the question box to
// 67/2 or the busy-state message, the every-day activity and the ticket
// window; the prize button's lockout counts only while the board shows
// (elapsed time handed to TickWindow). The prize window shows the pages the
// manager keeps, dates with two-digit years, claims (67/9) and closes with
// the close notice (67/8 flag 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../crafting/ItemOperationTestSupport.h"
#include "KLogCapture.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "activity/ActivityManager.h"
#include "activity/EveryDayActivityManager.h"
#include "activity/KOrvanActivityBoardDlg.h"
#include "activity/KOrvanActivityPrizeDlg.h"
#include "pvp/KOrvanCountryWarPage.h"
#include "guild/GuildManager.h"
#include "pvp/CountryWarManager.h"
#include "items/RentManager.h"
#include "pawn/KPlayerController.h"
#include "activity/KOrvanSurviveTicketSelectDlg.h"
#include "ui/KButtonBase.h"
#include "ui/KItemPicture.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KMessageBox.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KSpellTileFun.h"
#include "files/KSystemConfig.h"
#include "EngineTestRenderer.h"

namespace activity_board_test {

constexpr uint16_t kRace = 4, kTug = 9, kDaily = 12, kTicketRun = 20;
constexpr uint32_t kRaceName = 7131, kRaceDesc = 7132, kTugName = 7133, kDailyName = 7136, kRunName = 7138;

std::string BoardSampleLayout(const std::string& window) {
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

std::vector<int> BoardTextIds() { return {3403, 3407, 3416, 9105, kRaceDesc, 21063, 21064}; }
std::vector<std::pair<int, std::string>> BoardTexts() {
    return {{2905, "Join %s?"},       {3400, ":"},          {3402, " (%d)"},      {8914, "0%d"},
            {16081, "Page "},         {3410, "On "},        {3411, "A: "},        {3420, "Special"},
            {19023, "/"},             {int(kRaceName), "Race"}, {int(kTugName), "Tug"}, {int(kDailyName), "Daily"},
            {int(kRunName), "Run"}};
}

// One 8-byte list line.
struct Line {
    uint16_t activity = kRace, info = 0;
    uint8_t kind = 1, joined = 0;
};
std::vector<uint8_t> ListPayload(uint8_t count, uint8_t pageCount, uint8_t page, const std::vector<Line>& lines) {
    std::vector<uint8_t> v = {count, pageCount, page, 0};
    for (const Line& l : lines)
        v.insert(v.end(), {uint8_t(l.activity), uint8_t(l.activity >> 8), uint8_t(l.info), uint8_t(l.info >> 8), l.kind,
                           l.joined, 0, 0});
    return v;
}

class ActivityBoardTest : public ItemOperationFixture {
protected:
    ActivityBoardTest() : ItemOperationFixture("activity-board", BoardTextIds(), BoardTexts()) {
        Switches().Set(FO_ENABLEACTIVITY, 1);
        Switches().Set(FO_ENABLECOUNTRYWAR, 1);
        Switches().Set(FO_ENABLEFOOTHOLDWAR, 0);
        m_pClock = Singletons().Fresh<CRentManager>();
        m_pClock->SetNowPassedMinute(60 * 24 * 400 + 19 * 60);
        Singletons().Fresh<CEveryDayActivityManager>();
        m_pGuilds = Singletons().Fresh<CGuildManager>();
        Singletons().Fresh<CCountryWarManager>();
        m_pActivities = Singletons().Fresh<CActivityManager>();
        // The race: Monday 19:00-20:30 and 21:05-24:00 (two slots) and
        // Friday 20:00-21:00; the tug of war with its extra condition; the
        // every-day activity (type 25); a run that needs a second ticket.
        SActivityData race;
        race.m_wActivityID = kRace;
        race.m_dwNameStringID = kRaceName;
        race.m_dwDescStringID = kRaceDesc;
        race.m_byMinLevel = 1;
        race.m_byMaxLevel = 60;
        race.m_bReleased = 1;
        race.m_nShowAllowType = 1;
        race.m_vecSchedule = {SActivityDay{1, {SActivityTime{19, 0, 20, 30}, SActivityTime{21, 5, 24, 0}}},
                              SActivityDay{5, {SActivityTime{20, 0, 21, 0}}}};
        EXPECT_EQ(m_pActivities->SetActivityData(race), 0);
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
        daily.m_nShowAllowType = 3;
        daily.m_vecSchedule = {SActivityDay{2, {SActivityTime{8, 0, 22, 0}}}};
        EXPECT_EQ(m_pActivities->SetActivityData(daily), 0);
        SActivityData run = race;
        run.m_wActivityID = kTicketRun;
        run.m_dwNameStringID = kRunName;
        run.m_vecTicketItems = {SActivityItemPair{9001, 1}};
        run.m_vecTicketItems2 = {SActivityItemPair{9002, 1}};
        run.m_vecSchedule = {SActivityDay{3, {SActivityTime{8, 0, 9, 0}}}};
        EXPECT_EQ(m_pActivities->SetActivityData(run), 0);
        SActivityExCondition condition;
        condition.m_nActivityID = kTug;
        condition.m_nHour = 23;
        condition.m_nMinute = 50;
        condition.m_nStartMinutes = 20;
        m_pActivities->AddActivityExCon(condition);
        EXPECT_EQ(m_pActivities->RebuildActivityInfo(), 0);
        // Entries: 0 and 1 the race's Monday slots, 2 its Friday, 3 the tug,
        // 4 the daily challenge, 5 the run.
        const std::vector<KDialogBase*> board =
            LoadLayoutText(UI().Manager(), BoardSampleLayout("KOrvanActivityBoardDlg"), "WindowState.xml");
        m_pBoard = board.size() == 1 ? dynamic_cast<KOrvanActivityBoardDlg*>(board[0]) : nullptr;
        const std::vector<KDialogBase*> prize =
            LoadLayoutText(UI().Manager(), BoardSampleLayout("KOrvanActivityPrizeDlg"), "WindowState.xml");
        m_pPrize = prize.size() == 1 ? dynamic_cast<KOrvanActivityPrizeDlg*>(prize[0]) : nullptr;
        const std::vector<KDialogBase*> tickets =
            LoadLayoutText(UI().Manager(), BoardSampleLayout("KOrvanSurviveTicketSelectDlg"), "WindowState.xml");
        m_pTickets = tickets.size() == 1 ? dynamic_cast<KOrvanSurviveTicketSelectDlg*>(tickets[0]) : nullptr;
        SetUIStrings({{131, u"Join"}, {138, u"Enter"}, {139, u"Order"}, {140, u"Warp"}, {225, u"Open"},
                      {6416, u"Single"}, {6417, u"Team"}, {6175, u"Guild"}, {6203, u"Country"}});
        m_Controller.SetPawn(&m_Main);
        m_Controller.m_eCurPlayerState = EPS_Stand;
        m_Main.SetController(&m_Controller);
        m_Main.SetPlayerLev(30);
        m_pToday = m_pBoard ? m_pBoard->GetTodayPage() : nullptr;
    }
    ~ActivityBoardTest() noexcept override { m_Main.SetController(nullptr); }

    int List(const std::vector<uint8_t>& payload) {
        CMessageWriter w;
        w.WriteBytes(payload.data(), payload.size());
        return Dispatch(67, 0, w);
    }
    std::u16string Cell(int32_t row, int32_t column) {
        KListCtrl::ListItemPack* item = m_pToday->GetList()->GetListItem(row);
        KBasicString text;
        if (item && column < item->GetContentCount()) item->GetContent(column)->GetString(text);
        return std::u16string(text.View());
    }
    KColor CellColour(int32_t row, int32_t column) {
        KListCtrl::ListItemPack* item = m_pToday->GetList()->GetListItem(row);
        auto* cell = item ? dynamic_cast<KListItemString*>(item->GetContent(column)) : nullptr;
        return cell ? cell->m_Color : KColor{};
    }
    static std::u16string Text(KWindowBase* window) {
        if (auto* label = dynamic_cast<KLabel*>(window)) return std::u16string(label->GetStaticText(0).View());
        return window && window->GetStaticTextCount() ? std::u16string(window->GetStaticText(0).View()) : std::u16string();
    }
    std::vector<SSentGameMessage> Sent67() {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& s : Sent().Sent())
            if (s.mainType == 67 || s.mainType == 85) out.push_back(s);
        Sent().Clear();
        return out;
    }
    KMessageBox* Box() { return UI().Manager()->GetMessageBox(); }
    void Select(int32_t row) { KOrvanTodayActivitiesPage::ListCtrl_ClickCallback(m_pToday->GetList(), row); }
    std::vector<uint8_t> Join(uint16_t info, uint8_t slot = 0, uint32_t item = 0) {
        return {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, uint8_t(info), uint8_t(info >> 8), slot, 0,
                uint8_t(item), uint8_t(item >> 8), uint8_t(item >> 16), uint8_t(item >> 24)};
    }

    CRentManager* m_pClock = nullptr;
    CGuildManager* m_pGuilds = nullptr;
    CActivityManager* m_pActivities = nullptr;
    KOrvanActivityBoardDlg* m_pBoard = nullptr;
    KOrvanTodayActivitiesPage* m_pToday = nullptr;
    KOrvanActivityPrizeDlg* m_pPrize = nullptr;
    KOrvanSurviveTicketSelectDlg* m_pTickets = nullptr;
    KPlayerController m_Controller;
};

TEST_F(ActivityBoardTest, TheSampleLayoutBindsThreePairsAndTheirSwitchGates) {
    ASSERT_NE(m_pBoard, nullptr);
    ASSERT_NE(m_pToday, nullptr);
    EXPECT_NE(m_pBoard->GetPrizeButton(), nullptr);
    EXPECT_NE(dynamic_cast<KOrvanCountryWarPage*>(m_pBoard->GetPage(1)), nullptr);
    ASSERT_NE(m_pBoard->GetPage(2), nullptr);
    for (int32_t i = 0; i < 3; ++i) ASSERT_NE(m_pBoard->GetSwitchButton(i), nullptr) << i;
    EXPECT_FALSE(m_pBoard->GetSwitchButton(1)->IsHidden()) << "country war on";
    EXPECT_TRUE(m_pBoard->GetSwitchButton(2)->IsHidden()) << "foothold war off";
    EXPECT_EQ(m_pBoard->Pages().GetCurrentPage(), m_pToday);
    EXPECT_EQ(m_pBoard->GetSwitchButton(0)->m_nButtonState, eButtonState_Pressed);
    // The country-war switch shows its page and asks for page 1 (76/3); the
    // guild-battle switch asks for list kind 1 first; today's sends nothing.
    Sent().Clear();
    m_pBoard->OnSwitchCountryWarPage();
    EXPECT_EQ(m_pBoard->Pages().GetCurrentPage(), m_pBoard->GetPage(1));
    EXPECT_EQ(m_pBoard->GetSwitchButton(1)->m_nButtonState, eButtonState_Pressed);
    EXPECT_EQ(m_pBoard->GetSwitchButton(0)->m_nButtonState, eButtonState_Normal);
    m_pBoard->OnSwitchGuildBattlePage();
    EXPECT_EQ(m_pBoard->Pages().GetCurrentPage(), m_pBoard->GetPage(2));
    m_pBoard->OnSwitchTodayActivitiesPage();
    EXPECT_EQ(m_pBoard->Pages().GetCurrentPage(), m_pToday);
    std::vector<std::pair<int, int>> sent;
    for (const SSentGameMessage& s : Sent().Sent()) sent.emplace_back(s.mainType, s.byCmdType);
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{76, 3}, {67, 0}}));
    // A disabled switch does nothing.
    Sent().Clear();
    m_pBoard->GetSwitchButton(1)->SetButtonDefaultState(eButtonState_Disabled);
    m_pBoard->OnSwitchCountryWarPage();
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_EQ(m_pBoard->Pages().GetCurrentPage(), m_pToday);
}

TEST_F(ActivityBoardTest, AListPageShowsTheBoardAndFillsAtMostFiveLines) {
    ASSERT_NE(m_pToday, nullptr);
    m_pBoard->ShowWindow(eShow_Hide, 0);
    // Seven lines: the first five are shown.
    std::vector<Line> seven = {{kRace, 0, 1}, {kRace, 1, 0}, {kTug, 3, 2}, {kDaily, 4, 1}, {kRace, 2, 3},
                               {kRace, 2, 4}, {kRace, 2, 1}};
    ASSERT_EQ(List(ListPayload(7, 3, 1, seven)), 0);
    EXPECT_FALSE(m_pBoard->IsHidden()) << "the list shows the board";
    ASSERT_EQ(m_pToday->GetLineCount(), 5);
    ASSERT_EQ(m_pToday->GetList()->GetItemCount(), 5);
    EXPECT_EQ(m_pToday->GetColumnCount(), 5);
    EXPECT_EQ(Text(m_pToday->GetPageLabel()), u"Page 2 / 3");
    EXPECT_EQ(m_pToday->GetPrevButton()->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(m_pToday->GetNextButton()->m_nButtonState, eButtonState_Normal);
    struct Row {
        std::u16string name, kind, start, end;
        bool white;
    } const rows[] = {
        {u"Race (1)", u"Single", u"19:00", u"20:30", true},  // two slots that Monday: the slot number
        {u"Race (2)", u"Single", u"21:05", u"24:00", false},
        {u"Tug", u"Guild", u"23:50", u"0:10", true},  // the extra condition's time
        {u"Daily", u"", u"8:00", u"22:00", true},
        {u"Race", u"Single", u"20:00", u"21:00", true},  // Friday's one slot: the plain name
    };
    for (int32_t r = 0; r < 5; ++r) {
        EXPECT_EQ(Cell(r, 0), rows[r].name) << r;
        EXPECT_EQ(Cell(r, 1), rows[r].kind) << r;
        EXPECT_EQ(Cell(r, 2), rows[r].start) << r;
        EXPECT_EQ(Cell(r, 3), rows[r].end) << r;
        const KColor colour = CellColour(r, 0);
        EXPECT_EQ(colour == KColor(0xFF, 0x82, 0x82, 0x8C), !rows[r].white) << r;
    }
    // The join buttons: 85 x 26 from the common button picture, disabled,
    // their line index kept, captions by kind and type 25.
    ASSERT_EQ(m_pToday->GetJoinButtons().size(), 5u);
    const std::u16string captions[] = {u"Join", u"Join", u"Enter", u"Open", u"Warp"};
    for (size_t i = 0; i < 5; ++i) {
        KButtonBase* join = m_pToday->GetJoinButtons()[i];
        EXPECT_EQ(join->m_nButtonState, eButtonState_Disabled) << i;
        EXPECT_EQ(join->m_nParam, int32_t(i));
        EXPECT_EQ(join->m_nHeight, 26) << i;
        ASSERT_GT(join->GetStaticTextCount(), 0);
        EXPECT_EQ(std::u16string(join->GetStaticText(0).View()), captions[i]) << i;
    }
}

TEST_F(ActivityBoardTest, TimeCellsCaptionsAndJoinKinds) {
    struct Time {
        int32_t hour, minute, minutes;
        std::u16string start, end;
    } const times[] = {
        {23, 50, 20, u"23:50", u"0:10"},  {20, 0, 30, u"20:00", u"20:30"}, {20, 0, 60, u"20:00", u"21:00"},
        {22, 45, 75, u"22:45", u"0:00"},  {9, 5, 4, u"9:05", u"9:09"},     {10, 55, 5, u"10:55", u"11:00"},
        {0, 9, 1, u"0:09", u"0:10"},
    };
    const KBasicString separator(u":"), minute(u"0%d");
    for (const Time& t : times) {
        SActivityExCondition c;
        c.m_nHour = t.hour, c.m_nMinute = t.minute, c.m_nStartMinutes = t.minutes;
        int32_t hour = 0, min = 0;
        KOrvanTodayActivitiesPage::ConditionEnd(c, hour, min);
        EXPECT_EQ(std::u16string(KOrvanTodayActivitiesPage::FormatTime(t.hour, t.minute, separator, minute).View()),
                  t.start);
        EXPECT_EQ(std::u16string(KOrvanTodayActivitiesPage::FormatTime(hour, min, separator, minute).View()), t.end)
            << t.hour << ":" << t.minute << " + " << t.minutes;
    }
    struct Caption {
        int32_t type, kind, caption;
    } const captions[] = {{3, 0, 131}, {3, 1, 131}, {3, 2, 138}, {3, 3, 140}, {3, 4, 139},
                          {3, 5, 0},   {25, 0, 225}, {25, 3, 225}};
    for (const Caption& c : captions)
        EXPECT_EQ(KOrvanTodayActivitiesPage::JoinCaption(c.type, c.kind), c.caption) << c.type << "/" << c.kind;
    const int32_t kinds[][2] = {{1, 6416}, {2, 6417}, {4, 6175}, {8, 6203}, {3, 0}, {0, 0}, {16, 0}};
    for (const auto& k : kinds) EXPECT_EQ(KOrvanTodayActivitiesPage::JoinKindText(k[0]), k[1]) << k[0];
}

TEST_F(ActivityBoardTest, BadListsEndTheFillingWithALogLine) {
    ASSERT_NE(m_pToday, nullptr);
    struct Case {
        const char* what;
        std::vector<uint8_t> payload;
        int32_t lines, rows;
        std::u16string label;
        const char16_t* log;
    } const cases[] = {
        {"an unknown activity ends the filling, earlier lines stay",
         ListPayload(3, 2, 0, {{kRace, 0, 1}, {77, 0, 1}, {kRace, 1, 1}}), 2, 2, u"Page 1 / 1", u"activity 77"},
        {"an entry past the list", ListPayload(1, 1, 0, {{kRace, 40, 1}}), 1, 1, u"Page 1 / 1", u"entry 40"},
        {"no lines: the label of the page", ListPayload(0, 4, 2, {}), 0, 0, u"Page 3 / 4", nullptr},
    };
    for (const Case& c : cases) {
        KLogCapture log;
        ASSERT_EQ(List(c.payload), 0) << c.what;
        EXPECT_EQ(m_pToday->GetLineCount(), c.lines) << c.what;
        EXPECT_EQ(m_pToday->GetList()->GetItemCount(), c.rows) << c.what;
        EXPECT_EQ(Text(m_pToday->GetPageLabel()), c.label) << c.what;
        if (c.log) EXPECT_TRUE(log.Contains(c.log)) << c.what << log.Dump();
    }
    // The page read directly: a count past the bytes reads the lines held.
    std::vector<uint8_t> cut = ListPayload(4, 1, 0, {{kRace, 0, 1}, {kRace, 1, 1}});
    KLogCapture log;
    m_pToday->UpdatePageData(cut.data(), cut.size());
    EXPECT_EQ(m_pToday->GetLineCount(), 2);
    EXPECT_TRUE(log.Contains(u"4 lines, 2 received")) << log.Dump();
    std::vector<uint8_t> seven = ListPayload(7, 1, 0, std::vector<Line>(7));
    m_pToday->UpdatePageData(seven.data(), seven.size());
    EXPECT_EQ(seven[0], 5) << "byte 0 is written back";
    EXPECT_EQ(m_pToday->GetLineCount(), 5);
    // A payload shorter than its head clears the page.
    m_pToday->UpdatePageData(seven.data(), 3);
    EXPECT_EQ(m_pToday->GetLineCount(), 0);
}

TEST_F(ActivityBoardTest, PagingAsksForTheNeighbourPagesOnly) {
    ASSERT_NE(m_pToday, nullptr);
    struct Case {
        uint8_t page, count;
        int32_t prevState, nextState;
        std::vector<std::vector<uint8_t>> sent;  // after previous, then next
    } const cases[] = {
        {0, 1, eButtonState_Disabled, eButtonState_Disabled, {}},
        {0, 3, eButtonState_Disabled, eButtonState_Normal, {{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}}},
        {2, 3, eButtonState_Normal, eButtonState_Disabled, {{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}}},
        {1, 3, eButtonState_Normal, eButtonState_Normal,
         {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(List(ListPayload(1, c.count, c.page, {{kRace, 0, 1}})), 0);
        Sent().Clear();
        EXPECT_EQ(m_pToday->GetPrevButton()->m_nButtonState, c.prevState) << int(c.page);
        EXPECT_EQ(m_pToday->GetNextButton()->m_nButtonState, c.nextState) << int(c.page);
        m_pToday->OnBtnPrevPage();
        m_pToday->OnBtnNextPage();
        std::vector<SSentGameMessage> expected;
        for (const auto& p : c.sent) expected.push_back({2, 67, 0, p});
        EXPECT_EQ(Sent67(), expected) << int(c.page);
        EXPECT_EQ(m_pToday->GetCurrentPage(), c.page) << "the page changes with the answer only";
    }
}

TEST_F(ActivityBoardTest, SelectionShowsTheDescriptionAndEnablesOnlyJoinableLines) {
    ASSERT_NE(m_pToday, nullptr);
    ASSERT_EQ(List(ListPayload(2, 1, 0, {{kRace, 0, 1}, {kRace, 1, 0}})), 0);
    const auto& buttons = m_pToday->GetJoinButtons();
    ASSERT_EQ(buttons.size(), 2u);
    Select(0);
    EXPECT_EQ(m_pToday->GetSelectedActivityID(), 0);
    EXPECT_EQ(buttons[0]->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(buttons[1]->m_nButtonState, eButtonState_Disabled);
    KBasicString shown;
    m_pToday->GetDescription()->GetTextContent(shown);
    EXPECT_EQ(std::u16string(shown.View()), S(int(kRaceDesc)) + u"\r\n");
    ASSERT_NE(m_pActivities->GetSelectedBoardLine(), nullptr);
    EXPECT_EQ(m_pActivities->GetSelectedBoardLine()->m_wInfoIndex, 0);
    Select(1);
    EXPECT_EQ(buttons[0]->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(buttons[1]->m_nButtonState, eButtonState_Disabled) << "a line of kind 0 stays disabled";
    EXPECT_EQ(m_pToday->GetSelectActivityInfo(), m_pToday->GetLine(1));
    // The wheel scrolls the description within its range.
    std::u16string longText;
    for (int i = 0; i < 40; ++i) longText += u"word word word word word word ";
    m_pToday->SetActivityDescript(KBasicString(longText));
    KScrollBarBase* bar = m_pToday->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    const int32_t range = std::max(0, m_pToday->GetDescription()->GetLineCount() - 6);
    EXPECT_EQ(bar->m_nRange, range);
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_EQ(m_pToday->OnCommand(13, 120), 1);
    EXPECT_EQ(bar->GetPosition(), 0) << "up at the top stays";
    EXPECT_EQ(m_pToday->OnCommand(13, -120), 1);
    EXPECT_EQ(bar->GetPosition(), std::min(1, range));
    EXPECT_EQ(m_pToday->OnCommand(13, 0), 0);
    EXPECT_EQ(m_pToday->OnCommand(5, -120), 0);
}

TEST_F(ActivityBoardTest, AJoinAsksAndYesSendsTheRequestUnlessThePlayerIsBusy) {
    ASSERT_NE(m_pToday, nullptr);
    ASSERT_EQ(List(ListPayload(2, 1, 0, {{kRace, 1, 1}, {kDaily, 4, 1}})), 0);
    struct Case {
        const char* what;
        int32_t state;
        std::vector<SSentGameMessage> sent;
        std::vector<std::u16string> shown;
    } const cases[] = {
        {"standing", EPS_Stand, {{2, 67, 2, Join(1)}}, {}},
        {"sitting", EPS_SitDown, {{2, 67, 2, Join(1)}}, {}},
        {"running", EPS_Run, {}, {S(3403)}},
        {"dead", EPS_Die, {}, {S(3403)}},
        {"in the item mall", 4, {}, {S(3403)}},
        {"trading", EPS_Trade, {}, {S(3403)}},
        {"talking", EPS_Talk, {}, {S(3403)}},
        {"logging out", EPS_Logout, {}, {S(3403)}},
    };
    for (const Case& c : cases) {
        Select(0);
        Sent().Clear();
        m_Controller.m_eCurPlayerState = EPS_Stand;
        m_pToday->OnJoin();
        ASSERT_FALSE(Box()->IsHidden()) << c.what;
        EXPECT_EQ(Box()->m_pfnCallBack, &KOrvanTodayActivitiesPage::OnConfirmFirstJoin);
        KBasicString question;
        Box()->m_pEditor->GetTextContent(question);
        EXPECT_EQ(std::u16string(question.View()), u"Join Race?\r\n");
        EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
        EXPECT_TRUE(Sent67().empty()) << "nothing before the answer";
        m_Controller.m_eCurPlayerState = c.state;
        const size_t before = ChatLines().size();
        Box()->OnYesCallBack();
        EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
        EXPECT_EQ(Sent67(), c.sent) << c.what;
        EXPECT_EQ(NewLines(before), c.shown) << c.what;
    }
    // No: nothing, and the mark is cleared.
    Select(0);
    m_Controller.m_eCurPlayerState = EPS_Stand;
    m_pToday->OnJoin();
    Box()->OnNoCallBack();
    EXPECT_TRUE(Sent67().empty());
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    // The every-day activity asks for its data instead (85/0).
    Select(1);
    m_pToday->OnJoin();
    const std::vector<SSentGameMessage> daily = Sent67();
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(daily[0].mainType, 85);
    EXPECT_EQ(daily[0].byCmdType, 0);
}

TEST_F(ActivityBoardTest, ASecondTicketGoesThroughTheTicketWindow) {
    ASSERT_NE(m_pToday, nullptr);
    ASSERT_NE(m_pTickets, nullptr);
    ASSERT_EQ(List(ListPayload(1, 1, 0, {{kTicketRun, 5, 1}})), 0);
    Select(0);
    m_pToday->OnJoin();
    EXPECT_TRUE(m_pBoard->IsHidden());
    EXPECT_FALSE(m_pTickets->IsHidden());
    EXPECT_EQ(m_pTickets->GetAcceptItems(), (std::vector<uint32_t>{9001, 9002}));
    EXPECT_TRUE(Sent67().empty());
    // The ticket put in and then taken from the backpack: Yes sends nothing.
    Item(9002, 120);
    Put(12, 9002);
    m_pTickets->m_dwTicketItemID = 9002;
    m_pTickets->m_byTicketIndex = 12;
    m_pBoard->ShowWindow(eShow_Show, 0);
    m_pToday->OnFirstJoin();
    Box()->OnYesCallBack();
    EXPECT_EQ(Sent67(), (std::vector<SSentGameMessage>{{2, 67, 2, Join(5, 12, 9002)}}));
    m_pTickets->m_byTicketIndex = 13;  // nothing there
    m_pToday->OnFirstJoin();
    KLogCapture log;
    Box()->OnYesCallBack();
    EXPECT_TRUE(Sent67().empty());
    EXPECT_TRUE(log.Contains(u"the ticket left the backpack")) << log.Dump();
}

TEST_F(ActivityBoardTest, ThePrizeLockoutCountsOnlyWhileTheBoardShows) {
    ASSERT_NE(m_pBoard, nullptr);
    ASSERT_NE(m_pPrize, nullptr);
    m_pBoard->ShowWindow(eShow_Show, 0);
    KButtonBase* prize = m_pBoard->GetPrizeButton();
    Sent().Clear();
    m_pBoard->OnShowPrize();
    EXPECT_TRUE(m_pBoard->IsHidden());
    EXPECT_FALSE(m_pPrize->IsHidden());
    EXPECT_EQ(prize->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(Sent67(), (std::vector<SSentGameMessage>{{3, 67, 8, {0, 0, 0, 0}}}));
    // Hidden, the board counts nothing however long.
    for (int i = 0; i < 30; ++i) m_pBoard->TickWindow(nullptr, 1.0);
    EXPECT_EQ(m_pBoard->m_dPrizeWaitTime, 0.0);
    m_pBoard->ShowWindow(eShow_Show, 0);
    m_pBoard->OnShowPrize();
    EXPECT_TRUE(Sent67().empty()) << "pending: a second click sends nothing";
    m_pBoard->ShowWindow(eShow_Show, 0);
    struct Step {
        double elapsed;
        int32_t pending, state;
    } const steps[] = {{4.0, 1, eButtonState_Disabled}, {6.0, 1, eButtonState_Disabled}, {0.5, 0, eButtonState_Normal}};
    for (const Step& s : steps) {
        m_pBoard->TickWindow(nullptr, s.elapsed);
        EXPECT_EQ(m_pBoard->m_bPrizeRequestPending, s.pending) << s.elapsed;
        EXPECT_EQ(prize->m_nButtonState, s.state) << s.elapsed;
    }
    m_pBoard->OnShowPrize();
    EXPECT_EQ(Sent67().size(), 1u);
    // The tip of the prize button.
    KFormattedTextData* tip = nullptr;
    int32_t mode = 0, direction = 0;
    EXPECT_EQ(m_pBoard->QueryTipData(prize, &tip, &mode, &direction, -1), 0);
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(m_pBoard->QueryTipData(m_pBoard, &tip, &mode, &direction, -1), 1);
}

// ---- the prize window ---------------------------------------------------------------

std::vector<uint8_t> PrizePayload(uint8_t kind, uint8_t page, uint8_t pageCount, std::vector<SActivityPrize> prizes) {
    std::vector<uint8_t> v = {kind, uint8_t(prizes.size()), page, pageCount};
    for (const SActivityPrize& prize : prizes) {
        CMessageWriter w;
        prize.Write(w);
        v.insert(v.end(), w.Data(), w.Data() + w.Length());
    }
    return v;
}
SActivityPrize Prize(uint64_t id, uint16_t activity = kRace, uint8_t kind = 0) {
    SActivityPrize prize;
    prize.wActivityID = activity;
    prize.byPrizeKind = kind;
    prize.qwPrizeID = id;
    prize.nShowValue1 = 3;
    prize.nShowValue2 = 250;
    prize.byYear = 126, prize.byMonth = 11, prize.byDay = 8, prize.byHour = 9, prize.byMinute = 5;
    prize.aItems[0] = SActivityPrizeItem{7001, 2};
    prize.aItems[4] = SActivityPrizeItem{7999, 1};  // no such item
    return prize;
}

class ActivityPrizeTest : public ActivityBoardTest {
protected:
    int Prizes(const std::vector<uint8_t>& payload) {
        CMessageWriter w;
        w.WriteBytes(payload.data(), payload.size());
        return Dispatch(67, 8, w);
    }
};

TEST_F(ActivityPrizeTest, DatesPrintTheYearOfTheCenturyAndTheMonthFromOne) {
    struct Case {
        uint8_t year, month, day, hour, minute;
        std::u16string text;
    } const cases[] = {
        {108, 0, 3, 7, 5, u"On 08/01/3 07:05"},   {112, 11, 31, 23, 59, u"On 12/12/31 23:59"},
        {99, 5, 1, 0, 0, u"On 99/06/1 00:00"},    {126, 11, 28, 19, 30, u"On 26/12/28 19:30"},
        {200, 1, 10, 12, 0, u"On 00/02/10 12:00"},
    };
    for (const Case& c : cases) {
        SActivityPrize prize;
        prize.byYear = c.year, prize.byMonth = c.month, prize.byDay = c.day, prize.byHour = c.hour,
        prize.byMinute = c.minute;
        EXPECT_EQ(std::u16string(KOrvanActivityPrizePage::FormatDate(prize, KBasicString(u"On "), KBasicString(u"/"),
                                                                     KBasicString(u":"))
                                     .View()),
                  c.text)
            << int(c.year);
    }
}

// A press or a double click on a prize line tells its parent window the
// event in the command's low half, sub-command 20 in its high half and the
// line's SubID.
TEST_F(ActivityPrizeTest, ALinesClicksTellItsParentTheEventAndSubCommandTwenty) {
    KTestDialog::s_wNextKind = 4090;
    auto* parent = static_cast<KTestDialog*>(UI().Manager()->CreateKDialog(u"KTestDialog", 0, 0, 400, 200, 2, 0, 1));
    ASSERT_NE(parent, nullptr);
    auto* line = static_cast<KSubActivityLine*>(parent->AddClientWindow(u"KSubActivityLine", 0, 0, 300, 60, 0, 1));
    ASSERT_NE(line, nullptr);
    line->SubID = 2;
    line->OnLButtonDown(KPoint{0, 0}, KPoint{5, 5});
    line->OnLButtonDBClick(KPoint{0, 0}, KPoint{5, 5});
    ASSERT_EQ(parent->m_vecCommand.size(), 2u);
    EXPECT_EQ(parent->m_vecCommand[0].first, (20u << 16) | 1u);
    EXPECT_EQ(parent->m_vecCommand[1].first, (20u << 16) | 3u);
    EXPECT_EQ(parent->m_vecCommand[0].second, 2);
}

// A prize page draws its own picture at its place and full size, under its
// lines, into the window's cache (and every frame while it is not cached).
TEST_F(ActivityPrizeTest, APageDrawsItsOwnPictureUnderItsLines) {
    ASSERT_NE(m_pPrize, nullptr);
    m_pPrize->ShowWindow(eShow_Show, 0);
    KOrvanActivityPrizePage* page = m_pPrize->m_pPlayerPage;
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->IsHidden());
    if (!page->m_pSpellTile) page->m_pSpellTile = new KSpellTileFun(page);
    page->m_pSpellTile->CutPicSetName(u"NWINDOW.PRIZEPAGE");
    page->m_pSpellTile->CutPicWidth(float(page->m_nWidth));
    page->m_pSpellTile->CutPicHeight(float(page->m_nHeight));
    page->m_apLine[0]->m_pSpellTile = new KSpellTileFun(page->m_apLine[0]);
    page->m_apLine[0]->m_pSpellTile->CutPicSetName(u"NWINDOW.PRIZELINE");
    EngineTestRenderer renderer;
    struct Case {
        const char* name;
        int32_t mode, cached;
        bool drawn;
    } const cases[] = {{"into the cache", 1, 1, true}, {"not cached", 0, 0, true}, {"drawn from the cache", 0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->m_bCached = c.cached;
        renderer.ClearCalls();
        page->RenderWindow(KPoint{100, 50}, c.mode);
        std::vector<RecordingRenderInterface::Call> own;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"NWINDOW.PRIZEPAGE") own.push_back(call);
        ASSERT_EQ(!own.empty(), c.drawn);
        if (!c.drawn) continue;
        // The picture's tiles cover the page's place exactly.
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        for (const auto& call : own) {
            left = std::min(left, call.args[2]);
            top = std::min(top, call.args[3]);
            right = std::max(right, call.args[2] + call.args[4]);
            bottom = std::max(bottom, call.args[3] + call.args[5]);
        }
        EXPECT_EQ(left, double(100 + page->m_nX));
        EXPECT_EQ(top, double(50 + page->m_nY));
        EXPECT_EQ(right, double(100 + page->m_nX + page->m_nWidth));
        EXPECT_EQ(bottom, double(50 + page->m_nY + page->m_nHeight));
        const std::vector<RecordingRenderInterface::Call> tiles = renderer.Calls("DrawTileName");
        ASSERT_FALSE(tiles.empty());
        EXPECT_EQ(tiles.front().text, u"NWINDOW.PRIZEPAGE") << "the page's picture lies under its lines";
    }
}

// In English regions a prize line moves its captions and values right by
// eight pixels for each display column of its second further child's text.
TEST_F(ActivityPrizeTest, EnglishLinesMoveTheirLabelsByTheTextsColumns) {
    ASSERT_NE(m_pPrize, nullptr);
    KSystemConfig* config = Singletons().Fresh<KSystemConfig>();
    config->m_nRegionNo = 3;
    ASSERT_TRUE(KSystemConfig::IsEnglishRegionLoaded());
    KSubActivityLine* line = m_pPrize->m_pPlayerPage->m_apLine[0];
    ASSERT_NE(line, nullptr);
    auto* further = dynamic_cast<KLabel*>(line->m_pFurther2);
    ASSERT_NE(further, nullptr);
    struct Case {
        std::u16string text;
        int32_t columns;
    } const cases[] = {{u"Won", 3}, {u"\u7372\u5f97", 4}, {u"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.columns));
        further->SetText(KBasicString(c.text.c_str()));
        line->InitWindow();
        const int32_t w = c.columns;
        EXPECT_EQ(line->m_pCaption1->m_nX, 8 * w + 5);
        EXPECT_EQ(line->m_pValue1->m_nX, 8 * w + 25);
        EXPECT_EQ(line->m_pCaption2->m_nX, 8 * w + 130);
        EXPECT_EQ(line->m_pValue2->m_nX, 8 * w + 150);
    }
}

TEST_F(ActivityPrizeTest, APageShowsItsPrizesAndTheirItems) {
    ASSERT_NE(m_pPrize, nullptr);
    Item(7001, 120);
    m_pPrize->ShowWindow(eShow_Show, 0);
    KOrvanActivityPrizePage* page = m_pPrize->m_pPlayerPage;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(page->m_pPageLabel), u"Page 1 / 1");
    ASSERT_EQ(Prizes(PrizePayload(0, 1, 3, {Prize(11), Prize(12, 0, 2)})), 0);
    EXPECT_EQ(Text(page->m_pPageLabel), u"Page 2 / 3");
    EXPECT_EQ(page->m_pPrevBtn->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(page->m_pNextBtn->m_nButtonState, eButtonState_Normal);
    KSubActivityLine* first = page->m_apLine[0];
    KSubActivityLine* second = page->m_apLine[1];
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsHidden());
    EXPECT_FALSE(second->IsHidden());
    EXPECT_TRUE(page->m_apLine[2]->IsHidden()) << "two prizes: the third line stays hidden";
    EXPECT_EQ(first->m_qwPrizeID, 11u);
    EXPECT_EQ(Text(first->m_pName), u"A: Race");
    EXPECT_EQ(Text(second->m_pName), u"A: Special") << "kind 2 names no activity";
    EXPECT_EQ(Text(first->m_pValue1), u":3");
    EXPECT_EQ(Text(first->m_pValue2), u":250");
    EXPECT_EQ(Text(first->m_pDate), u"On 26/12/8 09:05");
    ASSERT_NE(first->m_apItem[0], nullptr);
    EXPECT_FALSE(first->m_apItem[0]->IsHidden());
    EXPECT_TRUE(first->m_apItem[4]->IsHidden()) << "an item without data stays hidden";
    EXPECT_TRUE(first->m_apItem[1]->IsHidden());
    // The claim and the paging requests.
    Sent().Clear();
    first->OnGetPrize();
    page->m_apLine[2]->OnGetPrize();
    page->OnBtnCallPrivious();
    page->OnBtnCallNext();
    EXPECT_EQ(Sent67(), (std::vector<SSentGameMessage>{{3, 67, 9, {11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                                       {3, 67, 8, {0, 0, 0, 0}},
                                                       {3, 67, 8, {0, 2, 0, 0}}}));
    // Escape hides the window with the close notice.
    m_pPrize->OnCancel();
    EXPECT_TRUE(m_pPrize->IsHidden());
    EXPECT_EQ(Sent67(), (std::vector<SSentGameMessage>{{3, 67, 8, {0, 0, 1, 0}}}));
}

TEST_F(ActivityPrizeTest, TheGuildListNeedsAGuild) {
    ASSERT_NE(m_pPrize, nullptr);
    m_pPrize->ShowWindow(eShow_Show, 0);
    Sent().Clear();
    const size_t before = ChatLines().size();
    m_pGuilds->m_bHasGuild = 0;
    m_pPrize->OnSwitchPage2();
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{S(3416)}));
    EXPECT_EQ(m_pPrize->m_Pages.GetCurrentPage(), m_pPrize->m_pPlayerPage);
    EXPECT_TRUE(Sent67().empty());
    m_pGuilds->m_bHasGuild = 1;
    m_pPrize->OnSwitchPage2();
    EXPECT_EQ(m_pPrize->m_Pages.GetCurrentPage(), m_pPrize->m_pGuildPage);
    EXPECT_EQ(m_pPrize->m_pGuildBtn->m_nButtonState, eButtonState_Pressed);
    EXPECT_EQ(m_pPrize->m_pPlayerBtn->m_nButtonState, eButtonState_Normal);
    EXPECT_EQ(Sent67(), (std::vector<SSentGameMessage>{{3, 67, 8, {1, 0, 0, 0}}}));
    // A guild page arrives at the guild page; the player page stays clear.
    ASSERT_EQ(Prizes(PrizePayload(2, 0, 1, {Prize(31)})), 0);
    EXPECT_EQ(m_pPrize->m_pGuildPage->m_apLine[0]->m_qwPrizeID, 31u);
    EXPECT_EQ(m_pPrize->m_pGuildPage->m_apLine[0]->m_nListKind, 1);
    EXPECT_EQ(m_pPrize->m_pPlayerPage->m_apLine[0]->m_qwPrizeID, 0u);
    m_pPrize->OnSwitchPage1();
    EXPECT_EQ(m_pPrize->m_Pages.GetCurrentPage(), m_pPrize->m_pPlayerPage);
    EXPECT_EQ(Sent67(), (std::vector<SSentGameMessage>{{3, 67, 8, {0, 0, 0, 0}}}));
}

}  // namespace activity_board_test
