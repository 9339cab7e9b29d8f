// The activity tables (definitions, extra conditions, one schedule entry a
// slot) and the country-war list: the sample tree's tables load and the
// broadcasts' look-ups find them; a bad row fails the load with its log
// line; the schedule's and release list's rules make the entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameConfigTestTree.h"
#include "EngineScopes.h"
#include "GameScopes.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "ValueScope.h"
#include "activity/ActivityManager.h"
#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "character/CharacterTables.h"
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "pvp/CountryWarManager.h"

namespace {

// Paths inside the test tree. A test overwrites one of these files with WriteText and then runs
// Init, so the write has to come before the Init that should see it.
constexpr const char* kActivityFile = "RiriData/Common2/ActivitiesList_GameDesign.KDat";
constexpr const char* kConditionFile = "RiriData/Common2/ActivitiesList_ExCondition.Kdat";
constexpr const char* kWarFile = "RiriData/Common1/CountryWarList.KDat";

// A row of the activity table from the columns that differ.
struct SRow {
    // The defaults make a row that loads and gives no schedule entries, so a test that changes one
    // column knows that this column caused the result.
    std::string id = "4", name = "7131", type = "3", allow = "1,2", maps = "NONE", noSchedule = "0";
    // schedule0 fills only region 0's schedule column. released5 goes into all 27 release columns,
    // so setting it to "0" switches the row off for each region and edition, not just for edition
    // 5.
    std::string tickets = "NONE", schedule0 = "NONE", common = "NONE", release = "NONE", released5 = "1";
    std::string Text() const {
        // The loader expects exactly 59 columns. Those not set below (1, 12, 13 and 29) keep the
        // filler "-".
        std::vector<std::string> c(59, "-");
        c[0] = id, c[2] = name, c[3] = "7132", c[4] = type, c[5] = allow, c[6] = "10", c[7] = "60", c[8] = "1";
        c[9] = maps, c[10] = "0", c[11] = noSchedule, c[14] = tickets, c[15] = "NONE", c[16] = "0", c[17] = "0";
        // Columns 18 to 26 are the schedules of regions 0 to 8. With NONE in the other eight, an
        // entry can only come from region 0's column or from the common schedule in column 27.
        for (int r = 0; r < 9; ++r) c[size_t(18 + r)] = r == 0 ? schedule0 : "NONE";
        c[27] = common, c[28] = release, c[30] = "TRUE", c[31] = "10";
        // Three edition columns for each of nine regions: region r starts at 32 + 3r, so region 8
        // takes 56, 57 and 58, the last of the row.
        for (int r = 0; r < 9; ++r) c[size_t(32 + 3 * r)] = c[size_t(33 + 3 * r)] = c[size_t(34 + 3 * r)] = released5;
        std::string line;
        for (size_t i = 0; i < c.size(); ++i) line += (i ? "\t" : "") + c[i];
        return line + "\n";
    }
};

// Builds 5 + 20 + 27 = 52 columns. The last 27 start at column 25, three for each region, and all
// take the same held value; "0" there means the row is not used.
std::string WarRow(const std::string& serial, const std::string& held) {
    std::string line = serial + "\t-\t7134\t7135\tharbour_siege";
    for (int i = 0; i < 20; ++i) line += "\t-";
    for (int i = 0; i < 27; ++i) line += "\t" + held;
    return line + "\n";
}

// Names of ids 1-9999 are known; 666 has none.
int Strings(int32_t id, KBasicString& out) {
    // The text is filled in even for 666, so a caller has to go by the return value to notice an
    // unknown name.
    out = KBasicString(u"x");
    return id == 666 ? -1 : 0;
}

// GoogleTest builds a new fixture for each TEST_F, so each test starts from its own sample tree
// and may overwrite the tables freely. Within one test the overwritten files stay until they are
// written again, and some checks below rely on that.
class ActivityTablesTest : public ::testing::Test {
protected:
    ActivityTablesTest() {
        m_Tree.BuildSample(0, false, false);
        KSystemConfig::Instance()->Init();
        m_pPrevious = WorldTables::SetStringLookup(&Strings);
        // With this switch off the extra conditions are not read, and with FO_ENABLEONLINEREWARD
        // off the online prize tables are not read, so both must be on for the bad-row tests to
        // reach those files.
        m_Switches.Set(FO_ENABLEFOOTHOLDWAR, 1);
        m_Switches.Set(FO_ENABLESHRINKACTIVITYBTN, 1);
        m_Switches.Set(FO_ENABLEONLINEREWARD, 1);
    }
    // The look-up is a global of WorldTables, so the earlier one is put back for whatever runs
    // after this test.
    ~ActivityTablesTest() override { WorldTables::SetStringLookup(m_pPrevious); }
    // Called again for each load under test. A test that looks at the result after Init keeps the
    // returned pointer instead of calling this a second time.
    CActivityManager* Activities() { return m_Singletons.Fresh<CActivityManager>(); }

    GameConfigTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    FeatureSwitchScope m_Switches;
    WorldTables::FStringLookup m_pPrevious = nullptr;
};

TEST_F(ActivityTablesTest, TheSampleTablesLoadAndTheirLookUpsFindThem) {
    KLogCapture log;
    CActivityManager* activities = Activities();
    ASSERT_EQ(activities->Init(), 0) << log.Dump();
    SActivityData* race = nullptr;
    ASSERT_EQ(activities->GetActivityDataByID(4, race), 0);
    EXPECT_EQ(race->m_dwNameStringID, 7131u);
    // Join kinds 1 and 2 held together in one value, 1 + 2 = 3. The number 3 written as a single
    // kind is refused, as the bad-row test shows.
    EXPECT_EQ(race->m_nAllowType, 3);
    EXPECT_EQ(race->m_bNotifyEnabled, 1);
    EXPECT_EQ(race->m_nNotifyMinutes, 10);
    // Region 0: Monday 19:00-20:30 and 21:00-24:00 (the release list holds
    // Monday's first slot in region 0, its second too), Friday 20:00-21:00.
    ASSERT_EQ(race->m_vecSchedule.size(), 2u);
    // An end at midnight is held as hour 24, not 0, so the end hour stays above the start hour 21.
    EXPECT_EQ(race->m_vecSchedule[0].m_vecTimes[1].m_nEndHour, 24);
    // Activity 4 gives 3 entries (two on Monday, one on Friday) and five daily activities give 7
    // each: 3 + 5 * 7 = 38. The indexes checked below follow from this, so a new activity in the
    // sample tree shifts them.
    EXPECT_EQ(activities->GetActivityInfoCount(), 38)
        << "activity 9 takes no entries (its schedule only tells its times); 12 to 16 a slot each weekday";
    SActivityData* tug = nullptr;
    ASSERT_EQ(activities->GetActivityDataByID(9, tug), 0);
    EXPECT_EQ(tug->m_vecMapTypes, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(tug->m_bNoSchedule, 1);
    // The no-schedule mark stops the making of entries, not the parsing: the day and its times are
    // still kept with the activity.
    ASSERT_EQ(tug->m_vecSchedule.size(), 1u);
    EXPECT_EQ(tug->m_vecSchedule[0].m_nDay, 6);
    ASSERT_EQ(tug->m_vecSchedule[0].m_vecTimes.size(), 1u);
    EXPECT_EQ(tug->m_vecSchedule[0].m_vecTimes[0].m_nStartHour, 20);
    ASSERT_EQ(tug->m_vecTicketItems.size(), 2u);
    EXPECT_EQ(tug->m_vecTicketItems[1].m_nItemID, 102);
    EXPECT_EQ(tug->m_vecTicketItems[1].m_nCount, 2);
    SActivityExCondition* condition = nullptr;
    ASSERT_EQ(activities->GetActivityExCon(9, condition), 0);
    EXPECT_EQ(condition->m_nGuildRank, 6) << "NONE reads 6";
    EXPECT_EQ(condition->m_nWeek, 6);
    EXPECT_EQ(condition->m_nLastMinutes, 30);
    // condition still points at activity 9's data here, so the null check after this call proves
    // that a failed look-up clears the out pointer.
    EXPECT_EQ(activities->GetActivityExCon(4, condition), -1);
    EXPECT_EQ(condition, nullptr);
    ASSERT_EQ(tug->m_vecTicketItems2.size(), 1u);
    CActivityInfo* info = nullptr;
    // Valid indexes run from 0 to 37, so the count itself is the first one refused.
    EXPECT_EQ(activities->GetActivityInfo(38, info), -1);
    // The jewel round: entry 31 is its Sunday slot, after the sniper's week.
    ASSERT_EQ(activities->GetActivityInfo(31, info), 0);
    EXPECT_EQ(info->m_pData->m_wActivityID, 16);
    EXPECT_EQ(info->m_pData->m_dwNameStringID, 7160u);
    EXPECT_EQ(info->m_pData->m_dwDescStringID, 7161u);
    EXPECT_EQ(info->m_nDay, 0);
    // The jewel sniper: entry 24 is its Sunday slot, after the quiz's week.
    ASSERT_EQ(activities->GetActivityInfo(24, info), 0);
    EXPECT_EQ(info->m_pData->m_wActivityID, 15);
    EXPECT_EQ(info->m_pData->m_dwNameStringID, 7142u);
    // The quick question game: entry 17 is its Sunday slot, after the
    // survival trial's week.
    ASSERT_EQ(activities->GetActivityInfo(17, info), 0);
    EXPECT_EQ(info->m_pData->m_wActivityID, 14);
    EXPECT_EQ(info->m_pData->m_dwNameStringID, 7138u);
    EXPECT_EQ(info->m_nDay, 0);
    EXPECT_EQ(info->m_pTime->m_nStartHour, 8);
    // Activity 4's Friday slot comes after its two Monday slots at 0 and 1.
    ASSERT_EQ(activities->GetActivityInfo(2, info), 0);
    EXPECT_EQ(info->m_nDay, 5);
    EXPECT_EQ(info->m_pTime->m_nStartHour, 20);
    // The daily challenge takes entries 3 to 9, so this is its last one, on Saturday (6).
    ASSERT_EQ(activities->GetActivityInfo(9, info), 0);
    EXPECT_EQ(info->m_pData->m_nType, 25);
    EXPECT_EQ(info->m_nDay, 6);
    // The survival trial: its Sunday slot follows the daily challenge's
    // week; no first ticket list, the survival ticket in its second.
    ASSERT_EQ(activities->GetActivityInfo(10, info), 0);
    EXPECT_EQ(info->m_pData->m_wActivityID, 13);
    EXPECT_EQ(info->m_pData->m_dwNameStringID, 7140u);
    EXPECT_EQ(info->m_nDay, 0);
    EXPECT_TRUE(info->m_pData->m_vecTicketItems.empty());
    ASSERT_EQ(info->m_pData->m_vecTicketItems2.size(), 1u);
    EXPECT_EQ(info->m_pData->m_vecTicketItems2[0].m_nItemID, 2902);
    // The online-time prizes: two ordinary rows, one special.
    ASSERT_EQ(activities->GetOnlineTimePrizeCount(false), 2);
    ASSERT_EQ(activities->GetOnlineTimePrizeCount(true), 1);
    const SOnlineTimePrize* first = activities->GetOnlineTimePrizeInfoByIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_byMaxLevel, 60);
    ASSERT_EQ(first->m_vecStages.size(), 2u);
    // The stage time is held in seconds; the table gives it in minutes, so 1800 stands for 30.
    EXPECT_EQ(first->m_vecStages[0].m_nSeconds, 1800);
    ASSERT_EQ(first->m_vecStages[0].m_vecItems.size(), 2u);
    EXPECT_EQ(first->m_vecStages[0].m_vecItems[1].m_nCount, 5);
    // Two ordinary rows give indexes 0 and 1. One past the end and a negative index both give null
    // rather than an error code.
    EXPECT_EQ(activities->GetOnlineTimePrizeInfoByIndex(2), nullptr);
    EXPECT_EQ(activities->GetOnlineTimePrizeInfoByIndex_SpecialIP(-1), nullptr);
    ASSERT_NE(activities->GetOnlineTimePrizeInfoByIndex_SpecialIP(0), nullptr);

    CCountryWarManager* wars = m_Singletons.Fresh<CCountryWarManager>();
    ASSERT_EQ(wars->Init(), 0) << log.Dump();
    ASSERT_NE(wars->GetCountryWarListDataBySerialID(2), nullptr);
    EXPECT_EQ(wars->GetCountryWarListDataBySerialID(2)->m_dwNameID, 7134u);
    EXPECT_EQ(wars->GetCountryWarListDataBySerialID(3), nullptr) << "not held in this region";
    EXPECT_EQ(wars->GetCountryWarListDataBySerialID(8), nullptr);
    const std::vector<KBasicString>* comment = nullptr;
    // No text still counts as success as long as the entry is held. Entry 3 is not held in this
    // region, so it gives -1.
    EXPECT_EQ(wars->GetCountryWarComment(1, comment), 0) << "an entry without text: no lines";
    EXPECT_EQ(wars->GetCountryWarComment(3, comment), -1);
}

TEST_F(ActivityTablesTest, ABadRowFailsTheLoadWithItsLogLine) {
    struct Case {
        const char* why;
        SRow row;
        const char16_t* line;
    };
    std::vector<Case> cases;
    // Each case starts from a default row that loads and changes a single column, so the expected
    // log line can be tied to that column.
    auto add = [&](const char* why, const char16_t* line, auto change) {
        SRow row;
        change(row);
        cases.push_back({why, row, line});
    };
    // 666 is the one id the Strings look-up refuses.
    add("an unknown name", u"StringInfoID[666] not found", [](SRow& r) { r.name = "666"; });
    add("type 27", u"活動類型[27]", [](SRow& r) { r.type = "27"; });
    add("a join kind twice", u"wActivityID[4] AllowType 設定錯誤[2]", [](SRow& r) { r.allow = "2,2"; });
    add("join kind 3", u"ActivityID[4] AllowType 設定錯誤[3]", [](SRow& r) { r.allow = "1,3"; });
    add("five join kinds", u"Count[5]", [](SRow& r) { r.allow = "1,2,4,8,1"; });
    add("map type 16", u"error - 1, ActivityID[4]", [](SRow& r) { r.maps = "1;16"; });
    add("a ticket without count", u"nParser2Count[1]", [](SRow& r) { r.tickets = "101"; });
    // A schedule reads day!startHour,startMinute,endHour,endMinute. Days run from 0 to 6, so 7 is
    // the first one refused.
    add("weekday 7", u"Day設定錯誤", [](SRow& r) { r.schedule0 = "7!1,0,2,0"; });
    // 24 is refused as a start hour, although an end at midnight is held as 24.
    add("hour 24", u"Hour設定錯誤", [](SRow& r) { r.schedule0 = "1!24,0,2,0"; });
    // Placed in the common schedule instead of region 0's, which shows that this column goes
    // through the same range checks.
    add("minute 60 at the end", u"Min設定錯誤", [](SRow& r) { r.common = "1!1,0,2,60"; });
    add("three numbers", u"nReleaseTokenCount[3]", [](SRow& r) { r.schedule0 = "1!1,0,2"; });
    add("no weekday mark", u"nSparCount[1]", [](SRow& r) { r.schedule0 = "1,0,2,0"; });
    // A release entry reads day!slot#regions; here the # and the regions after it are left out.
    add("a release without regions mark", u"國別限定 設定錯誤", [](SRow& r) { r.release = "1!1"; });
    add("id 256", u"ActivityID[256] outside 0-255", [](SRow& r) { r.id = "256"; });
    for (const Case& c : cases) {
        m_Tree.WriteText(kActivityFile, c.row.Text());
        // A new capture for each case, so a line logged by an earlier case cannot satisfy this
        // one. The checks are EXPECT so that one failing case does not hide the rest.
        KLogCapture log;
        EXPECT_EQ(Activities()->Init(), -1) << c.why;
        EXPECT_TRUE(log.Contains(c.line)) << c.why << "\n" << log.Dump();
        EXPECT_TRUE(log.Contains(u"CActivityManager::Init error - 1")) << c.why;
    }
    // Too few columns; a table line past the 4,095 units of the buffer.
    m_Tree.WriteText(kActivityFile, "4\t-\t7131\n");
    {
        KLogCapture log;
        EXPECT_EQ(Activities()->Init(), -1);
        EXPECT_TRUE(log.Contains(u"nTokenCount=3, MAX=59")) << log.Dump();
    }
    SRow longRow;
    // The spaces alone exceed the 4,095 units a line may have, so the load stops on length with
    // nReadLen 4096, whatever the columns hold.
    longRow.common = "1!1,0,2,0" + std::string(4100, ' ');
    m_Tree.WriteText(kActivityFile, longRow.Text());
    {
        KLogCapture log;
        EXPECT_EQ(Activities()->Init(), -1);
        EXPECT_TRUE(log.Contains(u"CActivityManager::LoadActivity() file[..\\RiriData\\Common2\\ActivitiesList_GameDesign.KDat], "
                                 u"wszBuff is too short, nReadLen = 4096"))
            << log.Dump();
    }
    // Ids that do not rise fail the load with their line; so do the
    // conditions' ids.
    {
        // Both rows load on their own; only the order 7, then 4, is wrong. The log names the id
        // that failed to rise, which is 4.
        SRow later, earlier;
        later.id = "7";
        m_Tree.WriteText(kActivityFile, later.Text() + earlier.Text());
        KLogCapture log;
        EXPECT_EQ(Activities()->Init(), -1);
        EXPECT_TRUE(log.Contains(u"CActivityManager::Init() error nActivityID=4")) << log.Dump();
        EXPECT_TRUE(log.Contains(u"CActivityManager::Init error - 1")) << log.Dump();
    }
    // The conditions are read after the activity table, so a good activity row is needed before a
    // bad condition can be reached.
    m_Tree.WriteText(kActivityFile, SRow().Text());
    {
        const std::string condition = "\t-\t0\t10\t0\t16\tNONE\t2026,1,1,6,12,0,0\t15\t0\t30\t-\t-\n";
        // The same id twice: ids have to rise strictly, so an equal one is refused just like a
        // smaller one.
        m_Tree.WriteText(kConditionFile, "9" + condition + "9" + condition);
        KLogCapture log;
        EXPECT_EQ(Activities()->Init(), -1);
        EXPECT_TRUE(log.Contains(u"CActivityManager::LoadActivityExCondition() error nActivityID=9")) << log.Dump();
    }
    // The conditions use a shorter line buffer than the activities: 2,100 digits overrun it and
    // the log reports 2048.
    m_Tree.WriteText(kConditionFile, "9\t-\t" + std::string(2100, '0') + "\n");
    {
        KLogCapture log;
        EXPECT_EQ(Activities()->Init(), -1);
        EXPECT_TRUE(log.Contains(u"CActivityManager::LoadActivityExCondition() file[..\\RiriData\\Common2\\"
                                 u"ActivitiesList_ExCondition.Kdat], wszBuff is too short, nReadLen = 2048"))
            << log.Dump();
    }
    // A region past 8 would pick columns past the region columns.
    {
        // Region 9's schedule would be column 18 + 9 = 27, which is the common schedule, and its
        // release columns would start at 32 + 27 = 59, one past the last. The braces end the scope
        // so that the next load runs in the former region again.
        RegionScope region(9);
        KLogCapture log;
        EXPECT_EQ(Activities()->Init(), -1);
        // The conditions file still holds the overlong row from the block above, so a result of -1
        // alone would not prove the region check. This log line does.
        EXPECT_TRUE(log.Contains(u"REGIONNO 9 outside 0-8")) << log.Dump();
    }
    // The conditions: a date of six numbers; a missing file.
    m_Tree.WriteText(kActivityFile, SRow().Text());
    // The date has six numbers where the rows above have seven. A failure in the conditions ends
    // with "error - 2", one in the activity table with "error - 1".
    m_Tree.WriteText(kConditionFile, "9\t-\t0\t10\t0\t16\t3\t2026,1,1,6,12,0\t15\t0\t30\t-\t-\n");
    {
        KLogCapture log;
        EXPECT_EQ(Activities()->Init(), -1);
        EXPECT_TRUE(log.Contains(u"時間格式有誤")) << log.Dump();
        EXPECT_TRUE(log.Contains(u"CActivityManager::Init error - 2")) << log.Dump();
    }
    m_Switches.Set(FO_ENABLEFOOTHOLDWAR, 0);
    // The file with the bad date is still in place, so a load that succeeds shows that it was not
    // opened for its rows.
    EXPECT_EQ(Activities()->Init(), 0) << "without the foothold war the conditions are not read";
}

TEST_F(ActivityTablesTest, TheScheduleMakesAnEntryForEachReleasedSlot) {
    struct Case {
        const char* why;
        SRow row;
        int32_t edition;
        int entries;
    };
    std::vector<Case> cases;
    auto add = [&](const char* why, int32_t edition, int entries, auto change) {
        SRow row;
        change(row);
        cases.push_back({why, row, edition, entries});
    };
    add("NONE", 1, 0, [](SRow&) {});
    // Semicolons separate days and colons separate the slots of a day. Monday has 19:00-20:30 and
    // 21:00 to midnight, Friday has 20:00-21:00, which makes 2 + 1 = 3 entries.
    add("two slots a day, two days", 1, 3, [](SRow& r) { r.schedule0 = "1!19,0,20,30:21,0,0,0;5!20,0,21,0"; });
    add("no schedule", 1, 0, [](SRow& r) {
        r.schedule0 = "1!19,0,20,30";
        r.noSchedule = "TRUE";
    });
    add("not released in edition 5", 5, 0, [](SRow& r) {
        r.schedule0 = "1!19,0,20,30";
        r.released5 = "0";
    });
    add("released in edition 5", 5, 1, [](SRow& r) { r.schedule0 = "1!19,0,20,30"; });
    // The release list reads: Monday's slot 1 in regions 0 and 2, its slot 2 in region 2 only. In
    // region 0 Monday keeps one slot. Friday is not listed and so is not limited, which gives 1 +
    // 1 = 2 entries.
    add("Monday's second slot elsewhere only; Friday without a release entry", 1, 2, [](SRow& r) {
        r.schedule0 = "1!19,0,20,30:21,0,0,0;5!20,0,21,0";
        r.release = "1!1#0,2:2#2";
    });
    // Read as a limit, the list would keep Wednesday's first slot for region 5. Both slots still
    // make entries in region 0, so the list does not touch the common schedule.
    add("the common schedule ignores the release list", 1, 2, [](SRow& r) {
        r.common = "3!8,0,9,0:10,0,11,0";
        r.release = "3!1#5";
    });
    // Tuesday comes once with one slot and once with two. The second does not replace the first,
    // so 1 + 2 = 3 entries remain.
    add("a weekday twice keeps the slots of each of its entries", 1, 3, [](SRow& r) {
        r.schedule0 = "2!8,0,9,0;2!10,0,11,0:12,0,13,0";
    });
    // All release columns hold "1", yet edition 7 has no column of its own. The load still
    // succeeds, with no entries.
    add("an edition past 6 releases nothing", 7, 0, [](SRow& r) { r.schedule0 = "1!19,0,20,30"; });
    for (const Case& c : cases) {
        m_Tree.WriteText(kActivityFile, c.row.Text());
        // The edition must be set before Init, which makes the entries. The scope puts the former
        // value back at the end of each round.
        ValueScope<int32_t> edition(KSystemConfig::Instance()->m_nOpenVersion, c.edition);
        CActivityManager* activities = Activities();
        KLogCapture log;
        if (c.entries < 0) {
            EXPECT_EQ(activities->Init(), -1) << c.why;
            EXPECT_TRUE(log.Contains(u"CActivityManager::Init error - 4")) << c.why << log.Dump();
            continue;
        }
        ASSERT_EQ(activities->Init(), 0) << c.why << log.Dump();
        EXPECT_EQ(activities->GetActivityInfoCount(), c.entries) << c.why;
        for (int32_t i = 0; i < activities->GetActivityInfoCount(); ++i) {
            CActivityInfo* info = nullptr;
            ASSERT_EQ(activities->GetActivityInfo(i, info), 0);
            // An entry's serial equals its index in the list, across all activities.
            EXPECT_EQ(info->m_nSerial, i);
            ASSERT_NE(info->m_pTime, nullptr);
            // Compares addresses, not values: an entry points into its day's m_vecTimes. Slots
            // added to that vector after the entries are made could move its storage and leave
            // these pointers dangling. For a weekday listed twice, the index counts within the
            // entry's own day record.
            EXPECT_EQ(info->m_pTime, &info->m_pDayEntry->m_vecTimes[size_t(info->m_nTimeIndex)]) << c.why;
        }
    }
}

// A row of an online-time prize table: the region columns all hold the
// same stages.
std::string PrizeRow(const std::string& id, const std::string& levels, const std::string& stages, int regions = 9) {
    std::string line = id + "\t-\t" + levels;
    for (int r = 0; r < regions; ++r) line += "\t" + stages;
    return line + "\n";
}

bool KnownItem(int32_t id) { return id != 666; }

TEST_F(ActivityTablesTest, TheOnlinePrizeTablesKeepTheirStagesAndRefuseBadRows) {
    const CharacterTables::FIdLookup previous = CharacterTables::SetItemLookup(&KnownItem);
    constexpr const char* kPrizes = "RiriData/Common1/OnlineTimePrize.KDat";
    constexpr const char* kSpecial = "RiriData/Common1/OnlineTimePrize_SpecialIP.KDat";
    std::string seventeen;
    // Gives "1!2001,1;2!2001,1;" and so on up to 17: one item at each minute mark, one stage more
    // than a row keeps.
    for (int i = 1; i <= 17; ++i) seventeen += (i > 1 ? ";" : "") + std::to_string(i) + "!2001,1";
    // What loads: three items keep two, seventeen stages keep sixteen,
    // 45 minutes are 2700 seconds, columns past the twelfth are ignored.
    m_Tree.WriteText(kPrizes, PrizeRow("1", "1,60", "45!2001,1:2002,2:2003,3") + "2\t-\t5,300\t" + seventeen + "\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\tNONE\n" +
                                  PrizeRow("3", "1,2", "NONE", 10));
    {
        KLogCapture log;
        CActivityManager* activities = Activities();
        ASSERT_EQ(activities->Init(), 0) << log.Dump();
        const SOnlineTimePrize* first = activities->GetOnlineTimePrizeInfoByIndex(0);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->m_vecStages.size(), 1u);
        EXPECT_EQ(first->m_vecStages[0].m_nSeconds, 2700);
        EXPECT_EQ(first->m_vecStages[0].m_vecItems.size(), 2u);
        const SOnlineTimePrize* second = activities->GetOnlineTimePrizeInfoByIndex(1);
        ASSERT_NE(second, nullptr);
        // 300 is 256 + 44, so 44 remains as the top level.
        EXPECT_EQ(second->m_byMaxLevel, uint8_t(300 & 0xFF)) << "the low 8 bits";
        EXPECT_EQ(second->m_vecStages.size(), 16u);
        // NONE still makes a row, one without stages, so the rows after it keep their indexes.
        EXPECT_TRUE(activities->GetOnlineTimePrizeInfoByIndex(2)->m_vecStages.empty());
    }
    struct Case {
        const char* why;
        const char* file;
        std::string table;
        const char16_t* line;
    } const cases[] = {
        {"eleven columns", kPrizes, PrizeRow("1", "1,60", "30!2001,1", 8), u"OnlineTimePrize() nTokenCount=11, MAX=12"},
        {"one level", kPrizes, PrizeRow("1", "60", "30!2001,1"), u"等級設定錯誤"},
        {"a stage without its mark", kPrizes, PrizeRow("1", "1,60", "30,2001,1"), u"設定錯誤 - 1"},
        {"an item without its count", kPrizes, PrizeRow("1", "1,60", "30!2001"), u"設定錯誤 - 3"},
        {"an unknown item", kPrizes, PrizeRow("1", "1,60", "30!666,1"), u"ItemID[666]設定錯誤"},
        {"a parse failure names the row", kPrizes, PrizeRow("7", "1", "30!2001,1"),
         u"GetParserToken_OnlinePrize() error nActivityID=7"},
        {"ids that do not rise", kPrizes, PrizeRow("2", "1,60", "30!2001,1") + PrizeRow("2", "1,60", "30!2001,1"),
         u"LoadActivity_OnlineTimePrize() error nActivityID=2"},
        {"the special set's order failure", kSpecial, PrizeRow("4", "1,60", "30!2001,1") + PrizeRow("3", "1,60", "30!2001,1"),
         u"LoadActivity_OnlineTimePrize_SpecialIP() error nActivityID=3"},
        {"the special set's parse failure, the same line", kSpecial, PrizeRow("5", "1", "30!2001,1"),
         u"LoadActivity_OnlineTimePrize_SpecialIP() error nActivityID=5"},
    };
    const std::string good = PrizeRow("1", "1,60", "30!2001,1");
    for (const Case& c : cases) {
        // Both files are made good first and then one is overwritten with the bad table. This
        // clears the previous case's table, so only the named file can fail the load.
        m_Tree.WriteText(kPrizes, good);
        m_Tree.WriteText(kSpecial, good);
        m_Tree.WriteText(c.file, c.table);
        KLogCapture log;
        EXPECT_EQ(Activities()->Init(), -1) << c.why;
        EXPECT_TRUE(log.Contains(c.line)) << c.why << "\n" << log.Dump();
        // Compares pointers, not text. This holds because each case stores kPrizes or kSpecial
        // itself; a path written out again in the table could compare unequal.
        EXPECT_TRUE(log.Contains(c.file == kPrizes ? u"Init LoadActivity_OnlineTimePrize error"
                                                   : u"Init LoadActivity_OnlineTimePrize_SpecialIP error"))
            << c.why;
    }
    // Without the switch the tables are not read.
    m_Switches.Set(FO_ENABLEONLINEREWARD, 0);
    CActivityManager* activities = Activities();
    EXPECT_EQ(activities->Init(), 0);
    EXPECT_EQ(activities->GetOnlineTimePrizeInfoByIndex(0), nullptr);
    CharacterTables::SetItemLookup(previous);
}

TEST_F(ActivityTablesTest, TheWarListRefusesBadRowsAndPicksTheRegionsColumn) {
    struct Case {
        const char* why;
        std::string table;
        int result;
        const char16_t* line;
    } const cases[] = {
        {"a serial id twice", WarRow("1", "1") + WarRow("1", "1"), -1, u"SerialID Have Data Before! [1]"},
        {"serial id 8", WarRow("8", "1"), -1, u"SerialID 8 outside 0-7"},
        {"a negative serial id", WarRow("-1", "1"), -1, u"SerialID -1 outside 0-7"},
        {"51 columns", "1\t-\t7134\n", -1, u"Column=3, Correct Column=52"},
        {"an unused row is dropped", WarRow("1", "0") + WarRow("1", "1"), 0, nullptr},
        {"serial 0 is an empty row", WarRow("0", "1"), 0, nullptr},
    };
    for (const Case& c : cases) {
        m_Tree.WriteText(kWarFile, c.table);
        KLogCapture log;
        CCountryWarManager* wars = m_Singletons.Fresh<CCountryWarManager>();
        // A row whose column for the region is 0 is dropped before the check for repeated ids, so
        // the same serial may follow in a used row.
        EXPECT_EQ(wars->Init(), c.result) << c.why << log.Dump();
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << c.why << log.Dump();
        // Serial 0 is never handed out: not after a failed load, and not when the table has a row
        // with that number.
        EXPECT_EQ(wars->GetCountryWarListDataBySerialID(0), nullptr) << c.why;
    }
    // Region 2, edition 4: the second column of region 2's three (31-33).
    std::string row = WarRow("2", "0");
    std::vector<std::string> cols;
    // Splits at tabs and at the closing newline, which ends the last column. The next search then
    // finds nothing and leaves the loop, so no empty column is added.
    for (size_t at = 0, next; at <= row.size(); at = next + 1) {
        next = row.find_first_of("\t\n", at);
        if (next == std::string::npos) break;
        cols.push_back(row.substr(at, next - at));
    }
    // Region 2 starts at 25 + 3 * 2 = 31 and edition 4 picks the second of its three, so 32. The
    // other columns are 0, so the row is held only if exactly this one is read.
    cols[32] = "7";
    std::string table;
    for (size_t i = 0; i < cols.size(); ++i) table += (i ? "\t" : "") + cols[i];
    // The split dropped the newline, so it is added again.
    m_Tree.WriteText(kWarFile, table + "\n");
    RegionScope region(2);
    ValueScope<int32_t> edition(KSystemConfig::Instance()->m_nOpenVersion, 4);
    CCountryWarManager* wars = m_Singletons.Fresh<CCountryWarManager>();
    ASSERT_EQ(wars->Init(), 0);
    ASSERT_NE(wars->GetCountryWarListDataBySerialID(2), nullptr);
    // The number from the column is kept as it is, not reduced to 0 or 1; the 7 shows which column
    // was read.
    EXPECT_EQ(wars->GetCountryWarListDataBySerialID(2)->m_dwEnabled, 7u);
    std::filesystem::remove(m_Tree.Path(kWarFile));
    // A missing war list fails the load; it does not count as an empty list.
    EXPECT_EQ(m_Singletons.Fresh<CCountryWarManager>()->Init(), -1);
}

}  // namespace
