// The ranking, sign-in and every-day tables: the sample tree's rows load and
// their look-ups find them; each damaged table fails its load with its log
// line; region and edition pick the offered and enabled columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "GameConfigTestTree.h"
#include "GameScopes.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "ValueScope.h"
#include "activity/EveryDayActivityManager.h"
#include "activity/RankManager.h"
#include "activity/SignManager.h"
#include "base/SysFunctionManager.h"
#include "character/CharacterTables.h"
#include "files/KSystemConfig.h"

namespace {

// Writes small table files into a sample tree, loads them through a new manager and compares
// Init's return code, its log lines and the look-ups that follow. The row builders turn a few
// arguments into a full tab-separated line, so a case differs from a good row in the column it
// tests. Region, edition and switches are shared state that the managers read, so a test puts them
// and the table in place before it calls Init. The fixture hands out the managers and supplies a
// two-item prize list. The last tests of each manager destroy a loaded one and look at the
// instance that comes after it.
constexpr const char* kRankTablePath = "RiriData/Common1/RankInfo.KDat";
constexpr const char* kSignTablePath = "RiriData/Common2/MultiLangData_Common/R0/L0/SignData_R0_L0.KDat";
constexpr const char* kDayTablePath = "RiriData/Common1/EveryDayActivity.KDat";
constexpr const char* kChestTablePath = "RiriData/Common1/EveryDayActivity_Item.KDat";

// The tab goes before each column but the first, so an empty string still takes up a column: {"5",
// "", "7"} becomes "5", two tabs, "7" and a line end. DayRow's empty value list depends on this to
// keep its 34 columns.
std::string JoinColumns(const std::vector<std::string>& cols) {
    std::string line;
    for (size_t i = 0; i < cols.size(); ++i) line += (i ? "\t" : "") + cols[i];
    return line + "\n";
}

// A ranking row: type, title, kind, entry, then 7 numbers, 2 unread columns
// and the 27 offered flags (all 'offered' but region 2's three, which are
// "1", "0", "TRUE").
std::string RankRow(int type, int kind, const std::string& offered = "1", int extra = 0) {
    // The entry number follows the kind: kind 1 gives 911, which the single-row look-up expects
    // later.
    std::vector<std::string> c = {std::to_string(type), "900", std::to_string(kind), std::to_string(910 + kind)};
    // These columns hold their own index, 4 to 10, so a test can tell which column a loaded value
    // came from.
    for (int i = 4; i < 11; ++i) c.push_back(std::to_string(i));
    c.push_back("-"), c.push_back("-");
    // The flags run region by region, three columns each, after 4 + 7 + 2 = 13 others. Region r
    // starts at column 13 + 3r, so region 2 has columns 19 to 21, and the whole row has 13 + 27 =
    // 40. 'offered' does not reach region 2.
    for (int r = 0; r < 9; ++r)
        for (int e = 0; e < 3; ++e) c.push_back(r == 2 ? (e == 0 ? "1" : e == 1 ? "0" : "TRUE") : offered);
    // One extra column makes 41, which the loader must refuse.
    for (int i = 0; i < extra; ++i) c.push_back("x");
    return JoinColumns(c);
}

// Builds the eight columns of a sign-in row. In the three lists ';' separates the entries and ','
// the two numbers of an item or title, as in "2001,1;2002,3". "NONE" stands for an empty list.
std::string SignRow(const std::string& id, const std::string& type, const std::string& value,
                    const std::string& items = "NONE", const std::string& states = "NONE",
                    const std::string& titles = "NONE") {
    return JoinColumns({id, "40020", "40021", type, value, items, states, titles});
}

// An every-day row: index, note, name, flag, values, limit, extra, and the
// 27 enable flags: 'enabled' for every region but region 1, whose three
// columns are "0", "1", "0".
std::string DayRow(const std::string& index, const std::string& name, const std::string& flag = "0",
                   const std::string& values = "1,2", const std::string& limit = "5", const std::string& enabled = "1") {
    // Seven leading columns and 27 flags make 34. The fixed "3" at the end is the extra value that
    // the group test reads back.
    std::vector<std::string> c = {index, "-", name, flag, values, limit, "3"};
    // Region 1 ignores 'enabled': its middle column, the one edition 4 reads, is the one that is
    // on.
    for (int r = 0; r < 9; ++r)
        for (int e = 0; e < 3; ++e) c.push_back(r == 1 ? (e == 1 ? "1" : "0") : enabled);
    return JoinColumns(c);
}

// A chest row is the kind and then nine pairs of points and item, one pair per region: 1 + 18 = 19
// columns. All regions get the same pair here, so a test of the region's own pair has to write its
// row by hand.
std::string ChestRow(const std::string& kind, const std::string& points, const std::string& item, int extra = 0) {
    std::vector<std::string> c = {kind};
    for (int r = 0; r < 9; ++r) c.push_back(points), c.push_back(item);
    for (int i = 0; i < extra; ++i) c.push_back("x");
    return JoinColumns(c);
}

// Stands in for the item table when prizes are checked. Any other ID, such as the 5 and 7 used
// below, counts as an unknown item.
bool KnownPrizeItem(int32_t id) { return id == 2001 || id == 2002; }

// Members are destroyed in reverse order, so the switches and singletons go before the object
// system and the tree they were used with. A new scope that a manager depends on belongs above
// m_Singletons.
class ActivityDataTablesTest : public ::testing::Test {
protected:
    ActivityDataTablesTest() {
        m_Tree.BuildSample(0, false, false);
        KSystemConfig::Instance()->Init();
        // The look-up is static and outlives the test. SetItemLookup returns the previous one,
        // which is kept here so that the destructor can put it back.
        m_pItems = CharacterTables::SetItemLookup(&KnownPrizeItem);
        m_Switches.Set(FO_ENABLESIGN, 1);
        m_Switches.Set(FO_ENABLEGAMEACTIVESYSTEM, 1);
    }
    ~ActivityDataTablesTest() override { CharacterTables::SetItemLookup(m_pItems); }
    // Each call asks for a fresh manager, so the tests take the pointer anew after changing a
    // table and do not go on using an earlier one.
    CRankManager* Ranks() { return m_Singletons.Fresh<CRankManager>(); }
    CSignManager* Signs() { return m_Singletons.Fresh<CSignManager>(); }
    CEveryDayActivityManager* Days() { return m_Singletons.Fresh<CEveryDayActivityManager>(); }

    GameConfigTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    FeatureSwitchScope m_Switches;
    CharacterTables::FIdLookup m_pItems = nullptr;
};

TEST_F(ActivityDataTablesTest, TheSampleTablesLoadAndTheirLookUpsFindThem) {
    CRankManager* ranks = Ranks();
    ASSERT_EQ(ranks->Init(), 0);
    std::vector<const SRANKINFODATA*> rows;
    // Arguments are type and kind. The look-up answers 0 when it found rows and 1 when it found
    // none.
    EXPECT_EQ(ranks->GetRankInfoData(1, 2, rows), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->m_dwTitleID, 8033u);
    EXPECT_EQ(rows[0]->m_dwEntryID, 8036u);
    EXPECT_EQ(ranks->GetRankIsEnable(1, 0), 1);
    for (int type : {5, 6, 7}) EXPECT_EQ(ranks->GetRankInfoData(type, 0, rows), 0) << type;

    CSignManager* signs = Signs();
    ASSERT_EQ(signs->Init(), 0);
    // In the sample table the rows 0 to 3 carry their own ID as type, so the type shows that the
    // right row was found.
    for (uint16_t id = 0; id < 4; ++id) {
        const SSignData* row = signs->GetSignDataDataByFlagID(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->nType, int32_t(id));
    }
    EXPECT_EQ(signs->GetSignDataDataByFlagID(4), nullptr);
    // The daily row is the one of type 0. Its value column holds two numbers split by ';', and
    // these two calls return the first and the second.
    EXPECT_EQ(signs->DailyValue(), 1);
    EXPECT_EQ(signs->DailyValue2(), 7);
    // The size is asserted first because the next line reads element 1.
    ASSERT_EQ(signs->GetSignDataDataByFlagID(1)->vecItemPrize.size(), 2u);
    EXPECT_EQ(signs->GetSignDataDataByFlagID(1)->vecItemPrize[1].nItemID, 2002);

    CEveryDayActivityManager* days = Days();
    ASSERT_EQ(days->Init(), 0);
    EXPECT_EQ(days->ChestCount(), 3u);
    for (uint8_t kind = 0; kind < 3; ++kind) EXPECT_NE(days->GetEveryDayActivityItem(kind), nullptr);
    ASSERT_NE(days->GetEveryDayActivityData(1), nullptr);
    EXPECT_GT(days->GetEveryDayActivityData(1)->m_nMaxCountLimit, 0);
    // Valid indexes end at 9. The loader refuses a row of index 10 for the same limit.
    EXPECT_EQ(days->GetEveryDayActivityData(10), nullptr);
}

// Three rows are written: two of type 5 kind 0 and one of kind 1. The "0" given to the last one
// fills the other eight regions. In region 2 both kind 0 rows have the same flags, so the expected
// result does not depend on which of them is asked.
TEST_F(ActivityDataTablesTest, RankingRowsFollowTheEditionAndTheRegion) {
    // Region 2's columns read "1", "0", "TRUE": editions 3, 4, 5 (6 as 5).
    m_Tree.WriteText(kRankTablePath, "# rankings\n" + RankRow(5, 0) + RankRow(5, 1) + RankRow(5, 0, "0"));
    RegionScope region(2);
    struct Case {
        int32_t edition, enabled;
    } const cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 1}, {6, 1}, {7, 0}, {0, 0}};
    for (const Case& c : cases) {
        // The edition lives in the shared configuration. It is set ahead of both Init and the
        // look-up, so it holds for whichever of them picks the column.
        ValueScope<int32_t> edition(KSystemConfig::Instance()->m_nOpenVersion, c.edition);
        CRankManager* ranks = Ranks();
        ASSERT_EQ(ranks->Init(), 0) << c.edition;
        EXPECT_EQ(ranks->GetRankIsEnable(5, 0), c.enabled) << c.edition;
    }
    // Every matching row in table order; no match leaves the list empty.
    CRankManager* ranks = Ranks();
    ASSERT_EQ(ranks->Init(), 0);
    // The list starts with one stale entry. A size of 2 afterwards shows that the look-up replaces
    // the contents; appending would give 3.
    std::vector<const SRANKINFODATA*> rows = {nullptr};
    ASSERT_EQ(ranks->GetRankInfoData(5, 0, rows), 0);
    ASSERT_EQ(rows.size(), 2u);
    // RankRow wrote 10 into column 10, so the value array is indexed by table column.
    EXPECT_EQ(rows[0]->m_anValue[10], 10);
    EXPECT_EQ(ranks->GetRankInfoData(5, 7, rows), 1);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(ranks->GetRankIsEnable(5, 7), 0);
    // This overload fills one caller-owned row in place of a list of pointers.
    SRANKINFODATA one;
    EXPECT_EQ(ranks->GetRankInfoData(5, 1, one), 0);
    EXPECT_EQ(one.m_dwEntryID, 911u);
}

TEST_F(ActivityDataTablesTest, DamagedRankingTablesFailWithTheirLines) {
    // A fragment of the log line is enough, as the check is Contains. The bracketed pair reads
    // columns found, then columns expected. Region 9 fails on an otherwise good row because the 27
    // flags cover nine regions, 0 to 8.
    struct Case {
        const char* why;
        std::string table;
        int32_t region;
        const char16_t* line;
    } const cases[] = {
        {"41 columns", RankRow(1, 0) + RankRow(1, 1, "1", 1), 0, u"CRankManager::Init KParseWideStringToToken error! [41][40]"},
        {"39 columns", JoinColumns({"1", "2"}), 0, u"[2][40]"},
        {"region 9 has no columns", RankRow(1, 0), 9, u"CRankManager::InitRankData() Region=9 outside 0-8"},
    };
    for (const Case& c : cases) {
        m_Tree.WriteText(kRankTablePath, c.table);
        RegionScope region(c.region);
        KLogCapture log;
        // A failed ranking load answers 1, while the sign-in and every-day managers answer -1.
        EXPECT_EQ(Ranks()->Init(), 1) << c.why;
        EXPECT_TRUE(log.Contains(c.line)) << c.why << log.Dump();
    }
}

// The two files differ in their number of rows, so RowCount tells which of them was read: 1 for
// the plain table, 2 for the region form.
TEST_F(ActivityDataTablesTest, TheBaseTableRegionPicksTheRegionFormFirst) {
    m_Tree.WriteText(kRankTablePath, RankRow(1, 0));
    // With the setting 3 and no region form, the plain table.
    m_Switches.Set(FO_BASETABLEREGION, 3);
    CRankManager* ranks = Ranks();
    ASSERT_EQ(ranks->Init(), 0);
    EXPECT_EQ(ranks->RowCount(), 1u);
    // A region form is read in its place.
    m_Tree.WriteText("RiriData/Common1/RankInfo_R3.KDat", RankRow(1, 0) + RankRow(1, 1));
    // A new manager is needed to see the new file; the old one still holds the rows of the plain
    // table.
    ranks = Ranks();
    ASSERT_EQ(ranks->Init(), 0);
    EXPECT_EQ(ranks->RowCount(), 2u);
    // Neither: the region's line; with the setting 0 and no plain table, the plain line.
    std::filesystem::remove(m_Tree.Path("RiriData/Common1/RankInfo_R3.KDat"));
    std::filesystem::remove(m_Tree.Path(kRankTablePath));
    {
        // The capture is limited to this block, so the second failure below is checked against a
        // log of its own. The two lines differ by the region part.
        KLogCapture log;
        EXPECT_EQ(Ranks()->Init(), 1);
        EXPECT_TRUE(log.Contains(u"RankInfo.KDat]  Region=3  error")) << log.Dump();
    }
    m_Switches.Set(FO_BASETABLEREGION, 0);
    KLogCapture log;
    EXPECT_EQ(Ranks()->Init(), 1);
    EXPECT_TRUE(log.Contains(u"RankInfo.KDat] error")) << log.Dump();
}

TEST_F(ActivityDataTablesTest, SignTablesLoadOrFailWithTheirLines) {
    // The daily row needs exactly two numbers in its value column, here 1 and 7. ID 0 keeps it in
    // front, since the IDs must rise from row to row.
    const std::string daily = SignRow("0", "0", "1;7");
    // The title list opens with NONE, which leaves it empty in spite of the pair after it. Items
    // and states keep 3 + 1 entries.
    const std::string six = SignRow("4", "1", "5", "2001,1;2001,2;2002,3", "7", "NONE;3,0");
    // The limit of six counts the three lists together: 3 items, 1 state and 2 titles load, and a
    // fourth item makes 7. IDs must rise strictly, so both 5, 7, 6 and a repeated 5 fail. Count
    // 355 would be 99 if cut to 8 bits (355 - 256), so it has to be compared at full width. After
    // a leading NONE the rest is not looked at: the unknown item 5 does no harm there.
    struct Case {
        const char* why;
        std::string table;
        const char16_t* line;  // null: the table loads
    } const cases[] = {
        {"id 1023 loads", daily + SignRow("1023", "1", "3"), nullptr},
        {"id 1024", daily + SignRow("1024", "1", "3"), u"wFlagID 不能>=1024"},
        {"an id past 16 bits is not taken as its low bits", daily + SignRow("66560", "1", "3"), u"wFlagID 不能>=1024"},
        {"rows 5, 7, 6", daily + SignRow("5", "1", "1") + SignRow("7", "1", "1") + SignRow("6", "1", "1"),
         u"資料請按照FlagID順序排放 wFlagID=6"},
        {"a repeated id", daily + SignRow("5", "1", "1") + SignRow("5", "2", "1"), u"資料請按照FlagID順序排放 wFlagID=5"},
        {"six prizes load", daily + SignRow("4", "1", "5", "2001,1;2001,2;2002,3", "7", "3,0;3,0"), nullptr},
        {"seven prizes", daily + SignRow("4", "1", "5", "2001,1;2001,2;2002,3;2002,4", "7", "3,0;3,0"),
         u"兌換獎勵總數不能大於6 wFlagID=4"},
        {"count 99 loads", daily + SignRow("4", "1", "5", "2001,99"), nullptr},
        {"count 100", daily + SignRow("4", "1", "5", "2001,100"), u"Size > 99, Size = 100"},
        {"count 355 is not taken as 99", daily + SignRow("4", "1", "5", "2001,355"), u"Size > 99, Size = 355"},
        {"an unknown item", daily + SignRow("4", "1", "5", "5,1"), u"No pItemAttr, ID = 5"},
        {"an item without its count", daily + SignRow("4", "1", "5", "2001"), u"簽到兌換獎勵道具 nTokenCount2 size != 2"},
        {"a title without its flag", daily + SignRow("4", "1", "5", "NONE", "NONE", "3"),
         u"簽到兌換獎勵稱號 nTokenCount2 size != 2"},
        {"NONE first empties the list", daily + SignRow("4", "1", "5", "NONE;2001,1;5,5"), nullptr},
        {"two daily rows", daily + SignRow("1", "0", "2;3"), u"每日簽到領獎只能且唯一1個"},
        {"no daily row loads", SignRow("1", "1", "2"), nullptr},
        {"a daily row with one number", SignRow("0", "0", "1"), u"每日簽到的wSPValue填法錯誤 nTokenCount size != 2"},
        {"seven columns", JoinColumns({"1", "2", "3", "1", "1", "NONE", "NONE"}), u"Column=7, Correct Column=8"},
    };
    for (const Case& c : cases) {
        // The line starting with '#' is a heading and gives no row.
        m_Tree.WriteText(kSignTablePath, "# sign-in\n" + c.table);
        KLogCapture log;
        CSignManager* signs = Signs();
        // A case without an expected line must load with 0; the others must fail with -1 and log
        // their text.
        EXPECT_EQ(signs->Init(), c.line ? -1 : 0) << c.why << log.Dump();
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << c.why << log.Dump();
    }
    // The six-prize row keeps its lists in table order; "NONE" lists are empty.
    m_Tree.WriteText(kSignTablePath, daily + six + SignRow("9", "3", "2", "NONE;2001,1", "", "NONE"));
    CSignManager* signs = Signs();
    ASSERT_EQ(signs->Init(), 0);
    const SSignData* row = signs->GetSignDataDataByFlagID(4);
    ASSERT_NE(row, nullptr);
    // Item 2001 appears twice and stays two entries; equal items are not merged.
    ASSERT_EQ(row->vecItemPrize.size(), 3u);
    EXPECT_EQ(row->vecItemPrize[2].nItemID, 2002);
    EXPECT_EQ(row->vecItemPrize[2].byCount, 3);
    EXPECT_EQ(row->vecStatePrize, std::vector<uint16_t>{7});
    EXPECT_TRUE(row->vecEntitlePrize.empty());
    EXPECT_EQ(row->wSPValue, 5);
    // Row 9 reaches empty lists in two ways: items start with NONE and the state column is an
    // empty string.
    const SSignData* empty = signs->GetSignDataDataByFlagID(9);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->vecItemPrize.empty() && empty->vecStatePrize.empty());
    // ID 5 falls in the gap between rows 4 and 9, and 1024 is past the highest possible ID. Both
    // give null.
    EXPECT_EQ(signs->GetSignDataDataByFlagID(5), nullptr);
    EXPECT_EQ(signs->GetSignDataDataByFlagID(1024), nullptr);
    // The table of the region and language is the one read.
    std::filesystem::remove(m_Tree.Path(kSignTablePath));
    // With this file gone Init fails; no other table takes its place.
    EXPECT_EQ(Signs()->Init(), -1);
}

TEST_F(ActivityDataTablesTest, EveryDayGroupsTakeTheirEnabledRows) {
    // Index 2 gets three rows and the others one each. Index 5 stands before 4 and the table still
    // loads, so unlike sign-in rows these need not be in order.
    m_Tree.WriteText(kDayTablePath, "# every day\n" + DayRow("2", "0", "1", "1", "5") + DayRow("2", "18302", "2", "3", "8") +
                                        DayRow("2", "18303", "3", "4", "3") + DayRow("3", "18304", "0", "", "5") +
                                        DayRow("5", "18305", "0", "1", "0") + DayRow("4", "18306", "0", "1", "4", "0"));
    // name and limit are the group's values combined from its enabled rows, and rows is how many
    // were kept.
    struct Case {
        int32_t region, edition;
        uint16_t index;
        int32_t name, limit;
        size_t rows;
    } const cases[] = {
        // Limits 5, 8, 3: the greatest; the first non-zero name.
        {0, 1, 2, 18302, 8, 3},
        // An empty value list or a count limit 0 drops the row.
        {0, 1, 3, 0, 0, 0},
        {0, 1, 5, 0, 0, 0},
        // Enabled only in region 1 (its second column, edition 4): limit 0 elsewhere.
        {0, 4, 4, 0, 0, 0},
        {1, 4, 2, 18302, 8, 3},
        {1, 3, 2, 0, 0, 0},
        {1, 5, 2, 0, 0, 0},
        // Editions outside 1-6 drop every row.
        {0, 7, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RegionScope region(c.region);
        ValueScope<int32_t> edition(KSystemConfig::Instance()->m_nOpenVersion, c.edition);
        CEveryDayActivityManager* days = Days();
        ASSERT_EQ(days->Init(), 0) << c.region << "/" << c.edition;
        const SEveryDayActivityData* group = days->GetEveryDayActivityData(c.index);
        // A group whose rows were all dropped still exists, with name 0, limit 0 and no rows.
        // Callers cannot take a non-null group to mean that something is enabled.
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->m_nNameStringID, c.name) << c.region << "/" << c.edition << " index " << c.index;
        EXPECT_EQ(group->m_nMaxCountLimit, c.limit) << c.region << "/" << c.edition << " index " << c.index;
        EXPECT_EQ(group->m_vecRows.size(), c.rows) << c.region << "/" << c.edition << " index " << c.index;
    }
    CEveryDayActivityManager* days = Days();
    ASSERT_EQ(days->Init(), 0);
    // Kept rows stay in table order, so element 1 is the row named 18302, with value list "3",
    // flag 2 and the fixed extra value 3.
    const SEveryDayActivityRow& row = *days->GetEveryDayActivityData(2)->m_vecRows[1];
    EXPECT_EQ(row.m_vecValues, (std::vector<uint16_t>{3}));
    EXPECT_EQ(row.m_wFlag, 2);
    EXPECT_EQ(row.m_wExtraValue, 3);
}

// Destroy takes the tables and the object: a later Instance is a new,
// empty manager.
TEST_F(ActivityDataTablesTest, DestroyingTheEveryDayManagerLeavesALaterInstanceEmpty) {
    CEveryDayActivityManager* days = Days();
    ASSERT_EQ(days->Init(), 0);
    // Shows that something was loaded; otherwise the empty look-ups after Destroy would prove
    // nothing.
    ASSERT_NE(days->GetEveryDayActivityItem(0), nullptr);
    days->Destroy();
    // Exists asks without creating, whereas Instance below makes a new manager. The pointer 'days'
    // must not be used from here on.
    EXPECT_FALSE(CEveryDayActivityManager::Exists());
    CEveryDayActivityManager* fresh = CEveryDayActivityManager::Instance();
    EXPECT_EQ(fresh->GetEveryDayActivityData(0), nullptr);
    EXPECT_EQ(fresh->GetEveryDayActivityItem(0), nullptr);
    // The instance made above has to be ended too, and this also shows that Destroy works on a
    // manager that was never initialised.
    fresh->Destroy();
    EXPECT_FALSE(CEveryDayActivityManager::Exists());
}

TEST_F(ActivityDataTablesTest, DestroyingTheSignManagerLeavesALaterInstanceEmpty) {
    CSignManager* signs = Signs();
    ASSERT_EQ(signs->Init(), 0);
    ASSERT_NE(signs->GetSignDataDataByFlagID(1), nullptr);
    signs->Destroy();
    EXPECT_FALSE(CSignManager::Exists());
    CSignManager* fresh = CSignManager::Instance();
    // The new manager has not run Init, so it has no rows and its look-up answers null instead of
    // failing.
    EXPECT_EQ(fresh->RowCount(), 0u);
    EXPECT_EQ(fresh->GetSignDataDataByFlagID(1), nullptr);
    fresh->Destroy();
    EXPECT_FALSE(CSignManager::Exists());
}

// The registry's shutdown ends the rankings with Destroy: the rows and the
// manager go, so a later start reads the table into a new, empty one.
TEST_F(ActivityDataTablesTest, DestroyingTheRankManagerLeavesALaterInstanceEmpty) {
    CRankManager* ranks = Ranks();
    ASSERT_EQ(ranks->Init(), 0);
    ASSERT_GT(ranks->RowCount(), 0u);
    ranks->Destroy();
    EXPECT_FALSE(CRankManager::Exists());
    CRankManager* fresh = CRankManager::Instance();
    EXPECT_EQ(fresh->RowCount(), 0u);
    // The sample table offers type 1 kind 0, so 1 here would mean that rows of the destroyed
    // manager had survived.
    EXPECT_EQ(fresh->GetRankIsEnable(1, 0), 0);
    fresh->Destroy();
    EXPECT_FALSE(CRankManager::Exists());
}

TEST_F(ActivityDataTablesTest, DamagedEveryDayTablesFailWithTheirLines) {
    const std::string chests = ChestRow("0", "20", "2001") + ChestRow("1", "50", "2002") + ChestRow("2", "80", "2001");
    // A damaged activity table comes with good chests and a damaged chest table with a good
    // activity row, so the logged line can be traced to one table. The chest reader stops after
    // three rows: a broken or 1100-character fourth line is ignored, but the same long line after
    // the first chest fails the load.
    struct Case {
        const char* why;
        std::string activities, chests;
        int32_t region;
        const char16_t* line;  // null: both load
    } const cases[] = {
        {"33 columns", JoinColumns({"1", "2"}), chests, 0, u"每日活躍度表格欄位數不一致 nIndex=2, Correct Column=34"},
        {"index 10", DayRow("10", "1"), chests, 0, u"項目[10] >= 程式設定最大項目[10]"},
        {"flag 128", DayRow("1", "1", "128"), chests, 0, u"每日活躍度表格Flag超出設定 0 ~ 127"},
        {"flag 127 loads", DayRow("1", "1", "127"), chests, 0, nullptr},
        {"region 9", DayRow("1", "1"), chests, 9, u"LoadEveryDayActivityData() Region=9 outside 0-8"},
        {"chest points 0", DayRow("1", "1"), ChestRow("0", "0", "2001"), 0, u"兌換所需活躍度不可為 0"},
        {"chest kind 3", DayRow("1", "1"), ChestRow("3", "5", "2001"), 0, u"錯誤ID 3, 正確 0 ~ 2"},
        {"an unknown chest item", DayRow("1", "1"), ChestRow("0", "5", "7"), 0, u"找不到道具  ItemID = 7"},
        {"20 chest columns", DayRow("1", "1"), ChestRow("0", "5", "2001", 1), 0, u"nIndex=20, Correct Column=19"},
        {"a fourth chest row is never read", DayRow("1", "1"), chests + "broken\n", 0, nullptr},
        {"a fourth chest row too long for the line buffer is never read", DayRow("1", "1"),
         chests + std::string(1100, 'x') + "\n", 0, nullptr},
        {"a line too long for the buffer before the third chest fails", DayRow("1", "1"),
         ChestRow("0", "20", "2001") + std::string(1100, 'x') + "\n", 0, u"EveryDayActivity_Item.KDat"},
    };
    for (const Case& c : cases) {
        // Both files are rewritten for each case, so no damage carries over from the case before.
        m_Tree.WriteText(kDayTablePath, c.activities);
        m_Tree.WriteText(kChestTablePath, c.chests);
        RegionScope region(c.region);
        KLogCapture log;
        EXPECT_EQ(Days()->Init(), c.line ? -1 : 0) << c.why << log.Dump();
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << c.why << log.Dump();
    }
    // A failed activity table leaves the chest table unread.
    m_Tree.WriteText(kDayTablePath, DayRow("10", "1"));
    // This chest table is a good one, so a count of 0 below shows that Init stopped before reading
    // it.
    m_Tree.WriteText(kChestTablePath, ChestRow("0", "20", "2001"));
    KLogCapture log;
    CEveryDayActivityManager* days = Days();
    EXPECT_EQ(days->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CEveryDayActivityManager::Init() LoadEveryDayActivityData  ERROR!")) << log.Dump();
    EXPECT_EQ(days->ChestCount(), 0u);
    // The chest of the region's own pair.
    m_Tree.WriteText(kDayTablePath, DayRow("1", "1"));
    // Each region has its own points here. Region r reads columns 1 + 2r and 2 + 2r, so region 3
    // takes columns 7 and 8: 40 points and item 2002.
    m_Tree.WriteText(kChestTablePath, JoinColumns({"1", "10", "2001", "20", "2002", "30", "2001", "40", "2002", "50", "2001", "60",
                                       "2002", "70", "2001", "80", "2002", "90", "2001"}));
    RegionScope region(3);
    days = Days();
    ASSERT_EQ(days->Init(), 0);
    ASSERT_NE(days->GetEveryDayActivityItem(1), nullptr);
    EXPECT_EQ(days->GetEveryDayActivityItem(1)->m_wPointsNeeded, 40);
    EXPECT_EQ(days->GetEveryDayActivityItem(1)->m_nItemID, 2002);
    // Chests are found by kind, not by position: the single row is kind 1, so kind 0 has none.
    EXPECT_EQ(days->GetEveryDayActivityItem(0), nullptr);
}

}  // namespace
