// The guild calendar: the calendar arithmetic, the month grid laid out from
// the server's date, and the calendar page in the guild setup window driven
// by the guild manager's calendar messages: the day list, one activity, the
// add, change and delete requests byte by byte, the checks before sending,
// the button rules, and the server input that is logged and dropped; and
// the country war's description page with its scrolling.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../chat/SocialTestSupport.h"
#include "BackPictureTestSupport.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "base/PopupCallbackData.h"
#include "base/SysFunctionManager.h"
#include "chat/IgnoreWordManager.h"
#include "chat/KOrvanCenterInfoDlg.h"
#include "files/EngineManagers.h"
#include "guild/GuildManager.h"
#include "guild/KCalendar.h"
#include "guild/KDescriptionPage.h"
#include "guild/KGuildCalendarPage.h"
#include "guild/KOrvanGuildSetupDlg.h"
#include "pvp/CountryWarManager.h"
#include "ui/KButtonBase.h"
#include "ui/KComboBox.h"
#include "ui/KListCtrl.h"
#include "ui/KRichEditor.h"
#include "ui/KScrollBar.h"
#include "ui/KOrvanPopupEdit.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KSpellTileFun.h"

namespace guild_calendar_test {

using namespace guild_calendar;

// ---- arithmetic ---------------------------------------------------------------------------

TEST(GuildCalendarArithmetic, FirstWeekdaysAndMonthLengths) {
    // Weekdays count from Sunday as 0: January 2009 began on a Thursday, which is 4. The table
    // takes February on both sides of the century rule: 1900 divides by 100 but not by 400 and has
    // 28 days, while 2000 has 29.
    struct Case {
        int32_t year, month, first, length;
    } const cases[] = {
        {2009, 1, 4, 31},  {2009, 2, 0, 28},  {2024, 2, 4, 29}, {2024, 3, 5, 31},  {2024, 9, 0, 30},
        {2024, 11, 5, 30}, {2024, 12, 0, 31}, {2023, 2, 3, 28}, {2000, 2, 2, 29},  {1900, 2, 4, 28},
        {2044, 12, 4, 31}, {2010, 8, 0, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "/" << c.month);
        EXPECT_EQ(FirstWeekday(c.year, c.month), c.first);
        EXPECT_EQ(MonthLength(c.year, c.month), c.length);
    }
    // A month outside 1 to 12 has no days. The 0 means that no day number can pass a check against
    // the length.
    EXPECT_EQ(MonthLength(2024, 0), 0);
    EXPECT_EQ(MonthLength(2024, 13), 0);
    for (auto [year, leap] : {std::pair{1900, false}, {2000, true}, {2024, true}, {2023, false}, {2100, false}})
        EXPECT_EQ(IsLeapYear(year), leap) << year;
}

TEST(GuildCalendarArithmetic, TheSevenMonthWindowWrapsAroundTheYear) {
    // The window reaches three months to each side of the current one. Around November 2024 it
    // runs from August 2024 to February 2025, around February 2024 from November 2023 to May 2024,
    // so both turns of the year are met. Month 13 of 2024 would fall inside the first window if
    // months were simply counted on, and it is still refused.
    struct Case {
        int32_t year, month;
        bool inNovember2024, inFebruary2024;
    } const cases[] = {
        {2024, 7, false, false}, {2024, 8, true, false},  {2024, 11, true, false}, {2025, 2, true, false},
        {2025, 3, false, false}, {2024, 1, false, true},  {2023, 11, false, true}, {2023, 10, false, false},
        {2024, 5, false, true},  {2024, 6, false, false}, {2025, 9, false, false}, {2024, 13, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "/" << c.month);
        EXPECT_EQ(IsMonthInRange(2024, 11, c.year, c.month), c.inNovember2024);
        EXPECT_EQ(IsMonthInRange(2024, 2, c.year, c.month), c.inFebruary2024);
    }
    // A kind is a single bit and its index is the position of that bit: 8 gives 3. Zero, a value
    // with two bits such as 3, and the sixth bit, 32, are not kinds and give -1.
    for (auto [kind, index] : {std::pair{1, 0}, {2, 1}, {4, 2}, {8, 3}, {16, 4}, {0, -1}, {3, -1}, {32, -1}})
        EXPECT_EQ(KindIndex(kind), index) << kind;
}

// ---- the page in its window ---------------------------------------------------------------

std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    // Takes plain integers so that the expected messages can be written without a cast on every
    // byte.
    std::vector<uint8_t> out;
    for (int v : list) out.push_back(uint8_t(v));
    return out;
}
// Writes each character as two bytes, the low one first, and no terminator. The vector must
// already reach the end of the text: "Hall" at 12 fills bytes 12 to 19.
void PutText(std::vector<uint8_t>& b, size_t at, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        b[at + 2 * i] = uint8_t(text[i]);
        b[at + 2 * i + 1] = uint8_t(text[i] >> 8);
    }
}

// Holds a guild whose player may edit the calendar, and the whole setup window built child by
// child. The helpers below play the two outside parties: Date, DayList and Detail send what the
// server would, and Enter gives the answers of the pop-up editors.
class GuildCalendarTest : public SocialFixture {
protected:
    GuildCalendarTest()
        : SocialFixture({3010, 3012, 3080, 3081, 3082, 3083, 3084, 3094, 5004, 5026}, {}) {
        OpenBridge();
        Switches().Set(FO_ENABLENEWGUILDSETUPUI, 0);
        m_pGuild = Singletons().Fresh<CGuildManager>();
        m_pGuild->m_bHasGuild = 1;
        m_pGuild->m_pGuildInfo = std::make_unique<CGuildInfo>();
        m_pGuild->m_pGuildInfo->m_byLevel = 3;
        // The player has rank 0, so this is the entry that counts. Bit 0x40, which 0x7F has and
        // 0x3F lacks, is the calendar right: a later test takes that bit away from rank 0 and
        // finds the fields locked.
        m_pGuild->m_pGuildInfo->m_awRankRight[0] = 0x7F;
        m_pGuild->m_pGuildInfo->m_awRankRight[5] = 0x3F;
        m_pGuild->m_nRank = 0;
        BuildWindow();
        Sent().Clear();
    }
    // Runs before the base fixture is taken down, so the window is destroyed while the managers it
    // uses still exist.
    ~GuildCalendarTest() noexcept override {
        if (m_pWindow) m_pWindow->Destroy();
    }

    KWindowBase* Add(KWindowBase* parent, const char16_t* name, int32_t x = 0, int32_t y = 0, int32_t w = 40,
                     int32_t h = 20) {
        return parent->AddClientWindow(name, x, y, w, h, 0, 0);
    }
    // Fills a list with consecutive numbers starting at first: 12 entries from 1 give the months 1
    // to 12. With 0 entries the list stays empty, as the two year lists do until the server's date
    // arrives. The list is set up before the strings go in.
    KComboBox* List(KWindowBase* parent, int32_t entries, int32_t first = 0) {
        auto* list = static_cast<KComboBox*>(Add(parent, u"KComboBox"));
        list->InitWindow();
        for (int32_t i = 0; i < entries; ++i) list->AddString(KBasicString(SocialU16(std::to_string(first + i))));
        return list;
    }
    // The order of the children is what the calendar binds by: two buttons around the month list,
    // two around the year list, the marker, the 42 day cells, and last the five kind pictures.
    // InitWindow follows once they are all there.
    void BuildCalendar(KWindowBase* calendar) {
        Add(calendar, u"KButton");
        Add(calendar, u"KButton");
        List(calendar, 12, 1);
        Add(calendar, u"KButton");
        Add(calendar, u"KButton");
        List(calendar, 0);
        Add(calendar, u"KWindowBase");
        // Seven cells make a row, 42 pixels apart and 32 down: cell 16 is row 2, column 2, at (84,
        // 94). The SubID is the cell's own index, and the calendar learns from it which day was
        // clicked.
        for (int32_t n = 0; n < kCells; ++n)
            static_cast<KDateGrid*>(Add(calendar, u"KDateGrid", 42 * (n % 7), 30 + 32 * (n / 7), 40, 30))->m_wSubID =
                uint16_t(n);
        for (int32_t k = 0; k < kKinds; ++k) {
            // The heights run from 6 to 10 so that the stacking test can tell from a position
            // which picture lies below. The names must differ as well, because two kinds with one
            // picture name count as a single mark.
            KWindowBase* picture = Add(calendar, u"KWindowBase", 0, 0, 8, 6 + k);
            picture->m_pSpellTile->CutPicSetName(0, KBasicString(SocialU16("KIND.K" + std::to_string(k))));
        }
        calendar->InitWindow();
    }
    void BuildWindow() {
        m_pWindow = static_cast<KOrvanGuildSetupDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanGuildSetupDlg", 0, 0, 1000, 600, 2, 0, 0));
        // The setup window takes six pages, and the third is the calendar. The other five are
        // initialised without children, since these tests look at none of their contents.
        for (int i = 0; i < 6; ++i) {
            KWindowBase* page =
                m_pWindow->AddClientWindow(i == 2 ? u"KGuildCalendarPage" : u"KGuildSkillPage", 0, 0, 980, 530, 0, 0);
            if (i != 2) {
                page->InitWindow();
                continue;
            }
            for (const char16_t* name : {u"KButton", u"KButton", u"KButton", u"KButton", u"KWindowBase", u"KButton",
                                         u"KButton"})
                Add(page, name);
            // The calendar follows the page's first seven children, and the six lists follow it in
            // the order year, month, day, hour, minute, kind. A list moved here would be taken for
            // another field.
            BuildCalendar(Add(page, u"KCalendar", 0, 0, 300, 230));
            List(page, 0);                  // years, filled from the date
            List(page, 12, 1);              // months
            List(page, 31, 1);              // days
            List(page, 24, 0);              // hours
            List(page, 12, 0);              // minutes (index = 5 minutes)
            List(page, 5, 1);               // kinds
            // The place comes before the name, as it does in the messages. The two editors are of
            // one class, so nothing but this order tells them apart.
            Add(page, u"KOrvanPopupEdit");  // place
            Add(page, u"KOrvanPopupEdit");  // name
            Add(page, u"KOrvanPopupRichEditor", 0, 0, 300, 80);
            Add(page, u"KListCtrl", 0, 0, 400, 200)->InitWindow();
            page->InitWindow();
            m_pPage = static_cast<KGuildCalendarPage*>(page);
        }
        m_pWindow->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 0);
        // The buttons and the last plain window are added after the pages, and the window itself
        // is initialised after the pages have been, when its set of children is complete.
        for (int i = 0; i < 6; ++i) m_pWindow->AddClientWindow(u"KButton", 0, 0, 10, 10, 0, 0);
        m_pWindow->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 0);
        m_pWindow->InitWindow();
    }
    void ShowCalendar() {
        // The dialog has to be shown before a page is chosen. Choosing the calendar makes it ask
        // the server for its data, so a test that counts messages clears them after this call.
        UI().Manager()->ShowDialog(eShow_Display | eShow_Focus, m_pWindow->GetDialogKind(), 0);
        m_pWindow->ShowRole(KOrvanGuildSetupDlg::eCalendar);
    }
    // The year takes two bytes, the low one first, then month and day one each. The return value
    // is the handler's: 0 when the date was taken, -1 when it was refused.
    int Date(uint16_t year, uint8_t month, uint8_t day) {
        SocialPayload p(4);
        p.U16(0, year).U8(2, month).U8(3, day);
        return Send(26, 52, p);
    }
    // A day list page (26/56): entries of (hour, minute, kind, id, place, name).
    struct SEntry {
        uint8_t hour, minute, kind, id;
        std::u16string place, name;
    };
    int DayList(uint8_t page, uint8_t total, const std::vector<SEntry>& entries) {
        SocialPayload p(4);
        // The header gives the page, the number of entries on it and the day's total, which may be
        // larger than that number. The fourth byte stays 0.
        p.U8(0, page).U8(1, uint8_t(entries.size())).U8(2, total);
        size_t at = 4;
        for (const SEntry& e : entries) {
            // An entry takes 88 bytes: four single bytes, the place from byte 4 and the name from
            // byte 38. That leaves 34 bytes for the place, 16 characters and a terminator, and 50
            // for the name, 24 and a terminator. The payload is lengthened before an entry is
            // written into it.
            p.Resize(at + 88);
            p.U8(at, e.hour).U8(at + 1, e.minute).U8(at + 2, e.kind).U8(at + 3, e.id);
            p.Text(at + 4, e.place).Text(at + 38, e.name);
            at += 88;
        }
        return Send(26, 56, p);
    }
    int Detail(uint16_t year, uint8_t month, uint8_t day, uint8_t kind, const std::u16string& place,
               const std::u16string& name, const std::u16string& comment, int32_t lengthDelta = 0) {
        // The fixed part is 96 bytes and the comment follows with its terminator. The count at
        // byte 8 includes that terminator, unlike the lengths in the requests; lengthDelta makes
        // the count differ from the text that is really there.
        SocialPayload p(96 + 2 * (comment.size() + 1));
        p.U16(0, year).U8(2, month).U8(3, day).U8(4, 20).U8(5, 6).U8(6, kind);
        p.U16(8, uint16_t(int32_t(comment.size() + 1) + lengthDelta));
        p.Text(12, place).Text(46, name).Text(96, comment);
        return Send(26, 58, p);
    }
    // Builds what a pop-up editor hands back. A result of 1 is the OK button and 0 a cancelled
    // pop-up, whose text must then be ignored.
    static SPopupCallbackData Answer(const std::u16string& text, int32_t result = 1) {
        SPopupCallbackData data;
        data.nResult = result;
        data.SetText(KBasicString(std::u16string_view(text)));
        return data;
    }
    enum EField { eName, ePlace, eComment };
    // The pop-up's confirmed answer for a field, as the setup window routes it.
    void Enter(EField field, const std::u16string& text) {
        const SPopupCallbackData data = Answer(text);
        // The page's handlers take the data by address together with its size in bytes. The data
        // lives on this stack frame, so it is valid just for the length of the call.
        const int32_t size = int32_t(sizeof(data));
        if (field == eName) m_pPage->UpdateEditGuildActivityName(&data, size);
        else if (field == ePlace) m_pPage->UpdateEditGuildActivityPlace(&data, size);
        else m_pPage->UpdateEditGuildActivityComment(&data, size);
    }
    // Copies the messages of one sub type in the order they were sent. Messages of other sub types
    // do not disturb a count, which matters because one action can send several.
    std::vector<SSentGameMessage> Sent26(uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const SSentGameMessage& m : SentOf(26))
            if (m.byCmdType == sub) out.push_back(m);
        return out;
    }
    // Button states read as 0 for one that can be pressed and 2 for a disabled one; a missing
    // button gives -1 and so fails the comparison instead of crashing.
    int32_t State(KButtonBase* button) const { return button ? button->m_nButtonState : -1; }
    std::u16string Text(const KBasicString& s) const { return std::u16string(s.View()); }
    // The expected add body (from byte 4): the request's fields.
    static std::vector<uint8_t> Body(uint16_t year, uint8_t month, uint8_t day, uint8_t hour, uint8_t minute,
                                     uint8_t kind, const std::u16string& place, const std::u16string& name,
                                     const std::u16string& comment) {
        // The comment is sent with its terminator although its length byte leaves it out: "abc"
        // takes 96 + 8 = 104 bytes, 108 with the four bytes of header the tests add.
        std::vector<uint8_t> b(96 + 2 * (comment.size() + 1), 0);
        b[0] = uint8_t(year);
        b[1] = uint8_t(year >> 8);
        b[2] = month;
        b[3] = day;
        b[4] = hour;
        b[5] = minute;
        b[6] = kind;
        // The three lengths count characters without a terminator. The bytes between them, the
        // padding behind a short place or name and the terminator itself remain the zeros the
        // vector was filled with.
        b[7] = uint8_t(place.size());
        b[8] = uint8_t(comment.size());
        b[10] = uint8_t(name.size());
        PutText(b, 12, place);
        PutText(b, 46, name);
        PutText(b, 96, comment);
        return b;
    }

    CGuildManager* m_pGuild = nullptr;
    KOrvanGuildSetupDlg* m_pWindow = nullptr;
    KGuildCalendarPage* m_pPage = nullptr;
};

TEST_F(GuildCalendarTest, OpeningAsksForThePageAndTheDateLaysTheMonthOutOnce) {
    ShowCalendar();
    ASSERT_EQ(Sent26(62).size(), 1u);
    EXPECT_EQ(Sent26(62)[0].payload, Bytes({63, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The grid cannot be laid out before the server has named the current date, so the calendar
    // stays hidden until Date() below.
    EXPECT_TRUE(m_pPage->m_pCalendar->IsHidden());
    // Opening ends with the button table: with the calendar right, nothing
    // to save or cancel yet.
    ASSERT_EQ(m_pPage->m_bCalendarRight, 1);
    EXPECT_EQ(State(m_pPage->m_pOKBtn), 2);
    EXPECT_EQ(State(m_pPage->m_pCancelBtn), 2);
    // The date is sent twice, with the page left and opened again in between. The second round
    // shows that the year lists are not filled a second time: they still have 36 entries, 2009 to
    // 2044.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Sent().Clear();
        ASSERT_EQ(Date(2024, 11, 12), 0);
        EXPECT_FALSE(m_pPage->m_pCalendar->IsHidden());
        // The years 2009-2044 once each, in both year lists.
        for (KComboBox* years : {m_pPage->m_apList[KGuildCalendarPage::eYear], m_pPage->m_pCalendar->m_pYearList}) {
            ASSERT_EQ(years->GetCount(), 36);
            KBasicString first, last;
            years->GetString(0, first);
            years->GetString(35, last);
            EXPECT_EQ(Text(first), u"2009");
            EXPECT_EQ(Text(last), u"2044");
        }
        // The date's day is chosen: its list is asked for; no marks yet.
        EXPECT_EQ(Sent26(53).size(), 0u);
        ASSERT_EQ(Sent26(55).size(), 1u);
        // The first two bytes are the year, low byte first: 0x07E8 is 2024. Month 11 and day 12
        // follow.
        EXPECT_EQ(Sent26(55)[0].payload, Bytes({0xE8, 0x07, 11, 12, 0, 0, 0, 0}));
        m_pWindow->ShowRole(KOrvanGuildSetupDlg::eInfo);
        m_pWindow->ShowRole(KOrvanGuildSetupDlg::eCalendar);
    }
    // November 2024 from Friday: October's 27-31 first, December's 1-7 last.
    KCalendar* grid = m_pPage->m_pCalendar;
    // Friday is column 5, so five days of October come first and day d of November stands in cell
    // d + 4: the 12th in cell 16, the 30th in cell 34. The seven cells from 35 on are December's.
    struct Cell {
        int32_t index, day, inMonth;
    } const cells[] = {{0, 27, 0}, {4, 31, 0}, {5, 1, 1}, {16, 12, 1}, {34, 30, 1}, {35, 1, 0}, {41, 7, 0}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(grid->m_apGrid[c.index]->m_nDay, c.day);
        EXPECT_EQ(grid->m_apGrid[c.index]->m_bInMonth, c.inMonth);
        EXPECT_EQ(Text(grid->m_apGrid[c.index]->GetStaticText(0)), SocialU16(std::to_string(c.day)));
        // Days of the shown month are white and those of its neighbours grey, so the colour
        // depends on the flag and not on the day number: the 1st appears in both.
        const KColor color = KDateGrid::DayColor(c.inMonth);
        EXPECT_EQ(color.r, c.inMonth ? 255 : 130);
        EXPECT_EQ(color.b, c.inMonth ? 255 : 140);
    }
    // The server's day is the selected one from the start, with the marker shown on it, and no
    // click was needed.
    EXPECT_EQ(grid->m_pSelectedGrid, grid->m_apGrid[16]);
    EXPECT_FALSE(grid->m_pMarker->IsHidden());
}

TEST_F(GuildCalendarTest, BrowsingAsksForMarksInsideTheWindowAndOutsideRefusesTheDay) {
    ShowCalendar();
    Date(2024, 11, 12);
    KCalendar* grid = m_pPage->m_pCalendar;
    Sent().Clear();
    grid->OnMonthCountUp();  // December: inside
    ASSERT_EQ(Sent26(53).size(), 1u);
    EXPECT_EQ(Sent26(53)[0].payload, Bytes({0xE8, 0x07, 12, 0, 0, 0, 0, 0}));
    // The month list goes back from its last entry to its first and the year list moves on by one.
    // January 2025 is still within three months of November 2024, so its marks are asked for too,
    // which makes the second request counted below.
    grid->OnMonthCountUp();  // January 2025: the year turns
    EXPECT_EQ(grid->ShownYear(), 2025);
    EXPECT_EQ(grid->ShownMonth(), 1);
    grid->OnYearCountUp();  // January 2026: outside, nothing asked
    EXPECT_EQ(Sent26(53).size(), 2u);
    // March 2024 shows February's 25-29 before the 1st.
    grid->m_pYearList->SetCurSel(2024 - 2009, 0);
    grid->m_pMonthList->SetCurSel(2, 0);
    grid->UpdateMonthDate();
    for (int32_t c = 0; c < 5; ++c) EXPECT_EQ(grid->m_apGrid[c]->m_nDay, 25 + c);
    EXPECT_EQ(grid->m_apGrid[5]->m_nDay, 1);
    // A day of March is outside the window: 3012 as a system line and in
    // the centre of the screen, add disabled, no change.
    ValueScope<KOrvanCenterInfoDlg*> centreScope(KOrvansWindowManager::s_pCenterInfoDlg);
    auto* centre = dynamic_cast<KOrvanCenterInfoDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanCenterInfoDlg", 0, 300, 1024, 100, 2, 0, 1));
    ASSERT_NE(centre, nullptr);
    KOrvansWindowManager::s_pCenterInfoDlg = centre;
    Sent().Clear();
    // The button is enabled by hand first, so that the disabled state found afterwards must come
    // from the refused click.
    m_pPage->m_pAddBtn->SetButtonDefaultState(0);
    grid->m_apGrid[10]->OnLButtonDown({0, 0}, {0, 0});
    EXPECT_TRUE(Shown(3012));
    EXPECT_EQ(centre->CenterText(), KBasicString(u"<3012>"));
    EXPECT_EQ(State(m_pPage->m_pAddBtn), 2);
    // The refused click leaves the earlier choice in place: still 12 November, and no day list is
    // asked for.
    EXPECT_EQ(grid->m_nSelectedMonth, 11);
    EXPECT_EQ(grid->m_nSelectedDay, 12);
    EXPECT_EQ(Sent26(55).size(), 0u);
    // A cell of the previous month takes no click; a SubID of 42 is logged.
    grid->m_pMonthList->SetCurSel(10, 0);
    grid->UpdateMonthDate();
    Sent().Clear();
    grid->m_apGrid[0]->OnLButtonDown({0, 0}, {0, 0});
    EXPECT_EQ(Sent26(55).size(), 0u);
    KLogCapture log;
    // The valid SubIDs are 0 to 41, so 42 is the first one past the cells. It has to be caught
    // before it is used as an index.
    grid->OnCommand(KCalendar::kDaySelectedCommand, 42);
    EXPECT_TRUE(log.Contains(u"OUT OF RANGE"));
    EXPECT_EQ(Sent26(55).size(), 0u);
    // The buttons at the ends of the year list.
    struct Case {
        // Year index 0 is 2009 and 35 is 2044. A month button is disabled at a single corner,
        // January 2009 or December 2044, since elsewhere it can still step into the next or
        // previous year. The year buttons are disabled for the whole first or last year.
        int32_t yearIndex, monthIndex, prevMonth, nextMonth, prevYear, nextYear;
    } const ends[] = {{0, 0, 2, 0, 2, 0}, {0, 5, 0, 0, 2, 0}, {35, 11, 0, 2, 0, 2}, {35, 0, 0, 0, 0, 2}, {10, 6, 0, 0, 0, 0}};
    for (const Case& c : ends) {
        SCOPED_TRACE(testing::Message() << c.yearIndex << "/" << c.monthIndex);
        grid->m_pYearList->SetCurSel(c.yearIndex, 0);
        grid->m_pMonthList->SetCurSel(c.monthIndex, 0);
        grid->RefreshButtonState();
        EXPECT_EQ(State(grid->m_pPrevMonthBtn), c.prevMonth);
        EXPECT_EQ(State(grid->m_pNextMonthBtn), c.nextMonth);
        EXPECT_EQ(State(grid->m_pPrevYearBtn), c.prevYear);
        EXPECT_EQ(State(grid->m_pNextYearBtn), c.nextYear);
    }
    // A month step past either end of the year list stays on the month shown.
    grid->m_pYearList->SetCurSel(0, 0);
    grid->m_pMonthList->SetCurSel(0, 0);
    // The handler is called directly, past the disabled button, so it has to hold the limit by
    // itself: a step back would need year index -1, a step forward 36.
    grid->OnMonthCountDown();
    EXPECT_EQ(grid->m_pYearList->GetCurSel(), 0);
    EXPECT_EQ(grid->m_pMonthList->GetCurSel(), 0);
    grid->m_pYearList->SetCurSel(35, 0);
    grid->m_pMonthList->SetCurSel(11, 0);
    grid->OnMonthCountUp();
    EXPECT_EQ(grid->m_pYearList->GetCurSel(), 35);
    EXPECT_EQ(grid->m_pMonthList->GetCurSel(), 11);
}

TEST_F(GuildCalendarTest, MarksStackOncePerPictureName) {
    ShowCalendar();
    Date(2024, 11, 12);
    SocialPayload marks(7);
    // One bit stands for each day, counted from the 1st: bit 11 is the 12th and bit 19 the 20th.
    // Then come the number of marked days and one byte of kinds for each, in the order of the
    // days: 2 | 8 is two kinds for the 12th, and the 20th has all five.
    marks.U32(0, (1u << 11) | (1u << 19)).U8(4, 2).U8(5, 2 | 8).U8(6, 1 | 2 | 4 | 8 | 16);
    ASSERT_EQ(Send(26, 54, marks), 0);
    KCalendar* grid = m_pPage->m_pCalendar;
    EXPECT_EQ(grid->GetDateGrid(12)->m_vecPics.Count(), 2);
    EXPECT_EQ(grid->GetDateGrid(12)->m_vecPics[0], grid->KindPicture(1));
    EXPECT_EQ(grid->GetDateGrid(20)->m_vecPics.Count(), 5);
    // Index 1 is already on the 12th and is not added again. Index 5 is past the last kind and is
    // ignored, so the count stays at two.
    grid->AddGuildActivityPics(12, 1);
    grid->AddGuildActivityPics(12, 5);
    EXPECT_EQ(grid->GetDateGrid(12)->m_vecPics.Count(), 2);
    // Days count from 1, and November ends with the 30th, so 0 and 31 have no cell even though the
    // grid has cells beyond the month.
    EXPECT_EQ(grid->GetDateGrid(0), nullptr);
    EXPECT_EQ(grid->GetDateGrid(31), nullptr);
    // Notice 61 redraws one day's kinds.
    SocialPayload notice(12);
    // The notice carries its code, then month and day from byte 2 and the day's kinds in byte 4.
    // The kinds replace the old ones: kind 4 has index 2 and is the one mark left of the two.
    notice.U8(0, 61).U8(2, 11).U8(3, 12).U8(4, 4);
    ASSERT_EQ(Send(26, 62, notice), 0);
    ASSERT_EQ(grid->GetDateGrid(12)->m_vecPics.Count(), 1);
    EXPECT_EQ(grid->GetDateGrid(12)->m_vecPics[0], grid->KindPicture(2));
}

// Two kind pictures are one mark when the pictures they show now (their
// current pictures) have one name, whatever their first pictures are named.
TEST_F(GuildCalendarTest, MarksCompareTheNamesOfTheCurrentPictures) {
    ShowCalendar();
    Date(2024, 11, 12);
    KCalendar* calendar = m_pPage->m_pCalendar;
    struct Case {
        const char16_t *first0, *current0, *first1, *current1;
        int32_t listed;
    } const cases[] = {
        {u"KIND.SAME", u"KIND.A", u"KIND.SAME", u"KIND.B", 2},
        {u"KIND.A", u"KIND.SAME", u"KIND.B", u"KIND.SAME", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listed);
        // The first index is the kind and the second the picture within it. The cases are
        // opposites: with equal first names the two marks both stay, with equal current names the
        // second one is dropped.
        const char16_t* names[2][2] = {{c.first0, c.current0}, {c.first1, c.current1}};
        for (int32_t k = 0; k < 2; ++k) {
            KWindowBase* picture = calendar->KindPicture(k);
            ASSERT_NE(picture, nullptr);
            ASSERT_NE(picture->m_pSpellTile, nullptr);
            for (int32_t i = 0; i < 2; ++i)
                ASSERT_NE(picture->m_pSpellTile->CutPicSetName(i, KBasicString(names[k][i])), nullptr);
            // Picture 1 becomes the current one of both kinds, so a comparison that read the first
            // names would get both cases wrong.
            picture->m_pSpellTile->m_nCurPic = 1;
        }
        // The previous case's marks are still on the day and would be compared with the new ones,
        // so the list is emptied before the two kinds are added.
        calendar->ClearAllGuildActivityPics();
        calendar->AddGuildActivityPics(12, 0);
        calendar->AddGuildActivityPics(12, 1);
        EXPECT_EQ(calendar->GetDateGrid(12)->m_vecPics.Count(), c.listed);
    }
}

// A cell's kind pictures stack up from its lower right corner (4 pixels in,
// 1 up) in the cache pass only, wherever the layout puts the pictures
// themselves in the calendar.
TEST_F(GuildCalendarTest, ACellStacksItsKindPicturesUpFromItsLowerRightCorner) {
    ShowCalendar();
    Date(2024, 11, 12);
    SocialPayload marks(6);
    // Kinds 2 and 8 are indexes 1 and 3. Leaving out index 2 shows that the stack closes the gap
    // and does not keep a place for every kind.
    marks.U32(0, 1u << 11).U8(4, 1).U8(5, 2 | 8);
    ASSERT_EQ(Send(26, 54, marks), 0);
    KCalendar* calendar = m_pPage->m_pCalendar;
    for (int32_t k = 0; k < kKinds; ++k) {
        KWindowBase* picture = calendar->KindPicture(k);
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(GiveBackPicture(picture, SocialU16("KIND.K" + std::to_string(k)).c_str(), 8.0f, float(6 + k)));
        // The pictures are moved to other places in the calendar, so that a cell drawing them at
        // their own positions would fail the check.
        picture->MoveTo(250 + 10 * k, 12, 0);
    }
    KDateGrid* cell = calendar->GetDateGrid(12);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->m_vecPics.Count(), 2);
    // November 2024 starts on a Friday: the 12th is row 2, column 2.
    ASSERT_EQ(cell, calendar->m_apGrid[16]);
    const KPoint origin{100, 200};
    // With the cell at (84, 94) and 40 by 30 in size, right is 100 + 84 + 40 - 4 = 220 and bottom
    // is 200 + 94 + 30 - 1 = 323. The first picture, 8 wide and 7 high, then starts at (212, 316),
    // and the second, 9 high, stands on top of it at (212, 307).
    const double right = 100 + cell->m_nX + cell->m_nWidth - 4, bottom = 200 + cell->m_nY + cell->m_nHeight - 1;
    EngineTestRenderer renderer;
    cell->RenderWindow(origin, 1);
    EXPECT_TRUE(DrewTileAt(renderer, u"KIND.K1", right - 8, bottom - 7));
    EXPECT_TRUE(DrewTileAt(renderer, u"KIND.K3", right - 8, bottom - 7 - 9));
    EXPECT_TRUE(TilePlaces(renderer, u"KIND.K0").empty());
    renderer.ClearCalls();
    cell->RenderWindow(origin, 0);
    EXPECT_TRUE(TilePlaces(renderer, u"KIND.K1").empty()) << "only the cache pass draws them";
}

TEST_F(GuildCalendarTest, AddSendsTheRecordWithTheCommentBoxsTextAndNoticesBringTheRow) {
    ShowCalendar();
    Date(2024, 11, 12);
    // Cell 24 is the 20th, by the offset of four. A day other than the server's is chosen so that
    // the request below must carry the selected day and not the current one.
    m_pPage->m_pCalendar->m_apGrid[24]->OnLButtonDown({0, 0}, {0, 0});  // the 20th
    // Adding is allowed once the day's list is known. An empty list leaves room for an activity,
    // and the add button opens.
    DayList(0, 0, {});
    EXPECT_EQ(State(m_pPage->m_pAddBtn), 0);
    Sent().Clear();
    m_pPage->OnAddGuildActivity();
    EXPECT_EQ(m_pPage->m_bAdding, 1);
    EXPECT_EQ(State(m_pPage->m_pAddBtn), 2);
    EXPECT_EQ(State(m_pPage->m_pCancelBtn), 0);
    // Nothing has been entered yet, so there is something to cancel but nothing to save. The OK
    // button opens with the first accepted answer.
    EXPECT_EQ(State(m_pPage->m_pOKBtn), 2);
    Enter(ePlace, u"Hall");
    Enter(eName, u"Raid");
    Enter(eComment, u"abc");
    EXPECT_EQ(State(m_pPage->m_pOKBtn), 0);
    // Answer 8 is the confirmation. The callback gets the page as its first argument, so it can be
    // called without a message box on the screen.
    KGuildCalendarPage::MessageDlgCallBack(m_pPage, 8, 0, nullptr, 0);
    const std::vector<SSentGameMessage> adds = Sent26(59);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].route, 2);
    EXPECT_EQ(adds[0].payload.size() + 4, 108u);
    // Hour, minute and kind were never touched and go out as 0, 0 and 1: starting to add selects
    // the first entry of those lists.
    EXPECT_EQ(adds[0].payload, Body(2024, 11, 20, 0, 0, 1, u"Hall", u"Raid", u"abc"));
    EXPECT_EQ(adds[0].payload[8], 3);
    // The guild manager keeps the sent record aside. The server's notice carries no texts, so this
    // copy is what a confirmed activity would be taken from.
    EXPECT_EQ(Text(m_pGuild->m_oPendingActivity.strText), u"abc");
    // The adding flag stays until the next day list; notice 56 asks again.
    EXPECT_EQ(m_pPage->m_bAdding, 1);
    Sent().Clear();
    SocialPayload notice(12);
    notice.U8(0, 56).U8(2, 11).U8(3, 20);
    // The notice names just the month and day. The page asks for the month's marks and for the
    // day's list again, and the new row comes from that list, with the id the server gave it.
    ASSERT_EQ(Send(26, 62, notice), 0);
    EXPECT_EQ(Sent26(53).size(), 1u);
    ASSERT_EQ(Sent26(55).size(), 1u);
    EXPECT_EQ(Sent26(55)[0].payload, Bytes({0xE8, 0x07, 11, 20, 0, 0, 0, 0}));
    DayList(0, 1, {{0, 0, 1, 9, u"Hall", u"Raid"}});
    EXPECT_EQ(m_pPage->m_bAdding, 0);
    ASSERT_EQ(m_pPage->m_pActivityList->GetItemCount(), 1);
    KBasicString cell;
    m_pPage->m_pActivityList->GetListItem(0)->GetContent(4)->GetString(cell);
    EXPECT_EQ(Text(cell), u"Raid");
    m_pPage->m_pActivityList->GetListItem(0)->GetContent(0)->GetString(cell);
    EXPECT_EQ(Text(cell), u"0");
}

TEST_F(GuildCalendarTest, PopUpAnswersMarkThePageModifiedUnlessAWordTableRefusesThem) {
    // The sample's word tables: the chat words AB, ABC and ABCD, and a name
    // word. Names and places meet both tables, comments the chat table.
    CIgnoreWordManager* words = Singletons().Fresh<CIgnoreWordManager>();
    for (const char16_t* word : {u"AB", u"ABC", u"ABCD"}) words->AddChatIgnoreWord(word);
    words->AddCreateIgnoreWord(u"BOSS");
    ShowCalendar();
    Date(2024, 11, 12);
    m_pPage->m_pCalendar->m_apGrid[24]->OnLButtonDown({0, 0}, {0, 0});  // the 20th
    DayList(0, 0, {});
    // Words are found inside a longer text and without regard to case: "Cabin" holds AB and
    // "Bossfight" holds BOSS. The two comment cases show that the tables are separate, since
    // "boss" passes as a comment while "abc" does not.
    struct Case {
        const char* what;
        EField field;
        std::u16string text;
        int32_t result;  // the pop-up's answer: 1 OK, 0 cancelled
        bool accepted, refusedByWord;
    } const cases[] = {
        {"a place", ePlace, u"Hall", 1, true, false},
        {"a place holding a chat word", ePlace, u"Cabin", 1, false, true},
        {"a name", eName, u"Raid", 1, true, false},
        {"a name holding a name word", eName, u"Bossfight", 1, false, true},
        {"a comment", eComment, u"8pm", 1, true, false},
        {"a comment that is a chat word", eComment, u"abc", 1, false, true},
        {"a comment may hold a name word", eComment, u"boss", 1, true, false},
        {"a cancelled pop-up", eComment, u"8pm", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins a new activity, with empty fields and nothing modified, so a result
        // cannot be left over from the case before.
        m_pPage->OnAddGuildActivity();
        ASSERT_EQ(m_pPage->m_bModified, 0);
        ASSERT_EQ(State(m_pPage->m_pOKBtn), 2);
        const size_t lines = ChatLines();
        const SPopupCallbackData data = Answer(c.text, c.result);
        const int32_t size = int32_t(sizeof(data));
        if (c.field == eName) m_pPage->UpdateEditGuildActivityName(&data, size);
        else if (c.field == ePlace) m_pPage->UpdateEditGuildActivityPlace(&data, size);
        else m_pPage->UpdateEditGuildActivityComment(&data, size);
        EXPECT_EQ(m_pPage->m_bModified, c.accepted ? 1 : 0);
        EXPECT_EQ(State(m_pPage->m_pOKBtn), c.accepted ? 0 : 2);
        const KBasicString shown = c.field == eName    ? m_pPage->m_pNameEdit->GetWindowText()
                                   : c.field == ePlace ? m_pPage->m_pPlaceEdit->GetWindowText()
                                                       : m_pPage->CommentText();
        EXPECT_EQ(Text(shown), c.accepted ? c.text : u"");
        // A refused word brings one line of chat. A cancelled pop-up changes just as little but
        // stays silent, and the line count is what tells the two apart.
        EXPECT_EQ(ChatLines(), lines + (c.refusedByWord ? 1 : 0));
        if (c.refusedByWord) EXPECT_TRUE(Shown(5026));
        m_pPage->OnGuildActivityCancel();
    }
    // As played: a refused comment leaves the box empty, so the save is
    // refused with 3084 and nothing is sent; an allowed one goes out.
    m_pPage->OnAddGuildActivity();
    Enter(ePlace, u"Hall");
    Enter(eName, u"Raid");
    Enter(eComment, u"abc");
    // The OK button is open because the place and the name were accepted. It does not promise a
    // complete record; that is checked when the save is confirmed.
    EXPECT_EQ(State(m_pPage->m_pOKBtn), 0);
    Sent().Clear();
    KGuildCalendarPage::MessageDlgCallBack(m_pPage, 8, 0, nullptr, 0);
    EXPECT_TRUE(Shown(3084));
    EXPECT_TRUE(Sent26(59).empty());
    // The failed save has left the page adding, with the place and the name still in their fields,
    // so the missing comment is enough for the second attempt.
    Enter(eComment, u"8pm");
    KGuildCalendarPage::MessageDlgCallBack(m_pPage, 8, 0, nullptr, 0);
    const std::vector<SSentGameMessage> adds = Sent26(59);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].payload.size() + 4, 108u);
    EXPECT_EQ(adds[0].payload, Body(2024, 11, 20, 0, 0, 1, u"Hall", u"Raid", u"8pm"));
}

TEST_F(GuildCalendarTest, AChangeWithoutANewCommentKeepsItAndDeleteSendsTheRow) {
    ShowCalendar();
    Date(2024, 11, 12);
    DayList(0, 1, {{20, 6, 2, 7, u"Yard", u"Muster"}});
    Sent().Clear();
    KGuildCalendarPage::ListCtrl_ItemClickCallback(m_pPage->m_pActivityList, 0);
    // The list gave just a summary of the activity, so choosing a row asks for the rest. The
    // request holds the date and, in byte 5, the id 7 from that row.
    ASSERT_EQ(Sent26(57).size(), 1u);
    EXPECT_EQ(Sent26(57)[0].payload, Bytes({0xE8, 0x07, 11, 12, 0, 7, 0, 0}));
    KGuildCalendarPage::ListCtrl_ItemClickCallback(m_pPage->m_pActivityList, 0);  // the same row: nothing
    EXPECT_EQ(Sent26(57).size(), 1u);
    // The answer fills the fields without counting as an edit: the modified flag stays 0 and OK
    // stays disabled. Kind 2 shows as entry 1 of the kind list.
    ASSERT_EQ(Detail(2024, 11, 12, 2, u"Yard", u"Muster", u"bring torches"), 0);
    EXPECT_EQ(Text(m_pPage->m_pPlaceEdit->GetWindowText()), u"Yard");
    EXPECT_EQ(Text(m_pPage->m_pNameEdit->GetWindowText()), u"Muster");
    EXPECT_EQ(m_pPage->m_apList[KGuildCalendarPage::eKind]->GetCurSel(), 1);
    EXPECT_EQ(m_pPage->m_bModified, 0);
    EXPECT_EQ(State(m_pPage->m_pOKBtn), 2);
    EXPECT_EQ(State(m_pPage->m_pDelBtn), 0);
    Enter(eName, u"Muster at dawn");
    m_pPage->OnGuildActivityOK();
    const std::vector<SSentGameMessage> changes = Sent26(61);
    ASSERT_EQ(changes.size(), 1u);
    // A change puts four bytes before the body an add would send: month, day, 0 and the activity's
    // id. The comment was not edited, yet it travels in full, so the page has to take it from the
    // detail it received.
    std::vector<uint8_t> expected = {11, 12, 0, 7};
    const std::vector<uint8_t> body = Body(2024, 11, 12, 20, 6, 2, u"Yard", u"Muster at dawn", u"bring torches");
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(changes[0].payload, expected);
    // The 104 is 4 bytes of header, 4 of prefix and 96 of fixed body. "bring torches" has 13
    // characters and a terminator, 14 units of two bytes, which makes 132.
    EXPECT_EQ(changes[0].payload.size() + 4, 104u + 2u * 14u);
    // Notice 59: the detail takes the pending record.
    SocialPayload confirmed(12);
    confirmed.U8(0, 59).U8(2, 11).U8(3, 12);
    // The notice holds no name. The manager copies its pending record over the activity it holds,
    // and the page shows the name from there.
    ASSERT_EQ(Send(26, 62, confirmed), 0);
    EXPECT_EQ(Text(m_pGuild->m_oActivity.strName), u"Muster at dawn");
    EXPECT_EQ(Text(m_pPage->m_pNameEdit->GetWindowText()), u"Muster at dawn");
    // Delete, without a confirmation.
    Sent().Clear();
    m_pPage->OnDelGuildActivity();
    ASSERT_EQ(Sent26(60).size(), 1u);
    EXPECT_EQ(Sent26(60)[0].payload, Bytes({11, 12, 0, 7}));
    // The row is given up as soon as the request is sent, before the server answers. A second
    // press therefore finds no row and sends nothing.
    EXPECT_EQ(m_pPage->m_nSelectedRow, -1);
    EXPECT_EQ(State(m_pPage->m_pDelBtn), 2);
    m_pPage->OnDelGuildActivity();
    EXPECT_EQ(Sent26(60).size(), 1u);
}

// Notice 56 clears the activity detail as notice 57 does, also while the
// setup window is hidden; only the day list's refresh waits for a shown
// window.
TEST_F(GuildCalendarTest, Notice56ClearsTheDetailAlsoWhileTheWindowIsHidden) {
    for (uint8_t code : {56, 57}) {
        SCOPED_TRACE(int(code));
        // The previous round hid the window, so it is shown again here. The name is then written
        // straight into its field, which gives the notice something to clear.
        ShowCalendar();
        m_pPage->m_pNameEdit->SetWindowText(KBasicString(u"Muster"), 0);
        UI().Manager()->ShowDialog(eShow_Hide, m_pWindow->GetDialogKind(), 0);
        ASSERT_TRUE(m_pWindow->IsHidden());
        Sent().Clear();
        SocialPayload notice(12);
        notice.U8(0, code).U8(2, 11).U8(3, 12);
        ASSERT_EQ(Send(26, 62, notice), 0);
        EXPECT_EQ(Text(m_pPage->m_pNameEdit->GetWindowText()), u"");
        // Not one message goes out, while the same notice to a shown window asks for marks and day
        // list. The hidden window gets both when it is opened again.
        EXPECT_TRUE(Sent().Sent().empty());
    }
}

TEST_F(GuildCalendarTest, ChecksBeforeSendingAndKind16IsReadOnly) {
    ShowCalendar();
    Date(2024, 11, 12);
    DayList(0, 0, {});
    // The checks run in a fixed order: date and time, kind, place, name, comment. Each case breaks
    // a single one. Kind index 4 is kind 16, which a player cannot give to an activity, so it gets
    // the same text as no kind at all.
    struct Case {
        const char* what;
        int32_t clearList;  // list index cleared, -1 none
        int32_t kind;       // kind list index
        std::u16string place, name, comment;
        int32_t text;       // 0: sent
    } const cases[] = {
        {"minute", KGuildCalendarPage::eMinute, 0, u"Hall", u"Raid", u"abc", 3080},
        {"year", KGuildCalendarPage::eYear, 0, u"Hall", u"Raid", u"abc", 3080},
        {"no kind", KGuildCalendarPage::eKind, 0, u"Hall", u"Raid", u"abc", 3081},
        {"kind 16", -1, 4, u"Hall", u"Raid", u"abc", 3081},
        {"place", -1, 0, u"", u"Raid", u"abc", 3082},
        {"name", -1, 0, u"Hall", u"", u"abc", 3083},
        {"comment", -1, 0, u"Hall", u"Raid", u"", 3084},
        {"complete", -1, 3, u"Hall", u"Raid", u"abc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pPage->OnAddGuildActivity();
        // The kind is selected first and the list cleared after it. The other way round, the "no
        // kind" case would end up with a kind again.
        m_pPage->m_apList[KGuildCalendarPage::eKind]->SetCurSel(c.kind, 1);
        if (c.clearList >= 0) m_pPage->m_apList[c.clearList]->ClearSel();
        m_pPage->m_pPlaceEdit->SetWindowText(KBasicString(std::u16string_view(c.place)), 0);
        m_pPage->m_pNameEdit->SetWindowText(KBasicString(std::u16string_view(c.name)), 0);
        // The texts are put into the fields directly, past the pop-up handlers, so neither the
        // word tables nor the cutting to length takes part. An empty comment adds no paragraph, as
        // even an empty one would change the box.
        m_pPage->m_pCommentBox->ClearData(1);
        if (!c.comment.empty())
            m_pPage->m_pCommentBox->AddParagraph(KBasicString(std::u16string_view(c.comment)), KColor{255, 255, 255, 255},
                                                 0, 0);
        // Writing into the fields directly does not count as an edit, so the flag is set by hand;
        // otherwise the save could stop before reaching the checks.
        m_pPage->m_bModified = 1;
        Sent().Clear();
        const size_t lines = ChatLines();
        m_pPage->OnGuildActivityOK();
        if (c.text) {
            EXPECT_TRUE(Shown(c.text));
            // Exactly one line: the first check that fails ends the save, and the later ones say
            // nothing.
            EXPECT_EQ(ChatLines(), lines + 1);
            EXPECT_TRUE(Sent26(59).empty());
        } else {
            ASSERT_EQ(Sent26(59).size(), 1u);
            // Byte 6 is the kind, sent as its bit: list index 3 becomes 8.
            EXPECT_EQ(Sent26(59)[0].payload[6], 8);
        }
        m_pPage->OnGuildActivityCancel();
    }
    // Names, places and comments are cut to what the record holds; empty
    // answers change nothing.
    m_pPage->OnAddGuildActivity();
    Enter(eName, std::u16string(30, u'n'));
    Enter(ePlace, std::u16string(20, u'p'));
    Enter(eComment, std::u16string(600, u'c'));
    // The limits are the room in the record less one place for the terminator: 24 of 25 characters
    // for the name, 16 of 17 for the place. The comment stops at 512.
    EXPECT_EQ(m_pPage->m_pNameEdit->GetWindowText().Length(), 24);
    EXPECT_EQ(m_pPage->m_pPlaceEdit->GetWindowText().Length(), 16);
    EXPECT_EQ(m_pPage->CommentText().Length(), 512);
    Enter(eName, u"");
    EXPECT_EQ(m_pPage->m_pNameEdit->GetWindowText().Length(), 24);
    m_pPage->OnGuildActivityCancel();
    // A server activity of kind 16 is shown read-only.
    DayList(0, 1, {{1, 2, 16, 3, u"Keep", u"Siege"}});
    KGuildCalendarPage::ListCtrl_ItemClickCallback(m_pPage->m_pActivityList, 0);
    ASSERT_EQ(Detail(2024, 11, 12, 16, u"Keep", u"Siege", u"hold"), 0);
    // Players may look at a kind 16 activity but not edit it. The name field is locked and the
    // comment's pop-up is switched off, although the player does hold the calendar right.
    EXPECT_EQ(m_pPage->m_bKind16, 1);
    EXPECT_EQ(m_pPage->m_pNameEdit->IsInputLocked(), 1);
    EXPECT_EQ(m_pPage->m_pCommentBox->m_bPopupDisable, 1);
    EXPECT_EQ(State(m_pPage->m_pOKBtn), 2);
}

TEST_F(GuildCalendarTest, ButtonsFollowRightCountPageAndSelection) {
    ShowCalendar();
    Date(2024, 11, 12);
    // A page holds six rows and a day twelve activities. With 11 on page 0 both adding and the
    // next page are open; with 12 on page 1 the day is full and 2 * 6 rows are already behind, so
    // both are disabled. Adding closes everything but cancel, and without the right no button
    // opens at all.
    struct Case {
        int32_t right, count, page, adding, row, modified;
        int32_t ok, cancel, add, del, prev, next;
    } const cases[] = {
        {1, 0, 0, 0, -1, 0, 2, 2, 0, 2, 2, 2},   {1, 11, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0},
        {1, 12, 1, 0, 0, 0, 2, 2, 2, 0, 0, 2},   {1, 6, 0, 1, -1, 0, 2, 0, 2, 2, 2, 2},
        {0, 3, 0, 0, 1, 0, 2, 2, 2, 2, 2, 2},    {1, 7, 0, 0, -1, 0, 2, 2, 0, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " page " << c.page);
        // The state is written straight into the page, so a single call to RefreshButtonState has
        // to work out all six buttons from these values without any message from the server.
        m_pPage->m_bCalendarRight = c.right;
        m_pPage->m_nActivityCount = c.count;
        m_pPage->m_nListPage = c.page;
        m_pPage->m_bAdding = c.adding;
        m_pPage->m_nSelectedRow = c.row;
        m_pPage->m_bModified = c.modified;
        m_pPage->RefreshButtonState();
        EXPECT_EQ(State(m_pPage->m_pOKBtn), c.ok);
        EXPECT_EQ(State(m_pPage->m_pCancelBtn), c.cancel);
        EXPECT_EQ(State(m_pPage->m_pAddBtn), c.add);
        EXPECT_EQ(State(m_pPage->m_pDelBtn), c.del);
        EXPECT_EQ(State(m_pPage->m_pPrevPageBtn), c.prev);
        EXPECT_EQ(State(m_pPage->m_pNextPageBtn), c.next);
    }
    // Without the calendar right the fields stay locked.
    m_pGuild->m_pGuildInfo->m_awRankRight[0] = 0x3F;
    // The lock is taken off by hand first, so that the locked field found next shows what
    // RefreshAuthority did and not how the page started.
    m_pPage->m_bLocked = 0;
    m_pPage->RefreshAuthority();
    EXPECT_EQ(m_pPage->m_pPlaceEdit->IsInputLocked(), 1);
    EXPECT_EQ(State(m_pPage->m_pAddBtn), 2);
    // February of a leap year offers 29 days, of another 28: the 31st
    // chosen before becomes the last day offered.
    for (auto [year, days] : {std::pair{2024, 29}, {2023, 28}}) {
        m_pPage->m_apList[KGuildCalendarPage::eDay]->SetCurSel(30, 0);
        m_pPage->m_apList[KGuildCalendarPage::eYear]->SetCurSel(year - 2009, 0);
        // The second argument 1 makes the list report the change, and that is when the days are
        // counted anew. The year is set before it without a report, so the month's report already
        // sees the right one: index 28 for 2024, 27 for 2023.
        m_pPage->m_apList[KGuildCalendarPage::eMonth]->SetCurSel(1, 1);
        EXPECT_EQ(m_pPage->m_apList[KGuildCalendarPage::eDay]->GetCurSel(), days - 1) << year;
    }
}

// In the cache pass, while it does not hold the key focus, the page draws
// its picture over its rectangle less 30 pixels of height, before its month
// grid and fields; the live pass draws no picture of its own.
TEST_F(GuildCalendarTest, ThePagesPictureLeavesItsFootInTheCachePass) {
    ASSERT_TRUE(GiveBackPicture(m_pPage, u"NGUILD.CALENDAR"));
    m_pPage->m_bHidden = 0;
    EngineTestRenderer renderer;
    m_pPage->RenderWindow(KPoint{0, 0}, 1);
    const STileExtent extent = TileExtent(renderer, u"NGUILD.CALENDAR");
    // The page is 530 high, so its picture ends 500 below its top. The width is not shortened.
    EXPECT_NEAR(extent.bottom, double(m_pPage->m_nY + m_pPage->m_nHeight - 30), 0.01);
    EXPECT_NEAR(extent.right, double(m_pPage->m_nX + m_pPage->m_nWidth), 0.01);
    renderer.ClearCalls();
    m_pPage->RenderWindow(KPoint{0, 0}, 0);
    // With no tile of that name drawn, the extent stays at its starting 0, so 0 here means that
    // the picture is absent.
    EXPECT_EQ(TileExtent(renderer, u"NGUILD.CALENDAR").bottom, 0.0) << "only the cache pass draws it";
}

TEST_F(GuildCalendarTest, BadServerInputIsLoggedAndDropped) {
    ShowCalendar();
    Date(2024, 11, 12);
    KLogCapture log;
    // The makers of the bad messages take the count a message claims and the size it really has as
    // separate values, so that one can be wrong while the other is right.
    auto marks = [](uint8_t count, size_t bytes) {
        SocialPayload p(5 + bytes);
        p.U32(0, 1).U8(4, count);
        return p;
    };
    auto list = [](uint8_t onPage, uint8_t total, size_t entries) {
        SocialPayload p(4 + 88 * entries);
        p.U8(1, onPage).U8(2, total);
        return p;
    };
    auto date = [](uint16_t y, uint8_t m, uint8_t d) {
        SocialPayload p(4);
        p.U16(0, y).U8(2, m).U8(3, d);
        return p;
    };
    auto detail = [](uint16_t y, uint8_t m, uint8_t d, uint8_t kind, uint16_t units, size_t commentBytes) {
        SocialPayload p(96 + commentBytes);
        p.U16(0, y).U8(2, m).U8(3, d).U8(6, kind).U16(8, units);
        return p;
    };
    // Counts over a limit come with all their bytes, so the limit is what refuses them: 7 rows
    // where a page holds 6, 13 activities where a day holds 12, 600 units where 513 is the most.
    // In the "past the message" cases the count is allowed but the bytes are short: 5 units need
    // 10 bytes and 4 are there.
    struct Case {
        const char* what;
        uint8_t sub;
        SocialPayload payload;
    } const cases[] = {
        {"32 marked days", 54, marks(32, 32)},
        {"marks past the message", 54, marks(3, 2)},
        {"7 entries", 56, list(7, 7, 7)},
        {"13 activities", 56, list(1, 13, 1)},
        {"entries past the message", 56, list(2, 2, 1)},
        {"date in 2008", 52, date(2008, 5, 1)},
        {"month 13", 52, date(2024, 13, 1)},
        {"30 February", 52, date(2024, 2, 30)},
        {"day 0", 52, date(2024, 2, 0)},
        {"kind 3", 58, detail(2024, 11, 12, 3, 1, 2)},
        {"kind 32", 58, detail(2024, 11, 12, 32, 1, 2)},
        {"kind 0", 58, detail(2024, 11, 12, 0, 1, 2)},
        {"text past the message", 58, detail(2024, 11, 12, 1, 5, 4)},
        {"text over 513 units", 58, detail(2024, 11, 12, 1, 600, 1200)},
        {"detail on 31 November", 58, detail(2024, 11, 31, 1, 1, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is shared by all the cases, so each one compares with the number of errors
        // before it instead of looking for a first error.
        const size_t before = log.CountAtLevel(LOG_ERROR);
        EXPECT_EQ(Send(26, c.sub, c.payload), -1);
        EXPECT_GT(log.CountAtLevel(LOG_ERROR), before);
    }
    // Nothing of them was taken: the grid keeps its date, the record its kind.
    EXPECT_EQ(m_pPage->m_pCalendar->m_nCurrentYear, 2024);
    EXPECT_EQ(m_pGuild->m_wCalendarYear, 2024);
    EXPECT_EQ(m_pGuild->m_oActivity.byKind, 0);
    // No day list was accepted in this test, so there is no entry 0 to read; a refused list must
    // not leave its first rows behind.
    EXPECT_EQ(m_pGuild->GetCalendarEntryField(0), -1);
    SocialPayload unknown(12);
    unknown.U8(0, 53);
    EXPECT_EQ(Send(26, 62, unknown), -1);
}

}  // namespace guild_calendar_test

// ---- the description page -----------------------------------------------------------------

namespace description_page_test {

// The page is 500 by 500 inside a dialog of 600 by 600. The difference is needed: the back picture
// covers the dialog, and with equal sizes the test could not tell which of the two it was fitted
// to.
class DescriptionPageTest : public SocialFixture {
protected:
    DescriptionPageTest() : SocialFixture({}, {}) {
        m_pRows = Singletons().Fresh<CMultiRowDataManager>();
        m_pWars = Singletons().Fresh<CCountryWarManager>();
        m_pDialog = UI().Manager()->CreateKDialog(u"KDialogBase", 0, 0, 600, 600, 2, 0, 0);
        m_pPage = static_cast<KDescriptionPage*>(m_pDialog->AddClientWindow(u"KDescriptionPage", 0, 0, 500, 500, 0, 0));
        // The text box, a plain window and the scroll bar are added in that order before
        // InitWindow, which binds them for the page.
        m_pPage->AddClientWindow(u"KRichEditor", 0, 0, 480, 500, 0, 0);
        m_pPage->AddClientWindow(u"KWindowBase", 0, 0, 10, 10, 0, 0);
        m_pPage->AddClientWindow(u"KScrollBar", 480, 0, 16, 500, 0, 1);
        m_pPage->InitWindow();
    }
    // The war of a serial id gets 'lines' description lines.
    void War(int32_t serial, int32_t lines) {
        // The list is allocated here and its pointer stored in the manager's entry, which holds it
        // from then on; nothing in this class frees it.
        auto* rows = new CMultiRowDataManager::RowList;
        for (int32_t i = 0; i < lines; ++i) rows->PushBack(KBasicString(SocialU16("line " + std::to_string(i))));
        const std::string key = "CWDESC" + std::to_string(serial);
        // The rows are stored under the key with "_R0" at its end, "CWDESC1_R0" for serial 1,
        // while the war manager is given the key without it and has to add the ending itself.
        m_pRows->m_Entries[KBasicString(SocialU16(key + "_R0"))].value = rows;
        ASSERT_EQ(m_pWars->ProduceCountryWarComment(serial, KBasicString(SocialU16(key))), 0);
    }
    int32_t Position() const { return m_pPage->m_pScrollBar->GetPosition(); }

    CMultiRowDataManager* m_pRows = nullptr;
    CCountryWarManager* m_pWars = nullptr;
    KDialogBase* m_pDialog = nullptr;
    KDescriptionPage* m_pPage = nullptr;
};

// In the cache pass the page draws its back picture at the window's corner
// over the window's width and height (the page is smaller), then its text.
TEST_F(DescriptionPageTest, TheBackPictureCoversTheWindowInTheCachePass) {
    ASSERT_TRUE(GiveBackPicture(m_pPage, u"NCASTLE.DESCBACK"));
    // The hidden flag is cleared directly, not through ShowWindow, so that the page can be drawn
    // without loading a description, which this test does not need.
    m_pPage->m_bHidden = 0;
    EngineTestRenderer renderer;
    m_pPage->RenderWindow(KPoint{0, 0}, 1);
    const STileExtent extent = TileExtent(renderer, u"NCASTLE.DESCBACK");
    EXPECT_NEAR(extent.right, double(m_pDialog->m_nWidth), 0.01);
    EXPECT_NEAR(extent.bottom, double(m_pDialog->m_nHeight), 0.01);
    renderer.ClearCalls();
    m_pPage->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_TRUE(renderer.Calls("DrawTileName").empty()) << "only the cache pass draws it";
    // The key focus on the page does not stop it (the calendar page's does).
    UI().Manager()->SetFocus(m_pPage);
    ASSERT_EQ(KWindowManager::GetFocus(), m_pPage);
    renderer.ClearCalls();
    m_pPage->RenderWindow(KPoint{0, 0}, 1);
    EXPECT_NEAR(TileExtent(renderer, u"NCASTLE.DESCBACK").right, double(m_pDialog->m_nWidth), 0.01);
    // The focus is shared by the window manager and not by this test, so it is given back before
    // the dialog goes away.
    UI().Manager()->SetFocus(nullptr);
}

TEST_F(DescriptionPageTest, TheRangeIsTheLinesPastTwentyFiveAndTheWheelStopsAtItsEnds) {
    // The box shows 25 lines, so the range is what lies beyond them and never less than 0: 40
    // lines give 15, 26 give 1, and 10 give 0 and not -15.
    struct Case {
        int32_t serial, lines, range;
    } const cases[] = {{1, 40, 15}, {2, 25, 0}, {3, 10, 0}, {4, 26, 1}};
    for (const Case& c : cases) War(c.serial, c.lines);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        m_pPage->m_byDescriptionKey = uint8_t(c.serial);
        // The text is read when the page is shown. Hiding it first makes sure that the next call
        // is a real showing and takes up the new key.
        m_pPage->ShowWindow(eShow_Hide, 0);
        m_pPage->ShowWindow(eShow_Display, 0);
        ASSERT_EQ(m_pPage->m_pTextBox->GetLineCount(), c.lines);
        EXPECT_EQ(m_pPage->ScrollRange(), c.range);
        EXPECT_EQ(Position(), 0);
        // One turn of -120 moves a single line down. Three turns more than the range are made, so
        // the position would run past the end if the bar did not hold it; the way back up does the
        // same at 0.
        for (int32_t i = 0; i < c.range + 3; ++i) m_pPage->OnCommand(13, -120);
        EXPECT_EQ(Position(), c.range);
        m_pPage->OnCommand(13, 0);  // no turn: nothing
        EXPECT_EQ(Position(), c.range);
        for (int32_t i = 0; i < c.range + 3; ++i) m_pPage->OnCommand(13, 120);
        EXPECT_EQ(Position(), 0);
        // Command 13 is the wheel. Another command with the same value is not taken for a turn and
        // gives 0.
        EXPECT_EQ(m_pPage->OnCommand(1, -120), 0);
    }
    // A key without an entry (and the never-given key) leaves the box empty.
    for (uint8_t key : {uint8_t(7), KDescriptionPage::kNoKey}) {
        m_pPage->m_byDescriptionKey = key;
        m_pPage->ShowWindow(eShow_Hide, 0);
        m_pPage->ShowWindow(eShow_Display, 0);
        EXPECT_EQ(m_pPage->m_pTextBox->GetLineCount(), 0) << int(key);
    }
    // The empty box leaves the bar its range (1, from the last war shown):
    // the wheel still moves within it.
    ASSERT_EQ(Position(), 0);
    m_pPage->OnCommand(13, -120);
    EXPECT_EQ(Position(), 1);
    m_pPage->OnCommand(13, -120);
    EXPECT_EQ(Position(), 1);
}

}  // namespace description_page_test
