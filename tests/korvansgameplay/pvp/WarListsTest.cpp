// The war lists: the country-war list (52 columns, serial ids 0-7 in rising
// order) and the foothold-war list (32 columns, the table grows to a row's
// serial id). Both pick the column of the configured region and edition;
// a bad row fails the load with its log line; the sample tables load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineScopes.h"
#include "GameConfigTestTree.h"
#include "GameScopes.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "ValueScope.h"
#include "ConfigTreeWriter.h"
#include "base/WorldTables.h"
#include "files/EngineManagers.h"
#include "files/KSystemConfig.h"
#include "pvp/CountryWarManager.h"
#include "pvp/FootholdWarManager.h"

namespace {

constexpr const char* kWarFile = "RiriData/Common1/CountryWarList.KDat";
constexpr const char* kFootholdFile = "RiriData/Common1/FootholdWarList.KDat";

// A row: the fixed columns, then 27 region columns all 'held' except one.
std::string Row(int fixed, const std::vector<std::string>& head, const std::string& held, int column = -1,
                const std::string& value = "") {
    // Every column starts as 'held', then the loop overwrites the fixed ones: from head while it
    // lasts, with "-" after that. War has 25 fixed columns and Foothold 5, which with the 27
    // region columns makes rows of 52 and 32.
    std::vector<std::string> c(size_t(fixed + 27), held);
    for (int i = 0; i < fixed; ++i) c[size_t(i)] = i < int(head.size()) ? head[size_t(i)] : "-";
    // The column counts from 0 at the start of the row, fixed columns included, and -1 changes
    // nothing. In a War row 25 is the first region column, so 27 is the third.
    if (column >= 0) c[size_t(column)] = value;
    std::string line;
    for (size_t i = 0; i < c.size(); ++i) line += (i ? "\t" : "") + c[i];
    return line + "\n";
}
// Only five of the 25 fixed columns get a value; the other twenty are "-". The serial is text, so
// a case can pass "-3" or "8" as easily as a valid id.
std::string War(const std::string& serial, const std::string& held = "1", int column = -1, const std::string& v = "") {
    return Row(25, {serial, "-", "7134", "7135", "harbour_siege"}, held, column, v);
}
// The name id can be set here because the loader resolves it while loading: the case with 666 has
// to fail.
std::string Foothold(const std::string& serial, const std::string& held = "1", const std::string& name = "7134",
                     int column = -1, const std::string& v = "") {
    return Row(5, {serial, "-", name, "FootholdNorth", "north"}, held, column, v);
}

// Names of every id but 666.
int WarListStrings(int32_t id, KBasicString& out) {
    // The text is filled in even for 666, so the return value is the only sign that an id is
    // unknown.
    out = KBasicString(u"name");
    return id == 666 ? -1 : 0;
}

class WarListsTest : public ::testing::Test {
protected:
    WarListsTest() {
        // The tree has to exist before the configuration is initialised. The tests then write
        // their own list over the sample one just before they call Init on a manager.
        m_Tree.BuildSample(0, false, false);
        KSystemConfig::Instance()->Init();
        m_pPrevious = WorldTables::SetStringLookup(&WarListStrings);
    }
    ~WarListsTest() override { WorldTables::SetStringLookup(m_pPrevious); }

    GameConfigTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    // Declared after m_Singletons, so it is destroyed before it. As a member initialiser it also
    // reaches KSystemConfig::Instance before the constructor body runs.
    ValueScope<int32_t> m_Edition{KSystemConfig::Instance()->m_nOpenVersion, 1};
    WorldTables::FStringLookup m_pPrevious = nullptr;
};

TEST_F(WarListsTest, TheSampleListsLoad) {
    KLogCapture log;
    CFootholdWarManager* footholds = m_Singletons.Fresh<CFootholdWarManager>();
    ASSERT_EQ(footholds->Init(), 0) << log.Dump();
    EXPECT_EQ(footholds->FootholdWarListSlots(), 11u);
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(footholds->GetFootholdWarListData(2), nullptr);
    EXPECT_EQ(footholds->GetFootholdWarListData(2)->m_strText.View(), u"south");
    // Serial 3 lies within the 11 slots but has no row, and -1 lies outside them. Both answer
    // null, so a caller needs one check for the two cases.
    EXPECT_EQ(footholds->GetFootholdWarListData(3), nullptr);
    EXPECT_EQ(footholds->GetFootholdWarListData(-1), nullptr);
    CCountryWarManager* wars = m_Singletons.Fresh<CCountryWarManager>();
    ASSERT_EQ(wars->Init(), 0) << log.Dump();
    EXPECT_NE(wars->GetCountryWarListDataBySerialID(1), nullptr);
    // Destroying the manager deletes it with its rows: a later instance is
    // new and empty.
    wars->Destroy();
    EXPECT_FALSE(CCountryWarManager::Exists());
    // Instance creates a new manager when none exists. The test made this one without m_Singletons
    // and so destroys it on the next line.
    EXPECT_EQ(CCountryWarManager::Instance()->GetCountryWarListDataBySerialID(1), nullptr);
    CCountryWarManager::Instance()->Destroy();
}

TEST_F(WarListsTest, BadCountryWarRowsFailTheLoadWithTheirLine) {
    struct Case {
        const char* why;
        std::string table;
        int region, edition, result;
        const char16_t* line;
        std::vector<int32_t> held;
    } const cases[] = {
        {"serial ids in order", War("1") + War("3"), 0, 1, 0, nullptr, {1, 3}},
        {"out of order", War("2") + War("1"), 0, 1, -1, u"error unSerialID=1", {}},
        {"the same serial twice", War("2") + War("2"), 0, 1, -1, u"SerialID Have Data Before! [2]", {}},
        {"serial 8", War("8"), 0, 1, -1, u"SerialID 8 outside 0-7", {}},
        {"a negative serial", War("-3"), 0, 1, -1, u"SerialID -3 outside 0-7", {}},
        {"region 9 has no columns", War("1"), 9, 1, -1, u"GetCountryWarListParserToken error! [55][52]", {}},
        {"edition 7 holds nothing", War("1") + War("2"), 0, 7, 0, nullptr, {}},
        {"edition 5 reads the third column", War("1", "0", 27, "1") + War("2", "0", 26, "1"), 0, 5, 0, nullptr, {1}},
        {"region 8's columns are the last", War("1", "0", 50, "4"), 8, 4, 0, nullptr, {1}},
        {"a row out of order but unused is only dropped", War("2") + War("1", "0"), 0, 1, 0, nullptr, {2}},
    };
    for (const Case& c : cases) {
        m_Tree.WriteText(kWarFile, c.table);
        // Region and edition must be in place before Init, which picks the column while it reads
        // the rows. They are scoped to one round of the loop, so the next case starts from the
        // fixture's values.
        RegionScope region(c.region);
        ValueScope<int32_t> edition(KSystemConfig::Instance()->m_nOpenVersion, c.edition);
        KLogCapture log;
        CCountryWarManager* wars = m_Singletons.Fresh<CCountryWarManager>();
        EXPECT_EQ(wars->Init(), c.result) << c.why << log.Dump();
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << c.why << log.Dump();
        // After a failed load only the result and the log line are checked, not what the manager
        // may hold.
        if (c.result != 0) continue;
        std::vector<int32_t> held;
        // Eight covers the whole range of serial ids, 0 to 7, so a row stored under a wrong id
        // would show up too.
        for (int32_t s = 0; s < 8; ++s)
            if (wars->GetCountryWarListDataBySerialID(s)) held.push_back(s);
        EXPECT_EQ(held, c.held) << c.why;
    }
}

// A war's description is the multi-row entry of its key, upper-cased, with
// the region: "harbour_siege" in region 2 reads "HARBOUR_SIEGE_R2" (the
// multi-row texts keep their names in capitals). A war
// whose entry is missing keeps an empty description; a war not held in the
// region has none.
TEST_F(WarListsTest, TheDescriptionIsTheEntryOfTheKeyAndTheRegion) {
    RegionScope region(2);
    ValueScope<int32_t> language(KSystemConfig::Instance()->m_nNowLanguage, 0);
    // Every multi-row file is written with no entries first, so Init finds one at each index; file
    // 3 is then written over with the two entries. The other way round the loop would wipe them.
    for (int i = 0; i < GameTreeWriter::kMultiRowFileCount; ++i)
        m_Tree.Write(GameTreeWriter::MultiRowFilePath(i, 2, 0), GameTreeWriter::BuildMultiRowFile({}));
    m_Tree.Write(GameTreeWriter::MultiRowFilePath(3, 2, 0),
                 GameTreeWriter::BuildMultiRowFile({{"HARBOUR_SIEGE_R2", {"Take the harbour.", "", "Hold it."}},
                                                    {"HARBOUR_SIEGE_R0", {"another region's"}}}));
    // The texts are loaded before the war list, whose descriptions come from them.
    CMultiRowDataManager* texts = m_Singletons.Fresh<CMultiRowDataManager>();
    KLogCapture log;
    ASSERT_EQ(texts->Init(), 0) << log.Dump();
    // War 1 reads "harbour_siege", war 2 "Castle_Keep" (no entry), war 3 is
    // not held in region 2.
    std::string table = War("1");
    std::string keep = War("2");
    // 13 is the length of "harbour_siege". The new key is in mixed case and has no entry in any
    // file, so war 2 is held but has nothing to describe it.
    keep.replace(keep.find("harbour_siege"), 13, "Castle_Keep");
    // 25 + 3 * 2 = 31 is the first column of region 2, the one edition 1 reads. War 3 is held in
    // all other regions, so its absence depends on the region alone.
    table += keep + War("3", "1", 25 + 3 * 2, "0");
    m_Tree.WriteText(kWarFile, table);
    CCountryWarManager* wars = m_Singletons.Fresh<CCountryWarManager>();
    ASSERT_EQ(wars->Init(), 0) << log.Dump();
    auto lines = [&](int32_t serial) {
        const std::vector<KBasicString>* list = nullptr;
        std::vector<std::u16string> out;
        if (wars->GetCountryWarComment(serial, list) != 0) {
            EXPECT_EQ(list, nullptr);
            return std::vector<std::u16string>{u"<none>"};
        }
        for (const KBasicString& line : *list) out.emplace_back(line.View());
        return out;
    };
    // The empty middle row is kept, so the lines of a description hold their positions.
    EXPECT_EQ(lines(1), (std::vector<std::u16string>{u"Take the harbour.", u"", u"Hold it."}));
    // The stored key keeps the case of the table; capitals matter only when the entry is looked
    // up.
    EXPECT_EQ(wars->GetCountryWarListDataBySerialID(1)->m_strCommentKey, KBasicString(u"harbour_siege"));
    // War 2 is held, so the call succeeds and gives an empty list. War 3 and serial -1 below are
    // refused instead.
    EXPECT_EQ(lines(2), std::vector<std::u16string>{});
    EXPECT_EQ(lines(3), std::vector<std::u16string>{u"<none>"});
    EXPECT_EQ(wars->GetCountryWarListDataBySerialID(3), nullptr);
    EXPECT_EQ(lines(-1), std::vector<std::u16string>{u"<none>"});
}

TEST_F(WarListsTest, BadFootholdRowsFailTheLoadWithTheirLine) {
    struct Case {
        const char* why;
        std::string table;
        int region, edition, result;
        const char16_t* line;
        std::vector<int32_t> held;
        size_t slots;
    } const cases[] = {
        {"two rows", Foothold("1") + Foothold("2"), 0, 1, 0, nullptr, {1, 2}, 11},
        {"serial 40 lengthens the table", Foothold("40"), 0, 1, 0, nullptr, {40}, 41},
        {"out of order", Foothold("3") + Foothold("2"), 0, 1, -1, u"error unSerialID=2", {}, 0},
        {"the same serial twice", Foothold("3") + Foothold("3"), 0, 1, -1, u"SerialID Have Data Before! [3]", {}, 0},
        {"a negative serial", Foothold("-1"), 0, 1, -1, u"SerialID -1 outside", {}, 0},
        {"a wild serial", Foothold("999999"), 0, 1, -1, u"SerialID 999999 outside", {}, 0},
        {"an unknown name", Foothold("1", "1", "666"), 0, 1, -1, u"name string 666 unknown", {}, 0},
        {"31 columns", "1\t-\t7134\n", 0, 1, -1, u"Column=3, Correct Column=32", {}, 0},
        {"region 9 has no columns", Foothold("1"), 9, 1, -1, u"GetFootholdWarListParserToken error! [35][32]", {}, 0},
        {"edition 7 holds nothing", Foothold("1"), 0, 7, 0, nullptr, {}, 11},
        {"region 2 edition 4", Foothold("1", "0", "7134", 12, "1") + Foothold("2", "0", "7134", 11, "1"), 2, 4, 0,
         nullptr, {1}, 11},
        {"serial 0 is an empty row", Foothold("0"), 0, 1, 0, nullptr, {}, 11},
    };
    for (const Case& c : cases) {
        m_Tree.WriteText(kFootholdFile, c.table);
        RegionScope region(c.region);
        ValueScope<int32_t> edition(KSystemConfig::Instance()->m_nOpenVersion, c.edition);
        KLogCapture log;
        CFootholdWarManager* footholds = m_Singletons.Fresh<CFootholdWarManager>();
        EXPECT_EQ(footholds->Init(), c.result) << c.why << log.Dump();
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << c.why << log.Dump();
        if (c.result != 0) continue;
        // The slot count is compared only for loads that succeed, so the 0 in the failing cases is
        // a filler.
        EXPECT_EQ(footholds->FootholdWarListSlots(), c.slots) << c.why;
        std::vector<int32_t> held;
        // The loop goes by the manager's own slot count and not by a fixed bound, because the
        // table can grow; serial 40 would be missed otherwise.
        for (int32_t s = 0; s < int32_t(footholds->FootholdWarListSlots()); ++s)
            if (footholds->GetFootholdWarListData(s)) held.push_back(s);
        EXPECT_EQ(held, c.held) << c.why;
    }
}

}  // namespace
