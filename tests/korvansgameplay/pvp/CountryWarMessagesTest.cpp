// The country war's messages: every request's bytes, the result codes'
// texts and actions, the brief data, the calendar entries, the castle
// notice, and the pages kept for the windows, read within the payload
// (short or count-inconsistent replies are dropped or cut with a line).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../crafting/ItemOperationTestSupport.h"
#include "KLogCapture.h"
#include "base/SysFunctionManager.h"
#include "guild/GuildManager.h"
#include "pvp/CountryWarManager.h"

namespace {

// Lists the ids that need no special wording: 96 from the first range and 27 from the second, less
// the nine that the fixture gives its own text, which leaves 114. An id must not be in both lists,
// or the table would hold it twice.
std::vector<int> ResultIds() {
    std::vector<int> ids;
    for (int id = 84009; id <= 84104; ++id) ids.push_back(id);
    for (int id = 84350; id <= 84376; ++id) ids.push_back(id);
    // These have texts of their own.
    for (int own : {84068, 84053, 84080, 84054, 84375, 84027, 84028, 84029, 84085})
        ids.erase(std::find(ids.begin(), ids.end(), own));
    return ids;
}

// Holds a war manager that knows a single war, serial 2 named Harbour, with the country war switch
// on. Tests that need a war without a row use another serial.
class CountryWarMessagesTest : public ItemOperationFixture {
protected:
    CountryWarMessagesTest()
        : ItemOperationFixture("countrywar", ResultIds(),
                               {{84068, "eight %d"}, {84053, "sixteen %d"}, {84080, "thirtysix %d"}, {84054, "bid %d"},
                                {84375, "side %s"}, {84027, "Attack"}, {84028, "Defence"}, {84029, "Both"},
                                {84085, "war %s"}, {7134, "Harbour"}}) {
        m_pWars = Singletons().Fresh<CCountryWarManager>();
        SCountryWarListData row;
        // The serial is what messages carry; the name id leads to the text Harbour in the table
        // above.
        row.m_nSerialID = 2;
        row.m_dwNameID = 7134;
        row.m_dwEnabled = 1;
        m_pWars->SetCountryWarListData(row);
        // The handlers look at this switch: with it off, the brief data is accepted but not
        // stored.
        Switches().Set(FO_ENABLECOUNTRYWAR, 1);
    }
    // Sends one result code and returns just the chat lines it added. The dispatch's own return
    // value is dropped, so a test that cares about a refused code has to call Dispatch itself.
    std::vector<std::u16string> Result(uint8_t code, uint32_t argument) {
        const size_t before = ChatLines().size();
        Dispatch(76, 0, SCountryWarResult{code, argument});
        return NewLines(before);
    }
    // Dispatches the payload without its last 'cut' bytes.
    int DispatchCut(uint8_t sub, const CMessageWriter& w, size_t cut) {
        CMessageWriter shorter;
        // The cast keeps the subtraction signed, so a cut longer than the payload gives an empty
        // message and not a huge loop bound.
        for (int i = 0; i < w.Length() - int(cut); ++i) shorter.WriteU8(w.Data()[i]);
        return Dispatch(76, sub, shorter);
    }
    // Gives a list row in which only the id and the name vary; the recruit and the participation
    // page both use this row format.
    static SCountryWarPlayerEntry Player(uint64_t uid, const std::u16string& name) {
        SCountryWarPlayerEntry e;
        e.qwPlayerUID = uid;
        e.strName = name;
        e.strGuild = u"Lions";
        e.byLevel = 40;
        return e;
    }
    CCountryWarManager* m_pWars = nullptr;
};

TEST_F(CountryWarMessagesTest, EveryRequestGoesToTheCentreServerWithItsBytes) {
    // The payloads show the wire layout: numbers go low byte first and the rest is filled with
    // zeros to a multiple of four bytes. The bid 0x01020304 with 2 and 1 becomes 4, 3, 2, 1, 2, 1,
    // 0, 0, and the castle request's 0x0203 becomes 3, 2.
    struct Case {
        const char* what;
        int (*send)(CCountryWarManager*);
        uint8_t sub;
        std::vector<uint8_t> payload;
    } const cases[] = {
        {"join", [](CCountryWarManager* w) { return w->C2CSRequestJoinAtkDefSide(2, 3); }, 1, {2, 3, 0, 0}},
        {"bid", [](CCountryWarManager* w) { return w->C2CSRequestBid(0x01020304, 2, 1); }, 2, {4, 3, 2, 1, 2, 1, 0, 0}},
        {"board", [](CCountryWarManager* w) { return w->C2CSRequestUpdateActivityBoardDlg(); }, 3, {1, 0, 0, 0}},
        {"castle", [](CCountryWarManager* w) { return w->C2CSRequestUpdateAttackCastleDlg(1, 0, 0x0203); }, 4,
         {1, 0, 3, 2}},
        {"recruit", [](CCountryWarManager* w) { return w->C2CSRequestUpdateRecruitList(3, 2, 1); }, 6, {3, 2, 1, 0}},
        {"participation", [](CCountryWarManager* w) { return w->C2CSRequestUpdateParticipationList(0, 1, 3); }, 7,
         {0, 1, 3, 0}},
        {"choose", [](CCountryWarManager* w) { return w->C2CSRequestUpdateSinglePlayerInfo(0x0807060504030201ull, 2, 1); },
         8, {1, 2, 3, 4, 5, 6, 7, 8, 2, 1, 0, 0, 0, 0, 0, 0}},
        {"bid window", [](CCountryWarManager* w) { return w->C2CSRequestUpdateBidDlg(3); }, 9, {3, 0, 0, 0}},
        {"enter", [](CCountryWarManager* w) { return w->C2CSRequestEnterScene(1); }, 10, {1, 0, 0, 0}},
        {"clear", [](CCountryWarManager* w) { return w->C2CSRequestClearViewRecruitPagePlayerUID(); }, 14, {0, 0, 0, 0}},
        {"defence", [](CCountryWarManager* w) { return w->C2CSRequestDefOpenRecruit(2, 3); }, 15, {2, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        // The list is emptied for each case, so comparing it whole also proves that the request
        // sent exactly one message.
        Sent().Clear();
        EXPECT_EQ(c.send(m_pWars), 0) << c.what;
        EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 76, c.sub, c.payload}})) << c.what;
    }
}

TEST_F(CountryWarMessagesTest, ResultCodesShowTheirTextsAndArguments) {
    // An empty list of lines means the code must stay silent. Code 34 turns its argument into a
    // side name, so 2 gives Defence, while 9 has no name and leaves the text's %s empty.
    struct Case {
        uint8_t code;
        uint32_t argument;
        std::vector<std::u16string> lines;
    } const cases[] = {
        {0, 0, {S(84013)}},  {1, 0, {S(84014)}},  {3, 0, {S(84046)}},  {4, 0, {S(84009)}},
        {7, 0, {S(84012)}},  {8, 5, {u"eight 5"}}, {9, 0, {S(84047)}},  {11, 0, {S(84066)}},
        {12, 0, {S(84049)}}, {15, 0, {S(84052)}}, {16, 7, {u"sixteen 7"}}, {18, 0, {S(84055)}},
        {28, 0, {S(84065)}}, {29, 0, {S(84069)}}, {30, 0, {S(84092)}}, {32, 0, {S(84373)}},
        {34, 2, {u"side Defence"}}, {34, 9, {u"side "}}, {35, 0, {S(84376)}}, {36, 4, {u"thirtysix 4"}},
        {38, 0, {S(84082)}}, {40, 0, {S(84086)}}, {45, 0, {S(84091)}}, {46, 0, {S(84102)}},
        {47, 0, {S(84093)}}, {55, 0, {S(84101)}}, {57, 0, {S(84103)}}, {58, 0, {S(84104)}},
        {59, 0, {S(84103)}}, {56, 1, {}},         {31, 3, {}},         {39, 3, {}},
        {60, 0, {}},         {255, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Result(c.code, c.argument), c.lines) << int(c.code);
    // Every code below 60 but the two questions and the brief index shows
    // exactly one line.
    for (int code = 0; code < 60; ++code) {
        if (code == 31 || code == 39 || code == 56) continue;
        // This also covers the codes that have no row in the table above, such as 2 and 6, for
        // which only the number of lines is checked.
        EXPECT_EQ(Result(uint8_t(code), 1).size(), 1u) << code;
    }
    // An unknown code is not only silent but refused, which Result cannot show because it ignores
    // the return value.
    EXPECT_EQ(Dispatch(76, 0, SCountryWarResult{60, 0}), -1);
    // Joining a side turns the apply buttons off.
    m_pWars->m_CastleInfo.byJoinedSide = 0;
    // The field was set back to 0 first because the loop above has already sent code 5.
    Result(5, 0);
    EXPECT_EQ(m_pWars->m_CastleInfo.byJoinedSide, 1);
}

TEST_F(CountryWarMessagesTest, TheBriefDataAndItsIndexFollowTheirMessages) {
    // Both arrays end up in one list of guild ids, the second starting at place 3: aqwFirst[1] is
    // found at 1 and aqwSecond[1] at 3 + 1 = 4.
    SCountryWarBrief brief;
    brief.aqwFirst[1] = 11;
    brief.aqwSecond[1] = 22;
    ASSERT_EQ(Dispatch(76, 16, brief), 0);
    EXPECT_EQ(m_pWars->m_aqwLeadingGuildIds[1], 11u);
    EXPECT_EQ(m_pWars->m_aqwLeadingGuildIds[4], 22u);
    struct Case {
        uint32_t argument;
        int32_t index;
    } const cases[] = {{1, 1}, {2, 2}, {3, -1}, {0, 0}, {0xFFFFFFFF, -1}};
    // Code 56 carries the country index: 0 to 2 are taken as they are and anything else becomes
    // -1. The 0 after the 3 shows that a good index replaces a bad one.
    for (const Case& c : cases) {
        Result(56, c.argument);
        EXPECT_EQ(m_pWars->m_nCountryIndex, c.index) << c.argument;
    }
    // A short brief is dropped; with the switch off nothing is copied.
    KLogCapture log;
    CMessageWriter w;
    brief.Write(w);
    // One missing byte is enough for the whole brief to be refused.
    EXPECT_EQ(DispatchCut(16, w, 1), -1);
    Switches().Set(FO_ENABLECOUNTRYWAR, 0);
    brief.aqwFirst[1] = 99;
    // The message still counts as handled with the switch off, so the proof lies in the stored id,
    // which stays 11 and does not become 99.
    ASSERT_EQ(Dispatch(76, 16, brief), 0);
    EXPECT_EQ(m_pWars->m_aqwLeadingGuildIds[1], 11u);
}

TEST_F(CountryWarMessagesTest, CalendarTimingsShowTheirTextsAndBadTimingsAreDropped) {
    // Timings 1 and 2 are passed on as guild memos, so this test needs a guild manager besides the
    // war manager.
    Singletons().Fresh<CGuildManager>();
    // One entry serves the whole test; each step changes only the timing or the serial. The year
    // counts from 1900, so 126 is shown as 2026.
    SCountryWarCalendar entry;
    entry.strGuild = u"Lions";
    entry.bySerialID = 2;
    entry.byTiming = 1;
    entry.byYear = 126;
    entry.byMonth = 0;  // as it comes
    entry.byDay = 5;
    entry.byHour = 20;
    entry.byMinute = 30;
    entry.dwAmount = 900;
    // Timings 1 and 2 become guild memos (26/59) of kind 16: the memo's
    // text, zero-terminated, is the last part of the request.
    struct Memo {
        uint8_t timing;
        std::u16string text;
    } const memos[] = {
        {1, u"Lions" + S(84351) + u"2026" + S(84352) + u"0" + S(84353) + u"5" + S(84354) + u"900" + S(84355)},
        {2, S(84357) + u"2026" + S(84358) + u"0" + S(84359) + u"5" + S(84360)},
    };
    for (const Memo& memo : memos) {
        // The list must be empty here, as the checks below take the memo from its first place.
        Sent().Clear();
        entry.byTiming = memo.timing;
        ASSERT_EQ(Dispatch(76, 5, entry), 0);
        ASSERT_EQ(Sent().Sent().size(), 1u) << int(memo.timing);
        const SSentGameMessage& sent = Sent().Sent()[0];
        EXPECT_EQ(sent.mainType, 26);
        // The added zero is a real character of the string, so it is counted in the lengths and
        // compared with the rest.
        const std::u16string terminated = memo.text + u'\0';
        // This has to stop the test on failure: the next lines take seven bytes from the front and
        // subtract the text's size from an unsigned length.
        ASSERT_GE(sent.payload.size(), 7u + terminated.size() * 2);
        // The memo's head holds the full year low byte first, 0x07EA = 2026, then month 0, day 5,
        // 20:30 and the kind, 16.
        EXPECT_EQ((std::vector<uint8_t>(sent.payload.begin(), sent.payload.begin() + 7)),
                  (std::vector<uint8_t>{0xEA, 0x07, 0, 5, 20, 30, 16}));
        std::u16string text;
        // The text is read from the payload's end backwards by its known length, so the test does
        // not depend on what stands between head and text. Each character is two bytes, the low
        // one first.
        for (size_t at = sent.payload.size() - terminated.size() * 2; at + 1 < sent.payload.size(); at += 2)
            text += char16_t(sent.payload[at] | sent.payload[at + 1] << 8);
        EXPECT_EQ(text, terminated) << int(memo.timing);
    }
    // Timing 4 sends no memo but writes a chat line, putting the war's name into text 84085:
    // serial 2 leads to Harbour.
    entry.byTiming = 4;
    size_t before = ChatLines().size();
    ASSERT_EQ(Dispatch(76, 5, entry), 0);
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{u"war Harbour"}));
    // Timing 3 also ends in the chat, with a fixed text that does not name the war.
    entry.byTiming = 3;
    before = ChatLines().size();
    ASSERT_EQ(Dispatch(76, 5, entry), 0);
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{S(84376)}));
    // No row for the war: only the debug line, when debug lines are on.
    DebugLevel().Show(true);
    // Only serial 2 was registered, so serial 5 finds no row and has no name to show.
    entry.bySerialID = 5;
    entry.byTiming = 4;
    before = ChatLines().size();
    ASSERT_EQ(Dispatch(76, 5, entry), 0);
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{u"Debug: CS2CResultUpdateGuildCalender NULL 3",
                                                              u"Debug: eCountryWar_Command_UpdateGuildCalender"}));
    // A timing outside the known ones is refused, whereas a known timing with an unknown war above
    // still counted as handled.
    entry.byTiming = 9;
    EXPECT_EQ(Dispatch(76, 5, entry), -1);
    CMessageWriter w;
    entry.Write(w);
    EXPECT_EQ(DispatchCut(5, w, 5), -1);
}

TEST_F(CountryWarMessagesTest, TheCastleNoticeAsksForTheCastleWithTheBadgeWanted) {
    // The first field is not zero here, so the notice leads to request 76/4 for serial 2. The 1
    // asks for the badge as well, and the last two bytes are the 16-bit badge version, 0 as none
    // is held.
    ASSERT_EQ(Dispatch(76, 13, SCountryWarCastleNotice{0x44, 2}), 0);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 76, 4, {2, 1, 0, 0}}})) << "no badge held";
    const size_t before = ChatLines().size();
    // With the first field 0 there is no castle request to see: the player gets an explaining line
    // and a view request is queued.
    ASSERT_EQ(Dispatch(76, 13, SCountryWarCastleNotice{0, 2}), 0);
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{S(84098)}));
    // Checked before the next line, which indexes with the count less one.
    ASSERT_FALSE(m_Main.m_vecNpcFuncViewRequest.Count() == 0);
    EXPECT_EQ(m_Main.m_vecNpcFuncViewRequest[m_Main.m_vecNpcFuncViewRequest.Count() - 1],
              (KPlayerBase::SNpcFuncViewRequest{2, 0x40, 0}));
}

TEST_F(CountryWarMessagesTest, PagesAreKeptWithinThePayloadAndBadOnesLogged) {
    KLogCapture log;
    // The activity board: nine entries announced, six sent: five kept.
    CMessageWriter board;
    // The last number is the announced row count. It is larger than both the rows that follow and
    // the page, so the test shows that the smallest of the three decides.
    SCountryWarBoardHead{2, 1, 9}.Write(board);
    for (int i = 0; i < 6; ++i) {
        SCountryWarActivityEntry e;
        e.bySerialID = uint8_t(1 + i % 3);
        e.strFirstGuild = std::u16string(17, u'g');  // fills its field: cut there
        e.Write(board);
    }
    // Too many announced rows do not make the message fail; the surplus is dropped and logged.
    ASSERT_EQ(Dispatch(76, 3, board), 0);
    ASSERT_EQ(m_pWars->m_ActivityBoard.entries.size(), 5u);
    EXPECT_EQ(m_pWars->m_ActivityBoard.entries[0].strFirstGuild, std::u16string(17, u'g'));
    EXPECT_TRUE(log.Contains(u"76/3 announces 9 rows, a page holds 5")) << log.Dump();

    // The rows kept are the smallest of the announced number, the rows that arrived whole and the
    // page's twelve. Four rows sent with ten bytes cut leave the fourth incomplete, so three are
    // kept. With 200 announced and 13 sent both limits apply, and the line expected is the one
    // about the page.
    struct Case {
        const char* why;
        uint8_t sub;
        uint8_t announced;
        int sent;
        size_t cut;
        size_t kept;
        const char16_t* line;
    } const cases[] = {
        {"recruit rows as announced", 6, 3, 3, 0, 3, nullptr},
        {"recruit rows past twelve", 6, 14, 14, 0, 12, u"76/6 announces 14 rows, a page holds 12"},
        {"recruit rows past the payload", 6, 4, 4, 10, 3, u"76/6 announces 4 rows, 3 arrived whole"},
        {"participation rows past twelve", 7, 200, 13, 0, 12, u"76/7 announces 200 rows, a page holds 12"},
        {"participation rows past the payload", 7, 2, 1, 0, 1, u"76/7 announces 2 rows, 1 arrived whole"},
    };
    for (const Case& c : cases) {
        CMessageWriter w;
        // The two messages differ in their heads only; the rows after them are the same.
        if (c.sub == 6) {
            SCountryWarRecruitHead head;
            head.wMaximum = 10;
            head.byRowCount = c.announced;
            head.Write(w);
        } else {
            SCountryWarParticipationHead head;
            head.byRowCount = c.announced;
            head.Write(w);
        }
        for (int i = 0; i < c.sent; ++i) Player(uint64_t(i + 1), u"Ann").Write(w);
        // A capture of its own for each case keeps a line logged by an earlier case from
        // satisfying this one.
        KLogCapture caseLog;
        ASSERT_EQ(DispatchCut(c.sub, w, c.cut), 0) << c.why;
        const size_t kept = c.sub == 6 ? m_pWars->m_RecruitPage.rows.size() : m_pWars->m_ParticipationPage.rows.size();
        EXPECT_EQ(kept, c.kept) << c.why;
        // Without an expected line nothing is said about the log, so the first case does not prove
        // that it stayed empty.
        if (c.line) EXPECT_TRUE(caseLog.Contains(c.line)) << c.why << caseLog.Dump();
    }
    // Heads cut short are dropped.
    CMessageWriter head;
    SCountryWarRecruitHead{}.Write(head);
    EXPECT_EQ(DispatchCut(6, head, 1), -1);
    // The same holds for the activity board, here with no bytes at all.
    EXPECT_EQ(Dispatch(76, 3, CMessageWriter{}), -1);
}

TEST_F(CountryWarMessagesTest, TheCastleDataIsCheckedAndTheBidTimeShowsTheMonthAsSent) {
    KLogCapture log;
    SCountryWarCastleInfo info;
    // Serial 2 is stored under index 1, one less than the serial, as the checks below show.
    info.bySerialID = 2;
    info.byCastleLevel = 9;
    info.strFirstGuild = u"Lions";
    info.abyBadge[0] = 7;
    info.byBadgeVersion = 3;
    CMessageWriter w;
    info.Write(w);
    // The size is fixed here because the next checks rely on it: 1901 payload bytes and four more
    // of message head make the 1905 named below.
    ASSERT_EQ(w.Length(), 1901);
    EXPECT_EQ(DispatchCut(4, w, 1), -1) << "under 1905 message bytes";
    EXPECT_TRUE(log.Contains(u"payload of 1900 bytes, 1901 needed")) << log.Dump();
    ASSERT_EQ(Dispatch(76, 4, w), 0);
    EXPECT_EQ(m_pWars->m_nCastleIndex, 1);
    EXPECT_EQ(m_pWars->m_CastleInfo.strFirstGuild, u"Lions");
    EXPECT_EQ(m_pWars->m_CastleInfo.abyBadge[0], 7);
    // The level is stored as sent, 9, and limited to five stars only when it is turned into a
    // picture, which also writes the log line.
    EXPECT_EQ(CCountryWarManager::CastleStars(m_pWars->m_CastleInfo.byCastleLevel), 5);
    EXPECT_TRUE(log.Contains(u"castle level 9, drawn as 5 stars")) << log.Dump();
    // Serial 4: only the castle level is taken.
    info.bySerialID = 4;
    info.byCastleLevel = 3;
    info.strFirstGuild = u"Bears";
    CMessageWriter other;
    info.Write(other);
    EXPECT_EQ(Dispatch(76, 4, other), -1);
    EXPECT_EQ(m_pWars->m_CastleInfo.byCastleLevel, 3);
    EXPECT_EQ(m_pWars->m_CastleInfo.strFirstGuild, u"Lions");
    EXPECT_EQ(m_pWars->m_nCastleIndex, 1);
    // 76/15 result 0 opens the defence recruitment.
    ASSERT_EQ(Dispatch(76, 15, SCountryWarDefOpen{0, 1}), 0);
    // The second field is the result, and 1 there means the request did not succeed, so the
    // recruitment stays closed although the message was handled.
    EXPECT_EQ(m_pWars->m_CastleInfo.byDefRecruitOpened, 0);
    ASSERT_EQ(Dispatch(76, 15, SCountryWarDefOpen{0, 0}), 0);
    EXPECT_EQ(m_pWars->m_CastleInfo.byDefRecruitOpened, 1);

    // The bid window prints the month byte unchanged; the castle window's
    // times add one.
    ASSERT_EQ(Dispatch(76, 9, SCountryWarBidWindow{126, 0, 5, 20, 30, 77, 2}), 0);
    // Month 0 stays 00 in this text, while the year still gets its 1900 added.
    EXPECT_EQ(m_pWars->m_strBidCloseTime.View(), u"2026/00/05  20:30");
    EXPECT_EQ(m_pWars->m_BidWindow.dwValue, 77u);
    // The last argument is added to the month before printing: 0 + 1 gives 01. The bid window's
    // text above corresponds to adding 0.
    EXPECT_EQ(CCountryWarManager::FormatWarTime(126, 0, 5, 20, 30, 1).View(), u"2026/01/05  20:30");
    // 76/2 shows the amount.
    const size_t before = ChatLines().size();
    ASSERT_EQ(Dispatch(76, 2, SCountryWarBidResult{500}), 0);
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{u"bid 500"}));
    // The amount is kept as well as shown, so it can be read after the chat line.
    EXPECT_EQ(m_pWars->m_nLastBidAmount, 500);
}

}  // namespace
