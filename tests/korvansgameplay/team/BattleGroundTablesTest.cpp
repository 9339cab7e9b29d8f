// The battleground data tables: the battleground table (its region form),
// the region's extension rows and the descriptions, the exploit ranks with
// their awards and pay; the type and level-bracket texts; bad tables fail
// Init with their log line and keep the rows read before; the key track
// effect's targets.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameConfigTestTree.h"
#include "GameMessageTestSupport.h"
#include "GameScopes.h"
#include "GameTestFixture.h"
#include "HudTestSupport.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "base/WorldTables.h"
#include "files/EngineManagers.h"
#include "files/KSystemConfig.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerPawnState.h"
#include "team/BattleGroundManager.h"
#include "team/BattleGroundMessages.h"
#include "pawn/KNPCBase.h"
#include "pawn/NPCHeadInfo.h"
#include "MessageReader.h"

namespace {

// Paths are relative to the root of the test tree. The extension table's name ends in `_R0`, so
// cases that write it only exercise region 0, while the ground and rank names here have no region
// suffix.
constexpr const char* kGroundFile = "RiriData/Common1/BattleGround.KDat";
constexpr const char* kExtFile = "RiriData/Common1/BattleGroundExt_R0.KDat";
constexpr const char* kRankFile = "RiriData/Common1/ExploitRank.KDat";

// A battleground row: id, name string id, type, all levels, lowest level,
// players, carrier, description key, map (18 columns, or `columns`).
std::string GroundRow(int id, int name = 100, int type = 0, const char* all = "0", int level = 30, int members = 5,
                   const char* key = "key", int columns = 18) {
    // Columns that no `put` call fills keep "-", so each row has a value in every column whatever
    // its width.
    std::vector<std::string> c(size_t(columns), "-");
    // An index past the row's width is dropped instead of written, so the same calls can build the
    // short rows of 10 or 17 columns that the column check must reject.
    auto put = [&](size_t i, const std::string& v) {
        if (i < c.size()) c[i] = v;
    };
    put(0, std::to_string(id));
    put(2, std::to_string(name));
    put(3, std::to_string(type));
    put(4, all);
    // The number is written as given, without a clamp, so a case can pass 300 and see what the
    // loader does with a value too wide for a byte.
    put(6, std::to_string(level));
    put(7, std::to_string(members));
    put(8, "201");
    put(10, key);
    put(11, "NBGMAP.BG001");
    std::string line;
    // Tabs go between columns and not after the last one. A trailing tab could count as one more
    // column and upset the cases that expect exactly 17, 18 or 19.
    for (size_t i = 0; i < c.size(); ++i) line += (i ? "\t" : "") + c[i];
    return line + "\n";
}

// An exploit rank row has five columns: id, a note, name string id, value and awards. Awards are
// item and count pairs in one comma-separated column, so "1001,2,1002,1" is two of item 1001 and
// one of item 1002. The defaults give a rank with no awards and no name.
std::string Rank(int id, const char* awards = "0", int name = -1, int value = 100) {
    return std::to_string(id) + "\tnote\t" + std::to_string(name) + "\t" + std::to_string(value) + "\t" + awards + "\n";
}

// String ids have the text "T<id>" except 666.
int Strings(int32_t id, KBasicString& out) {
    // The one id that fails lets a case put a name without text into any of the three tables.
    if (id == 666) return -1;
    out.sprintf(u"T%d", id);
    return 0;
}
// Stands in for the item table: the awards from 1001 up are known and 6000 is not, which the
// unknown award and the 32-part cases rely on.
bool ItemsBelow5000(uint32_t id) { return id < 5000; }

class BattleGroundTablesTest : public ::testing::Test {
protected:
    BattleGroundTablesTest() {
        m_Tree.BuildSample(0, false, false);
        KSystemConfig::Instance()->Init();
        // The lookup is static state shared by the whole test program, so the one it replaces is
        // kept for the destructor to put back.
        m_pPreviousStrings = WorldTables::SetStringLookup(&Strings);
        CBattleGroundManager::s_pfnItemKnown = &ItemsBelow5000;
        // The level bracket cases depend on these two: 60 is the level cap, and 30 is the lower
        // end of the text for all-level battlegrounds.
        m_Switches.Set(FO_MAXPLAYERLEV, 60);
        m_Switches.Set(FO_BGFIGHTLEV, 30);
    }
    // This body runs before the members are destroyed, so both static hooks are back in place by
    // the time the scopes below unwind.
    ~BattleGroundTablesTest() override {
        WorldTables::SetStringLookup(m_pPreviousStrings);
        CBattleGroundManager::s_pfnItemKnown = m_pPreviousItems;
    }
    // Tests that load more than once call this before each Init, so rows from an earlier load do
    // not add to the counts they check.
    CBattleGroundManager* Fresh() { return m_Singletons.Fresh<CBattleGroundManager>(); }
    void Write(const char* relative, const std::string& text) { m_Tree.WriteText(relative, text); }
    void Remove(const char* relative) { std::filesystem::remove(m_Tree.Path(relative)); }
    // The small tables most cases start from.
    void WriteSmallTables() {
        // The ids 1, 2 and 5 leave a gap on purpose: ids must rise but need not be consecutive.
        // The heading line starting with # is not counted as a row.
        Write(kGroundFile, "# battlegrounds\n" + GroundRow(1) + GroundRow(2, 101, 1, "TRUE") + GroundRow(5, 102, 3));
        Remove(kExtFile);
        // Ranks 17 and 18 are here because their pay uses factors of their own; "NONE" and "0"
        // both stand for an empty award list.
        Write(kRankFile, Rank(0) + Rank(1, "1001,2,1002,1") + Rank(17, "0", -1, 15300) + Rank(18, "NONE", 17300, 17100));
    }
    // The return code is dropped, so callers must check the pointer. It starts as null, which
    // keeps an unknown id from giving back an uninitialised value.
    static SBattleGroundData* Ground(CBattleGroundManager* m, uint32_t id) {
        SBattleGroundData* record = nullptr;
        m->GetBattleGroundData(id, record);
        return record;
    }

    // Declared first and therefore destroyed last, so the files outlive the object, singleton and
    // switch scopes that follow.
    GameConfigTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    FeatureSwitchScope m_Switches;
    WorldTables::FStringLookup m_pPreviousStrings = nullptr;
    // This initialiser runs before the constructor's body, so it reads the old hook before the
    // body replaces it. Moving the save below that assignment would store the test's own function.
    bool (*m_pPreviousItems)(uint32_t) = CBattleGroundManager::s_pfnItemKnown;
};

TEST_F(BattleGroundTablesTest, TheSampleTreesTablesLoadWithTheirExtensionAndDescriptions) {
    WorldTables::SetStringLookup(nullptr);  // the sample's own string table
    CBattleGroundManager::s_pfnItemKnown = nullptr;
    // Strings and description rows must be loaded before the battleground manager's Init, which
    // takes the names and descriptions from them.
    ASSERT_EQ(m_Singletons.Fresh<CStringInfoManager>()->Init(), 0);
    ASSERT_EQ(m_Singletons.Fresh<CMultiRowDataManager>()->Init(), 0);
    KLogCapture log;
    CBattleGroundManager* m = Fresh();
    ASSERT_EQ(m->Init(), 0) << log.Dump();
    // Four battlegrounds in row order; one type in two sizes.
    ASSERT_EQ(m->m_vecBattleGroundID.Count(), 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(m->m_vecBattleGroundID[i], uint32_t(i + 1));
    EXPECT_EQ(Ground(m, 1)->strName.View(), u"Field of Banners");
    EXPECT_EQ(Ground(m, 1)->byType, Ground(m, 2)->byType);
    EXPECT_EQ(Ground(m, 1)->byMemberCount, 5);
    EXPECT_EQ(Ground(m, 2)->byMemberCount, 10);
    EXPECT_EQ(Ground(m, 3)->bAllLevel, 1);
    EXPECT_EQ(Ground(m, 3)->strMapName.View(), u"NBGMAP.BG002");
    // Region 0's extension row rewrites battleground 4 and its description.
    EXPECT_EQ(Ground(m, 4)->byMemberCount, 8);
    EXPECT_EQ(Ground(m, 4)->strCommentKey.View(), u"bgdesc04");
    KVector<KBasicString>* lines = nullptr;
    ASSERT_EQ(m->GetBattleGroundComment(4, lines), 0);
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ((*lines)[1].View(), u"Eight players stand on each side.");
    ASSERT_EQ(m->GetBattleGroundComment(1, lines), 0);
    ASSERT_EQ(lines->Count(), 2);
    EXPECT_EQ((*lines)[0].View(), u"Two teams hold the field until the time runs out.");
    // The pointer still holds battleground 1's list from the call above, so the null check that
    // follows proves that a failed lookup clears it.
    EXPECT_EQ(m->GetBattleGroundComment(9, lines), -1);
    EXPECT_EQ(lines, nullptr);
    // Eighteen named ranks; rank 3 awards items; 17 and 18 their own pay.
    for (uint32_t r = 1; r <= 18; ++r) {
        SExploitRankData* rank = nullptr;
        ASSERT_EQ(m->GetExploitRank(r, rank), 0) << r;
        EXPECT_FALSE(rank->strName.IsEmpty()) << r;
        EXPECT_GT(rank->dwPay, 0u) << r;
    }
    EXPECT_EQ(m->FindExploitRank(3)->vecAward.Count(), 2);
    // Pay is rounded up, while this division rounds down, so the two agree only because the
    // sample's value for rank 17 is a multiple of ten.
    EXPECT_EQ(m->FindExploitRank(17)->dwPay, m->FindExploitRank(17)->dwValue / 10);
    // Adding 19 before dividing by 20 rounds up three twentieths of the value in whole numbers:
    // 17100 gives 51319 / 20 = 2565.
    EXPECT_EQ(m->FindExploitRank(18)->dwPay, (m->FindExploitRank(18)->dwValue * 3 + 19) / 20);
    KBasicString text;
    ASSERT_EQ(CBattleGroundManager::GetBattleGroundTypeString(3, text), 0);
    EXPECT_EQ(text.View(), u"Key battle");
    // Each map has 193 buckets.
    EXPECT_EQ(m->m_mapBattleGround.GetBucketCount(), 193u);
    EXPECT_EQ(m->m_mapComment.GetBucketCount(), 193u);
    EXPECT_EQ(m->m_mapExploitRank.GetBucketCount(), 193u);
}

TEST_F(BattleGroundTablesTest, RowsFillTheRecordsAndDescriptionsUseTheirKeysFirstEightCharacters) {
    WriteSmallTables();
    // The three keys cover the ways a description is found: "abc" is shorter than eight characters
    // and used whole, "longerkeyname" is cut to "longerke", and "unknown" has no rows at all.
    Write(kGroundFile, GroundRow(1, 100, 0, "True", 20, 5, "abc") + GroundRow(2, 101, 12, "yes", 45, 3, "longerkeyname") +
                           GroundRow(3, 102, 4, "0", 300, 7, "unknown"));
    // The rows are put in by hand without Init. Their keys are in the form the lookup builds: cut
    // to eight characters, in capitals, with the region suffix added.
    CMultiRowDataManager* rows = m_Singletons.Fresh<CMultiRowDataManager>();
    rows->m_Entries.InsertUnique(KBasicString(u"ABC_R0"), new CMultiRowDataManager::RowList);
    // FindValue gives the address of the stored list pointer, so [0] reads that pointer and not
    // the first line of the list. The entry has to be inserted first.
    rows->m_Entries.FindValue(KBasicString(u"ABC_R0"))[0]->PushBack(KBasicString(u"line a"));
    rows->m_Entries.InsertUnique(KBasicString(u"LONGERKE_R0"), new CMultiRowDataManager::RowList);
    rows->m_Entries.FindValue(KBasicString(u"LONGERKE_R0"))[0]->PushBack(KBasicString(u"line b"));
    rows->m_Entries.FindValue(KBasicString(u"LONGERKE_R0"))[0]->PushBack(KBasicString(u"line c"));
    KLogCapture log;
    CBattleGroundManager* m = Fresh();
    ASSERT_EQ(m->Init(), 0) << log.Dump();
    const SBattleGroundData* one = Ground(m, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->strName.View(), u"T100");
    EXPECT_EQ(one->bAllLevel, 1);
    EXPECT_EQ(one->byMinLevel, 20);
    EXPECT_EQ(one->wCarrierID, 201);
    EXPECT_EQ(Ground(m, 2)->bAllLevel, 0) << "only 1, TRUE, true and True are true";
    EXPECT_EQ(Ground(m, 2)->byType, 12);
    // A byte keeps 300 modulo 256, which is 44; the row is still accepted.
    EXPECT_EQ(Ground(m, 3)->byMinLevel, uint8_t(300)) << "numbers are cut to the field's width";
    const struct {
        uint32_t id;
        std::vector<std::u16string> lines;
    } comments[] = {{1, {u"line a"}}, {2, {u"line b", u"line c"}}, {3, {}}};
    for (const auto& c : comments) {
        KVector<KBasicString>* lines = nullptr;
        // Battleground 3 also returns 0: a key without rows gives an empty list, not an error.
        ASSERT_EQ(m->GetBattleGroundComment(c.id, lines), 0) << c.id;
        ASSERT_EQ(size_t(lines->Count()), c.lines.size()) << c.id;
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ((*lines)[int32_t(i)].View(), c.lines[i]);
    }
    // The append form refills an existing list only.
    EXPECT_EQ(m->ProduceBattleGroundComment(1, KBasicString(u"LongerKeyName"), 1), 0);
    KVector<KBasicString>* lines = nullptr;
    m->GetBattleGroundComment(1, lines);
    EXPECT_EQ(lines->Count(), 2);
    // Battleground 7 was never loaded, so it has no list to refill, although the key "abc" does
    // have rows.
    EXPECT_EQ(m->ProduceBattleGroundComment(7, KBasicString(u"abc"), 1), -1);
    // A record: new ones have id 0, no name, "NULL" strings.
    const SBattleGroundData fresh;
    EXPECT_EQ(fresh.strCommentKey.View(), u"NULL");
    EXPECT_EQ(fresh.strMapName.View(), u"NULL");
    // Exploit ranks: awards, a name of -1 left empty, a rank 0 allowed.
    SExploitRankData* rank = nullptr;
    ASSERT_EQ(m->GetExploitRank(0, rank), 0);
    EXPECT_EQ(rank->vecAward.Count(), 0);
    ASSERT_EQ(m->GetExploitRank(1, rank), 0);
    ASSERT_EQ(rank->vecAward.Count(), 2);
    EXPECT_EQ(rank->vecAward[1].dwItemID, 1002u);
    EXPECT_EQ(rank->vecAward[0].byCount, 2);
    EXPECT_TRUE(rank->strName.IsEmpty());
    EXPECT_EQ(m->FindExploitRank(18)->strName.View(), u"T17300");
    // The small tables jump from rank 1 to rank 17, so rank 2 is missing and the pointer left from
    // rank 1 must come back null.
    EXPECT_EQ(m->GetExploitRank(2, rank), -1);
    EXPECT_EQ(rank, nullptr);
}

TEST_F(BattleGroundTablesTest, TheRegionTableComesFirstAndThePlainOneStandsIn) {
    WriteSmallTables();
    // The region has to be set before Init, which picks the file name from it.
    m_Switches.Set(FO_BASETABLEREGION, 4);
    Write("RiriData/Common1/BattleGround_R4.KDat", GroundRow(7));
    CBattleGroundManager* m = Fresh();
    ASSERT_EQ(m->Init(), 0);
    // A count of 1 shows that the region's table replaces the plain one; merging them would give
    // four rows. Region 4 has no extension file here, and Init still succeeds.
    EXPECT_EQ(m->m_vecBattleGroundID.Count(), 1);
    EXPECT_NE(Ground(m, 7), nullptr);
    Remove("RiriData/Common1/BattleGround_R4.KDat");
    m = Fresh();
    ASSERT_EQ(m->Init(), 0);
    EXPECT_EQ(m->m_vecBattleGroundID.Count(), 3) << "the plain table";
    Remove(kGroundFile);
    KLogCapture log;
    // With both files gone, the log line names the region's path even though the plain table was
    // tried as well. Region 0 has only the plain name to try and logs a different line below.
    EXPECT_EQ(Fresh()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CBattleGroundManager::LoadBattleGround() open file ..\\RiriData\\Common1\\BattleGround_R4.KDat  Region=4 error...")) << log.Dump();
    m_Switches.Set(FO_BASETABLEREGION, 0);
    KLogCapture plain;
    EXPECT_EQ(Fresh()->Init(), -1);
    EXPECT_TRUE(plain.Contains(u"CBattleGroundManager::LoadBattleGround BattleGround.KDat error")) << plain.Dump();
}

TEST_F(BattleGroundTablesTest, BadTablesFailInitWithTheirLineAndKeepTheRowsBefore) {
    // Each case breaks one table and leaves the others good. Ids must rise strictly from above 0,
    // in the extension table too, and column faults count lines from 1. An empty `ext` means no
    // extension file. `line` is matched as a part of the log, so it may leave out the start.
    // Faults in the extension or rank table still keep the battlegrounds, which are loaded before
    // them.
    const struct {
        const char* why;
        std::string ground, ext, ranks;
        const char16_t* line;
        std::vector<uint32_t> kept;  // battlegrounds loaded before the fault
    } cases[] = {
        {"first id 0", GroundRow(0), "", Rank(1), u"CBattleGroundManager::LoadBattleGround error wBattleGroundID=0", {}},
        {"repeated id", GroundRow(1) + GroundRow(2) + GroundRow(2), "", Rank(1),
         u"CBattleGroundManager::LoadBattleGround error wBattleGroundID=2", {1, 2}},
        {"falling id", GroundRow(3) + GroundRow(2), "", Rank(1), u"CBattleGroundManager::LoadBattleGround error wBattleGroundID=2",
         {3}},
        {"17 columns", GroundRow(1) + GroundRow(2, 100, 0, "0", 30, 5, "key", 17), "", Rank(1),
         u"CBattleGroundManager::LoadBattleGround() line 2 Column=17, Correct Column=18", {1}},
        {"19 columns", GroundRow(1, 100, 0, "0", 30, 5, "key", 19), "", Rank(1), u"Column=19, Correct Column=18", {}},
        {"a name without text", GroundRow(1) + GroundRow(2, 666), "", Rank(1),
         u"CBattleGroundManager::LoadBattleGround 1 nIndex=666", {1}},
        {"an extension row of an unknown id", GroundRow(1), GroundRow(4), Rank(1),
         u"CBattleGroundManager::LoadBattleGroundExtendData error GetBattleGroundData()", {1}},
        {"an extension row with a name without text", GroundRow(1), GroundRow(1, 666), Rank(1),
         u"CBattleGroundManager::LoadBattleGroundExtendData error GetParserToken()", {1}},
        {"repeated extension ids", GroundRow(1) + GroundRow(2), GroundRow(2) + GroundRow(2), Rank(1),
         u"CBattleGroundManager::LoadBattleGroundExtendData error wBattleGroundID=2", {1, 2}},
        {"extension columns", GroundRow(1), GroundRow(1, 100, 0, "0", 30, 5, "key", 10), Rank(1),
         u"CBattleGroundManager::LoadBattleGroundExtendData() line 1 Column=10, Correct Column=18", {1}},
        {"three award parts", GroundRow(1), "", Rank(1) + Rank(3, "1001,1,1002"),
         u"CBattleGroundManager::LoadBattleExploit() wRankID=3 award parts=3, not pairs", {1}},
        {"an unknown award item", GroundRow(1), "", Rank(1) + Rank(3, "1001,1,6000,1"),
         u"CBattleGroundManager::LoadBattleExploit() oBattleAward.unItemID =6000 error", {1}},
        {"repeated rank ids", GroundRow(1), "", Rank(0) + Rank(2) + Rank(2),
         u"CBattleGroundManager::LoadBattleExploit() error wRankID=2", {1}},
        {"rank columns", GroundRow(1), "", Rank(1) + "2\tx\t-1\t100\n",
         u"CBattleGroundManager::LoadBattleExploit() line 2 Column=4, Correct Column=5", {1}},
        {"a rank name without text", GroundRow(1), "", Rank(1) + Rank(2, "0", 666),
         u"CBattleGroundManager::LoadBattleExploit 1 nIndex=666", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // All three files are set again in every round, so a case never sees a table left by the
        // one before it.
        Write(kGroundFile, c.ground);
        // Removing a file that is not there is no error, so consecutive cases without an extension
        // table are fine.
        if (c.ext.empty()) Remove(kExtFile);
        else Write(kExtFile, c.ext);
        Write(kRankFile, c.ranks);
        KLogCapture log;
        CBattleGroundManager* m = Fresh();
        EXPECT_EQ(m->Init(), -1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        // This must stop the test on a mismatch, because the loop below indexes the list by the
        // expected count.
        ASSERT_EQ(size_t(m->m_vecBattleGroundID.Count()), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(m->m_vecBattleGroundID[int32_t(i)], c.kept[i]);
            EXPECT_NE(Ground(m, c.kept[i]), nullptr);
        }
        // The id list and the map are filled separately, so both are counted: a row that fails
        // must be in neither.
        EXPECT_EQ(m->m_mapBattleGround.Count(), uint32_t(c.kept.size())) << "a failing row is not inserted";
    }
    // Ranks read before a bad one stay too.
    Write(kGroundFile, GroundRow(1));
    Remove(kExtFile);
    // The award "7" is a single part and so not a pair, which makes rank 3 fail after ranks 1 and
    // 2 are stored.
    Write(kRankFile, Rank(1) + Rank(2) + Rank(3, "7"));
    CBattleGroundManager* m = Fresh();
    EXPECT_EQ(m->Init(), -1);
    EXPECT_NE(m->FindExploitRank(2), nullptr);
    EXPECT_EQ(m->FindExploitRank(3), nullptr);
    // No rank table fails; no extension table does not.
    Remove(kRankFile);
    KLogCapture log;
    EXPECT_EQ(Fresh()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CBattleGroundManager::LoadBattleExploit() open file")) << log.Dump();
}

TEST_F(BattleGroundTablesTest, AnAwardListTakesAtMost32Parts) {
    WriteSmallTables();
    std::string many;
    // Twenty pairs make 40 parts. The first 32 give 16 pairs, items 1001 to 1016, and the last
    // four pairs are dropped without failing Init.
    for (int i = 1; i <= 20; ++i) many += (i > 1 ? "," : "") + std::to_string(1000 + i) + ",1";
    std::string odd;
    for (int i = 1; i <= 16; ++i) odd += std::to_string(1000 + i) + ",1,";
    odd += "6000";  // part 33, past the 32 taken: neither odd nor an unknown item
    Write(kRankFile, Rank(1, many.c_str()) + Rank(2, odd.c_str()));
    CBattleGroundManager* m = Fresh();
    ASSERT_EQ(m->Init(), 0);
    EXPECT_EQ(m->FindExploitRank(1)->vecAward.Count(), 16);
    EXPECT_EQ(m->FindExploitRank(1)->vecAward[15].dwItemID, 1016u);
    EXPECT_EQ(m->FindExploitRank(2)->vecAward.Count(), 16);
}

TEST_F(BattleGroundTablesTest, PayIsTheValueByTenTimesTheRanksFactorRoundedUp) {
    // The factors follow from the rows: 0.8 for most ranks (100 / 10 * 0.8 = 8), 1 for rank 17 and
    // 1.5 for rank 18. Rounding up makes 15 at rank 5 give 1.2 and then 2, and any value above 0
    // pay at least 1. The largest value expects 343597408, not the exact 343597384, because
    // single-precision numbers of that size are 32 apart; double or whole-number arithmetic would
    // break that case.
    const struct {
        uint16_t rank;
        uint32_t value, pay;
    } cases[] = {{1, 100, 8},       {3, 600, 48},       {5, 15, 2},        {16, 0, 0},         {0, 1, 1},
                 {17, 15300, 1530}, {17, 15301, 1531},  {18, 17100, 2565}, {18, 1, 1},         {18, 7, 2},
                 {19, 100, 8},      {2, 4294967295u, 343597408u}};
    for (const auto& c : cases)
        EXPECT_EQ(CBattleGroundManager::ExploitRankPay(c.rank, c.value), c.pay) << c.rank << " " << c.value;
    WriteSmallTables();
    CBattleGroundManager* m = Fresh();
    ASSERT_EQ(m->Init(), 0);
    // Init stores the pay in the record, so the same results must show up here without another
    // call to ExploitRankPay.
    EXPECT_EQ(m->FindExploitRank(17)->dwPay, 1530u);
    EXPECT_EQ(m->FindExploitRank(18)->dwPay, 2565u);
    EXPECT_EQ(m->FindExploitRank(1)->dwPay, 8u);
}

TEST_F(BattleGroundTablesTest, TypeTextsFollowTheTypeGroups) {
    // The loop covers every value a byte can hold. Types 5, 9 and everything from 15 up belong to
    // no group and must fail.
    for (int type = 0; type < 256; ++type) {
        const int32_t expected = (type == 0 || type == 6 || type == 10)    ? 9090
                                 : (type == 1 || type == 7 || type == 11) ? 9091
                                 : (type == 2 || type == 12)              ? 9092
                                 : (type == 3 || type == 8 || type == 13) ? 9093
                                 : (type == 4 || type == 14)              ? 9094
                                                                          : -1;
        KBasicString text;
        const int32_t rc = CBattleGroundManager::GetBattleGroundTypeString(uint8_t(type), text);
        if (expected < 0) {
            EXPECT_EQ(rc, -1) << type;
            continue;
        }
        EXPECT_EQ(rc, 0) << type;
        KBasicString want;
        // The test's lookup turns an id into "T" and its number, so comparing texts shows which
        // string id was asked for.
        want.sprintf(u"T%d", expected);
        EXPECT_EQ(text, want) << type;
    }
}

TEST_F(BattleGroundTablesTest, LevelBracketsRoundUpToTensAndStopAtTheCap) {
    SBattleGroundData bracket, all;
    all.bAllLevel = 1;
    // Level 35 rounds up to 40 and gives 31 - 40. A level above the cap counts as the cap, so 65
    // under cap 60 gives 51 - 60. A cap that is no multiple of ten joins its remainder to the
    // bracket below: under cap 55, levels 46, 50 and 57 all give 41 - 55. All-level records ignore
    // the level for the text, but a level of 0 or less still fails, and so does a null record.
    const struct {
        int32_t cap;
        const SBattleGroundData* record;
        int32_t level;
        int32_t rc;
        const char16_t* text;
    } cases[] = {
        {60, &bracket, 35, 0, u"31 - 40"}, {60, &bracket, 55, 0, u"51 - 60"}, {60, &bracket, 60, 0, u"51 - 60"},
        {60, &bracket, 10, 0, u"1 - 10"},  {60, &bracket, 1, 0, u"1 - 10"},   {60, &bracket, 41, 0, u"41 - 50"},
        {60, &bracket, 65, 0, u"51 - 60"}, {55, &bracket, 57, 0, u"41 - 55"}, {55, &bracket, 50, 0, u"41 - 55"},
        {55, &bracket, 46, 0, u"41 - 55"}, {60, &all, 35, 0, u"30 - 60"},     {55, &all, 1, 0, u"30 - 55"},
        {60, &bracket, 0, -1, u""},        {60, &bracket, -3, -1, u""},       {60, &all, 0, -1, u""},
        {60, nullptr, 35, -1, u""},
    };
    for (const auto& c : cases) {
        m_Switches.Set(FO_MAXPLAYERLEV, c.cap);
        KBasicString text;
        EXPECT_EQ(CBattleGroundManager::GetLevBoundString(c.record, c.level, text), c.rc) << c.cap << " " << c.level;
        // Failing cases expect an empty text, so nothing may be written before the level and
        // record are checked.
        EXPECT_EQ(text.View(), std::u16string_view(c.text)) << c.cap << " " << c.level;
    }
}

TEST_F(BattleGroundTablesTest, TheElevenScoreValuesKeepTheirOrder) {
    CBattleGroundManager* m = Fresh();
    // Each slot gets a different number, so the named fields below show which index they belong
    // to: index 3 is m_dwSidePoint2 and index 10 is m_dwPercent4.
    for (int32_t i = 0; i < CBattleGroundManager::kScoreValues; ++i) m->SetScoreValue(i, uint32_t(100 + i));
    // Both indexes lie just outside the range 0 to 10 and must be ignored; the later checks would
    // find the 9 if it had landed in a slot.
    m->SetScoreValue(11, 9);
    m->SetScoreValue(-1, 9);
    EXPECT_EQ(m->m_dwSideValue1, 100u);
    EXPECT_EQ(m->m_dwSidePoint2, 103u);
    EXPECT_EQ(m->m_dwSidePointMax, 106u);
    EXPECT_EQ(m->m_dwPercent4, 110u);
    for (int32_t i = 0; i < CBattleGroundManager::kScoreValues; ++i) EXPECT_EQ(m->ScoreValue(i), uint32_t(100 + i));
    EXPECT_EQ(m->ScoreValue(11), 0u);
}

// The key track effect's targets, with a player the bridge knows.
class KeyTrackTest : public GameTestFixture {
protected:
    KeyTrackTest() {
        m_pPlayer = m_Pawns.Player(u"Hero", 20, kId);
        // The bridge takes the id as its low and high 32-bit halves, here 0x77 and 0x11. Without
        // this binding the manager could not find the player by id.
        Bridge().BindKActor(uint32_t(kId), uint32_t(kId >> 32), m_pPlayer);
    }
    static constexpr uint64_t kId = 0x1100000077ull;
    KSingletonScope m_Singletons;
    HudPawns m_Pawns;
    KPlayerBase* m_pPlayer = nullptr;
};

TEST_F(KeyTrackTest, ACountNotAboveTheTargetShowsAtOnceAndAHigherOneBecomesTheTarget) {
    CBattleGroundManager* m = m_Singletons.Fresh<CBattleGroundManager>();
    const KVector3 start{10.0f, 20.0f, 0.0f};
    const struct {
        uint8_t target, count;
        int32_t rc;
        uint8_t shown, targetAfter;
    } cases[] = {
        {3, 3, 1, 3, 3},  // equal: at once, no effect
        {5, 2, 1, 2, 2},  // lower: at once
        {0, 4, 1, 4, 4},  // higher: the target, and without skill 8191 at once
    };
    // The shown count is the head info's key text.
    auto shown = [this]() {
        CHeadInfo* head = m_pPlayer->GetHeadInfo();
        // A missing head info gives a text no count can equal, so the comparison fails with a
        // readable message instead of reading through null.
        return head ? std::u16string(head->m_strKeyCount.View()) : std::u16string(u"(no head info)");
    };
    for (const auto& c : cases) {
        // Set again for each case, because the call before it changes the target.
        m_pPlayer->PawnState().m_nKeyTarget = c.target;
        EXPECT_EQ(m->SpawnTrackParticle(kId, start, c.count, 8191, 1), c.rc);
        // The digits are plain ASCII, so copying each char into a char16_t gives the same number
        // as UTF-16 text.
        EXPECT_EQ(shown(), [](int v) { const std::string d = std::to_string(v); return std::u16string(d.begin(), d.end()); }(c.shown));
        EXPECT_EQ(m_pPlayer->PawnState().m_nKeyTarget, c.targetAfter);
    }
    // Not a player: nothing happens.
    m_pPlayer->PawnState().m_nKeyTarget = 1;
    // The neighbouring id is not bound to an actor. The count 6 is above the target 1, so a call
    // that wrongly reached the player would change the target.
    EXPECT_EQ(m->SpawnTrackParticle(kId + 1, start, 6, 8191, 1), -1);
    EXPECT_EQ(m_pPlayer->PawnState().m_nKeyTarget, 1);
    // The effect's arrival adds its keys to the shown count, shown capped at
    // the target.
    m_pPlayer->PawnState().m_nShownKeyNum = 2;
    m_pPlayer->PawnState().m_nKeyTarget = 10;
    KPlayerBase::FeedbackAddKeyNum(m_pPlayer, 3);
    EXPECT_EQ(m_pPlayer->PawnState().m_nShownKeyNum, 5);
    EXPECT_EQ(shown(), u"5");
    // The target drops below what the next arrival reaches: 5 + 2 = 7 is stored in full, and only
    // the text is cut to 6.
    m_pPlayer->PawnState().m_nKeyTarget = 6;
    KPlayerBase::FeedbackAddKeyNum(m_pPlayer, 2);
    EXPECT_EQ(m_pPlayer->PawnState().m_nShownKeyNum, 7);
    EXPECT_EQ(shown(), u"6") << "capped at the target";
    // A null player must be accepted; the check is simply that the call returns.
    KPlayerBase::FeedbackAddKeyNum(nullptr, 2);
}

// 29/4 kind 5 to a grab point: the count flies from the grabbing actor to the
// credited player; with the grabbing actor unknown it shows over the point.
TEST_F(KeyTrackTest, AGrabPointsCountFliesToTheCreditedPlayerFromAKnownGrabber) {
    // The call is made for the manager it puts in place, so the returned pointer is not kept.
    m_Singletons.Fresh<CBattleGroundManager>();
    // Declared before the NPC that is given its address, so the data lives for the whole test.
    SNPCData data;
    KNPCBase* point = m_Pawns.NPC(u"Key point", 1, 0x2200000001ull, &data);
    // The loop below writes to the point's head info without a null check, so one is attached
    // here.
    point->SetHeadInfo(new CNPCHeadInfo(point));
    const struct {
        uint64_t grabber;
        int32_t keyTargetAfter;
        const char16_t* pointNumber;
    } cases[] = {
        {kId, 4, u""},          // the player grabs: the keys go to him
        {kId + 0x100, 0, u"4"}, // nobody the bridge knows: the point's number
    };
    for (const auto& c : cases) {
        // Both places where the count can appear are cleared first, so each case shows only its
        // own result: a target of 4 and no text, or a target of 0 and the text "4".
        m_pPlayer->PawnState().m_nKeyTarget = 0;
        CHeadInfo* plate = point->GetHeadInfo();
        plate->m_strKeyCount = KBasicString();
        // The fields are the point's id, kind 5, a zero, the count 4, the grabbing actor and the
        // credited player. Only the grabber differs between cases; the credited player is known in
        // both.
        SBattleGrabResourceRecord grab{uint64_t(point->m_nObjectID), 5, 0, 4, c.grabber, kId};
        // The reader is given a pointer into this buffer, so the buffer must stay alive and
        // unchanged until the message has been handled.
        std::vector<uint8_t> bytes = RecordBytes(grab);
        CMessageReader reader(bytes.data(), bytes.size());
        // An unknown grabber is not an error: the handler returns 0 in both cases and only the
        // place of the count differs.
        EXPECT_EQ(point->S2CBattleGrabResource(reader), 0);
        EXPECT_EQ(m_pPlayer->PawnState().m_nKeyTarget, c.keyTargetAfter) << std::hex << c.grabber;
        EXPECT_EQ(plate->m_strKeyCount, KBasicString(c.pointNumber)) << std::hex << c.grabber;
    }
}

}  // namespace
