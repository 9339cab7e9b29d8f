// The activity board's country-war page: the schedule page (76/3) kept by
// the war manager fills it (five lines at most, names, state texts, level
// pictures, periods by region), paging asks for pages counted from 1, a
// row click shows the six labels and enables its link, and the link asks
// for the castle-attack window (76/4) or explains a war without a guild.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../crafting/ItemOperationTestSupport.h"
#include "KLogCapture.h"
#include "pvp/KOrvanCountryWarPage.h"
#include "pvp/CountryWarManager.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KPictureBase.h"
#include "ui/KSpellTileFun.h"

namespace {

// These are the texts the page looks up: 16081 begins the page label, 84030 is the title, 84031 to
// 84035 are the states 0 to 4, 84098 explains a missing guild and 84040 is the war's name. Each
// shows as its id with an s in front, which makes the expected texts below readable.
std::vector<int> WarPageTextIds() { return {16081, 84030, 84031, 84032, 84033, 84034, 84035, 84098, 84040}; }

// One 160-byte schedule entry.
struct Entry {
    // The default serial 1 is the war the fixture registers, so an unchanged entry has a name.
    uint8_t serial = 1, level = 3, state = 0;
    // Zero stands for a war without a guild; such a row cannot ask for the castle.
    uint64_t uid = 0;
    std::u16string name1 = u"Ravens", name2 = u"Wolves";
    // Lays the entry out byte by byte, independent of the game's own record types, so a wrong
    // field offset there would show up in the tests. Starts lie from 0 and ends from 40, eight
    // bytes for each period, then the id at 80, the names at 88 and 122 and the three single bytes
    // from 156. Bytes not set stay zero.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> b(160, 0);
        for (int p = 0; p < 4; ++p) {
            uint8_t* start = b.data() + 8 * p;
            uint8_t* end = b.data() + 40 + 8 * p;
            start[0] = 124, start[1] = uint8_t(p), start[2] = 5, start[3] = 20, start[4] = 0;  // 2024/(p+1)/05 20:00
            end[0] = 124, end[1] = uint8_t(p), end[2] = 5, end[3] = 21, end[4] = 30;
        }
        // The id is written low byte first, which is why its lower half turns up in GuildUID[0].
        for (int i = 0; i < 8; ++i) b[size_t(80 + i)] = uint8_t(uid >> (8 * i));
        // Each name has 17 units of two bytes: 88 + 34 = 122, where the second name begins. A
        // shorter name is ended by the zeros already there, while one of 17 or more fills its
        // field and has no terminator.
        for (size_t i = 0; i < name1.size() && i < 17; ++i) b[88 + 2 * i] = uint8_t(name1[i]), b[89 + 2 * i] = uint8_t(name1[i] >> 8);
        for (size_t i = 0; i < name2.size() && i < 17; ++i) b[122 + 2 * i] = uint8_t(name2[i]), b[123 + 2 * i] = uint8_t(name2[i] >> 8);
        b[156] = serial, b[157] = level, b[158] = state;
        return b;
    }
};

// Puts the page into a small test dialog with just the children it works with. Tests send
// schedules through the real message path, so the war manager stores them before the page draws
// them.
class CountryWarPageTest : public ItemOperationFixture {
protected:
    CountryWarPageTest() : ItemOperationFixture("country-war-page", WarPageTextIds()) {
        m_pWars = Singletons().Fresh<CCountryWarManager>();
        // Serial 1 is the only war with a row, so entries with another serial have no name to
        // show.
        SCountryWarListData war;
        war.m_nSerialID = 1;
        war.m_dwNameID = 84040;
        war.m_dwEnabled = 1;
        m_pWars->SetCountryWarListData(war);
        Switches().Set(FO_ENABLECOUNTRYWAR, 1);
        std::string t = R"(<Layout><Dialog Class="KTestDialog" Kind="1549" X="0" Y="0" Width="700" Height="500">)"
                        R"(<Child Kind="KOrvanCountryWarPage" X="0" Y="0" Width="700" Height="500">)"
                        R"(<Child Kind="KListCtrl" X="10" Y="30" Width="600" Height="200"/>)"
                        R"(<Child Kind="KButton" X="10" Y="240" Width="24" Height="24"/>)"
                        R"(<Child Kind="KButton" X="80" Y="240" Width="24" Height="24"/>)"
                        R"(<Child Kind="KLabel" X="40" Y="240" Width="40" Height="16"/>)"
                        R"(<Child Kind="KWindowBase" X="0" Y="0" Width="8" Height="8"/>)";
        // Six labels, one for each detail of a clicked row: the four periods and then the two
        // names.
        for (int k = 0; k < 6; ++k) t += R"(<Child Kind="KLabel" X="10" Y="300" Width="300" Height="16"/>)";
        t += "</Child></Dialog></Layout>";
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), t);
        // The pointer stays null if the layout fails, and the constructor cannot stop the test, so
        // the tests check it before they use it.
        if (made.size() == 1) m_pPage = KOrvanCountryWarPage::FindOnBoard();
        // The captions end in a blank because the row's value is appended directly, as in P1
        // 2024/01/05. The second period's id, 6736, is out of sequence.
        SetUIStrings({{6723, u"P1 "}, {6736, u"P2 "}, {6724, u"P3 "}, {6725, u"P4 "}, {6726, u"A "}, {6727, u"B "},
                      {181, u"Go"}});
    }
    // The count is passed apart from the entries, so a test can announce more rows than it sends.
    // Note the order: the number of pages comes before the page itself, as in the message's
    // four-byte head.
    int Schedule(uint8_t pageCount, uint8_t page, uint8_t count, const std::vector<Entry>& entries) {
        CMessageWriter w;
        w.WriteU8(pageCount);
        w.WriteU8(page);
        w.WriteU8(count);
        w.WriteU8(0);
        for (const Entry& e : entries) {
            const std::vector<uint8_t> b = e.Bytes();
            w.WriteBytes(b.data(), b.size());
        }
        return Dispatch(76, 3, w);
    }
    static std::u16string Text(KWindowBase* window) {
        // A missing window or one without text gives an empty string, so a test fails on the
        // comparison and does not crash.
        return window && window->GetStaticTextCount() ? std::u16string(window->GetStaticText(0).View()) : std::u16string();
    }
    std::vector<SSentGameMessage> WarSent() {
        std::vector<SSentGameMessage> out;
        // Messages of other types are left out, so they cannot disturb a comparison of the whole
        // list.
        for (const SSentGameMessage& s : Sent().Sent())
            if (s.mainType == 76) out.push_back(s);
        return out;
    }
    std::u16string Cell(int32_t row, int32_t column) {
        KListCtrl::ListItemPack* item = m_pPage->GetList()->GetListItem(row);
        KBasicString text;
        // A missing row or column also reads as empty, so a test that expects an empty cell should
        // check the number of rows too.
        if (item && column < item->GetContentCount()) item->GetContent(column)->GetString(text);
        return std::u16string(text.View());
    }
    CCountryWarManager* m_pWars = nullptr;
    KOrvanCountryWarPage* m_pPage = nullptr;
};

TEST_F(CountryWarPageTest, ASchedulePageFillsTheLinesAndTheLabel) {
    ASSERT_NE(m_pPage, nullptr);
    ASSERT_NE(m_pPage->GetList(), nullptr);
    Entry first;
    // All eight bytes differ, so a swapped half or byte order would be noticed in GuildUID below.
    first.uid = 0x1122334455667788ull;
    Entry second;
    // Combines an unknown war with the highest known level and state, so a row is still shown when
    // its name cannot be found.
    second.serial = 6, second.level = 5, second.state = 4;
    ASSERT_EQ(Schedule(3, 1, 2, {first, second}), 0);
    // The label is the text of 16081 followed directly by the page and the number of pages: s16081
    // and 1 / 3.
    EXPECT_EQ(Text(m_pPage->GetPageLabel()), u"s160811 / 3");
    EXPECT_EQ(m_pPage->GetPrevButton()->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(m_pPage->GetNextButton()->m_nButtonState, eButtonState_Normal);
    ASSERT_EQ(m_pPage->GetLineCount(), 2);
    ASSERT_EQ(m_pPage->GetList()->GetItemCount(), 2);
    EXPECT_EQ(m_pPage->GetColumnCount(), 5);
    const SCountryWarLine* line = m_pPage->GetLine(0);
    EXPECT_EQ(std::u16string(line->Name.View()), u"s84040");
    EXPECT_EQ(std::u16string(line->Title.View()), u"s84030");
    EXPECT_EQ(std::u16string(line->StateText.View()), u"s84031");
    EXPECT_EQ(std::u16string(line->Period1.View()), u"2024/01/05  20:00 ～ 2024/01/05  21:30");
    EXPECT_EQ(std::u16string(line->Period4.View()), u"2024/04/05  20:00 ～ 2024/04/05  21:30");
    EXPECT_EQ(std::u16string(line->Name1.View()), u"Ravens");
    // The id is kept as two 32-bit halves, the lower one first.
    EXPECT_EQ(line->GuildUID[0], 0x55667788u);
    EXPECT_EQ(line->GuildUID[1], 0x11223344u);
    EXPECT_EQ(Cell(0, 0), u"s84040");
    EXPECT_EQ(Cell(0, 1), u"s84030");
    EXPECT_EQ(Cell(0, 2), u"s84031");
    EXPECT_EQ(Cell(1, 0), u"") << "serial 6 has no war list row: an empty name";
    // State 4 is the last with a text: 84031 + 4 = 84035.
    EXPECT_EQ(Cell(1, 2), u"s84035");
    // The link buttons start disabled and keep their line index.
    ASSERT_EQ(m_pPage->GetLinkButtons().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        KButtonBase* link = m_pPage->GetLinkButtons()[i];
        EXPECT_EQ(link->m_nButtonState, eButtonState_Disabled);
        // The parameter is the line's index, which is how a button can be traced to its row.
        EXPECT_EQ(link->m_nParam, int32_t(i));
        EXPECT_EQ(link->m_nWidth, 85);
        EXPECT_EQ(link->m_nHeight, 26);
        EXPECT_EQ(std::u16string(link->GetStaticText(0).View()), u"Go");
    }
    // The labels show their captions.
    EXPECT_EQ(Text(m_pPage->GetLabel(0)), u"P1 ");
    EXPECT_EQ(Text(m_pPage->GetLabel(5)), u"B ");
}

TEST_F(CountryWarPageTest, PeriodsLevelsAndStatesByTable) {
    // The span crosses a year's end to test both offsets: years count from 1900 and months from 0,
    // so 99 and 11 become 1999/12 and 100 and 0 become 2000/01.
    SCountryWarTime start{99, 11, 31, 23, 5}, end{100, 0, 1, 0, 0};
    // The two texts differ only in the sign between the times, a wide tilde or, for English, the
    // plain one.
    struct Period {
        bool english;
        std::u16string text;
    } const periods[] = {
        {false, u"1999/12/31  23:05 ～ 2000/01/01  00:00"},
        {true, u"1999/12/31  23:05 ~ 2000/01/01  00:00"},
    };
    for (const Period& p : periods)
        EXPECT_EQ(std::u16string(KOrvanCountryWarPage::FormatPeriod(start, end, p.english).View()), p.text);
    // Each level adds 20 to the width, from 18 for level 1 to 98 for level 5. The levels 0 and 6
    // stand just outside the range and have neither picture nor width.
    struct Level {
        int32_t level;
        const char16_t* picture;
        int32_t width;
    } const levels[] = {{0, nullptr, 0},           {1, u"SIGE01.SIE031", 18}, {2, u"SIGE01.SIE032", 38},
                        {3, u"SIGE01.SIE033", 58}, {4, u"SIGE01.SIE034", 78}, {5, u"SIGE01.SIE035", 98},
                        {6, nullptr, 0}};
    for (const Level& l : levels) {
        // Starting at 0 lets a level without a picture pass whether the function writes the width
        // or leaves it alone.
        int32_t width = 0;
        const char16_t* picture = KOrvanCountryWarPage::LevelPicture(l.level, &width);
        EXPECT_EQ(picture ? std::u16string(picture) : std::u16string(), l.picture ? std::u16string(l.picture) : std::u16string())
            << l.level;
        EXPECT_EQ(width, l.width) << l.level;
    }
    // States 0 to 4 have consecutive ids; 5 and 6 give 0, meaning no text.
    const uint32_t states[] = {84031, 84032, 84033, 84034, 84035, 0, 0};
    for (int32_t s = 0; s < 7; ++s) EXPECT_EQ(KOrvanCountryWarPage::StateTextID(s), states[s]) << s;

    // In the page: an English region's periods, an unknown level's empty
    // cell (logged), an unknown state's empty text.
    ASSERT_NE(m_pPage, nullptr);
    // The region is read when a schedule is drawn, so it has to be set before the next message.
    Region().Set(3);
    Entry odd;
    odd.level = 9, odd.state = 7;
    KLogCapture log;
    // Values outside the tables do not cost the row: the schedule is accepted and only the cells
    // concerned stay empty.
    ASSERT_EQ(Schedule(1, 1, 1, {odd}), 0);
    EXPECT_TRUE(log.Contains(u"level 9 has no picture")) << log.Dump();
    ASSERT_EQ(m_pPage->GetLineCount(), 1);
    EXPECT_EQ(std::u16string(m_pPage->GetLine(0)->Period1.View()), u"2024/01/05  20:00 ~ 2024/01/05  21:30");
    EXPECT_TRUE(m_pPage->GetLine(0)->StateText.IsEmpty());
    // Column 3 holds a window and not a text, so Cell cannot read it and the item is cast to its
    // own type.
    auto* levelCell = dynamic_cast<KListItemWinObject*>(m_pPage->GetList()->GetListItem(0)->GetContent(3));
    ASSERT_NE(levelCell, nullptr);
    EXPECT_EQ(levelCell->m_pWindow, nullptr);
    // A known level's picture.
    Entry three;
    ASSERT_EQ(Schedule(1, 1, 1, {three}), 0);
    // Fetched again because the new schedule has filled the list anew; the earlier pointer belongs
    // to the previous row.
    levelCell = dynamic_cast<KListItemWinObject*>(m_pPage->GetList()->GetListItem(0)->GetContent(3));
    ASSERT_NE(levelCell, nullptr);
    ASSERT_NE(levelCell->m_pWindow, nullptr);
    // The width is the one from the level table, 58 for level 3.
    EXPECT_EQ(levelCell->m_pWindow->m_nWidth, 58);
    EXPECT_EQ(levelCell->m_pWindow->m_nHeight, 20);
    ASSERT_NE(levelCell->m_pWindow->m_pSpellTile, nullptr);
    EXPECT_EQ(std::u16string(levelCell->m_pWindow->m_pSpellTile->AccessCutPic()->m_strPicName.View()), u"SIGE01.SIE033");
}

TEST_F(CountryWarPageTest, BadSchedulesAreBoundedAndLogged) {
    ASSERT_NE(m_pPage, nullptr);
    Entry e;
    Entry unterminated;
    unterminated.name1 = u"ABCDEFGHIJKLMNOPQRSTU";  // fills all 17 units
    // In each case the message is accepted and the page cut to what is usable. A null log text
    // means the log is not checked. Page 0 must give the same label as page 1, s160811 / 4.
    struct Case {
        const char* why;
        uint8_t page;
        uint8_t count;
        std::vector<Entry> entries;
        int32_t lines;
        const char16_t* logged;
        std::u16string label;
    } const cases[] = {
        {"seven announced, two arrived", 1, 7, {e, e}, 2, u"2 arrived whole", u"s160811 / 4"},
        {"seven announced and sent: five shown", 1, 7, {e, e, e, e, e, e, e}, 5, u"a page holds 5", u"s160811 / 4"},
        {"page 0: shown as the first", 0, 1, {e}, 1, u"page 0", u"s160811 / 4"},
        {"an unterminated name keeps its field", 1, 1, {unterminated}, 1, nullptr, u"s160811 / 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        KLogCapture log;
        ASSERT_EQ(Schedule(4, c.page, c.count, c.entries), 0);
        EXPECT_EQ(m_pPage->GetLineCount(), c.lines);
        // The page keeps its own lines beside the list's rows, and the two have to agree in
        // number.
        EXPECT_EQ(m_pPage->GetList()->GetItemCount(), c.lines);
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged)) << log.Dump();
        EXPECT_EQ(Text(m_pPage->GetPageLabel()), c.label);
    }
    // Reads what the last case left on the page, so the unterminated entry must stay at the end of
    // the table. Of its 21 letters the first 17 are kept, and nothing of the second name is drawn
    // in.
    EXPECT_EQ(std::u16string(m_pPage->GetLine(0)->Name1.View()), u"ABCDEFGHIJKLMNOPQ");
    // A payload shorter than its head is dropped and leaves the page.
    CMessageWriter shortHead;
    // One byte of the four-byte head arrives, so there is nothing to show and the line from the
    // last case must remain.
    shortHead.WriteU8(2);
    EXPECT_EQ(Dispatch(76, 3, shortHead), -1);
    EXPECT_EQ(m_pPage->GetLineCount(), 1);
}

TEST_F(CountryWarPageTest, PagingAsksForPagesCountedFromOne) {
    ASSERT_NE(m_pPage, nullptr);
    Entry e;
    // From page 2 of 3 the buttons ask for 1 and 3. At either end the list of messages is empty
    // and the button disabled.
    struct Case {
        const char* why;
        uint8_t page, pageCount;
        std::vector<SSentGameMessage> prev, next;
        int32_t prevState, nextState;
    } const cases[] = {
        {"the first of three", 1, 3, {}, {{2, 76, 3, {2, 0, 0, 0}}}, eButtonState_Disabled, eButtonState_Normal},
        {"the second of three", 2, 3, {{2, 76, 3, {1, 0, 0, 0}}}, {{2, 76, 3, {3, 0, 0, 0}}}, eButtonState_Normal,
         eButtonState_Normal},
        {"the last of three", 3, 3, {{2, 76, 3, {2, 0, 0, 0}}}, {}, eButtonState_Normal, eButtonState_Disabled},
        {"the only one", 1, 1, {}, {}, eButtonState_Disabled, eButtonState_Disabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_EQ(Schedule(c.pageCount, c.page, 1, {e}), 0);
        EXPECT_EQ(m_pPage->GetPrevButton()->m_nButtonState, c.prevState);
        EXPECT_EQ(m_pPage->GetNextButton()->m_nButtonState, c.nextState);
        Sent().Clear();
        // The handler is called directly, past the button's disabled state, so this also shows
        // that the handler itself sends nothing beyond the first or last page.
        m_pPage->GetPrevButton()->m_pfnClickHandler(KPoint{}, KPoint{}, 1);
        EXPECT_EQ(WarSent(), c.prev);
        Sent().Clear();
        m_pPage->GetNextButton()->m_pfnClickHandler(KPoint{}, KPoint{}, 1);
        EXPECT_EQ(WarSent(), c.next);
        // The page's own counter starts at 0 while the messages count from 1, hence the
        // subtraction.
        EXPECT_EQ(m_pPage->GetCurrentPage(), c.page - 1) << "the page changes only with the answer";
    }
}

TEST_F(CountryWarPageTest, ARowClickShowsItsLabelsAndItsLinkAsksForTheCastle) {
    ASSERT_NE(m_pPage, nullptr);
    Entry noGuild;
    Entry guild;
    // Serial 2 in row 1 keeps the serial and the row index apart, so the checks below can tell
    // which of them is used where.
    guild.serial = 2, guild.uid = 0x0000000700000009ull, guild.name1 = u"Hawks";
    ASSERT_EQ(Schedule(1, 1, 2, {noGuild, guild}), 0);
    KListCtrl* list = m_pPage->GetList();
    KOrvanCountryWarPage::ListCtrl_ClickCallback(list, 1);
    // Despite its name this gives the row's index, 1, and not the war's serial, which is 2.
    EXPECT_EQ(m_pPage->GetSelectedCountryWarID(), 1);
    EXPECT_EQ(Text(m_pPage->GetLabel(0)), u"P1 2024/01/05  20:00 ～ 2024/01/05  21:30");
    EXPECT_EQ(Text(m_pPage->GetLabel(4)), u"A Hawks");
    EXPECT_EQ(Text(m_pPage->GetLabel(5)), u"B Wolves");
    // Only the clicked row's link is switched on; the other stays as the schedule made it.
    EXPECT_EQ(m_pPage->GetLinkButtons()[0]->m_nButtonState, eButtonState_Disabled);
    EXPECT_EQ(m_pPage->GetLinkButtons()[1]->m_nButtonState, eButtonState_Normal);
    // The link: no badge of the guild held, so it is asked for.
    Sent().Clear();
    m_pPage->GetLinkButtons()[1]->m_pfnClickHandler(KPoint{}, KPoint{}, 1);
    // The request carries the serial 2 taken from the selected line, then 1 for the badge and a
    // zero version.
    EXPECT_EQ(WarSent(), (std::vector<SSentGameMessage>{{2, 76, 4, {2, 1, 0, 0}}}));
    EXPECT_EQ(m_pPage->GetLineCount(), 0) << "the page is cleared";

    // A war without a guild explains itself and keeps the page.
    ASSERT_EQ(Schedule(1, 1, 2, {noGuild, guild}), 0);
    // The schedule had to be sent again because following the link emptied the page. Row 0 is the
    // war whose guild id is 0.
    KOrvanCountryWarPage::ListCtrl_ClickCallback(m_pPage->GetList(), 0);
    Sent().Clear();
    const size_t before = ChatLines().size();
    m_pPage->OnLink();
    EXPECT_TRUE(WarSent().empty());
    EXPECT_EQ(NewLines(before), std::vector<std::u16string>{S(84098)});
    // Here the player stays on the page, unlike after a request, so another row can be chosen.
    EXPECT_EQ(m_pPage->GetLineCount(), 2);

    // Without a selection nothing is sent, and the page is cleared.
    ASSERT_EQ(Schedule(1, 1, 2, {noGuild, guild}), 0);
    Sent().Clear();
    // The new schedule has dropped the earlier selection: were row 0 still chosen, the link would
    // explain the missing guild and keep both lines.
    m_pPage->OnLink();
    EXPECT_TRUE(WarSent().empty());
    EXPECT_EQ(m_pPage->GetLineCount(), 0);
}

}  // namespace
