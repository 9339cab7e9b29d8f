// The sign-in (79), every-day (85) and play-time (84) messages: what each
// handler stores and shows, the requests' bytes, and bad input (short or
// count-inconsistent payloads, flag ids past the set, unknown subs) dropped
// with a log line and nothing applied.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../chat/ChatLinesSupport.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "activity/CheckPassTimeManager.h"
#include "activity/PlayerActivityState.h"
#include "core/EngineSettings.h"
#include "activity/EveryDayActivityManager.h"
#include "activity/SignManager.h"
#include "base/SysFunctionManager.h"

namespace {

// A sign-in record's 20-byte head.
std::vector<uint8_t> SignHead(uint16_t a, uint16_t b, uint16_t c, uint16_t entries, uint8_t signedToday,
                              uint8_t noticeOnly) {
    // Byte layout: three date bytes and a zero, a 32-bit value sent low byte first (read back as
    // 0x12345678), four 16-bit numbers, two flag bytes and two zeros, 4 + 4 + 8 + 4 = 20. The
    // entry count is written as given and not derived from what AddEntry appends, so a caller can
    // make the two disagree on purpose.
    std::vector<uint8_t> v = {126, 11, 30, 0, 0x78, 0x56, 0x34, 0x12};
    // Low byte first: an entry count of 500 goes in as 0xF4, 0x01.
    for (uint16_t u : {a, b, c, entries}) v.insert(v.end(), {uint8_t(u), uint8_t(u >> 8)});
    v.insert(v.end(), {signedToday, noticeOnly, 0, 0});
    return v;
}

// Appends one four-byte entry: the flag id low byte first, the value (1 sets the flag, 0 clears
// it) and a zero. The head's entry count is not touched, so the caller has to keep it in step.
void AddEntry(std::vector<uint8_t>& v, uint16_t flag, uint8_t value) {
    v.insert(v.end(), {uint8_t(flag), uint8_t(flag >> 8), value, 0});
}

// gtest builds a new fixture per test, so a test starts with a new player and managers. The
// main-player pointer refers to this player, which lets the tests read what the handlers stored
// straight from m_Player.
class ActivityDataMessagesTest : public ChatLinesFixture {
protected:
    ActivityDataMessagesTest()
        : m_pPlayerPawn(std::make_unique<KPlayerBase>()), m_Player(*m_pPlayerPawn),
          m_MainPlayer(KPlayerBase::s_pMainPlayer, m_pPlayerPawn.get()) {
        // Every message of these handlers reads "#<id>".
        std::vector<int> ids = {2915, 5014, 18075, 19452};  // 5014: the account-service table names it
        // These ids cover the sign-in messages 40001 to 40013; the other ones in the list are
        // needed by the every-day tests and by the table loading.
        for (int id = 40001; id <= 40013; ++id) ids.push_back(id);
        std::string base, texts;
        for (int id : ids) {
            base += std::to_string(id) + "\tx\t0\t4\n";
            texts += std::to_string(id) + "\t#" + std::to_string(id) + "\n";
        }
        // Both tables must be set and written to the tree before Init() below reads them, or the
        // handlers would have no texts to show.
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        m_Tables.Write(m_Tree);
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        EXPECT_EQ(m_pStrings->Init(), 0);
        // The sign messages are handled only while this switch is on; the result-code test turns
        // it off to check that.
        Switches().Set(FO_ENABLESIGN, 1);
        Switches().Set(FO_ENABLEGAMEACTIVESYSTEM, 1);
        m_pSign = Singletons().Fresh<CSignManager>();
        m_pDays = Singletons().Fresh<CEveryDayActivityManager>();
        // TakeLines() hands over the shown lines and empties the list, so whatever setup printed
        // cannot turn up in a test's first comparison.
        TakeLines();
    }
    // Flags are packed eight to a byte, lowest bit first: id 9 is byte 1, bit 1 (0x02), and id 807
    // is byte 100, bit 7 (0x80). There is no range check, so pass ids 0 to 1023 only.
    bool Flag(int id) const { return (m_Player.ActivityState().m_abySignFlag[id >> 3] >> (id & 7)) & 1; }

    // Declaration order matters here: the pawn is built before the reference and the scope that
    // use it, and destroyed after them, so the main-player pointer is put back before the pawn is
    // freed.
    std::unique_ptr<KPlayerBase> m_pPlayerPawn;
    KPlayerBase& m_Player;
    ValueScope<KPlayerBase*> m_MainPlayer;
    CSignManager* m_pSign = nullptr;
    CEveryDayActivityManager* m_pDays = nullptr;
};

TEST_F(ActivityDataMessagesTest, SignUpdatesSetAndClearFlagsAndTheWholeRecordReplacesThem) {
    m_Player.ActivityState().m_abySignFlag[1] = 0x02;  // flag 9 set
    m_Player.ActivityState().m_abySignFlag[100] = 0x80;  // flag 807 set
    std::vector<uint8_t> update = SignHead(3, 2, 1, 2, 1, 0);
    AddEntry(update, 5, 1);
    AddEntry(update, 9, 0);
    ASSERT_EQ(DispatchBytes(79, 1, update), 0);
    EXPECT_TRUE(Flag(5));
    EXPECT_FALSE(Flag(9));
    EXPECT_TRUE(Flag(807)) << "flags not named stay";
    EXPECT_EQ(m_Player.ActivityState().m_wSignCountA, 3);
    EXPECT_EQ(m_Player.ActivityState().m_wSignCountB, 2);
    EXPECT_EQ(m_Player.ActivityState().m_wSignCountC, 1);
    EXPECT_EQ(m_Player.ActivityState().m_dwSignExtra, 0x12345678u);
    EXPECT_EQ(std::vector<uint8_t>(m_Player.ActivityState().m_abyLastSignDate, m_Player.ActivityState().m_abyLastSignDate + 3),
              (std::vector<uint8_t>{126, 11, 30}));

    // 79/2: the 128 bytes replace every flag, its entry count ignored.
    std::vector<uint8_t> all = SignHead(9, 8, 7, 500, 0, 0);
    // Setting the first bit of byte 0 and the last bit of byte 127 marks flags 0 and 1023, the two
    // ends of the set, so a copy that is shifted or too short would show.
    for (int i = 0; i < 128; ++i) all.push_back(uint8_t(i == 0 ? 0x01 : i == 127 ? 0x80 : 0));
    ASSERT_EQ(DispatchBytes(79, 2, all), 0);
    for (int id : {0, 1023}) EXPECT_TRUE(Flag(id)) << id;
    // Both flags were still set after the first update, so finding them clear proves the record
    // replaces the set and is not merged into it.
    for (int id : {5, 807}) EXPECT_FALSE(Flag(id)) << id;
    EXPECT_EQ(m_Player.ActivityState().m_wSignCountA, 9);
    EXPECT_EQ(m_Player.ActivityState().m_wSignCountC, 7);
}

TEST_F(ActivityDataMessagesTest, BadSignRecordsAreDroppedWithALineAndNothingApplied) {
    std::vector<uint8_t> twoNamedOneSent = SignHead(3, 2, 1, 2, 0, 0);
    AddEntry(twoNamedOneSent, 5, 1);
    // The good entry comes before the bad one. Flag 5 must still stay clear, so the ids have to be
    // checked before any entry is applied.
    std::vector<uint8_t> pastTheSet = SignHead(3, 2, 1, 2, 0, 0);
    AddEntry(pastTheSet, 5, 1);
    AddEntry(pastTheSet, 1024, 1);
    std::vector<uint8_t> shortAll = SignHead(3, 2, 1, 0, 0, 0);
    // 20 + 127 = 147 bytes, one short of a full set. The 0xFF fill would set flag 5 if the handler
    // copied even a part of it.
    shortAll.resize(shortAll.size() + 127, 0xFF);
    struct Case {
        const char* why;
        uint8_t sub;
        std::vector<uint8_t> payload;
        const char16_t* line;
    } const cases[] = {
        {"a head cut short", 1, std::vector<uint8_t>(19, 1), u"19"},
        {"entries past the payload", 1, twoNamedOneSent, u"2 entries, the payload holds 1"},
        {"a flag id past the set", 1, pastTheSet, u"flag id 1024 outside 0-1023"},
        {"a flag set cut short", 2, shortAll, u"147"},
        {"an empty result", 0, {}, u"ProcessSignCommand"},
        {"an unknown sub command", 5, {1, 2, 3, 4}, u"ProcessSignCommand() byCmdType (=5) OUT OF RANGE"},
    };
    // The player is shared by the cases and not reset between them, so the expected values are the
    // untouched zeros throughout.
    for (const Case& c : cases) {
        KLogCapture log;
        EXPECT_EQ(DispatchBytes(79, c.sub, c.payload), -1) << c.why;
        EXPECT_TRUE(log.Contains(c.line)) << c.why << log.Dump();
        EXPECT_FALSE(Flag(5)) << c.why;
        EXPECT_EQ(m_Player.ActivityState().m_wSignCountA, 0) << c.why;
        EXPECT_EQ(m_Player.ActivityState().m_abySignFlag[127], 0) << c.why;
    }
    // A notice-only update stores nothing either way.
    std::vector<uint8_t> notice = SignHead(3, 2, 1, 1, 0, 1);
    AddEntry(notice, 5, 1);
    EXPECT_EQ(DispatchBytes(79, 1, notice), 0);
    EXPECT_FALSE(Flag(5));
    EXPECT_EQ(m_Player.ActivityState().m_wSignCountA, 0);
    // Without a main player nothing is stored.
    ValueScope<KPlayerBase*> none(KPlayerBase::s_pMainPlayer, nullptr);
    // This record is well formed, which leaves the missing player as the reason for the -1.
    std::vector<uint8_t> update = SignHead(3, 2, 1, 1, 0, 0);
    AddEntry(update, 5, 1);
    KLogCapture log;
    EXPECT_EQ(DispatchBytes(79, 1, update), -1);
    EXPECT_TRUE(log.Contains(u"no main player")) << log.Dump();
}

TEST_F(ActivityDataMessagesTest, SignResultCodesShowTheirMessages) {
    // The mapping is not one fixed offset: codes 0, 1, 6 and 7 give 40001 + code, codes 9, 10 and
    // 12 give 40000 + code, and 8 jumps to 40013.
    const std::pair<uint8_t, const char16_t*> cases[] = {
        {0, u"#40001"}, {1, u"#40002"}, {6, u"#40007"}, {7, u"#40008"}, {8, u"#40013"},
        {9, u"#40009"}, {10, u"#40010"}, {12, u"#40012"},
    };
    for (uint8_t sub : {0, 3, 4})
        for (const auto& [code, text] : cases) {
            // The casts make a failure print numbers; a uint8_t would be streamed as a character.
            EXPECT_EQ(DispatchBytes(79, sub, {code}), 0) << int(sub) << "/" << int(code);
            EXPECT_EQ(TakeLines(), std::vector<std::u16string>{text}) << int(sub) << "/" << int(code);
        }
    // Code 13 shows nothing: the result handler answers -1, the claim and
    // sign answers 0.
    EXPECT_EQ(DispatchBytes(79, 0, {13}), -1);
    EXPECT_EQ(DispatchBytes(79, 3, {13}), 0);
    EXPECT_EQ(DispatchBytes(79, 4, {200}), 0);
    EXPECT_TRUE(TakeLines().empty());
    // With the switch off the messages are not handled.
    Switches().Set(FO_ENABLESIGN, 0);
    DispatchBytes(79, 0, {0});
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(ActivityDataMessagesTest, SignAndEveryDayRequestsHaveTheirBytes) {
    Sent().Clear();
    EXPECT_EQ(m_pSign->C2GSUpdateAllSignData(), 0);
    // Two different bytes make the order visible: 0x0304 must go out as 4, 3.
    EXPECT_EQ(m_pSign->C2GSGetSignPrize(0x0304), 0);
    EXPECT_EQ(m_pSign->C2GSProcSign(7), 0);
    EXPECT_EQ(m_pDays->C2GSUpdateAllData(), 0);
    EXPECT_EQ(m_pDays->C2GSExchangeItem(2), 0);
    // Comparing the whole list also fixes the order of the requests and rules out extra ones.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 79, 2, {0, 0, 0, 0}},
                                                            {3, 79, 3, {4, 3, 0, 0}},
                                                            {3, 79, 4, {7, 0, 0, 0}},
                                                            {3, 85, 0, std::vector<uint8_t>(44, 0)},
                                                            {3, 85, 2, {2, 0, 0, 0}}}));
}

TEST_F(ActivityDataMessagesTest, EveryDayRepliesFillTheStateAndShowTheExchangeResult) {
    // The total is 30 + 1 * 256 = 286; the two 0xEE bytes are filler that no expected value
    // includes.
    std::vector<uint8_t> all = {30, 1, 0xEE, 0xEE};
    // Ten pairs of count i and added 2 * i bring the payload to 4 + 10 * 4 = 44 bytes.
    for (int i = 0; i < 10; ++i) all.insert(all.end(), {uint8_t(i), 0, uint8_t(2 * i), 0});
    ASSERT_EQ(DispatchBytes(85, 1, all), 0);
    const SEveryDayActivityState& state = m_pDays->State();
    EXPECT_EQ(state.m_wTotal, 286);
    EXPECT_EQ(state.m_awCount[9], 9);
    EXPECT_EQ(state.m_awAdded[4], 8);
    EXPECT_TRUE(state.m_bFilled);

    // Exchange results: the total always, the message by code (1 and 3
    // share one, code 7 none).
    struct Case {
        uint8_t code;
        std::vector<std::u16string> lines;
    } const cases[] = {
        {0, {u"#18075"}}, {1, {u"#19452"}}, {2, {u"#2915"}}, {3, {u"#19452"}}, {7, {}},
    };
    // The total changes for every case (201 up to 205), so a handler that skipped storing it for
    // some code, such as the silent 7, would leave the previous number and fail.
    uint16_t total = 200;
    for (const Case& c : cases) {
        ++total;
        ASSERT_EQ(DispatchBytes(85, 3, {uint8_t(total), uint8_t(total >> 8), c.code}), 0) << int(c.code);
        EXPECT_EQ(state.m_wTotal, total) << int(c.code);
        EXPECT_EQ(TakeLines(), c.lines) << int(c.code);
    }
    EXPECT_EQ(state.m_awCount[9], 9) << "an exchange keeps the counts";

    // Short replies and unknown subs are dropped with a line, nothing applied.
    struct Bad {
        const char* why;
        uint8_t sub;
        std::vector<uint8_t> payload;
        const char16_t* line;
    } const bad[] = {
        {"an all-data reply of 43 bytes", 1, std::vector<uint8_t>(43, 0), u"43"},
        {"an exchange result of 2 bytes", 3, {0, 0}, u"CEveryDayActivityManager::ProcessEveryDayActivityCommand"},
        {"an unknown sub command", 5, {0, 0, 0}, nullptr},
    };
    for (const Bad& b : bad) {
        KLogCapture log;
        EXPECT_EQ(DispatchBytes(85, b.sub, b.payload), -1) << b.why;
        // A null line means the log is not checked for that case.
        if (b.line) EXPECT_TRUE(log.Contains(b.line)) << b.why << log.Dump();
        // The total is still 205 from the last exchange, while the bad payloads hold zeros, so a
        // partly applied reply would show.
        EXPECT_EQ(state.m_wTotal, total) << b.why;
        EXPECT_EQ(state.m_awCount[9], 9) << b.why;
        EXPECT_TRUE(TakeLines().empty()) << b.why;
    }
    // The unknown sub's debug line shows only while debug texts are on.
    DebugLevel().Show(true);
    EXPECT_EQ(DispatchBytes(85, 9, {}), -1);
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{
                               u"Debug：CEveryDayActivityManager::ProcessEveryDayActivityCommand() ERROR byCmdType=9"});
    DebugLevel().Show(false);

    // The daily reset empties the state.
    ASSERT_EQ(DispatchBytes(85, 4, {}), 0);
    EXPECT_EQ(state.m_wTotal, 0);
    EXPECT_EQ(state.m_awCount[9], 0);
    EXPECT_FALSE(state.m_bFilled);
}

TEST_F(ActivityDataMessagesTest, ThePlayTimeReportGoesOutEveryTwoMinutes) {
    ValueScope<int32_t> online(g_bConnectToServer, 1);
    CCheckPassTimeManager* report = Singletons().Fresh<CCheckPassTimeManager>();
    const SSentGameMessage expected{3, 84, 1, {1, 0, 0, 0}};
    // Counts afresh from the sent list at each call, so it stays right after Sent().Clear().
    auto reports = [&] { return std::count(Sent().Sent().begin(), Sent().Sent().end(), expected); };
    Sent().Clear();
    // One-second ticks: the first report on the 120th, the next on the 240th.
    for (int tick = 1; tick <= 240; ++tick) {
        report->Tick(1.0, 0);
        // Checked on every tick, so a report that is early or late by one second stops the test at
        // that tick.
        ASSERT_EQ(reports(), tick >= 240 ? 2 : tick >= 120 ? 1 : 0) << tick;
    }
    // The lambda counts matching messages only; the size shows that nothing else was sent.
    EXPECT_EQ(Sent().Sent().size(), 2u);
    // A sum of exactly 120 s sends; a long gap sends once and drops the surplus.
    struct Case {
        std::vector<double> ticks;
        long sent;
        float left;
    } const cases[] = {
        {{119.5, 0.5}, 1, 0.0f},
        {{130.0}, 1, 0.0f},
        {{400.0, 1.0}, 1, 1.0f},
        {{60.0, 59.0}, 0, 119.0f},
    };
    for (const Case& c : cases) {
        // A new manager is needed per case, since the accumulated seconds would otherwise carry
        // over, such as the 1.0 left by the third case.
        report = Singletons().Fresh<CCheckPassTimeManager>();
        Sent().Clear();
        for (double t : c.ticks) report->Tick(t, 0);
        EXPECT_EQ(reports(), c.sent) << c.ticks.size();
        EXPECT_FLOAT_EQ(report->Accumulated(), c.left);
    }
    // Offline (the tutorial) nothing is counted or sent; back online the
    // count goes on from where it stood.
    report = Singletons().Fresh<CCheckPassTimeManager>();
    Sent().Clear();
    report->Tick(100.0, 0);
    {
        ValueScope<int32_t> offline(g_bConnectToServer, 0);
        for (int tick = 0; tick < 600; ++tick) report->Tick(1.0, 0);
        EXPECT_FLOAT_EQ(report->Accumulated(), 100.0f);
        EXPECT_TRUE(Sent().Sent().empty());
    }
    // 100 + 20 reaches 120 exactly, so one report proves that the 100 seconds survived the offline
    // spell.
    report->Tick(20.0, 0);
    EXPECT_EQ(reports(), 1);
    // The registry's shutdown deletes it: the next session's count starts
    // from 0.
    report->Destroy();
    EXPECT_FALSE(CCheckPassTimeManager::Exists());
}

}  // namespace
