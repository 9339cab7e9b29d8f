/*
 * Drives the loaders and queries of the manufacture, siege and poison tables on small tables
 * written to a scratch folder. A test loads the item set first, because rows are checked against
 * it, then writes one table with a header line and its rows and has the manager read it back. The
 * managers and the tables behind them are shared between the steps of a test, so a later load
 * replaces what an earlier one stored. Results are checked through the query methods, and refused
 * input through captured log lines or the debug lines sent to the chat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "GameTextTablesTestSupport.h"
#include "ItemTestTables.h"
#include "ManufactureTestTables.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "base/GameMessageHooks.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "items/ItemAreaMain.h"
#include "items/ItemManager.h"
#include "items/ItemManufactureManager.h"
#include "items/PoisonManufactureManager.h"
#include "items/SiegeManufactureManager.h"
#include "pawn/KPlayerBase.h"
#include "pawn/UnfixDBData.h"

namespace {

using Cells = ItemTestTables::Cells;
using MT = ItemTestTables;

class ManufactPlayer : public KPlayerBase {
public:
    ManufactPlayer() { m_bDestroyed = 0; }
    // A derived destructor's body runs before the base's, so the KPlayerBase destructor already
    // finds the flag set to 1.
    ~ManufactPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

// The item set of ItemTestTables (items 10, 20 of race 0, 30 stackable to
// 99, 40 of race 1) with race 0 released; then one manufacture table.
class ManufactureTablesTest : public GameTestFixture {
protected:
    // Open version, region and race mask are fixed before a test body runs, since loading filters
    // rows by them. Mask 1 has only bit 0 set, which releases race 0 and leaves item 40 of race 1
    // out. A test that needs another version or region must change it before it calls a loader.
    ManufactureTablesTest() : m_Tree("manufacture"), m_OpenVersion(KSystemConfig::Instance()->m_nOpenVersion, 1) {
        Region().Set(0);
        Switches().Set(FO_RACEMASK, 1);
    }
    int LoadItems() {
        // The set's strings and the life-job names 2324-2328.
        std::vector<std::pair<int, std::string>> texts = ItemTestTables::Strings();
        // Type n gets string 2324 + n, so type 4 is "Job 4" under 2328. The job name test relies
        // on this offset.
        for (int type = 0; type < 5; ++type) texts.push_back({2324 + type, "Job " + std::to_string(type)});
        return LoadManufactureItemSet(Singletons(), m_Tree, m_Tables, texts);
    }
    void Write(const std::string& relative, const std::string& text) {
        GameTreeWriter::WriteFileBytes(m_Tree.Path(relative), GameTreeWriter::Utf16TextFromUtf8(text));
    }
    int LoadManufact(const std::string& rows) {
        Write(MT::kManufact, "# manufacture\n" + rows);
        return Manufact()->LoadItemManufactData();
    }
    int LoadSiege(const std::string& rows) {
        Write(MT::kSiegeManufact, "# siege\n" + rows);
        return Siege()->LoadItemManufactData();
    }
    int LoadPoison(const std::string& rows) {
        Write(MT::kPoisonManufact, "# poison\n" + rows);
        return Poison()->LoadPosionManufactureData();
    }
    static CItemManufactureManager* Manufact() { return CItemManufactureManager::Instance(); }
    static CSiegeManufactureManager* Siege() { return CSiegeManufactureManager::Instance(); }
    // Created on first use and then kept for the test, so repeated loads go to the same object.
    // The first call should come after LoadItems, as poison rows name items.
    CPoisonManufactureManager* Poison() {
        if (!m_pPoison) m_pPoison = Singletons().Fresh<CPoisonManufactureManager>();
        return m_pPoison;
    }
    // Takes type, group, level, while the manager's query takes level, group, type. A return of 0
    // means that no such row exists; it cannot be mistaken for a product, because a main product
    // of 0 fails the load.
    uint32_t FirstProduct(int type, int group, int level, int index) {
        const SItemManufactData* row = nullptr;
        if (Manufact()->GetManufactDataByIDIndex(level, group, type, index, row) != 0) return 0;
        return row->vecMainProduct[0].unItemID;
    }

    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_OpenVersion;
    ItemTestTables m_Tables;
    CPoisonManufactureManager* m_pPoison = nullptr;
};

// Overrides are pairs of column and text: 5 holds the main products as id:probability, 6 the
// number of materials, 7 and 8 the first material and its count, 9 and 10 the second, 17 the sub
// product. Five rows go in and one is dropped without failing the load, which leaves four.
TEST_F(ManufactureTablesTest, RowsLandInTheirListsInRowOrder) {
    ASSERT_EQ(LoadItems(), 0);
    EXPECT_EQ(Manufact()->FormulaCount(), 0);
    ASSERT_EQ(LoadManufact(MT::ManufactRow(1, 2, 7, {{5, "10:1000,30:1"}, {17, "30:250"}}) +
                           MT::ManufactRow(2, 0, 1) +
                           MT::ManufactRow(2, 0, 1, {{5, "40:500"}}) +  // race 1 is not released: dropped
                           MT::ManufactRow(2, 0, 1, {{5, "30:500"}, {6, "2"}, {9, "10"}, {10, "3"}}) +
                           MT::ManufactRow(3, 9, 12, {{17, "77:5"}})),  // type 3: its sub product is not checked
              0);
    EXPECT_EQ(Manufact()->FormulaCount(), 4);
    const SItemManufactData* row = nullptr;
    ASSERT_EQ(Manufact()->GetManufactDataByIDIndex(7, 2, 1, 0, row), 0);
    ASSERT_EQ(row->vecMainProduct.Count(), 2);
    EXPECT_EQ(row->vecMainProduct[0].nProb, 1000);
    EXPECT_EQ(row->vecMainProduct[1].unItemID, 30u);
    EXPECT_EQ(row->vecMainProduct[1].nDropCount, 1);
    ASSERT_EQ(row->vecSubProduct.Count(), 1);
    EXPECT_EQ(row->vecSubProduct[0].nProb, 250);
    // The dropped row's place closes up.
    EXPECT_EQ(FirstProduct(2, 0, 1, 0), 10u);
    // The dropped row stood between these two, so the row with product 30 moves up from place 2 to
    // place 1 and place 2 is past the end.
    EXPECT_EQ(FirstProduct(2, 0, 1, 1), 30u);
    EXPECT_EQ(FirstProduct(2, 0, 1, 2), 0u);
    ASSERT_EQ(Manufact()->GetManufactDataByIDIndex(1, 0, 2, 1, row), 0);
    EXPECT_EQ(row->nOptionCount, 2);
    EXPECT_EQ(row->zunMaterialID[1], 10u);
    EXPECT_EQ(row->zwMaterialCount[1], 3);
    EXPECT_EQ(row->vecSubProduct.Count(), 0);
    // Type 3 keys on the level (talent) alone.
    EXPECT_EQ(FirstProduct(3, 0, 12, 0), 10u);
    EXPECT_EQ(Manufact()->GetManufactFormulaSize(12, 22, 3), 1);
    // Group 2, level 7 made groups 0 and 1 (no levels) and levels 0-6 of group 2.
    const SManufactFormulaList* list = nullptr;
    EXPECT_EQ(Manufact()->GetManufactData(0, 0, 1, list), -1);
    EXPECT_EQ(Manufact()->GetManufactData(0, 1, 1, list), -1);
    // A level that was only created to reach a higher one answers 0, an empty list. A level past
    // the end, or a group without levels, answers -1. Callers can therefore tell "nothing here"
    // from "no such place".
    EXPECT_EQ(Manufact()->GetManufactFormulaSize(3, 10, 1), 0);
    EXPECT_EQ(Manufact()->GetManufactFormulaSize(7, 10, 1), 1);
    EXPECT_EQ(Manufact()->GetManufactFormulaSize(8, 10, 1), -1);
    EXPECT_EQ(Manufact()->GetManufactFormulaSize(7, 9, 1), -1);
    EXPECT_EQ(Manufact()->GetManufactDataByIDIndex(7, 2, 1, -1, row), -1);
    EXPECT_EQ(Manufact()->GetManufactDataByIDIndex(7, 2, 4, 0, row), -1);
    // A second load starts from empty tables.
    ASSERT_EQ(LoadManufact(MT::ManufactRow(2, 4, 0)), 0);
    EXPECT_EQ(Manufact()->FormulaCount(), 1);
}

// Each row is loaded alone, and the expected log text is matched as a part of the line. A null
// text means that only the result counts, as for rows that load.
TEST_F(ManufactureTablesTest, BrokenRowsFailTheLoadWithTheirLine) {
    ASSERT_EQ(LoadItems(), 0);
    struct Case {
        std::string row;
        int result;
        const char16_t* line;
    };
    // The cases sit on both sides of each limit: probability 1 to 1000, count up to 99, one to
    // five materials, at most one sub product and that for type 1 only. Numbers too wide for their
    // type stop at the limit instead of wrapping. For example 4294967395 is 2^32 + 99; wrapped it
    // would be a valid 99, but it stops at the 32-bit maximum, whose low 16 bits are the 65535 in
    // the message. Likewise 2147483648 becomes 2147483647. Extra columns at the end are ignored,
    // missing ones are not.
    const std::vector<Case> cases = {
        {MT::ManufactRow(1, 0, 0, {{5, "10:1000"}}), 0, nullptr},
        {MT::ManufactRow(1, 0, 0, {{5, "10:1001"}}), -1, u"nMainSuccessProb=1001"},
        {MT::ManufactRow(1, 0, 0, {{5, "10:0"}}), -1, u"nMainSuccessProb=0"},
        {MT::ManufactRow(1, 0, 0, {{8, "99"}}), 0, nullptr},
        {MT::ManufactRow(1, 0, 0, {{8, "100"}}), -1, u"zunMaterialID[0/1]Count=100"},
        {MT::ManufactRow(1, 0, 0, {{6, "0"}}), -1, u"nOptionCount=0"},
        {MT::ManufactRow(1, 0, 0, {{6, "6"}}), -1, u"nOptionCount=6"},
        {MT::ManufactRow(1, 0, 0, {{6, "2"}}), -1, u"zunMaterialID[1/2]ItemID=0"},
        {MT::ManufactRow(1, 0, 0, {{7, "77"}}), -1, u"zunMaterialID[0/1]ItemID=77"},
        {MT::ManufactRow(1, 0, 0, {{5, "77:500"}}), -1, u"unMainProductID=77"},
        {MT::ManufactRow(1, 0, 0, {{5, "0:500"}}), -1, u"unMainProductID=0 error"},
        {MT::ManufactRow(1, 0, 0, {{5, "10"}}), -1, u"MainProduct(:)"},
        {MT::ManufactRow(1, 0, 0, {{17, "30:5,10:5"}}), -1, u"SubProduct(;) Column=2"},
        {MT::ManufactRow(1, 0, 0, {{17, "30"}}), -1, u"SubProduct(:)"},
        {MT::ManufactRow(1, 0, 0, {{17, "77:5"}}), -1, u"unSubProductID=77"},
        {MT::ManufactRow(1, 0, 0, {{17, "none"}}), -1, u"SubProduct(:)"},
        {MT::ManufactRow(2, 0, 0, {{17, "30:5"}}), -1, u"Can't Set SubProduct"},
        {MT::ManufactRow(1, 3, 0), -1, u"CheckItemManufactData 1 byLifeJobType=3"},
        {MT::ManufactRow(2, 5, 0), -1, u"CheckItemManufactData 2 byLifeJobType=5"},
        {MT::ManufactRow(4, 0, 0), -1, u"CreateManufactData eManufactType=4"},
        {MT::ManufactRow(3, 0, 256), -1, u"line 2: byLifeJobLev=256 is outside 0-255"},
        {MT::ManufactRow(3, 256, 0), -1, u"byLifeJobType=256 is outside 0-255"},
        {MT::ManufactRow(3, 0, 255), 0, nullptr},
        {"1\t-\t0\t0\n", -1, u"Column=4, Correct Column=18"},
        // Cells read as views into the line: empty cells, the widest
        // numbers, cells past the last column.
        {MT::ManufactRow(1, 0, 0, {{17, ""}}), -1, u"SubProduct(;) Column=0"},
        {MT::ManufactRow(1, 0, 0, {{5, ""}}), -1, u"MainProduct(;) Column=0"},
        {MT::ManufactRow(1, 0, 0, {{6, ""}}), -1, u"nOptionCount=0"},
        {MT::ManufactRow(1, 0, 0, {{7, ""}}), -1, u"zunMaterialID[0/1]ItemID=0"},
        {MT::ManufactRow(1, 0, 0, {{8, "0000000099"}}), 0, nullptr},
        {MT::ManufactRow(1, 0, 0, {{8, "4294967395"}}), -1, u"zunMaterialID[0/1]Count=65535"},
        {MT::ManufactRow(1, 0, 0, {{6, " +1"}, {7, "0000000010"}}), 0, nullptr},
        {MT::ManufactRow(3, 0, 0, {{3, "2147483648"}}), -1, u"byLifeJobLev=2147483647 is outside 0-255"},
        {MT::ManufactRow(3, 0, 0, {{2, "-2147483649"}}), -1, u"byLifeJobType=-2147483648 is outside 0-255"},
        {MT::ManufactRow(1, 0, 0).substr(0, MT::ManufactRow(1, 0, 0).size() - 1) + "\textra\tmore\n", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        KLogCapture log;
        EXPECT_EQ(LoadManufact(c.row), c.result);
        if (c.line) EXPECT_TRUE(log.Contains(c.line));
        // The broken row is the only one in its file, so a count of 0 shows both that it was not
        // stored and that the rows of the case before are gone.
        if (c.result != 0) EXPECT_EQ(Manufact()->FormulaCount(), 0);
    }
}

TEST_F(ManufactureTablesTest, AListHoldsAtMost256Formulas) {
    ASSERT_EQ(LoadItems(), 0);
    std::string rows;
    for (int i = 0; i < 256; ++i) rows += MT::ManufactRow(2, 1, 3);
    ASSERT_EQ(LoadManufact(rows), 0);
    // Flag 18 with type 2 is group 1, the group the rows were written to.
    EXPECT_EQ(Manufact()->GetManufactFormulaSize(3, 18, 2), 256);
    KLogCapture log;
    EXPECT_EQ(LoadManufact(rows + MT::ManufactRow(2, 1, 3)), -1);
    EXPECT_TRUE(log.Contains(u"line 258: more than 256 formulas in one list"));
    // The rows before stay.
    EXPECT_EQ(Manufact()->GetManufactFormulaSize(3, 18, 2), 256);
}

TEST_F(ManufactureTablesTest, AnOverLongLineFailsTheLoadNamingFileAndLine) {
    ASSERT_EQ(LoadItems(), 0);
    KLogCapture log;
    EXPECT_EQ(LoadManufact(MT::ManufactRow(2, 0, 0) + MT::ManufactRow(2, 0, 0, {{1, std::string(1100, 'x')}})), -1);
    EXPECT_TRUE(log.Contains(u"ItemManufact.KDat line 3 is longer than 1023 characters"));
    EXPECT_EQ(Manufact()->FormulaCount(), 1);
    KLogCapture siegeLog;
    EXPECT_EQ(LoadSiege(MT::SiegeRow(1, 0, {{7, std::string(1100, 'x')}})), -1);
    EXPECT_TRUE(siegeLog.Contains(u"SiegeManufact.KDat line 2 is longer"));
    KLogCapture poisonLog;
    EXPECT_EQ(LoadPoison(MT::PoisonRow(0, 1, {{11, std::string(1100, 'x')}})), -1);
    EXPECT_TRUE(poisonLog.Contains(u"PosionManufacture.KDat line 2 is longer"));
}

TEST_F(ManufactureTablesTest, RegionTableFirstThenThePlainOne) {
    ASSERT_EQ(LoadItems(), 0);
    Switches().Set(FO_BASETABLEREGION, 3);
    // The two tables differ in length so that the size tells which was read: two rows from the
    // region's file, one from the plain file. This file has no header line, and its rows load all
    // the same.
    Write("RiriData/Common1/ItemManufact_R3.KDat", MT::ManufactRow(2, 0, 0) + MT::ManufactRow(2, 0, 0));
    ASSERT_EQ(LoadManufact(MT::ManufactRow(2, 0, 0)), 0);
    EXPECT_EQ(Manufact()->GetManufactFormulaSize(0, 17, 2), 2);
    // There is no file for region 4, so the load falls back to the plain table and finds its
    // single row.
    Switches().Set(FO_BASETABLEREGION, 4);
    ASSERT_EQ(LoadManufact(MT::ManufactRow(2, 0, 0)), 0);
    EXPECT_EQ(Manufact()->GetManufactFormulaSize(0, 17, 2), 1);
    std::filesystem::remove(m_Tree.Path(MT::kManufact));
    KLogCapture log;
    // Called directly, since LoadManufact would write the removed file again. With neither table
    // present the load fails and names the region it was asked for.
    EXPECT_EQ(Manufact()->LoadItemManufactData(), -1);
    EXPECT_TRUE(log.Contains(u"Open ItemManufact.KDat  Region=4  error"));
}

TEST_F(ManufactureTablesTest, ItemsClosedInTheOpenVersionDropTheirRows) {
    KSystemConfig::Instance()->m_nOpenVersion = 3;
    // The item has to be in the item table before LoadItems reads it. Appending it later would
    // leave 50 unknown, and a row naming an unknown item fails the load instead of being dropped.
    m_Tables.Append(MT::kItemset, MT::ItemRow(50, 200, 8, {{9, "3"}, {17, "99"}, {42, "0"}}));
    ASSERT_EQ(LoadItems(), 0);
    // Item 50 is the material of the first row and the main product of the second; either use
    // drops the row. The third does not name it and becomes the only formula in the list.
    ASSERT_EQ(LoadManufact(MT::ManufactRow(2, 0, 0, {{7, "50"}}) + MT::ManufactRow(2, 0, 0, {{17, "NONE"}, {5, "50:1"}}) +
                           MT::ManufactRow(2, 0, 0, {{5, "20:7"}})),
              0);
    EXPECT_EQ(Manufact()->GetManufactFormulaSize(0, 17, 2), 1);
    EXPECT_EQ(FirstProduct(2, 0, 0, 0), 20u);
}

TEST_F(ManufactureTablesTest, TranslationsBetweenFlagsGroupsAndFunctions) {
    struct Case {
        int type, flag, result, group;
    };
    // For type 1 the group is the flag less 8, so flag 10 gives 2; for type 2 it is the flag less
    // 17, so flag 21 gives 4. Type 3 gives group 0 whichever of the two flags is passed. A flag
    // belonging to another type fails.
    for (const Case& c : std::vector<Case>{{1, 8, 0, 0}, {1, 10, 0, 2}, {1, 11, -1, 0}, {1, 17, -1, 0}, {2, 17, 0, 0},
                                           {2, 21, 0, 4}, {2, 10, -1, 0}, {3, 22, 0, 0}, {3, 5, 0, 0}, {4, 8, -1, 0}}) {
        // Starts at a value that is no group, so a call that reports success without writing the
        // group is caught.
        int32_t group = -7;
        EXPECT_EQ(CItemManufactureManager::TransLifeSkillType2DataType(group, c.type, c.flag), c.result)
            << c.type << "/" << c.flag;
        if (c.result == 0) EXPECT_EQ(group, c.group) << c.type << "/" << c.flag;
    }
    // Flags 8 to 10 map to the flag plus 5 and 17 to 21 to the flag less 1. The other flags tried
    // share 112.
    const int functions[][2] = {{8, 13}, {9, 14}, {10, 15}, {17, 16}, {18, 17}, {19, 18}, {20, 19}, {21, 20},
                                {11, 112}, {22, 112}, {16, 112}};
    for (const auto& f : functions) EXPECT_EQ(CItemManufactureManager::TransLifeSkillFlag2NpcFunc(f[0]), f[1]) << f[0];
}

// A query that finds nothing names itself and what it was asked in a
// debug line while debug lines are on, and says nothing while they are off.
TEST_F(ManufactureTablesTest, FailedQueriesShowADebugLineOnlyWhileDebugIsOn) {
    ASSERT_EQ(LoadItems(), 0);
    ASSERT_EQ(LoadManufact(MT::ManufactRow(2, 0, 1, {{6, "1"}, {8, "2"}, {9, "10"}, {10, "1"}})), 0);
    ASSERT_EQ(LoadSiege(MT::SiegeRow(1, 0)), 0);
    // Static because the hooks are plain function pointers: a lambda converts to one only if it
    // captures nothing, so the collected lines need storage it can reach without a capture.
    static std::vector<std::u16string> s_Lines;
    ValueScope<bool (*)()> window(SGameMessageHooks::s_pfnHasChatWindow, [] { return true; });
    ValueScope<void (*)(const KBasicString&, uint8_t, int32_t)> chat(
        SGameMessageHooks::s_pfnShowChatLine,
        [](const KBasicString& text, uint8_t, int32_t) { s_Lines.emplace_back(text.View()); });
    ManufactPlayer player;
    player.GetItemAreaMain()->SetMaxArea(60);
    // Each case pairs a query that must fail with the one line it should show. Where one query
    // calls another, as a formula lookup does with its kind, the line comes from the step that
    // failed first.
    struct Case {
        const char* what;
        std::function<void()> ask;
        std::u16string line;
    } const cases[] = {
        {"a flag of no group", [] { int32_t g = 0; CItemManufactureManager::TransLifeSkillType2DataType(g, 1, 11); },
         u"Debug:CItemManufactureManager::TransLifeSkillType2DataType() Type=1, LifeSkillFlag=11"},
        {"a level past the group",
         [] {
             const SManufactFormulaList* list = nullptr;
             Manufact()->GetManufactData(9, 0, 2, list);
         },
         u"Debug:CItemManufactureManager::GetManufactData() Type=2, JobType=0, JobLev=9"},
        {"a formula past the list", [&] { Manufact()->GetLifeSkillMaxExp(&player, 2, 0, 1, 3); },
         u"Debug:CItemManufactureManager::GetManufactDataByIDIndex() Type=2, JobType=0, JobLev=1, Index=3"},
        {"no player to count for", [] { Manufact()->GetLifeSkillMaxExp(nullptr, 2, 0, 1, 0); },
         u"Debug:CItemManufactureManager::GetLifeSkillMaxExp() Player=Null"},
        {"a siege kind past the table",
         [] {
             const SSiegeFormulaList* list = nullptr;
             Siege()->GetManufactData(5, 0, 0, list);
         },
         u"Debug:CSiegeManufactureManager::GetManufactData() Type=0, Group=0, Kind=5"},
        {"a siege formula of a kind past the table, told once", [&] { Siege()->GetLifeSkillMaxExp(&player, 0, 0, 5, 0); },
         u"Debug:CSiegeManufactureManager::GetManufactData() Type=0, Group=0, Kind=5"},
        {"a siege formula past its list", [&] { Siege()->GetLifeSkillMaxExp(&player, 0, 0, 1, 3); },
         u"Debug:CSiegeManufactureManager::GetManufactDataByIDIndex() Type=0, Group=0, Kind=1, Index=3"},
        {"no player to count siege materials for", [] { Siege()->GetLifeSkillMaxExp(nullptr, 0, 0, 1, 0); },
         u"Debug:CSiegeManufactureManager::GetLifeSkillMaxExp() Player=Null"},
        {"no player to check siege materials for", [] { Siege()->CheckManufactPay_Material(nullptr, 0, 0, 1, 0); },
         u"Debug:CSiegeManufactureManager::CheckManufactPay_Material() Player=Null"},
    };
    for (const Case& c : cases)
        for (const bool debug : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (debug ? ", debug on" : ", debug off"));
            ValueScope<int32_t> level(DebugMessageLevel, debug ? kDebugMessageLevelOn : kDebugMessageLevelOff);
            // The list is shared by every run, so it is emptied before each query.
            s_Lines.clear();
            c.ask();
            // Comparing the whole list also catches a failure reported twice, once by the inner
            // lookup and once by its caller.
            EXPECT_EQ(s_Lines, debug ? std::vector<std::u16string>{c.line} : std::vector<std::u16string>{});
        }
}

TEST_F(ManufactureTablesTest, TheLearnedJobIsNamedByItsProductType) {
    ASSERT_EQ(LoadItems(), 0);
    KBasicString text(u"kept");
    {
        // Without a main player there is no skill list to look in, and the call fails.
        ValueScope<KPlayerBase*> none(KPlayerBase::s_pMainPlayer, nullptr);
        EXPECT_EQ(Manufact()->GetManufactLifeJobString(text, 0), -1);
    }
    ManufactPlayer player;
    if (!player.m_pUnfixDBData) player.m_pUnfixDBData = new SUnfixDBData;
    // The second argument of the query is a place in this list, not a job type. The types are
    // stored as 4 then 2, so that mixing up place and type would give the wrong name.
    player.m_pUnfixDBData->vecLifeSkill.PushBack(SLifeSkillEntry{4, 1, 0, 0});
    player.m_pUnfixDBData->vecLifeSkill.PushBack(SLifeSkillEntry{2, 1, 0, 0});
    // Declared after the player, so it is destroyed before the player is.
    ValueScope<KPlayerBase*> main(KPlayerBase::s_pMainPlayer, &player);
    ASSERT_EQ(Manufact()->GetManufactLifeJobString(text, 1), 0);
    EXPECT_EQ(text, u"Job 2");
    ASSERT_EQ(Manufact()->GetManufactLifeJobString(text, 0), 0);
    EXPECT_EQ(text, u"Job 4");
    EXPECT_EQ(Manufact()->GetManufactLifeJobString(text, 2), -1);  // no third skill: type 5
    EXPECT_EQ(Manufact()->GetManufactLifeJobString(text, -1), -1);
}

TEST_F(ManufactureTablesTest, TheBackpackDecidesRepetitionsAndPayment) {
    ASSERT_EQ(LoadItems(), 0);
    // The first formula needs two of item 30 and one of item 10. The second names item 77, which
    // is not in the item table, yet it loads: its material count is 1, so the second material is
    // not looked at.
    ASSERT_EQ(LoadManufact(MT::ManufactRow(2, 0, 1, {{6, "2"}, {8, "2"}, {9, "10"}, {10, "1"}}) +
                           MT::ManufactRow(2, 0, 1, {{6, "1"}, {8, "2"}, {9, "77"}, {10, "1"}})),
              0);
    ManufactPlayer player;
    CItemAreaMain* area = player.GetItemAreaMain();
    area->SetMaxArea(60);
    EXPECT_EQ(Manufact()->GetLifeSkillMaxExp(nullptr, 2, 0, 1, 0), -1);
    // The check answers 7 when there is no player or no such formula, 4 when a material is short
    // and 2 when the backpack can pay. The repetition query answers -1 in the first two situations
    // and 0 when a material is short.
    EXPECT_EQ(Manufact()->CheckManufactPay_Material(nullptr, 2, 0, 1, 0), 7);
    EXPECT_EQ(Manufact()->GetLifeSkillMaxExp(&player, 2, 0, 1, 2), -1);
    EXPECT_EQ(Manufact()->CheckManufactPay_Material(&player, 2, 0, 1, 2), 7);
    EXPECT_EQ(Manufact()->GetLifeSkillMaxExp(&player, 2, 0, 1, 0), 0);
    EXPECT_EQ(Manufact()->CheckManufactPay_Material(&player, 2, 0, 1, 0), 4);
    area->PutItem(0, 30, 5);
    EXPECT_EQ(Manufact()->GetLifeSkillMaxExp(&player, 2, 0, 1, 0), 0);  // no item 10 yet
    area->PutItem(1, 10, 1);
    EXPECT_EQ(Manufact()->GetLifeSkillMaxExp(&player, 2, 0, 1, 0), 1);
    EXPECT_EQ(Manufact()->CheckManufactPay_Material(&player, 2, 0, 1, 0), 2);
    for (int slot = 2; slot < 5; ++slot) area->PutItem(slot, 10, 1);
    // The scarcest material decides: 5 of item 30 at two each give 2, rounded down, while 4 of
    // item 10 would give 4.
    EXPECT_EQ(Manufact()->GetLifeSkillMaxExp(&player, 2, 0, 1, 0), 2);  // 5 of 30 pay twice
    // Enough for more than 999 repetitions stops at 999.
    for (int slot = 5; slot < 30; ++slot) area->PutItem(slot, 30, 99);
    for (int slot = 30; slot < 60; ++slot) area->PutItem(slot, 10, 1);
    // At two each, 2000 pieces pay for 1000 repetitions, just above the cap. Without this check
    // the 999 below could not be told from a real count.
    EXPECT_GE(area->GetTotalPushedByItemID(30), 2000);
    // The formula is replaced by one that needs item 30 alone. The old one would stop at 34, the
    // number of item 10 in the backpack, and would not reach the cap.
    ASSERT_EQ(LoadManufact(MT::ManufactRow(2, 0, 1, {{8, "2"}})), 0);
    EXPECT_EQ(Manufact()->GetLifeSkillMaxExp(&player, 2, 0, 1, 0), 999);
}

TEST_F(ManufactureTablesTest, SiegeKindsRunFromOneWithoutGaps) {
    ASSERT_EQ(LoadItems(), 0);
    // A row may return to an earlier kind, as the last one does. Item 77 in the sub product column
    // of kind 2 is unknown and still does not fail the load.
    ASSERT_EQ(LoadSiege(MT::SiegeRow(1, 0) + MT::SiegeRow(1, 3) + MT::SiegeRow(1, 4) +
                        MT::SiegeRow(2, 1, {{5, "901"}, {6, "18901"}, {20, "77:5"}}) + MT::SiegeRow(1, 2)),
              0);
    ASSERT_EQ(Siege()->KindSkillIds().Count(), 2);
    EXPECT_EQ(Siege()->KindSkillIds()[1], 901);
    EXPECT_EQ(Siege()->KindStringIds()[1], 18901);
    // Kind 1 has levels 0, 3, 4 and 2 in file order. Up to level 3 that makes three formulas, so
    // the count looks at each row's level and does not stop at the first one above the limit.
    EXPECT_EQ(Siege()->CountFormulasUpToLevel(1, 3), 3);
    EXPECT_EQ(Siege()->CountFormulasUpToLevel(1, 4), 4);
    // Kind 2 exists but starts at level 1, which gives 0; kind 3 does not exist, which gives -1.
    EXPECT_EQ(Siege()->CountFormulasUpToLevel(2, 0), 0);
    EXPECT_EQ(Siege()->CountFormulasUpToLevel(3, 9), -1);
    const SSiegeManufactData* row = nullptr;
    ASSERT_EQ(Siege()->GetManufactDataByIDIndex(1, 0, 0, 1, row), 0);
    // Place 1 holds level 3 because rows keep their file order and are not sorted by level.
    EXPECT_EQ(row->byReqGuildSkillLev, 3);
    EXPECT_EQ(Siege()->GetManufactDataByIDIndex(1, 0, 1, 1, row), -1);
    struct Case {
        std::string rows;
        const char16_t* line;
    };
    // A kind must be one already seen or the next one, so after kind 1 the range is 1 to 2 and
    // kind 3 is refused. Rows of one kind must also agree on the skill and string ids that its
    // first row set.
    const std::vector<Case> cases = {
        {MT::SiegeRow(0, 0), u"line 2: siege kind 0, expected 1 to 1"},
        {MT::SiegeRow(2, 0), u"siege kind 2, expected 1 to 1"},
        {MT::SiegeRow(1, 0) + MT::SiegeRow(3, 0), u"line 3: siege kind 3, expected 1 to 2"},
        {MT::SiegeRow(1, 0) + MT::SiegeRow(1, 0, {{5, "7"}}), u"SkillID(7)"},
        {MT::SiegeRow(1, 0) + MT::SiegeRow(1, 0, {{6, "7"}}), u"StrID(7)"},
        {MT::SiegeRow(1, 0, {{0, "1"}}), u"CreateManufactData eManufactType=1"},
        {MT::SiegeRow(1, 0, {{11, "100"}}), u"CSiegeManufactureManager::CheckItemManufactData zunMaterialID[0/1]Count=100"},
        {MT::SiegeRow(1, 0, {{8, "10:1001"}}), u"CSiegeManufactureManager::CheckItemManufactData nMainSuccessProb=1001"},
        {MT::SiegeRow(1, 0, {{2, "256"}}), u"group=256 is outside 0-255"},
        {"0\t-\t0\t1\n", u"Column=4, Correct Column=21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        KLogCapture log;
        EXPECT_EQ(LoadSiege(c.rows), -1);
        EXPECT_TRUE(log.Contains(c.line));
    }
}

TEST_F(ManufactureTablesTest, PoisonRowsAreCheckedWholeAndTheFirstOfALevelStays) {
    ASSERT_EQ(LoadItems(), 0);
    // The second row repeats type 0, level 1 with another product; it is ignored without an error,
    // so two formulas remain. The third uses the highest type and level and a count equal to the
    // full stack of 99.
    ASSERT_EQ(LoadPoison(MT::PoisonRow(0, 1) + MT::PoisonRow(0, 1, {{9, "10"}}) + MT::PoisonRow(4, 9, {{8, "30,99"}})), 0);
    EXPECT_EQ(Poison()->FormulaCount(), 2);
    const SPoisonManufactData* row = nullptr;
    ASSERT_EQ(Poison()->GetPosionManuFactureData(1, 0, row), 0);
    EXPECT_EQ(row->unProductItemID, 30u);  // the first row of level 1
    EXPECT_EQ(row->strProductName, u"Item 30");
    EXPECT_EQ(row->strName, u"Test Set");
    EXPECT_EQ(row->nValue, 5);
    ASSERT_EQ(row->vecpPosionRequire.Count(), 1);
    EXPECT_EQ(row->vecpPosionRequire[0].nCount, 2);
    EXPECT_EQ(Poison()->GetPosionManuFactureData(9, 4, row), 0);
    // A miss answers 1 and not -1, and it sets the pointer to null, so a row found earlier is not
    // left behind in it.
    EXPECT_EQ(Poison()->GetPosionManuFactureData(2, 0, row), 1);
    EXPECT_EQ(row, nullptr);
    EXPECT_EQ(Poison()->GetPosionManuFactureData(10, 0, row), 1);
    EXPECT_EQ(Poison()->GetPosionManuFactureData(1, 5, row), 1);
    EXPECT_EQ(Poison()->GetPosionManuFactureData(-1, -1, row), 1);
    // Reads the file that the last LoadPoison wrote.
    EXPECT_EQ(Poison()->Init(), 0);

    struct Case {
        std::string row;
        const char16_t* line;
    };
    // Colons separate the materials and a comma separates item from count. That is why "30:1" in
    // the cases is read as a first material with one part only.
    const std::string six = "30,1:30,1:30,1:30,1:30,1:30,1";
    // Counts must lie between 1 and the item's stack size; 0 is refused with the same message as
    // 100. Types run from 0 to 4 and levels from 1 to 9. Of the six materials only five are kept,
    // which is the 5 that the mismatch message compares with the row's own count of 1.
    const std::vector<Case> cases = {
        {MT::PoisonRow(0, 1, {{8, "30,0"}}), u"ItemID[30] Req Stack[0] > MaxStack[99]"},
        {MT::PoisonRow(0, 1, {{8, "30,100"}}), u"ItemID[30] Req Stack[100] > MaxStack[99]"},
        {MT::PoisonRow(0, 1, {{8, "77,1"}}), u"UnKnowItemID[77]"},
        {MT::PoisonRow(0, 1, {{8, "30:1"}}), u"nTokenCount2[1]"},
        {MT::PoisonRow(0, 1, {{8, six}}), u"nReqItemTypeCount[1] != vecpPosionRequire[5]"},
        {MT::PoisonRow(0, 1, {{10, "100"}}), u"ITEMID[30] Stack[100] > MaxStack[99]"},
        {MT::PoisonRow(0, 1, {{10, "0"}}), u"ITEMID[30] Stack[0] > MaxStack[99]"},
        {MT::PoisonRow(0, 1, {{9, "77"}}), u"ITEMID[77] UnKnown"},
        {MT::PoisonRow(5, 1), u"EPOISONType=5"},
        {MT::PoisonRow(-1, 1), u"EPOISONType=-1"},
        {MT::PoisonRow(0, 10), u"nPosionLev=10 MaxPosionLev=9"},
        {MT::PoisonRow(0, 0), u"nPosionLev=0 MaxPosionLev=9"},
        {"0\t-\t0\n", u"3 columns, 12 expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        KLogCapture log;
        // The row before the broken one stays; the broken one is not stored.
        EXPECT_EQ(LoadPoison(MT::PoisonRow(3, 2) + c.row), -1);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(Poison()->FormulaCount(), 1);
        EXPECT_EQ(Poison()->GetPosionManuFactureData(1, 0, row), 1);
    }
    // The last broken file is still in place. Init turns the failed load into 1, where the load
    // itself answers -1.
    EXPECT_EQ(Poison()->Init(), 1);
    // The same six materials load once column 7 says 5, because the count is compared with the
    // five that were kept. The sixth is left out without an error.
    ASSERT_EQ(LoadPoison(MT::PoisonRow(0, 1, {{7, "5"}, {8, six}})), 0);
    ASSERT_EQ(Poison()->GetPosionManuFactureData(1, 0, row), 0);
    EXPECT_EQ(row->vecpPosionRequire.Count(), 5);
}

}  // namespace
