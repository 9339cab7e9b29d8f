// The game clock: the calendar from 2008, the minute the server sets plus
// the ticked time, the storage refresh, rent and ticket states, date texts.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameScopes.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "chat/KOrvanChannelSetDlg.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/KOrvanStorageMainDlg.h"
#include "items/PlayerItemState.h"
#include "items/RentManager.h"
#include "items/RentService.h"
#include "guild/GuildManager.h"
#include "MessageReader.h"
#include "MessageWriter.h"
#include "pawn/KPlayerBase.h"
#include "ui/KOrvansWindowManager.h"

namespace {

// Rows sit on the calendar's seams. 2008 has 366 days, so hour 8783 is its last hour and 8784 (366
// * 24) opens 2009; hour 1416 is 59 * 24, the day after 28 February. The weekday counts from
// Sunday as 0: 1 January 2012 is 1461 days on, 1461 mod 7 is 5, and Tuesday's 2 plus 5 wraps to 0.
TEST(RentCalendarTest, DaysCountFromTuesdayFirstJanuary2008WithoutACenturyRule) {
    struct Case {
        uint32_t hours;
        int year, month, day, hour, wday;
    } const cases[] = {
        {0, 2008, 1, 1, 0, 2},
        {1416, 2008, 2, 29, 0, 5},
        {1440, 2008, 3, 1, 0, 6},
        {8783, 2008, 12, 31, 23, 3},
        {8784, 2009, 1, 1, 0, 4},
        {8784 + 8760 * 3, 2012, 1, 1, 0, 0},
        // 2100 counts as a leap year: 29 February 2100 exists.
        {uint32_t((92 * 365 + 23) * 24 + 59 * 24), 2100, 2, 29, 0, 1},
        {0xFFFFFFFFu, 491965, 6, 25, 15, 5},  // every u32 gives a date
    };
    // The 2100 row counts 92 years of 365 days, 23 leap days (2008 to 2096) and 59 days more. A
    // calendar with the Gregorian century rule would call that day 1 March.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        SGameTm tm;
        EXPECT_EQ(CRentManager::TransHoursTotm(c.hours, tm), 0);
        // As in the C library's tm, the year counts from 1900 and the month from 0, so code that
        // shows a date has to add both offsets.
        EXPECT_EQ(tm.tm_year + 1900, c.year);
        EXPECT_EQ(tm.tm_mon + 1, c.month);
        EXPECT_EQ(tm.tm_mday, c.day);
        EXPECT_EQ(tm.tm_hour, c.hour);
        EXPECT_EQ(tm.tm_wday, c.wday);
        EXPECT_EQ(tm.tm_min, 0);
        // The day of the year stays 0 even for 31 December, so nothing may read tm_yday from these
        // results as a real day number.
        EXPECT_EQ(tm.tm_yday, 0);
    }
    // The minute form uses the same start: 61 minutes are one hour and one minute into 1 January
    // 2008.
    SGameTm tm;
    EXPECT_EQ(CRentManager::TransMinuteTotm(61, tm), 0);
    EXPECT_EQ(tm.tm_hour, 1);
    EXPECT_EQ(tm.tm_min, 1);
    EXPECT_EQ(tm.tm_mday, 1);
}

// Sets up a game small enough to check by hand: a scratch text tree, fresh rent and item managers,
// three item kinds and one player. The clock starts at minute 0, so a test that needs a time sets
// it first.
class RentManagerTest : public GameTestFixture {
public:
    ~RentManagerTest() noexcept override {}

protected:
    // The language and the chat window pointer are held in value scopes because they are shared
    // state. Tests that make a chat window assign the static pointer and leave putting it back to
    // m_Chat.
    RentManagerTest()
        : m_Tree("rent"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0),
          m_Chat(KOrvansWindowManager::s_pChannelSetDlg) {
        Region().Set(0);
        // The clock's texts, and the rent notices' (service names from 18600
        // and 18715, the notices' formats).
        const std::map<int, std::string> texts = {
            {1, "one"}, {18959, "y"}, {18960, "m"}, {18961, "d"}, {18962, "h"}, {18963, "min"},
            {18964, "(game time)"}, {18980, "Now:"}, {18602, "Floor2"}, {18717, "Page2"},
            {18982, "g-start %s %d/%d/%d %d"}, {18983, "g-cont %s %d/%d/%d %d"}, {18986, "c-start %s %d/%d/%d %d"},
            {18987, "c-cont %s %d/%d/%d %d"}, {18988, "c-over %s"}, {18989, "a-start %s %d/%d/%d %d"},
            {18990, "a-cont %s %d/%d/%d %d"}, {18991, "ag-over %s"}, {18992, "item %d %d/%d/%d %d:%d"},
            {18993, "item %d over"}, {18996, "c-max %s"}, {18997, "ag-max %s"}};
        std::string base, home;
        // Each text needs a row in both tables: the base row holds the id and its display columns,
        // the home row the words. The notice test looks for the base row of 18992 character by
        // character, so a change to this row's form must be made there too.
        for (const auto& [id, text] : texts) {
            base += std::to_string(id) + "\tx\t0\t0\n";
            home += std::to_string(id) + "\t" + text + "\n";
        }
        m_Tables.Set(GameTextTables::kBase, base);
        m_Tables.Set(GameTextTables::kHome, home);
        m_Tables.Write(m_Tree);
        // Init comes after the tables are written, since it reads the texts from them; a table
        // changed later needs a new manager and another Init.
        EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
        m_pRent = Singletons().Fresh<CRentManager>();
        m_pItems = Singletons().Fresh<CItemManager>();
        // The list is indexed by item id. Slots without an attribute stay null, which is what
        // makes id 50 an unknown item in the rent state test.
        m_pItems->m_arrpItemAttr.resize(100);
        // Items 20 and 21 carry the flag that makes them rentable, 22 does not. Their rent hours
        // stand on either side of a limit: with 48 the deadline is counted in minutes, with 49 in
        // hours. Changing either number can switch the unit the tests below expect.
        for (const auto& [id, flags, hours] : {std::tuple{20u, 0x80u, 48}, std::tuple{21u, 0x80u, 49}, std::tuple{22u, 0u, 0}}) {
            auto attr = std::make_unique<SITEMATTR>();
            attr->unItemID = id;
            attr->dwSystemFunctionFlag = flags;
            attr->wRentHours = uint16_t(hours);
            attr->wClassify = 200;
            m_pItems->m_arrpItemAttr[id] = std::move(attr);
        }
    }
    // Copies the lines out, so a result taken earlier does not change when more lines arrive. The
    // window pointer is used without a check: call this only once a test has made the chat window.
    std::vector<std::u16string> ChatLines() const {
        std::vector<std::u16string> out;
        for (const auto& line : KOrvansWindowManager::s_pChannelSetDlg->Lines()) out.emplace_back(line.m_strText.View());
        return out;
    }

    ScratchGameTree m_Tree;
    GameTextTables m_Tables;
    ValueScope<int32_t> m_Language;
    ValueScope<KOrvanChannelSetDlg*> m_Chat;
    // Plain pointers to instances the singletons hold; the fixture does not delete them.
    CRentManager* m_pRent = nullptr;
    CItemManager* m_pItems = nullptr;
    KPlayerBase m_Player;
};

TEST_F(RentManagerTest, TheClockAddsTheTickedTimeToTheServersMinute) {
    EXPECT_EQ(m_pRent->GetNowPassedMinute(), 0u);
    m_pRent->SetNowPassedMinute(1000);
    // 90 seconds make one full minute, so 1000 becomes 1001; the other 30 seconds do not show.
    // 1001 / 60 gives hour 16, rounded down.
    for (int i = 0; i < 90; ++i) m_pRent->Tick(1.0, 0);
    EXPECT_EQ(m_pRent->GetNowPassedMinute(), 1001u);
    EXPECT_EQ(m_pRent->GetNowPassedHours(), 16u);
    // Minute 0 is refused: the base and the counted seconds stay.
    m_pRent->SetNowPassedMinute(0);
    // The base is still 1000 although the clock reads 1001: ticking adds to the seconds alone, and
    // the minute is worked out from both when asked.
    EXPECT_EQ(m_pRent->m_unPassedMinute, 1000u);
    EXPECT_DOUBLE_EQ(m_pRent->m_dPassedSeconds, 90.0);
    // A new setting restarts the seconds, not the refresh timer.
    m_pRent->SetNowPassedMinute(5000);
    // Had the 90 counted seconds been kept, this would read 5001.
    EXPECT_EQ(m_pRent->GetNowPassedMinute(), 5000u);
    // The refresh timer wrapped once at 60 of the 90 seconds and holds the other 30.
    EXPECT_FLOAT_EQ(m_pRent->m_fMinuteTimer, 30.0f);
    // The top of the range.
    m_pRent->SetNowPassedMinute(0xFFFFFFFFu);
    EXPECT_EQ(m_pRent->GetNowPassedMinute(), 0xFFFFFFFFu);
}

// The manager's teardown deletes the instance: after the registry's
// shutdown no clock of the last session is left.
TEST_F(RentManagerTest, DestroyDeletesTheInstance) {
    m_pRent->SetNowPassedMinute(1000);
    ASSERT_TRUE(CRentManager::Exists());
    m_pRent->Destroy();
    // The pointer would dangle after Destroy, so it is cleared before anything can use it.
    m_pRent = nullptr;
    EXPECT_FALSE(CRentManager::Exists());
}

// 73/4 sets the clock with the u32 at payload offset 4, only while the main
// player exists.
TEST_F(RentManagerTest, TheServersMinuteArrivesOnlyAfterTheSpawn) {
    // A player that counts as spawned: not destroyed, and marked as the main one. The destructor
    // marks it destroyed again before the base class's destructor runs.
    class LiveMainPlayer : public KPlayerBase {
    public:
        LiveMainPlayer() {
            m_bDestroyed = 0;
            m_bMainPlayer = 1;
        }
        ~LiveMainPlayer() noexcept(false) override { m_bDestroyed = 1; }
    };
    // The first u32 is filler that puts the minute at offset 4; the return value is the handler's,
    // 0 when the message was taken and -1 when it was refused.
    auto clock = [this](uint32_t minute) {
        CMessageWriter payload;
        payload.WriteU32(0);
        payload.WriteU32(minute);
        return Dispatch(73, 4, payload);
    };
    MainPlayerScope none(nullptr);
    EXPECT_EQ(clock(7000), -1);
    EXPECT_EQ(m_pRent->GetNowPassedMinute(), 0u) << "dropped before the spawn";
    LiveMainPlayer main;
    // Declared after the player it points to, so the scope ends first and the main player pointer
    // does not outlive the object.
    MainPlayerScope spawned(&main);
    // The value has its top bit set and four different bytes, so a signed read or a wrong byte
    // order would show.
    EXPECT_EQ(clock(0x89ABCDEFu), 0);
    EXPECT_EQ(m_pRent->GetNowPassedMinute(), 0x89ABCDEFu);
    // Six bytes leave only two of the four that the minute needs. The message is refused whole,
    // and the clock keeps its last value instead of taking a partial one.
    CMessageWriter shortPayload;
    shortPayload.WriteU32(0);
    shortPayload.WriteU16(5);
    EXPECT_EQ(Dispatch(73, 4, shortPayload), -1);
    EXPECT_EQ(m_pRent->GetNowPassedMinute(), 0x89ABCDEFu);
}

TEST_F(RentManagerTest, TheShownStorageRefreshesOnceAMinute) {
    UI().Layouts({{8, 24, 24, 16, 16, 0, 40, 8, 8, 0}});  // group 4 holds the storage (0x409)
    auto* storage = static_cast<KOrvanStorageMainDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanStorageMainDlg", 0, 0, 10, 10, 4, 1, 1));
    ASSERT_NE(storage, nullptr);
    storage->m_bHidden = 0;
    // 150 seconds pass the 60 second mark twice, at 60 and at 120, and leave 30 on the timer.
    for (int i = 0; i < 150; ++i) m_pRent->Tick(1.0, 0);
    EXPECT_EQ(storage->m_nStorageUpdates, 2);
    storage->m_bHidden = 1;
    // From 30, another 120 seconds wrap the timer twice more and leave 30 again, but the hidden
    // window gets no update.
    for (int i = 0; i < 120; ++i) m_pRent->Tick(1.0, 0);
    EXPECT_EQ(storage->m_nStorageUpdates, 2);
    EXPECT_LT(m_pRent->m_fMinuteTimer, 60.0f) << "the timer wraps while the window is hidden too";
    storage->m_bHidden = 0;
    // 30 kept plus 30 ticked is exactly 60, and reaching the mark is enough to refresh. Had hiding
    // stopped or cleared the timer, the count could differ here.
    m_pRent->Tick(30.0, 0);
    EXPECT_EQ(storage->m_nStorageUpdates, 3);
}

// The answers are 0 for not rented yet, 1 for running, 2 for expired, 3 for an item that cannot be
// rented and 4 for an error. The lock and the rent data must come together: neither gives 0, just
// one of them gives 4. The deadline itself still counts as running.
TEST_F(RentManagerTest, RentStatesByLockDeadlineAndUnit) {
    m_pRent->SetNowPassedMinute(6000);  // hour 100
    struct Case {
        const char* name;
        uint32_t item;
        bool locked;
        // Wider than the u32 deadline, so that -1 can mean no rent data without taking a value
        // away from the range.
        int64_t end;  // -1: no rent block
        int32_t state;
    } const cases[] = {
        {"not a rent item", 22, false, -1, 3},
        {"not rented yet", 20, false, -1, 0},
        {"rent data without the lock", 20, false, 7000, 4},
        {"locked without rent data", 20, true, -1, 4},
        {"minutes: deadline now", 20, true, 6000, 1},
        {"minutes: deadline passed", 20, true, 5999, 2},
        {"hours: deadline now", 21, true, 100, 1},
        {"hours: deadline passed", 21, true, 99, 2},
        {"an unknown item", 50, false, -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompItemData item;
        item.SetItemID(c.item);
        CItemManager::SetPlayerItem_DynamicFlag(&item, 7, c.locked ? 1 : 0);
        // The same clock is read in the item's own unit: item 20 compares its deadline with minute
        // 6000, item 21 with hour 100.
        if (c.end >= 0) item.SetRentData(SITEMRENTDATA{42, uint32_t(c.end)});
        EXPECT_EQ(m_pRent->CheckRentState_PITEM(&m_Player, &item), c.state);
    }
    CCompItemData item;
    item.SetItemID(20);
    EXPECT_EQ(m_pRent->CheckRentState_PITEM(nullptr, &item), 4);
    EXPECT_EQ(m_pRent->CheckRentState_PITEM(&m_Player, nullptr), 4);
}

TEST_F(RentManagerTest, TicketsAreValidThroughTheirEndMinute) {
    m_pRent->SetNowPassedMinute(2000);
    CItemAreaMain* pack = m_Player.GetItemAreaMain();
    // Two equal items in different slots show that a ticket belongs to the slot's item and not to
    // the item id.
    pack->PutItem(5, 22, 1);
    pack->PutItem(6, 22, 1);
    const STimeLimitTicketData entry{5, 0, 2000};
    ASSERT_EQ(m_Player.AddTimeLimitTicketData(&entry), 0);
    const STimeLimitTicketData empty{9, 0, 2000};
    EXPECT_EQ(m_Player.AddTimeLimitTicketData(&empty), -1) << "slot 9 holds no item";
    EXPECT_EQ(m_pRent->CheckTimeLimitTicketState(&m_Player, 22, 5), 1);
    // 0 means the last valid minute, not an expired ticket; an expired one gives -1.
    EXPECT_EQ(m_pRent->GetRemainMinute_TimeLimitTicket(&m_Player, 0), 0);
    EXPECT_EQ(m_pRent->CheckTimeLimitTicketState(&m_Player, 22, 6), 0) << "no ticket";
    EXPECT_EQ(m_pRent->CheckTimeLimitTicketState(&m_Player, 23, 5), 4) << "another item";
    EXPECT_EQ(m_pRent->CheckTimeLimitTicketState(nullptr, 22, 5), 4);
    // An index outside the list gives -1 as well, so this answer alone does not tell a missing
    // ticket from an expired one.
    EXPECT_EQ(m_pRent->GetRemainMinute_TimeLimitTicket(&m_Player, 1), -1);
    EXPECT_EQ(m_pRent->GetRemainMinute_TimeLimitTicket(&m_Player, -1), -1);
    m_pRent->SetNowPassedMinute(2001);
    EXPECT_EQ(m_pRent->CheckTimeLimitTicketState(&m_Player, 22, 5), 2);
    EXPECT_EQ(m_pRent->GetRemainMinute_TimeLimitTicket(&m_Player, 0), -1);
    // An item whose index names no entry, and a list of 119 entries, are errors.
    CCompItemData* other = nullptr;
    ASSERT_EQ(pack->GetItemByIdx(6, other), 0);
    // The list holds one entry, so index 3 points past it. That is an error, 4, and not the 0 of
    // an item without a ticket.
    other->nTimeLimitTicketIdx = 3;
    EXPECT_EQ(m_pRent->CheckTimeLimitTicketState(&m_Player, 22, 6), 4);
    // Slot 5 answered 2 a moment ago; the length of the list alone turns the answer into 4.
    m_Player.ItemState().m_vecTimeLimitTicket.Resize(119);
    EXPECT_EQ(m_pRent->CheckTimeLimitTicketState(&m_Player, 22, 5), 4);
}

// The ticket's end minute and the clock compared without wrapping: the
// last minute of the clock's range is an end like any other, and a ticket
// far overdue is overdue however far.
TEST_F(RentManagerTest, TicketEndsAtTheEdgesOfTheClocksRange) {
    CItemAreaMain* pack = m_Player.GetItemAreaMain();
    pack->PutItem(5, 22, 1);
    // The minutes left are capped at INT32_MAX. With the end at 0x8000000A and the clock at 10 the
    // difference is 2^31, one more than an int32_t holds; taken as signed it would turn negative
    // and call a valid ticket overdue. The row just under it reaches INT32_MAX without the cap.
    struct Case {
        const char* what;
        uint32_t end, now;
        int32_t state, left;
    } const cases[] = {
        {"an end at the top of the range, long before", 0xFFFFFFFFu, 2000, 1, INT32_MAX},
        {"an end at the top of the range, at it", 0xFFFFFFFFu, 0xFFFFFFFFu, 1, 0},
        {"an end at the top of the range, a minute before", 0xFFFFFFFFu, 0xFFFFFFFEu, 1, 1},
        {"2^31 minutes left", 0x80000000u + 10u, 10, 1, INT32_MAX},
        {"just under 2^31 minutes left", 0x7FFFFFFFu + 10u, 10, 1, INT32_MAX},
        {"2^31 minutes overdue", 10, 0x80000000u + 10u, 2, -1},
        {"a minute overdue", 2000, 2001, 2, -1},
        {"at the end minute", 2000, 2000, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The item keeps its ticket index apart from the list, so both are reset. Otherwise it
        // would still name an entry of the case before; this way the new ticket is entry 0, the
        // one asked for below.
        m_Player.ItemState().m_vecTimeLimitTicket.Resize(0);
        CCompItemData* item = nullptr;
        ASSERT_EQ(pack->GetItemByIdx(5, item), 0);
        item->nTimeLimitTicketIdx = -1;
        const STimeLimitTicketData entry{5, 0, c.end};
        ASSERT_EQ(m_Player.AddTimeLimitTicketData(&entry), 0);
        // No row may use 0 as its time: the clock refuses minute 0 and would stay at the previous
        // row's value.
        m_pRent->SetNowPassedMinute(c.now);
        EXPECT_EQ(m_pRent->CheckTimeLimitTicketState(&m_Player, 22, 5), c.state);
        EXPECT_EQ(m_pRent->GetRemainMinute_TimeLimitTicket(&m_Player, 0), c.left);
    }
}

TEST_F(RentManagerTest, DateTextsAndTheShownGameTime) {
    SGameTm tm;
    // 1416 hours reach 29 February 2008, and the rest adds 7 hours and 5 minutes. The old text
    // must be replaced, not added to, and the numbers carry no leading zeros.
    CRentManager::TransMinuteTotm(1416 * 60 + 7 * 60 + 5, tm);
    KBasicString text = u"old";
    CRentManager::TransStartRentString(tm, text);
    EXPECT_EQ(std::u16string(text.View()), u"2008y2m29d7h5min");
    UI().Layouts({{8, 24, 24, 16, 4, 0, 40, 8, 8, 0}});
    KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
    ASSERT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    // 8784 hours are the whole of 2008, so this is half past midnight on 1 January 2009.
    m_pRent->SetNowPassedMinute(8784 * 60 + 30);
    m_pRent->ShowGameTime();
    const std::vector<std::u16string> lines = ChatLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), u"Now: 2009y1m1d0h30min (game time)");
}


// The service checks answer 4 for a missing player and for a type outside
// 0-9; only while debug output is on does each say so in the chat window.
TEST_F(RentManagerTest, ServiceChecksNameTheirErrorsOnlyWhileDebugOutputIsOn) {
    UI().Layouts({{8, 24, 24, 16, 4, 0, 40, 8, 8, 0}});
    KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
    ASSERT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    m_pRent->SetNowPassedMinute(6000);  // hour 100
    // The record for type 9 ends at hour 100, which is the current hour, so it still counts as
    // running.
    m_Player.ItemState().m_vecAccRentService = {{9, 0, 100}};
    // The checks are stored as functions so that they run anew in both passes, after the debug
    // level is set.
    struct Case {
        const char* what;
        std::function<int32_t()> check;
        int32_t state;
        std::u16string line;  // empty: none
    } const cases[] = {
        {"no player", [&] { return m_pRent->CheckAccRentState(nullptr, 0); }, 4,
         u"Debug\uFF1ACRentManager::CheckAccRentState() pPlayer NULL"},
        {"an account type of 10", [&] { return m_pRent->CheckAccRentState(&m_Player, 10); }, 4,
         u"Debug\uFF1ACRentManager::CheckAccRentState() RANGE, neServiceType=10"},
        {"a negative account type", [&] { return m_pRent->CheckAccRentState(&m_Player, -3); }, 4,
         u"Debug\uFF1ACRentManager::CheckAccRentState() RANGE, neServiceType=-3"},
        {"a guild type of 12", [&] { return m_pRent->CheckGuildRentState(12); }, 4,
         u"Debug\uFF1ACRentManager::CheckGuildRentState() RANGE, neServiceType=12"},
        {"the last account type, running", [&] { return m_pRent->CheckAccRentState(&m_Player, 9); }, 1, u""},
        {"an account type without a record", [&] { return m_pRent->CheckAccRentState(&m_Player, 0); }, 0, u""},
    };
    // Both passes expect the same states: the debug level may change what is shown, but not what
    // is answered.
    for (const bool debug : {false, true}) {
        ValueScope<int32_t> level(DebugMessageLevel, debug ? kDebugMessageLevelOn : kDebugMessageLevelOff);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (debug ? ", debug on" : ", debug off"));
            // Lines stay in the window from case to case, so the growth is compared and not the
            // total.
            const size_t before = ChatLines().size();
            EXPECT_EQ(c.check(), c.state);
            const std::vector<std::u16string> lines = ChatLines();
            if (!debug || c.line.empty()) {
                EXPECT_EQ(lines.size(), before);
            } else {
                ASSERT_EQ(lines.size(), before + 1);
                EXPECT_EQ(lines.back(), c.line);
            }
        }
    }
}


// Each owner's notices: a start and an extension name the service and the
// expiry's date and hour, an overdue and an over-maximum notice the service
// alone; the guild names its floors from 18600 for the first two and from
// 18715 for the others. A removal shows nothing. With debug output on, a
// refused update shows its debug text as it is, without the refused value.
TEST_F(RentManagerTest, RentNoticesShowTheirLinesByOwnerAndKind) {
    UI().Layouts({{8, 24, 24, 16, 4, 0, 40, 8, 8, 0}});
    KOrvansWindowManager::s_pChannelSetDlg = static_cast<KOrvanChannelSetDlg*>(
        UI().Manager()->CreateKDialog(u"KOrvanChannelSetDlg", 0, 0, 300, 200, 2, 1, 1));
    ASSERT_NE(KOrvansWindowManager::s_pChannelSetDlg, nullptr);
    CGuildManager* guild = Singletons().Fresh<CGuildManager>();
    using Handler = std::function<int(CMessageReader&)>;
    const Handler character = [&](CMessageReader& r) { return m_Player.S2CUpdateRentService(r); };
    const Handler account = [&](CMessageReader& r) { return m_Player.S2CUpdateAccRentService(r); };
    const Handler guildOwn = [&](CMessageReader& r) { return guild->S2CUpdateGuildRentService(r); };
    // Builds the 20-byte message by hand: the kind at byte 10, the type as a little-endian u16 at
    // 12 and the end hour as a little-endian u32 at 16. Hour 8789 is 0x2255, so bytes 16 and 17
    // become 0x55 and 0x22. The other bytes stay 0.
    auto single = [](const Handler& h, uint8_t kind, uint16_t type, uint32_t end) {
        std::vector<uint8_t> b(20, 0);
        b[10] = kind;
        b[12] = uint8_t(type);
        b[13] = uint8_t(type >> 8);
        for (int i = 0; i < 4; ++i) b[size_t(16 + i)] = uint8_t(end >> (8 * i));
        CMessageReader reader(b.data(), b.size());
        return h(reader);
    };
    constexpr uint32_t kFiveOClock = 8784 + 5;  // 1 January 2009, 5 o'clock
    // The order of the rows matters, as the records stay between them: an extension needs the
    // record its start row made, and type 7, which has none, is refused. The account and the guild
    // share the overdue and over-maximum formats; the character has its own.
    struct Case {
        const char* what;
        const Handler* owner;
        uint8_t kind;
        uint16_t type;
        uint32_t end;
        int result;
        std::u16string line;  // empty: none
    } const cases[] = {
        {"character start", &character, EURT_Starting, 2, kFiveOClock, 0, u"c-start Page2 2009/1/1 5"},
        {"character extension", &character, EURT_Continue, 2, kFiveOClock + 1, 0, u"c-cont Page2 2009/1/1 6"},
        {"character overdue", &character, EURT_Overdue, 2, 0, 0, u"c-over Page2"},
        {"character over maximum", &character, EURT_Error_OverMax, 2, 0, 0, u"c-max Page2"},
        {"character removal", &character, EURT_Remove, 2, 0, 0, u""},
        {"account start", &account, EURT_Starting, 2, kFiveOClock, 0, u"a-start Page2 2009/1/1 5"},
        {"account extension", &account, EURT_Continue, 2, kFiveOClock + 2, 0, u"a-cont Page2 2009/1/1 7"},
        {"account overdue", &account, EURT_Overdue, 2, 0, 0, u"ag-over Page2"},
        {"account over maximum", &account, EURT_Error_OverMax, 2, 0, 0, u"ag-max Page2"},
        {"guild start", &guildOwn, EURT_Starting, 2, kFiveOClock, 0, u"g-start Floor2 2009/1/1 5"},
        {"guild extension", &guildOwn, EURT_Continue, 2, kFiveOClock + 3, 0, u"g-cont Floor2 2009/1/1 8"},
        {"guild overdue", &guildOwn, EURT_Overdue, 2, 0, 0, u"ag-over Page2"},
        {"guild over maximum", &guildOwn, EURT_Error_OverMax, 2, 0, 0, u"ag-max Page2"},
        {"character type 10", &character, EURT_Starting, 10, kFiveOClock, -1,
         u"Debug\uFF1AS2CUpdateRentService() Undefine eServiceType"},
        {"account type 10", &account, EURT_Overdue, 10, 0, -1,
         u"Debug\uFF1AS2CUpdateAccRentService() Undefine eServiceType"},
        {"guild kind 9", &guildOwn, 9, 2, 0, -1, u"Debug\uFF1AS2CUpdateGuildRentService() EUPDATERENTTYPE ERROR"},
        {"extension of a type never started", &account, EURT_Continue, 7, kFiveOClock, -1,
         u"Debug\uFF1AS2CUpdateAccRentService(EURT_Continue) GetUnfixRaw_AccRentService ERROR"},
    };
    // Debug output is on for the accepted rows too, so they also prove that a good update adds its
    // notice and no debug line.
    DebugMessageLevelScope debug(kDebugMessageLevelOn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = ChatLines().size();
        EXPECT_EQ(single(*c.owner, c.kind, c.type, c.end), c.result);
        const std::vector<std::u16string> lines = ChatLines();
        if (c.line.empty()) {
            EXPECT_EQ(lines.size(), before);
        } else {
            ASSERT_EQ(lines.size(), before + 1);
            EXPECT_EQ(lines.back(), c.line);
        }
    }
    // A rented item: by the hour its expiry shows minute 59; an expired one
    // names the item.
    auto item = [&](uint8_t kind, uint32_t id, uint32_t time) {
        std::vector<uint8_t> b(24, 0);
        b[10] = kind;
        for (int i = 0; i < 4; ++i) {
            b[size_t(16 + i)] = uint8_t(id >> (8 * i));
            b[size_t(20 + i)] = uint8_t(time >> (8 * i));
        }
        CMessageReader reader(b.data(), b.size());
        return m_Player.S2CUpdateRentItem(reader);
    };
    // An hour deadline runs through its whole hour, as in the rent states, so the text gives its
    // last minute.
    EXPECT_EQ(item(0, 21, kFiveOClock), 0);
    EXPECT_EQ(ChatLines().back(), u"item 21 2009/1/1 5:59");
    EXPECT_EQ(item(0, 20, (8784 + 5) * 60 + 7), 0);
    EXPECT_EQ(ChatLines().back(), u"item 20 2009/1/1 5:7") << "by the minute";
    // The time is 0 here because the notice of an expired item names only the id.
    EXPECT_EQ(item(2, 20, 0), 0);
    EXPECT_EQ(ChatLines().back(), u"item 20 over");
    // The rent time is a system line even when the text's entry asks for a
    // centre text that stays.
    std::string& base = m_Tables.m_Files[GameTextTables::kBase];
    const std::string chatEntry = "18992\tx\t0\t0\n";
    // This must match the row the fixture wrote exactly; the check after it stops the test if the
    // form has changed, before the replace could use a bad position.
    const size_t at = base.find(chatEntry);
    ASSERT_NE(at, std::string::npos);
    base.replace(at, chatEntry.size(), "18992\tx\t2\t0\n");
    m_Tables.Write(m_Tree);
    // The running manager still has the old entry, so a fresh one has to read the rewritten table.
    ASSERT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    const size_t before = ChatLines().size();
    EXPECT_EQ(item(0, 21, kFiveOClock), 0);
    ASSERT_EQ(ChatLines().size(), before + 1) << "an entry of the staying centre type";
    EXPECT_EQ(ChatLines().back(), u"item 21 2009/1/1 5:59");
}

}  // namespace
