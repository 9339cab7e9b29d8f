// The activity messages (67): what each handler keeps and shows, the
// result and join-code texts, the join checks, the senders' bytes, the
// check before "!ActCmd", and the notify check on an injected game clock.
// Bad input (short or count-inconsistent pages, an unterminated name) is
// dropped with a log line and nothing applied.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../chat/ChatLinesSupport.h"
#include "KLogCapture.h"
#include "activity/ActivityManager.h"
#include "activity/KOrvanActivityBoardDlg.h"
#include "activity/KOrvanTopPanel.h"
#include "base/MapRecords.h"
#include "base/SysFunctionManager.h"
#include "items/RentManager.h"
#include "pawn/KPlayerController.h"
#include "pvp/KOrvanCountdownTimeDlg.h"
#include "team/BattleGroundManager.h"
#include "team/KOrvanBattleGroundFuncDlg.h"

namespace {

// Feeds raw message bytes to the handlers of command 67 and compares what comes out: the chat
// lines, the pages and lists kept by the activity manager, the state of the windows and the bytes
// sent back. The fixture fills the string table with texts that name their own ID, so an expected
// line such as "#3426 42" shows both the string chosen and its argument. TakeLines hands over the
// lines shown since the last call, so a case reads it after each message to keep its lines from
// the next case. Activities 4 and 9, set up once, are what the messages and requests refer to.
// Tests that swap the player's map or controller put the fixture's own back at the end.
constexpr uint32_t kRaceName = 7131;

// Adds strings, switches and two activities to the chat fixture, which supplies the player, the
// window manager and the record of sent messages.
class ActivityMessagesTest : public ChatLinesFixture {
protected:
    ActivityMessagesTest() {
        // Every text reads "#<id>" and its arguments.
        std::vector<std::pair<int, std::string>> rows = {
            {2907, "#2907"},          {3403, "#3403"}, {3404, "#3404 %s %d"}, {3405, "#3405"}, {3406, "#3406"},
            {3407, "#3407"},          {3408, "#3408"}, {3409, "#3409"},       {3412, "#3412"}, {3413, "#3413"},
            {3414, "#3414"},          {3415, "#3415"}, {3416, "#3416"},       {3417, "#3417"}, {3418, "#3418"},
            {3419, "#3419"},          {3421, "#3421"}, {3426, "#3426 %d"},    {3427, "#3427 %d"}, {3428, "#3428"},
            {3449, "#3449"},          {4075, "#4075 %s %s %d/%d"}, {4080, "#4080 %s"}, {5014, ": "}, {kRaceName, "Race"},
            {18332, "#18332"},        {18333, "#18333"}, {18334, "#18334 %d"}, {18337, "#18337"}, {18339, "#18339"},
            {41001, "#41001"},
        };
        // A string needs a row in both tables under the same ID: the base row, and the text row
        // with what is shown.
        std::string base, texts;
        for (const auto& [id, text] : rows) {
            base += std::to_string(id) + "\tx\t0\t4\n";
            texts += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, texts);
        // The files must be written before the string manager below runs Init, since that is when
        // it loads them.
        m_Tables.Write(m_Tree);
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        // EXPECT is used because googletest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_EQ(m_pStrings->Init(), 0);
        // All three switches start on. Tests turn one off to check that its message is dropped or
        // routed differently.
        Switches().Set(FO_ENABLEFOOTHOLDWAR, 1);
        Switches().Set(FO_ENABLESHRINKACTIVITYBTN, 1);
        Switches().Set(FO_ENABLEONLINEREWARD, 1);
        m_pActivities = Singletons().Fresh<CActivityManager>();
        // Activity 4: levels 10-60, Monday 19:00-20:30 and Friday 20:00-21:00,
        // noticed 10 minutes early; activity 9: a guild battle of type 21 with
        // its extra condition.
        SActivityData race;
        // The level bounds 10 and 60 are inclusive, and the join test checks both ends. The lower
        // one also appears in the refusal text, "#18334 10".
        race.m_wActivityID = 4;
        race.m_dwNameStringID = kRaceName;
        race.m_byMinLevel = 10;
        race.m_byMaxLevel = 60;
        race.m_bReleased = 1;
        race.m_bNotifyEnabled = 1;
        race.m_nNotifyMinutes = 10;
        race.m_vecSchedule = {SActivityDay{1, {SActivityTime{19, 0, 20, 30}}}, SActivityDay{5, {SActivityTime{20, 0, 21, 0}}}};
        EXPECT_EQ(m_pActivities->SetActivityData(race), 0);
        // Copied from the race, so it has the same name string and levels: lines about activity 9
        // read "Race" as well.
        SActivityData battle = race;
        battle.m_wActivityID = 9;
        battle.m_nType = 21;
        // With notices off here, activity 4 is the one the notify check can mark.
        battle.m_bNotifyEnabled = 0;
        battle.m_vecSchedule = {SActivityDay{6, {SActivityTime{20, 0, 21, 0}}}};
        EXPECT_EQ(m_pActivities->SetActivityData(battle), 0);
        SActivityExCondition condition;
        condition.m_nActivityID = 9;
        // This limit is the second number of the guild join line, as in "12/16".
        condition.m_nEntryLimit = 16;
        m_pActivities->AddActivityExCon(condition);
        // Comes after both activities are in. Some calls use an activity's place in the list,
        // others its ID: place 0 is activity 4.
        EXPECT_EQ(m_pActivities->RebuildActivityInfo(), 0);
        // Sent low byte first, this becomes 0x92, six zero bytes and 0x30 at the front of several
        // requests.
        m_Player.m_qwObjectId = 0x3000000000000092ull;
        // Byte 6 of the base record is the player's level; 30 lies inside the 10 to 60 of both
        // activities.
        m_Player.m_abyBaseRecord[6] = 30;
        // Drops lines shown during the set-up, so a test starts with none.
        TakeLines();
    }
    CActivityManager* m_pActivities = nullptr;
};

// Builds the payload of an activity list: four head bytes (count, page count 2, a zero, kind) and
// eight bytes per line. 'count' is what the head claims and 'lines' what follows, so the two can
// be made to disagree.
std::vector<uint8_t> InfoPage(uint8_t count, uint8_t kind, int lines) {
    std::vector<uint8_t> v = {count, 2, 0, kind};
    // A line is activity 4, its own index i, line kind 1 and joined count 3, with two-byte numbers
    // low byte first. The index lets a test tell the lines apart.
    for (int i = 0; i < lines; ++i) v.insert(v.end(), {4, 0, uint8_t(i), 0, 1, 3, 0, 0});
    return v;
}

// Builds a prize page whose claimed 'count' may differ from the prizes that follow. A prize ID
// names its place: 100 + 10 * page + i, so the second prize of page 2 is 121.
std::vector<uint8_t> PrizePage(uint8_t kind, uint8_t page, uint8_t pageCount, int prizes, uint8_t count) {
    std::vector<uint8_t> v = {kind, count, page, pageCount};
    for (int i = 0; i < prizes; ++i) {
        SActivityPrize prize;
        prize.wActivityID = 4;
        prize.qwPrizeID = 100u + uint64_t(page) * 10u + uint64_t(i);
        prize.aItems[0] = SActivityPrizeItem{7001, 2};
        CMessageWriter w;
        // The prize writes itself, so the test bytes follow its own layout and need no change here
        // if that layout grows.
        prize.Write(w);
        v.insert(v.end(), w.Data(), w.Data() + w.Length());
    }
    return v;
}

TEST_F(ActivityMessagesTest, ResultTypesAndJoinCodesShowTheirStrings) {
    // Sub command 10 has its code in the first byte and a value from byte 4, low byte first: 0x10,
    // 0x27 is 0x2710, or 10000. Sub command 3 needs just its one code byte, and further bytes are
    // ignored, as the 99s show. Codes without a text are accepted and show nothing.
    struct Case {
        uint8_t sub;
        std::vector<uint8_t> payload;
        std::u16string shown;  // empty: nothing
    } const cases[] = {
        {10, {0, 0, 0, 0, 0, 0, 0, 0}, u"#3403"},
        {10, {2, 0, 0, 0, 0, 0, 0, 0}, u"#3406"},
        {10, {18, 0, 0, 0, 0, 0, 0, 0}, u"#3419"},
        {10, {20, 0, 0, 0, 0, 0, 0, 0}, u"#2907"},
        {10, {21, 0, 0, 0, 42, 0, 0, 0}, u"#3426 42"},
        {10, {22, 0, 0, 0, 0x10, 0x27, 0, 0}, u"#3427 10000"},
        {10, {25, 0, 0, 0, 0, 0, 0, 0}, u"#41001"},
        {10, {3, 0, 0, 0, 0, 0, 0, 0}, u""},
        {10, {19, 0, 0, 0, 0, 0, 0, 0}, u""},
        {10, {24, 0, 0, 0, 0, 0, 0, 0}, u""},
        {3, {3}, u"#18334 %d"},  // shown without arguments
        {3, {4, 99, 99}, u"#3407"},
        {3, {7}, u"#18333"},
        {3, {8}, u"#18332"},
        {3, {10}, u"#18337"},
        {3, {19}, u"#3421"},
        {3, {24}, u"#18339"},
        {3, {28}, u"#18334 %d"},
        {3, {0}, u""},
        {3, {9}, u""},
        {3, {29}, u""},
    };
    for (const Case& c : cases) {
        // A code that shows nothing still answers 0; -1 is kept for messages that cannot be read.
        EXPECT_EQ(DispatchBytes(67, c.sub, c.payload), 0) << int(c.sub) << "/" << int(c.payload[0]);
        const std::vector<std::u16string> lines = TakeLines();
        if (c.shown.empty()) {
            EXPECT_TRUE(lines.empty()) << int(c.sub) << "/" << int(c.payload[0]);
        } else {
            EXPECT_EQ(lines, std::vector<std::u16string>{c.shown}) << int(c.sub) << "/" << int(c.payload[0]);
        }
    }
    // A result shorter than its 8 bytes, a join result without its code.
    KLogCapture log;
    // Five bytes where eight are needed: the code 21 is readable, but nothing is shown from a
    // partial message.
    EXPECT_EQ(DispatchBytes(67, 10, {21, 0, 0, 0, 42}), -1);
    EXPECT_EQ(DispatchBytes(67, 3, {}), -1);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_FALSE(log.Dump().empty());
}

TEST_F(ActivityMessagesTest, AnActivityPageIsKeptForItsBoardPageAndABadOneIsDropped) {
    ASSERT_EQ(DispatchBytes(67, 0, InfoPage(3, 0, 3)), 0);
    // Page 0 is today's list and page 1 the guild's. A message's kind picks the page, and its
    // lines replace those that were there.
    const SActivityInfoPage& today = m_pActivities->GetActivityInfoPage(0);
    ASSERT_EQ(today.vecLines.size(), 3u);
    EXPECT_EQ(today.byPageCount, 2);
    EXPECT_EQ(today.vecLines[2].wInfoIndex, 2);
    EXPECT_EQ(today.vecLines[2].byLineKind, 1);
    EXPECT_EQ(today.vecLines[2].byJoinedCount, 3);
    ASSERT_EQ(DispatchBytes(67, 0, InfoPage(1, 1, 1)), 0);
    EXPECT_EQ(m_pActivities->GetActivityInfoPage(1).vecLines.size(), 1u);
    EXPECT_EQ(m_pActivities->GetActivityInfoPage(0).vecLines.size(), 3u) << "the guild page is its own";
    // The three ways a page can be short: 3 lines claimed with 2 present, the last line one byte
    // short (11 of 12 bytes), and 2 of the 4 head bytes.
    struct Case {
        const char* why;
        std::vector<uint8_t> payload;
    } const cases[] = {
        {"a count past the lines received", InfoPage(3, 0, 2)},
        {"a line cut short", [] {
             std::vector<uint8_t> v = InfoPage(1, 0, 1);
             v.pop_back();
             return v;
         }()},
        {"no head", {1, 2}},
    };
    for (const Case& c : cases) {
        KLogCapture log;
        EXPECT_EQ(DispatchBytes(67, 0, c.payload), -1) << c.why;
        EXPECT_TRUE(log.Contains(u"CActivityManager::ProcessActivityCommand")) << c.why << log.Dump();
        // Still the three lines of the first message: a bad page is refused whole, and the lines
        // that did arrive are not applied.
        EXPECT_EQ(m_pActivities->GetActivityInfoPage(0).vecLines.size(), 3u) << c.why;
    }
    // Kind 2 goes to no page with the foothold war; without it every page is
    // today's.
    EXPECT_EQ(DispatchBytes(67, 0, InfoPage(1, 2, 1)), 0);
    EXPECT_EQ(m_pActivities->GetActivityInfoPage(0).vecLines.size(), 3u);
    Switches().Set(FO_ENABLEFOOTHOLDWAR, 0);
    // Kind 1 would be the guild page, but with the foothold war off its two lines replace today's
    // three.
    EXPECT_EQ(DispatchBytes(67, 0, InfoPage(2, 1, 2)), 0);
    EXPECT_EQ(m_pActivities->GetActivityInfoPage(0).vecLines.size(), 2u);
}

// Every list shows the board, also one of a kind that fills no page.
TEST_F(ActivityMessagesTest, EveryListShowsTheBoardAndAnUnknownKindFillsNoPage) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    // The window has to exist first, since the message shows a board that is already created.
    auto* board = static_cast<KOrvanActivityBoardDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanActivityBoardDlg", 0, 0, 400, 300, 2, 0, 1));
    ASSERT_NE(board, nullptr);
    // Reads switch, kind, then the lines left on each page. With the war on, kinds 0 and 1 fill
    // their own page and 2 or 200 fill none. With it off, kinds 1 and 2 both land on today's page.
    struct Case {
        int32_t foothold;
        uint8_t kind;
        size_t today, guild;  // lines kept afterwards
    } const cases[] = {{1, 0, 2, 0}, {1, 1, 0, 2}, {1, 2, 0, 0}, {1, 200, 0, 0}, {0, 1, 2, 0}, {0, 2, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.foothold << "/" << int(c.kind));
        // Both pages emptied first.
        Switches().Set(FO_ENABLEFOOTHOLDWAR, 1);
        // The switch is on for this step because without it the kind 1 message would empty today's
        // page a second time and leave the guild page as it was.
        ASSERT_EQ(DispatchBytes(67, 0, InfoPage(0, 0, 0)), 0);
        ASSERT_EQ(DispatchBytes(67, 0, InfoPage(0, 1, 0)), 0);
        Switches().Set(FO_ENABLEFOOTHOLDWAR, c.foothold);
        // Hidden before the message, so being visible afterwards must come from the message
        // itself.
        board->ShowWindow(eShow_Hide, 0);
        KLogCapture log;
        EXPECT_EQ(DispatchBytes(67, 0, InfoPage(2, c.kind, 2)), 0);
        EXPECT_TRUE(board->IsVisible());
        EXPECT_EQ(m_pActivities->GetActivityInfoPage(0).vecLines.size(), c.today);
        EXPECT_EQ(m_pActivities->GetActivityInfoPage(1).vecLines.size(), c.guild);
        // The unknown-kind line is expected just when the war is on and the kind is above 1; with
        // it off, such a kind is normal.
        EXPECT_EQ(log.Contains(u"S2CUpdateActivityInfo() list kind"), c.foothold && c.kind > 1) << log.Dump();
    }
}

TEST_F(ActivityMessagesTest, APrizePageFillsItsOwnPositionsOfItsList) {
    // Page 2 into an empty list: positions 6 and 7, the six before empty.
    ASSERT_EQ(DispatchBytes(67, 8, PrizePage(0, 2, 0, 2, 2)), 0);
    EXPECT_EQ(m_pActivities->GetPlayerPrizeCount(), 8);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m_pActivities->GetPlayerPrizeByIndex(i), nullptr) << i;
    ASSERT_NE(m_pActivities->GetPlayerPrizeByIndex(7), nullptr);
    EXPECT_EQ(m_pActivities->GetPlayerPrizeByIndex(7)->qwPrizeID, 121u);
    EXPECT_EQ(m_pActivities->GetPlayerPrizeByIndex(7)->aItems[0], (SActivityPrizeItem{7001, 2}));
    EXPECT_EQ(m_pActivities->m_nPlayerPrizePageCount, 1) << "page count 0 reads 1";
    // Page 0 then fills 0-2 in place; kind 4 is the player's list too.
    ASSERT_EQ(DispatchBytes(67, 8, PrizePage(4, 0, 3, 3, 3)), 0);
    // Filling an earlier page does not shorten the list: prizes 6 and 7 stay.
    EXPECT_EQ(m_pActivities->GetPlayerPrizeCount(), 8);
    EXPECT_EQ(m_pActivities->GetPlayerPrizeByIndex(2)->qwPrizeID, 102u);
    EXPECT_EQ(m_pActivities->GetPlayerPrizeByIndex(3), nullptr);
    EXPECT_EQ(m_pActivities->m_nPlayerPrizePageCount, 3);
    // Kinds 1-3 are the guild's; 6 and above change nothing.
    ASSERT_EQ(DispatchBytes(67, 8, PrizePage(3, 1, 2, 1, 1)), 0);
    // Page 1 starts at position 3, so a single prize gives a count of 4.
    EXPECT_EQ(m_pActivities->GetGuildPrizeCount(), 4);
    EXPECT_EQ(m_pActivities->GetGuildPrizeByIndex(3)->qwPrizeID, 110u);
    EXPECT_EQ(m_pActivities->m_nGuildPrizePageCount, 2);
    // An unknown kind is accepted with 0, yet neither list nor page count changes; the page count
    // of 5 would show if it did.
    EXPECT_EQ(DispatchBytes(67, 8, PrizePage(6, 0, 5, 1, 1)), 0);
    EXPECT_EQ(m_pActivities->GetPlayerPrizeCount(), 8);
    EXPECT_EQ(m_pActivities->GetGuildPrizeCount(), 4);
    EXPECT_EQ(m_pActivities->m_nPlayerPrizePageCount, 3);
    EXPECT_EQ(m_pActivities->GetPlayerPrizeByIndex(-1), nullptr);
    EXPECT_EQ(m_pActivities->GetPlayerPrizeByIndex(8), nullptr);
    // Two prizes promised, one received: nothing kept.
    KLogCapture log;
    // Page 3 would have started at position 9 and made the list longer. Both the list and the page
    // count stay as they were.
    EXPECT_EQ(DispatchBytes(67, 8, PrizePage(0, 3, 4, 1, 2)), -1);
    EXPECT_EQ(m_pActivities->GetPlayerPrizeCount(), 8);
    EXPECT_EQ(m_pActivities->m_nPlayerPrizePageCount, 3);
    // Each list is emptied by its own step, the other kept.
    m_pActivities->DestroyPlayerPrizeInfo();
    EXPECT_EQ(m_pActivities->GetPlayerPrizeCount(), 0);
    EXPECT_EQ(m_pActivities->GetGuildPrizeCount(), 4);
    m_pActivities->DestroyGuildPrizeInfo();
    EXPECT_EQ(m_pActivities->GetGuildPrizeCount(), 0);
}

TEST_F(ActivityMessagesTest, ThePrizeCountSetsTheCountAndTheShine) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* panel = static_cast<KOrvanTopPanel*>(UI().Manager()->CreateKDialog(u"KOrvanTopPanel", 0, 0, 400, 40, 2, 0, 1));
    ASSERT_NE(panel, nullptr);
    // The first byte is the amount and the second the mode: 0 sets, 1 adds, 2 takes away and stops
    // at 0, so 1 take 4 gives 0. The button shines when the resulting count is not 0. The 3449
    // notice belongs to setting 0 while prizes are held; reaching 0 by taking does not show it.
    struct Case {
        const char* why;
        int32_t before;
        int32_t shining;
        uint8_t amount, mode;
        int32_t after;
        int32_t shiningAfter;
        bool notice;  // 3449
    } const cases[] = {
        {"set from nothing", 0, 0, 3, 0, 3, 1, false},
        {"add", 3, 1, 2, 1, 5, 1, false},
        {"take", 5, 1, 2, 2, 3, 1, false},
        {"take past 0", 1, 1, 4, 2, 0, 0, false},
        {"cleared while holding prizes", 4, 1, 0, 0, 0, 0, true},
        {"cleared while holding none", 0, 0, 0, 0, 0, 0, false},
        {"an unknown mode keeps the count; the shine follows it", 2, 0, 9, 3, 2, 1, false},
    };
    for (const Case& c : cases) {
        m_Player.m_nPrizeSize = c.before;
        // The shine is set to a known state first. In the last case it starts off with two prizes
        // held, and the message turns it on though the count stays.
        panel->KOrvanTopPanelSetActivityBtnIsShining(c.shining);
        EXPECT_EQ(DispatchBytes(67, 18, {c.amount, c.mode}), 0) << c.why;
        EXPECT_EQ(m_Player.m_nPrizeSize, c.after) << c.why;
        EXPECT_EQ(panel->IsActivityBtnShining(), c.shiningAfter) << c.why;
        EXPECT_EQ(TakeLines(), c.notice ? std::vector<std::u16string>{u"#3449"} : std::vector<std::u16string>{})
            << c.why;
    }
    // Without its switch the message is dropped.
    Switches().Set(FO_ENABLESHRINKACTIVITYBTN, 0);
    m_Player.m_nPrizeSize = 4;
    // This message would have cleared the four prizes if it had been applied.
    EXPECT_EQ(DispatchBytes(67, 18, {0, 0}), -1);
    EXPECT_EQ(m_Player.m_nPrizeSize, 4);
}

TEST_F(ActivityMessagesTest, RankAndGuildJoinNameTheActivity) {
    // The second number is a place in the activity list, not an ID: 1 finds the second activity,
    // while 9, which is an ID, finds nothing.
    ASSERT_EQ(DispatchBytes(67, 1, {3, 0, 1, 0}), 0);
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"#3404 Race 3"});
    EXPECT_EQ(DispatchBytes(67, 1, {3, 0, 9, 0}), 0) << "no entry 9: nothing";
    // Here the second number is an ID. The head is the joined count 12 and activity 9, followed by
    // the guild's name in 16-bit units ending with a zero unit.
    std::vector<uint8_t> join = {12, 0, 9, 0};
    // Each character goes in as two bytes, low byte first.
    for (char16_t c : std::u16string(u"Owls")) join.insert(join.end(), {uint8_t(c), uint8_t(c >> 8)});
    join.insert(join.end(), {0, 0});
    ASSERT_EQ(DispatchBytes(67, 19, join), 0);
    EXPECT_EQ(TakeLines(), std::vector<std::u16string>{u"#4075 Owls Race 12/16"});
    // Activity 4 has no extra condition; a name without its zero unit, or
    // cut inside a unit, is dropped.
    join[2] = 4;
    // Activity 4 exists but has no entry limit to show, so the message is accepted without a line.
    // The check that nothing was shown comes further down, together with the two bad names.
    EXPECT_EQ(DispatchBytes(67, 19, join), 0);
    // Back to 9, so the next two messages can fail for their name alone.
    join[2] = 9;
    KLogCapture log;
    // Two bytes less removes the zero unit and leaves the name open; the pop_back below then cuts
    // the last character in half.
    std::vector<uint8_t> open(join.begin(), join.end() - 2);
    EXPECT_EQ(DispatchBytes(67, 19, open), -1);
    open.pop_back();
    EXPECT_EQ(DispatchBytes(67, 19, open), -1);
    EXPECT_TRUE(TakeLines().empty());
    Switches().Set(FO_ENABLEFOOTHOLDWAR, 0);
    // The same complete message that worked above is refused once the switch is off.
    EXPECT_EQ(DispatchBytes(67, 19, join), -1);
    EXPECT_TRUE(TakeLines().empty());
    // An unknown sub command answers -1.
    EXPECT_EQ(DispatchBytes(67, 6, {}), -1);
}

TEST_F(ActivityMessagesTest, TheJoinChecksRefuseWithTheirMessages) {
    // A local map of instance type 2, so the tests of map types and flag do not touch the
    // fixture's map.
    SMapData field;
    field.m_eInstanceType = 2;
    m_Player.m_pNowMapData = &field;
    // The fixture's controller is remembered because the local one, whose state the cases set,
    // ends with this function.
    KPlayerController* own = m_Player.GetPlayerController();
    KPlayerController controller;
    controller.SetPawn(&m_Player);
    m_Player.SetController(&controller);
    // The checks cover level, job level, being busy and map. Job level counts just for type 21
    // with its switch on, against the same 10 to 60. Busy means gathering or one of the three
    // stall states, if the activity refuses it. An empty map list accepts any map, otherwise type
    // 2 must be listed, and needFlag then asks for the map's flag too. A level of 61 gets the same
    // text as 9, with the lower bound.
    struct Case {
        const char* why;
        uint8_t level;
        int32_t jobLevel;
        int32_t state;
        std::vector<int32_t> maps;
        int32_t needFlag, flag, busy, type, jobSwitch;
        int result;
        std::vector<std::u16string> shown;
    } const cases[] = {
        {"level at the lower bound", 10, 0, EPS_Stand, {}, 0, 0, 0, 0, 0, 0, {}},
        {"level at the upper bound", 60, 0, EPS_Stand, {}, 0, 0, 0, 0, 0, 0, {}},
        {"level below", 9, 0, EPS_Stand, {}, 0, 0, 0, 0, 0, -1, {u"#18334 10"}},
        {"level above", 61, 0, EPS_Stand, {}, 0, 0, 0, 0, 0, -1, {u"#18334 10"}},
        {"job level below, type 21, switch on", 30, 5, EPS_Stand, {}, 0, 0, 0, 21, 1, -1, {u"#18334 10"}},
        {"job level within", 30, 10, EPS_Stand, {}, 0, 0, 0, 21, 1, 0, {}},
        {"job level unchecked without the switch", 30, 5, EPS_Stand, {}, 0, 0, 0, 21, 0, 0, {}},
        {"job level unchecked for type 19", 30, 5, EPS_Stand, {}, 0, 0, 0, 19, 1, 0, {}},
        {"gathering, busy refused", 30, 0, EPS_Gather, {}, 0, 0, 1, 0, 0, -1, {u"#3406"}},
        {"stall", 30, 0, EPS_Stall, {}, 0, 0, 1, 0, 0, -1, {u"#3406"}},
        {"preparing a stall", 30, 0, EPS_PreStall, {}, 0, 0, 1, 0, 0, -1, {u"#3406"}},
        {"buying at a stall", 30, 0, EPS_StallBuy, {}, 0, 0, 1, 0, 0, -1, {u"#3406"}},
        {"talking is not busy", 30, 0, EPS_Talk, {}, 0, 0, 1, 0, 0, 0, {}},
        {"gathering without busy refusal", 30, 0, EPS_Gather, {}, 0, 0, 0, 0, 0, 0, {}},
        {"a listed map type", 30, 0, EPS_Stand, {0, 2}, 0, 0, 0, 0, 0, 0, {}},
        {"an unlisted map type", 30, 0, EPS_Stand, {0, 3}, 0, 0, 0, 0, 0, -1, {u"#3405"}},
        {"type 2 needs the flag, it is off", 30, 0, EPS_Stand, {2}, 1, 0, 0, 0, 0, -1, {u"#3405"}},
        {"type 2 needs the flag, it is on", 30, 0, EPS_Stand, {2}, 1, 1, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SActivityData* data = nullptr;
        // The pointer leads to the manager's own entry, so the edits below change the activity
        // that the check reads.
        ASSERT_EQ(m_pActivities->GetActivityDataByID(4, data), 0);
        data->m_vecMapTypes = c.maps;
        data->m_bNeedMapFlag = c.needFlag;
        data->m_nBusyRefuse = c.busy;
        data->m_nType = c.type;
        field.m_bFlag9 = c.flag;
        Switches().Set(FO_ENABLECHECKJOBLEVFOOTHOLD, c.jobSwitch);
        m_Player.m_abyBaseRecord[6] = c.level;
        m_Player.m_nJobLevel = c.jobLevel;
        controller.m_eCurPlayerState = c.state;
        // The argument is a place in the list, and place 0 is the activity 4 edited above.
        EXPECT_EQ(m_pActivities->CheckJoinActivityInfo(0), c.result) << c.why;
        EXPECT_EQ(TakeLines(), c.shown) << c.why;
    }
    EXPECT_EQ(m_pActivities->CheckJoinActivityInfo(5), -1) << "no entry";
    EXPECT_TRUE(TakeLines().empty());
    // Both must go back before the function ends: the player would otherwise keep pointers to
    // locals that no longer exist.
    m_Player.SetController(own);
    m_Player.m_pNowMapData = m_pMap;
}

TEST_F(ActivityMessagesTest, TheRequestsHaveTheirBytes) {
    // Clears what earlier steps sent, because the whole record is compared at the end.
    Sent().Clear();
    m_Player.m_abyBaseRecord[6] = 30;
    EXPECT_EQ(m_pActivities->C2SGetActivityList(2, 1), 0);
    EXPECT_EQ(m_pActivities->C2SViewActivityOrder(1), 0);
    // There is no entry 7, so the call refuses and sends nothing.
    EXPECT_EQ(m_pActivities->C2SViewActivityOrder(7), -1);
    EXPECT_EQ(m_pActivities->C2SActivityWarp(1), -1) << "no battleground window";
    EXPECT_EQ(m_pActivities->C2SGetPrizeList(1, 3, 1), 0);
    EXPECT_EQ(m_pActivities->C2SGetPrize(0x0102030405060708ull, 1), 0);
    EXPECT_EQ(m_pActivities->C2SGetOnlineTimePrize(2, 5), 0);
    EXPECT_EQ(m_pActivities->C2SGetOnlineTimePrize_SpecialIP(1, 0), 0);
    // The line points at activity 4 and info index 2. The requests carry the index, which is why
    // their payload shows 2.
    SActivityBoardLine line{4, 2, 4, 0, 0};
    m_pActivities->SetSelectedBoardLine(&line);
    EXPECT_EQ(m_pActivities->ConfirmJoinActivity(), 0) << "kind 4 asks for the order";
    // With line kind 1 the confirmation sends the join request, sub command 2, where kind 4 sent
    // the order request, sub command 4.
    line.m_byLineKind = 1;
    m_pActivities->SetSelectedGuildBoardLine(&line);
    EXPECT_EQ(m_pActivities->ConfirmJoinGuildActivity(), 0);
    const std::vector<uint8_t> id = {0x92, 0, 0, 0, 0, 0, 0, 0x30};
    // Puts the player's eight ID bytes in front, as four of these requests and the join begin with
    // them.
    auto with = [&](std::vector<uint8_t> tail) {
        std::vector<uint8_t> v = id;
        v.insert(v.end(), tail.begin(), tail.end());
        return v;
    };
    // Compares route, command, sub command and payload in order. Ten calls leave eight messages:
    // the two that answered -1 must not appear. Numbers go out low byte first, so the prize ID
    // 0x0102030405060708 starts with 8 and ends with 1.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{
                                 {2, 67, 0, {0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0}},
                                 {2, 67, 4, with({1, 0, 0, 0})},
                                 {3, 67, 8, {1, 3, 1, 0}},
                                 {3, 67, 9, {8, 7, 6, 5, 4, 3, 2, 1, 1, 0, 0, 0}},
                                 {3, 67, 21, with({2, 5, 0, 0})},
                                 {3, 67, 23, with({1, 0, 0, 0})},
                                 {2, 67, 4, with({2, 0, 0, 0})},
                                 {2, 67, 2, with({2, 0, 0, 0, 0, 0, 0, 0})},
                             }));
}

TEST_F(ActivityMessagesTest, TheWarpHidesTheBoardAndCarriesTheBattleOfTheBattlegroundWindow) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    // The battleground window must exist: its two key fields are what the warp sends, and without
    // it the request is refused.
    auto* battle = static_cast<KOrvanBattleGroundFuncDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBattleGroundFuncDlg", 0, 0, 300, 300, 2, 0, 1));
    auto* board =
        static_cast<KOrvanActivityBoardDlg*>(UI().Manager()->CreateKDialog(u"KOrvanActivityBoardDlg", 0, 0, 400, 300, 2, 0, 1));
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(board, nullptr);
    battle->m_qwBattleKey = 0x1122334455667788ull;
    battle->m_wBattleKey = 0x0203;
    // Shown first, so that its being hidden afterwards is the warp's doing.
    board->ShowWindow(eShow_Show, 0);
    Sent().Clear();
    ASSERT_EQ(m_pActivities->C2SActivityWarp(1), 0);
    EXPECT_FALSE(board->IsVisible());
    ASSERT_EQ(Sent().Sent().size(), 1u);
    EXPECT_EQ(Sent().Sent()[0].route, 3);
    EXPECT_EQ(Sent().Sent()[0].byCmdType, 5);
    // Skips the first eight bytes and compares what follows: the long battle key low byte first,
    // the argument 1 in two bytes, then the short key 0x0203 as 3, 2.
    const std::vector<uint8_t> tail(Sent().Sent()[0].payload.begin() + 8, Sent().Sent()[0].payload.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 1, 0, 3, 2}));
}

TEST_F(ActivityMessagesTest, TheActivityCommandIsCheckedBeforeItGoesOut) {
    SMapData map;
    m_Player.m_pNowMapData = &map;
    // Instance types 2 and 3 let the command through; 0, 1, 4 and 12 do not. Bit 30 of the
    // forbidden commands stops it even on a good map, while the neighbouring bit 29 has no effect.
    struct Case {
        int32_t instanceType;
        uint64_t forbidden;
        int result;
    } const cases[] = {
        {2, 0, 0}, {3, 0, 0}, {0, 0, -1}, {1, 0, -1}, {4, 0, -1}, {12, 0, -1}, {2, 1ull << 30, -1}, {2, 1ull << 29, 0},
    };
    for (const Case& c : cases) {
        map.m_eInstanceType = c.instanceType;
        m_Player.m_qwForbiddenCommands = c.forbidden;
        EXPECT_EQ(m_pActivities->C2SGetActivityInfo(), c.result) << c.instanceType << " " << c.forbidden;
        // Both reasons for refusing show the same string, 3403, and an accepted command shows
        // nothing.
        EXPECT_EQ(TakeLines(), c.result == 0 ? std::vector<std::u16string>{} : std::vector<std::u16string>{u"#3403"});
    }
    m_Player.m_qwForbiddenCommands = 0;
    // No map at all is refused as well. The fixture's map goes back right after, since the local
    // one ends here.
    m_Player.m_pNowMapData = nullptr;
    EXPECT_EQ(m_pActivities->C2SGetActivityInfo(), -1) << "no map";
    m_Player.m_pNowMapData = m_pMap;
}

TEST_F(ActivityMessagesTest, TheNotifyCheckMarksASlotOnceBeforeItStarts) {
    UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
    auto* panel = static_cast<KOrvanTopPanel*>(UI().Manager()->CreateKDialog(u"KOrvanTopPanel", 0, 0, 400, 40, 2, 0, 1));
    ASSERT_NE(panel, nullptr);
    CRentManager* clock = Singletons().Fresh<CRentManager>();
    SActivityData* race = nullptr;
    ASSERT_EQ(m_pActivities->GetActivityDataByID(4, race), 0);
    // The game clock's minute of a weekday and time: the calendar's first
    // minute that falls on that weekday, then the hour and minute.
    auto minuteOf = [](int weekday, int hour, int minute) {
        for (uint32_t day = 0; day < 7; ++day) {
            SGameTm tm{};
            CRentManager::TransMinuteTotm(day * 1440u + 1u, tm);
            if (tm.tm_wday == weekday) return day * 1440u + uint32_t(hour * 60 + minute);
        }
        return 0u;
    };
    // The notice window runs from ten minutes before the start up to, but not including, the
    // start: 18:50 is marked, 18:49 and 19:00 are not. 'marked' is the expected answer, the
    // activity's mark and the button's shine alike.
    struct Case {
        const char* why;
        int weekday, hour, minute;
        int32_t marked;
    } const cases[] = {
        {"Monday 18:49, eleven minutes before", 1, 18, 49, 0},
        {"Monday 18:50, ten minutes before", 1, 18, 50, 1},
        {"Monday 18:59", 1, 18, 59, 1},
        {"Monday 19:00, started", 1, 19, 0, 0},
        {"Friday 19:55", 5, 19, 55, 1},
        {"Tuesday 18:55, no slot that day", 2, 18, 55, 0},
    };
    for (const Case& c : cases) {
        // The mark is cleared for each case because an activity already marked is passed over.
        race->m_bNewActivity = 0;
        panel->KOrvanTopPanelSetActivityBtnIsShining(0);
        // 10080 minutes are one week, so the weekday and time stay the same.
        clock->SetNowPassedMinute(minuteOf(c.weekday, c.hour, c.minute) + 10080u);
        EXPECT_EQ(m_pActivities->CheckActivityInfoSendNotify(), c.marked) << c.why;
        EXPECT_EQ(race->m_bNewActivity, c.marked) << c.why;
        EXPECT_EQ(panel->IsActivityBtnShining(), c.marked) << c.why;
    }
    // Once marked, not again until the start broadcast clears the mark.
    clock->SetNowPassedMinute(minuteOf(1, 18, 55) + 10080u);
    race->m_bNewActivity = 0;
    EXPECT_EQ(m_pActivities->CheckActivityInfoSendNotify(), 1);
    // The time has not moved; the mark set by the first call is what makes the second answer 0.
    EXPECT_EQ(m_pActivities->CheckActivityInfoSendNotify(), 0);
    // The tick counts 60 s down on its 4 s steps: the 15th step checks.
    race->m_bNewActivity = 0;
    // Starts the count-down from its full length. Fourteen steps of 4 s make 56 s and must not
    // check yet; the fifteenth reaches 60.
    m_pActivities->m_dNotifyCountdown = CActivityManager::kNotifyInterval;
    for (int step = 1; step <= 14; ++step) m_pActivities->Tick(4.0, 0);
    EXPECT_EQ(race->m_bNewActivity, 0);
    m_pActivities->Tick(4.0, 0);
    EXPECT_EQ(race->m_bNewActivity, 1);
    // The check starts the count-down again at its full value, so the next one is another 60 s
    // away.
    EXPECT_EQ(m_pActivities->m_dNotifyCountdown, CActivityManager::kNotifyInterval);
    // Without the switch neither the tick nor the check marks.
    race->m_bNewActivity = 0;
    Switches().Set(FO_ENABLESHRINKACTIVITYBTN, 0);
    // Thirty steps are 120 s, long enough for two checks if the switch did not stop them.
    for (int step = 0; step < 30; ++step) m_pActivities->Tick(4.0, 0);
    EXPECT_EQ(m_pActivities->CheckActivityInfoSendNotify(), 0);
    EXPECT_EQ(race->m_bNewActivity, 0);
}

// The battle's entry (29/106) of a battleground of types 6-8 announces the
// count-down's activity when it has its extra condition.
TEST_F(ActivityMessagesTest, TheBattleEntryAnnouncesTheCountDownsActivity) {
    auto* grounds = Singletons().Fresh<CBattleGroundManager>();
    // One battleground outside the types 6-8 and one at each end of them. Each has its type as its
    // ID, so an entry message can name it by type.
    for (uint8_t type : {2, 6, 8}) {
        auto* ground = new SBattleGroundData;
        ground->wBattleGroundID = type;
        ground->byType = type;
        grounds->m_mapBattleGround.InsertUniqueResize(type, ground);
        // The ID list is filled along with the map, so the manager's two records of its
        // battlegrounds agree.
        grounds->m_vecBattleGroundID.PushBack(type);
    }
    auto* battle = dynamic_cast<KOrvanBattleGroundFuncDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanBattleGroundFuncDlg", 0, 0, 400, 300, 2, 0, 1));
    ASSERT_NE(battle, nullptr);
    // The first byte is the battleground ID, the one part of the entry message that the cases
    // change.
    auto entry = [](uint8_t ground) { return std::vector<uint8_t>{ground, 30, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0}; };
    // The activity's ID is held by the count-down window. Before that window exists the entry is
    // still handled, but nothing is announced.
    EXPECT_EQ(DispatchBytes(29, 106, entry(6)), 0);
    EXPECT_TRUE(TakeLines().empty()) << "no count-down window";
    auto* countdown = dynamic_cast<KOrvanCountdownTimeDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanCountdownTimeDlg", 0, 0, 200, 100, 2, 0, 1));
    ASSERT_NE(countdown, nullptr);
    // A line needs all three: a battleground of type 6 to 8, an activity that exists and its extra
    // condition. Each silent case breaks one of them and keeps the others where it can.
    struct Case {
        uint8_t ground;
        int32_t activity;
        std::vector<std::u16string> shown;
    } const cases[] = {
        {6, 9, {u"#4080 Race"}},
        {8, 9, {u"#4080 Race"}},
        {6, 4, {}},    // no extra condition
        {6, 300, {}},  // no such activity
        {2, 9, {}},    // a battleground of another type
    };
    for (const Case& c : cases) {
        // The message does not carry the activity; the handler takes it from this field, so it is
        // set before the entry is sent.
        countdown->m_nActivityID = c.activity;
        EXPECT_EQ(DispatchBytes(29, 106, entry(c.ground)), 0) << int(c.ground) << " " << c.activity;
        EXPECT_EQ(TakeLines(), c.shown) << int(c.ground) << " " << c.activity;
    }
}

}  // namespace
