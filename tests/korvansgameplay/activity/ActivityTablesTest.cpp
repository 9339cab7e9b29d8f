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
#include "core/KException.h"
#include "files/KSystemConfig.h"
#include "pvp/CountryWarManager.h"

namespace {

constexpr const char* kActivityFile = "RiriData/Common2/ActivitiesList_GameDesign.KDat";
constexpr const char* kConditionFile = "RiriData/Common2/ActivitiesList_ExCondition.Kdat";
constexpr const char* kWarFile = "RiriData/Common1/CountryWarList.KDat";

// A row of the activity table from the columns that differ.
struct SRow {
    std::string id = "4", name = "7131", type = "3", allow = "1,2", maps = "NONE", noSchedule = "0";
    std::string tickets = "NONE", schedule0 = "NONE", common = "NONE", release = "NONE", released5 = "1";
    std::string Text() const {
        std::vector<std::string> c(59, "-");
        c[0] = id, c[2] = name, c[3] = "7132", c[4] = type, c[5] = allow, c[6] = "10", c[7] = "60", c[8] = "1";
        c[9] = maps, c[10] = "0", c[11] = noSchedule, c[14] = tickets, c[15] = "NONE", c[16] = "0", c[17] = "0";
        for (int r = 0; r < 9; ++r) c[size_t(18 + r)] = r == 0 ? schedule0 : "NONE";
        c[27] = common, c[28] = release, c[30] = "TRUE", c[31] = "10";
        for (int r = 0; r < 9; ++r) c[size_t(32 + 3 * r)] = c[size_t(33 + 3 * r)] = c[size_t(34 + 3 * r)] = released5;
        std::string line;
        for (size_t i = 0; i < c.size(); ++i) line += (i ? "\t" : "") + c[i];
        return line + "\n";
    }
};

std::string WarRow(const std::string& serial, const std::string& held) {
    std::string line = serial + "\t-\t7134\t7135\tharbour_siege";
    for (int i = 0; i < 20; ++i) line += "\t-";
    for (int i = 0; i < 27; ++i) line += "\t" + held;
    return line + "\n";
}

// Names of ids 1-9999 are known; 666 has none.
int Strings(int32_t id, KBasicString& out) {
    out = KBasicString(u"x");
    return id == 666 ? -1 : 0;
}

class ActivityTablesTest : public ::testing::Test {
protected:
    ActivityTablesTest() {
        m_Tree.BuildSample(0, false, false);
        KSystemConfig::Instance()->Init();
        m_pPrevious = WorldTables::SetStringLookup(&Strings);
        m_Switches.Set(FO_ENABLEFOOTHOLDWAR, 1);
        m_Switches.Set(FO_ENABLESHRINKACTIVITYBTN, 1);
    }
    ~ActivityTablesTest() override { WorldTables::SetStringLookup(m_pPrevious); }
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
    EXPECT_EQ(race->m_nAllowType, 3);
    EXPECT_EQ(race->m_bNotifyEnabled, 1);
    EXPECT_EQ(race->m_nNotifyMinutes, 10);
    // Region 0: Monday 19:00-20:30 and 21:00-24:00 (the release list holds
    // Monday's first slot in region 0, its second too), Friday 20:00-21:00.
    ASSERT_EQ(race->m_vecSchedule.size(), 2u);
    EXPECT_EQ(race->m_vecSchedule[0].m_vecTimes[1].m_nEndHour, 24);
    EXPECT_EQ(activities->GetActivityInfoCount(), 3) << "activity 9 has no schedule";
    SActivityData* tug = nullptr;
    ASSERT_EQ(activities->GetActivityDataByID(9, tug), 0);
    EXPECT_EQ(tug->m_vecMapTypes, (std::vector<int32_t>{0, 2}));
    ASSERT_EQ(tug->m_vecTicketItems.size(), 2u);
    EXPECT_EQ(tug->m_vecTicketItems[1].m_nItemID, 102);
    EXPECT_EQ(tug->m_vecTicketItems[1].m_nCount, 2);
    SActivityExCondition* condition = nullptr;
    ASSERT_EQ(activities->GetActivityExCon(9, condition), 0);
    EXPECT_EQ(condition->m_nGuildRank, 6) << "NONE reads 6";
    EXPECT_EQ(condition->m_nWeek, 6);
    EXPECT_EQ(condition->m_nLastMinutes, 30);
    EXPECT_EQ(activities->GetActivityExCon(4, condition), -1);
    EXPECT_EQ(condition, nullptr);
    CActivityInfo* info = nullptr;
    EXPECT_EQ(activities->GetActivityInfo(3, info), -1);
    ASSERT_EQ(activities->GetActivityInfo(2, info), 0);
    EXPECT_EQ(info->m_nDay, 5);
    EXPECT_EQ(info->m_pTime->m_nStartHour, 20);

    CCountryWarManager* wars = m_Singletons.Fresh<CCountryWarManager>();
    ASSERT_EQ(wars->Init(), 0) << log.Dump();
    ASSERT_NE(wars->GetCountryWarListDataBySerialID(2), nullptr);
    EXPECT_EQ(wars->GetCountryWarListDataBySerialID(2)->m_dwNameID, 7134u);
    EXPECT_EQ(wars->GetCountryWarListDataBySerialID(3), nullptr) << "not held in this region";
    EXPECT_EQ(wars->GetCountryWarListDataBySerialID(8), nullptr);
    const std::vector<KBasicString>* comment = nullptr;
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
    auto add = [&](const char* why, const char16_t* line, auto change) {
        SRow row;
        change(row);
        cases.push_back({why, row, line});
    };
    add("an unknown name", u"StringInfoID[666] not found", [](SRow& r) { r.name = "666"; });
    add("type 27", u"活動類型[27]", [](SRow& r) { r.type = "27"; });
    add("a join kind twice", u"wActivityID[4] AllowType 設定錯誤[2]", [](SRow& r) { r.allow = "2,2"; });
    add("join kind 3", u"ActivityID[4] AllowType 設定錯誤[3]", [](SRow& r) { r.allow = "1,3"; });
    add("five join kinds", u"Count[5]", [](SRow& r) { r.allow = "1,2,4,8,1"; });
    add("map type 16", u"error - 1, ActivityID[4]", [](SRow& r) { r.maps = "1;16"; });
    add("a ticket without count", u"nParser2Count[1]", [](SRow& r) { r.tickets = "101"; });
    add("weekday 7", u"Day設定錯誤", [](SRow& r) { r.schedule0 = "7!1,0,2,0"; });
    add("hour 24", u"Hour設定錯誤", [](SRow& r) { r.schedule0 = "1!24,0,2,0"; });
    add("minute 60 at the end", u"Min設定錯誤", [](SRow& r) { r.common = "1!1,0,2,60"; });
    add("three numbers", u"nReleaseTokenCount[3]", [](SRow& r) { r.schedule0 = "1!1,0,2"; });
    add("no weekday mark", u"nSparCount[1]", [](SRow& r) { r.schedule0 = "1,0,2,0"; });
    add("a release without regions mark", u"國別限定 設定錯誤", [](SRow& r) { r.release = "1!1"; });
    add("id 256", u"ActivityID[256] outside 0-255", [](SRow& r) { r.id = "256"; });
    for (const Case& c : cases) {
        m_Tree.WriteText(kActivityFile, c.row.Text());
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
    longRow.common = "1!1,0,2,0" + std::string(4100, ' ');
    m_Tree.WriteText(kActivityFile, longRow.Text());
    EXPECT_EQ(Activities()->Init(), -1);
    // An id that does not rise stops the start-up.
    m_Tree.WriteText(kActivityFile, SRow().Text() + SRow().Text());
    {
        KLogCapture log(LOG_FATAL);
        EXPECT_THROW(Activities()->Init(), const char16_t*);
    }
    // The conditions: a date of six numbers; a missing file.
    m_Tree.WriteText(kActivityFile, SRow().Text());
    m_Tree.WriteText(kConditionFile, "9\t-\t0\t10\t0\t16\t3\t2026,1,1,6,12,0\t15\t0\t30\t-\t-\n");
    {
        KLogCapture log;
        EXPECT_EQ(Activities()->Init(), -1);
        EXPECT_TRUE(log.Contains(u"時間格式有誤")) << log.Dump();
        EXPECT_TRUE(log.Contains(u"CActivityManager::Init error - 2")) << log.Dump();
    }
    m_Switches.Set(FO_ENABLEFOOTHOLDWAR, 0);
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
    add("Monday's second slot elsewhere only; Friday without a release entry", 1, 2, [](SRow& r) {
        r.schedule0 = "1!19,0,20,30:21,0,0,0;5!20,0,21,0";
        r.release = "1!1#0,2:2#2";
    });
    add("the common schedule ignores the release list", 1, 2, [](SRow& r) {
        r.common = "3!8,0,9,0:10,0,11,0";
        r.release = "3!1#5";
    });
    add("a weekday twice: its second entry's slots past the first's fail", 1, -1, [](SRow& r) {
        r.schedule0 = "2!8,0,9,0;2!10,0,11,0:12,0,13,0";
    });
    for (const Case& c : cases) {
        m_Tree.WriteText(kActivityFile, c.row.Text());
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
            EXPECT_EQ(info->m_nSerial, i);
            ASSERT_NE(info->m_pTime, nullptr);
        }
    }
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
        EXPECT_EQ(wars->Init(), c.result) << c.why << log.Dump();
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << c.why << log.Dump();
        EXPECT_EQ(wars->GetCountryWarListDataBySerialID(0), nullptr) << c.why;
    }
    // Region 2, edition 4: the second column of region 2's three (31-33).
    std::string row = WarRow("2", "0");
    std::vector<std::string> cols;
    for (size_t at = 0, next; at <= row.size(); at = next + 1) {
        next = row.find_first_of("\t\n", at);
        if (next == std::string::npos) break;
        cols.push_back(row.substr(at, next - at));
    }
    cols[32] = "7";
    std::string table;
    for (size_t i = 0; i < cols.size(); ++i) table += (i ? "\t" : "") + cols[i];
    m_Tree.WriteText(kWarFile, table + "\n");
    RegionScope region(2);
    ValueScope<int32_t> edition(KSystemConfig::Instance()->m_nOpenVersion, 4);
    CCountryWarManager* wars = m_Singletons.Fresh<CCountryWarManager>();
    ASSERT_EQ(wars->Init(), 0);
    ASSERT_NE(wars->GetCountryWarListDataBySerialID(2), nullptr);
    EXPECT_EQ(wars->GetCountryWarListDataBySerialID(2)->m_dwEnabled, 7u);
    std::filesystem::remove(m_Tree.Path(kWarFile));
    EXPECT_EQ(m_Singletons.Fresh<CCountryWarManager>()->Init(), -1);
}

}  // namespace
