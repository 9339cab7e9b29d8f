// The domestic affairs (main type 77): the building, material and interest
// tables and their rules, the building and production pages as the player
// meets them (rows, progress, count-downs on an injected clock, speed-up,
// production, collection), the finance office's buttons, ceiling and
// deposit, the result codes and lines, and bad replies.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "../crafting/ItemOperationTestSupport.h"
#include "BackPictureTestSupport.h"
#include "GameTreeWriter.h"
#include "EngineTestRenderer.h"
#include "KLogCapture.h"
#include "bridge/GameMessage.h"
#include "character/ItemFunctionManager.h"
#include "pvp/DomesticAffairsManager.h"
#include "pvp/DomesticAffairsMessages.h"
#include "pvp/KOrvanDomesticAffairsDlg.h"
#include "pvp/KOrvanDomesticAffairsDlg_Build.h"
#include "pvp/KOrvanDomesticAffairsDlg_Produce.h"
#include "pvp/KOrvanFinanceDlg.h"
#include "base/PopupCallbackData.h"
#include "ui/KButtonBase.h"
#include "ui/KRichEditor.h"
#include "ui/KOrvanCalculateDlg.h"
#include "ui/KScrollBar.h"
#include "ui/KComboBox.h"
#include "ui/KItemPicture.h"
#include "ui/KMessageBox.h"
#include "ui/KTimeBar.h"
#include "ui/KTip.h"

namespace {

// Load() reads these three files from the test's own tree, so a test must write all of them first.
// Empty material and interest files still load, but a missing interest file fails the load.
constexpr const char* kBuildingFile = "RiriData/Common1/DomesticAffairsBuilding.KDat";
constexpr const char* kMaterialFile = "RiriData/Common1/DomesticAffairsMaterial.KDat";
constexpr const char* kInterestFile = "RiriData/Common1/DomesticAffairsInterestRate.KDat";
// The ids return as little-endian bytes in the payload checks: kHammer 2771 is 0x0AD3 and so D3 0A
// 00 00, kGlass 2772 is D4 0A 00 00. kClosedOre is the one item marked not open in this version.
enum : uint32_t { kOre = 2701, kIngot = 2702, kClosedOre = 2704, kHammer = 2771, kGlass = 2772, kBread = 2773 };

// Copies the text out, so the result does not depend on the KBasicString it came from and compares
// directly with a u"" literal.
std::u16string U(const KBasicString& s) { return std::u16string(s.View()); }

// One building row: the columns that differ, the rest as a plain level.
struct SLevelRow {
    // The defaults make a row that loads by itself: an open castle 0, building 0, level 0 that is
    // not the highest and produces nothing. A test changes only the column it is about.
    int castle = 0, building = 0, level = 0;
    // The materials text is two parts split by a semicolon, each a type, a comma and a level
    // range, so "1,1:2;2,1:3" reads as type 1 levels 1 to 2 and type 2 levels 1 to 3. The loader
    // refuses a single part, a part without its comma and a range without its colon.
    std::string maxLev = "FALSE", time = "3600", need = "10", materials = "1,1:2;2,1:3";
    // These six columns belong together: with produce "TRUE", a "NONE" left in the production
    // columns fails the load, so a producing row has to set them all.
    std::string produce = "FALSE", rank = "NONE", m1 = "NONE", m2 = "NONE", product = "NONE", ptime = "NONE";
    std::string open = "TRUE";
    int openColumn = -1;  // -1: every availability column reads open
    std::string Text() const {
        // This list is columns 0 to 20, and their order is the file format: maxLev is column 8,
        // the materials column 11, produce column 12 and ptime column 17. Inserting or dropping
        // one shifts the availability columns that follow.
        std::vector<std::string> c = {std::to_string(castle), std::to_string(building), std::to_string(level), "-",
                                      "85111", "E", "B", "U", maxLev, time, need, materials, produce, rank, m1, m2,
                                      product, ptime, "85113", "7", "-"};
        // Columns 21 to 47 are the 27 availability columns, which brings the row to the 48 columns
        // the loader insists on. With openColumn 28, column 28 alone carries the open value and
        // the other 26 read FALSE.
        for (int k = 21; k < 48; ++k) c.push_back(openColumn < 0 || openColumn == k ? open : "FALSE");
        std::string line;
        // The tab goes before each column but the first. A leading or trailing tab would add an
        // empty column and break the count of 48.
        for (size_t i = 0; i < c.size(); ++i) line += (i ? "\t" : "") + c[i];
        return line + "\n";
    }
};

class DomesticAffairsFixture : public ItemOperationFixture {
protected:
    DomesticAffairsFixture()
        : ItemOperationFixture("domestic",
                               {2391, 16235, 16236, 16237, 18321, 18210, 18952, 84371, 84372, 85012, 85021, 85024,
                                85026, 85110, 85111, 85113, 16224, 3063, 85028},
                               {{3058, "%s gave "}, {3059, "%s x%d"}, {85019, "to the %s."}, {50827, "%s"},
                                {84370, "Deposit %d?"}, {85028, "No %s"}}) {
        // Both switches are set before any table is loaded or window built, so the tests that
        // follow run with the two features on.
        Switches().Set(FO_ENABLEDOMESTICAFFAIRS, 1);
        Switches().Set(FO_ENABLECOUNTRYWAR, 1);
        // The items must exist before a material table is loaded, because a material row that
        // names an unknown id fails the load.
        for (uint32_t id : {kOre, kIngot, kClosedOre, kHammer, kGlass, kBread}) {
            SITEMATTR& item = Item(id, 200);
            item.strItemName = KBasicString(id == kOre ? u"Ore" : id == kHammer ? u"Hammer" : u"Thing");
            // Function 77 marks the two speed-up items. The ores, the ingot and the bread get 8,
            // so they are not taken for one.
            item.byFunction = (id == kHammer || id == kGlass) ? 77 : 8;
            // kClosedOre is known but closed, which is a different case from an unknown id: the
            // material table leaves it out and still loads.
            item.bOpenInVersion = id == kClosedOre ? 0 : 1;
        }
        m_pFunctions = Singletons().Fresh<CItemFunctionManager>();
        // Function 82 lists the hammer, which the building rows offer to shorten a level-up, and
        // function 83 the glass, which the production panel offers to shorten a production.
        for (auto [function, id] : {std::pair{82, kHammer}, std::pair{83, kGlass}}) {
            auto* record = new SITEMFUNATTR;
            record->wItemFuncID = uint16_t(function);
            record->vecItemID.PushBack(id);
            // The record was made with new and is handed over here. The fixture keeps no pointer
            // to it and does not delete it.
            m_pFunctions->TakeFunctionRecord(record);
        }
        // Each test gets a new manager, so tables loaded by an earlier test cannot answer a
        // look-up in this one.
        m_pAffairs = Singletons().Fresh<CDomesticAffairsManager>();
        // Edition 1 reads availability column 21. Rows with the default openColumn read the same
        // in all availability columns, so the edition matters only to tests that choose a column.
        KSystemConfig::Instance()->m_nOpenVersion = 1;
    }
    // The tables are read as UTF-16 text, so the narrow strings built by the tests are converted
    // on the way to the file.
    void Write(const char* file, const std::string& text) {
        GameTreeWriter::WriteFileBytes(m_Tree.Path(file), GameTreeWriter::Utf16TextFromUtf8(text));
    }
    void WriteBuildings(const std::vector<SLevelRow>& rows) {
        std::string text = "# buildings\n";
        // Rows go out in the order given. The tests list the levels of a building upwards, since
        // the rules on bMaxLev and bIsOpen look at how one level follows another.
        for (const SLevelRow& r : rows) text += r.Text();
        Write(kBuildingFile, text);
    }
    // The sample-like tables: castle 0, the smithy (0) and the granary (1)
    // of four levels each, open T, T, T, F; the granary produces bread from
    // level 1 (need 5 ore and 2 ingots, rank 5, level 1 5400 s).
    void WriteSample() {
        std::vector<SLevelRow> rows;
        for (int b = 0; b < 2; ++b)
            for (int l = 0; l < 4; ++l) {
                SLevelRow r;
                r.building = b;
                r.level = l;
                // The contributions needed grow by 10 a level: 20 at level 1 and 30 at level 2.
                // The page tests rest on this, so 4 made at level 1 is 20% and 30 made at level 2
                // is complete.
                r.need = std::to_string(10 * (l + 1));
                r.time = "4000";
                // Closing level 3 makes level 2 the highest one of both buildings, although the
                // maxLev column says FALSE throughout.
                r.open = l < 3 ? "TRUE" : "FALSE";
                // Level 0 of the granary and all of the smithy stay without production, which
                // gives the production page rows that it has to drop.
                if (b == 1 && l > 0) {
                    r.produce = "TRUE", r.rank = "5", r.m1 = "2701,5", r.m2 = "2702,2", r.product = "2773";
                    // Level 1 takes 5400 s, which is shown as 2 h, and level 2 takes 10800 s,
                    // shown as 3 h.
                    r.ptime = std::to_string(5400 * l);
                }
                rows.push_back(r);
            }
        WriteBuildings(rows);
        // The columns are set, level and item: set 1 holds 2701 and the closed 2704 at level 1 and
        // 2702 at level 2. After loading, level 1 is left with 2701 alone.
        Write(kMaterialFile, "# sets\n1\t1\t2701\t-\n1\t1\t2704\t-\n1\t2\t2702\t-\n");
        // One rate for castle 0: an amount of 100000 at 0.0005, which the finance window writes as
        // 0.05%.
        Write(kInterestFile, "# rates\n0\t0\t-\t100000\t0.0005\n");
    }
    // Returns 0 when all three tables are good and -1 otherwise. It can be called again in the
    // same test after a file was rewritten.
    int Load() { return m_pAffairs->Init(); }
    // The manager's return code is dropped here, so null is the only sign of a failed look-up.
    // Levels in a gap below a loaded one do give a record, a zeroed one. The pointer leads into
    // the manager's table, so take it again after another Load().
    const SDomesticBuildingData* Record(int building, int level, int castle = 0) {
        const SDomesticBuildingData* r = nullptr;
        m_pAffairs->GetBuildingData(building, level, castle, r);
        return r;
    }

    // Neither pointer is deleted by the fixture; both objects come from Singletons().
    CItemFunctionManager* m_pFunctions = nullptr;
    CDomesticAffairsManager* m_pAffairs = nullptr;
    // A member initialiser runs before the constructor body, so this scope is built from the
    // edition as it was before the body sets it to 1.
    ValueScope<int32_t> m_Version{KSystemConfig::Instance()->m_nOpenVersion};
};

// ---- tables -------------------------------------------------------------------------------

using DomesticTablesTest = DomesticAffairsFixture;

TEST_F(DomesticTablesTest, TheLastOpenLevelBecomesTheHighestAndTheOrderRulesFailTheLoad) {
    struct Case {
        const char* why;
        // Both lists hold one entry per level from 0 upwards and must have the same length, since
        // the loop takes its count from open and uses it to index maxLev.
        std::vector<std::string> maxLev, open;
        int result;
        // Empty for a case whose load fails, so no record is looked up after it. In the five-level
        // case level 2 is the last open one, and the closed levels 3 and 4 count as highest too,
        // which gives 0, 0, 1, 1, 1.
        std::vector<int> expectedMax;
        const char16_t* log;
    } const cases[] = {
        {"max F, T, F", {"FALSE", "TRUE", "FALSE"}, {"TRUE", "TRUE", "TRUE"}, -1, {}, u"bMaxLev 連續設定錯誤"},
        {"open T, F, T", {"FALSE", "FALSE", "FALSE"}, {"TRUE", "FALSE", "TRUE"}, -1, {}, u"bIsOpen 連續設定錯誤"},
        {"open T, T, T, F, F",
         {"FALSE", "FALSE", "FALSE", "FALSE", "FALSE"},
         {"TRUE", "TRUE", "TRUE", "FALSE", "FALSE"},
         0,
         {0, 0, 1, 1, 1},
         nullptr},
        {"all five open", {"FALSE", "FALSE", "FALSE", "FALSE", "TRUE"}, {"TRUE", "TRUE", "TRUE", "TRUE", "TRUE"}, 0,
         {0, 0, 0, 0, 1}, nullptr},
        {"the first closed", {"FALSE", "FALSE"}, {"FALSE", "FALSE"}, 0, {1, 1}, nullptr},
    };
    // Empty files load without an error, so the result of each case depends on the building table
    // alone.
    Write(kMaterialFile, "");
    Write(kInterestFile, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<SLevelRow> rows;
        for (size_t l = 0; l < c.open.size(); ++l) {
            SLevelRow r;
            r.level = int(l);
            r.maxLev = c.maxLev[l];
            r.open = c.open[l];
            rows.push_back(r);
        }
        WriteBuildings(rows);
        // The capture is opened per case and before the load, so a line logged by an earlier case
        // cannot satisfy this one.
        KLogCapture log;
        ASSERT_EQ(Load(), c.result) << log.Dump();
        if (c.log) EXPECT_TRUE(log.Contains(c.log)) << log.Dump();
        for (size_t l = 0; l < c.expectedMax.size(); ++l) {
            ASSERT_NE(Record(0, int(l)), nullptr);
            EXPECT_EQ(Record(0, int(l))->bMaxLev, c.expectedMax[l]) << "level " << l;
        }
    }
}

TEST_F(DomesticTablesTest, TheEditionAndRegionChooseTheAvailabilityColumn) {
    struct Case {
        // The listed cases fit 21 + 3 × region + an offset of 0 for edition 3, 1 for edition 4 and
        // 2 for editions 5 and 6: edition 6 in region 2 gives 21 + 6 + 2 = 29, and edition 5 in
        // region 8 gives 47, the last column. Editions 1 and 2 read column 21 even in regions 4
        // and 8.
        int version, region, column;
    } const cases[] = {{1, 4, 21}, {2, 8, 21}, {4, 2, 28}, {3, 0, 21}, {5, 8, 47}, {6, 0, 23}, {6, 2, 29}};
    Write(kMaterialFile, "");
    Write(kInterestFile, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " in region " + std::to_string(c.region));
        EXPECT_EQ(CDomesticAffairsManager::OpenColumn(c.version, c.region), c.column);
        // OpenColumn() takes both values as arguments, but the load takes them from the running
        // configuration, so edition and region must be set before Load() for the two checks to
        // mean the same.
        KSystemConfig::Instance()->m_nOpenVersion = c.version;
        Region().Set(c.region);
        SLevelRow open, other;
        // Building 0 is open in the expected column only and building 1 in another one only. A
        // loader that reads a wrong column closes the first or opens the second.
        open.openColumn = c.column;
        other.building = 1;
        other.openColumn = c.column == 21 ? 22 : 21;
        WriteBuildings({open, other});
        ASSERT_EQ(Load(), 0);
        EXPECT_EQ(Record(0, 0)->bIsOpen, 1);
        EXPECT_EQ(Record(1, 0)->bIsOpen, 0);
    }
    // An edition outside 1-6 names no column: every level starts closed.
    KSystemConfig::Instance()->m_nOpenVersion = 7;
    EXPECT_EQ(CDomesticAffairsManager::OpenColumn(7, 0), -1);
    // This row says TRUE in all 27 availability columns, so the closed result can come only from
    // the edition having no column.
    WriteBuildings({SLevelRow{}});
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(Record(0, 0)->bIsOpen, 0);
    // With no open level at all, the first level is already the highest.
    EXPECT_EQ(Record(0, 0)->bMaxLev, 1);
}

TEST_F(DomesticTablesTest, BadRowsFailWithTheirLineAndGoodOnesLoad) {
    struct Case {
        const char* why;
        SLevelRow row;
        int result;
        const char16_t* log;
    };
    std::vector<Case> cases;
    // Each case starts from a row that loads and changes one thing, so a failure belongs to that
    // change. The text looked for in the log names the value that was refused.
    auto add = [&](const char* why, int result, const char16_t* log, auto change) {
        SLevelRow r;
        change(r);
        cases.push_back({why, r, result, log});
    };
    // Time, contributions and materials are what the next level costs. A highest level has no next
    // one, so NONE is accepted there and refused on any lower level, as the following case shows.
    add("NONE on a highest level", 0, nullptr, [](SLevelRow& r) {
        r.maxLev = "TRUE", r.time = "NONE", r.need = "NONE", r.materials = "NONE";
    });
    add("NONE contributions below the highest", -1, u"BuildingData MaxLev=FALSE", [](SLevelRow& r) { r.need = "NONE"; });
    add("one material part", -1, u"MaterialCount=1, Correct Column=2", [](SLevelRow& r) { r.materials = "1,1:2"; });
    add("no type comma", -1, u"TypeCount=1", [](SLevelRow& r) { r.materials = "1;2,1:3"; });
    add("no level range", -1, u"LvRangeCount=1", [](SLevelRow& r) { r.materials = "1,1;2,1:3"; });
    // The product is the one column left at NONE here; the rank, both materials and the time are
    // good.
    add("NONE in a production", -1, u"ProduceBuilding=TRUE", [](SLevelRow& r) {
        r.produce = "TRUE", r.rank = "2", r.m1 = "2701,5", r.m2 = "2702,1", r.product = "NONE", r.ptime = "60";
    });
    add("a production item without count", -1, u"ItemCount=1", [](SLevelRow& r) {
        r.produce = "TRUE", r.rank = "2", r.m1 = "2701", r.m2 = "2702,1", r.product = "2773", r.ptime = "60";
    });
    // Castle numbers are checked at both ends: 3 is too high and -1 too low.
    add("castle 3", -1, u"CastleID =3", [](SLevelRow& r) { r.castle = 3; });
    add("castle -1", -1, u"CastleID =-1", [](SLevelRow& r) { r.castle = -1; });
    // A closed row after the closed gaps keeps the order rules, so only the
    // level itself decides.
    add("level 255", 0, nullptr, [](SLevelRow& r) { r.level = 255, r.open = "FALSE"; });
    // 255 is the last level that loads and 256 the first refused. The row stays closed because
    // levels 0 to 255 below it are closed gaps, and an open level after a closed one would fail
    // for a different reason.
    add("level 256", -1, u"Level =256", [](SLevelRow& r) { r.level = 256, r.open = "FALSE"; });
    add("level -1", -1, u"Level =-1", [](SLevelRow& r) { r.level = -1, r.open = "FALSE"; });
    Write(kMaterialFile, "");
    Write(kInterestFile, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WriteBuildings({c.row});
        KLogCapture log;
        EXPECT_EQ(Load(), c.result) << log.Dump();
        // Cases that load give no text to look for.
        if (c.log) EXPECT_TRUE(log.Contains(c.log)) << log.Dump();
    }
    // Four columns instead of 48. The count found is logged, so the line reads nIndex=4.
    Write(kBuildingFile, "0\t0\t0\tshort\n");
    KLogCapture log;
    EXPECT_EQ(Load(), -1);
    EXPECT_TRUE(log.Contains(u"BuildingData nIndex=4, Correct Column=48")) << log.Dump();
}

TEST_F(DomesticTablesTest, TwoHundredSlotsLoadAndTwoHundredAndOneFail) {
    Write(kMaterialFile, "");
    Write(kInterestFile, "");
    // Slots are counted from 0, so building 199 needs 200 of them, the full table, and building
    // 200 needs 201. A single row is enough, because the highest building number sets the size.
    for (int last : {199, 200}) {
        SCOPED_TRACE(last + 1);
        SLevelRow r;
        r.building = last;
        WriteBuildings({r});
        KLogCapture log;
        EXPECT_EQ(Load(), last == 199 ? 0 : -1) << log.Dump();
        if (last == 200) EXPECT_TRUE(log.Contains(u"nBuildingTotalSize[201] > SBUILDING_BRIEF_DATA_TOTAL_SIZE[200]"));
    }
    // The slots before the row are empty lists: no record behind them.
    const DomesticBuildingLevels* levels = nullptr;
    EXPECT_EQ(m_pAffairs->GetBuildingData(uint8_t(5), 0, levels), -1);
    EXPECT_EQ(levels, nullptr);
}

TEST_F(DomesticTablesTest, GapsStayZeroedAndLookUpsRefuseWhatIsNotThere) {
    Write(kMaterialFile, "");
    Write(kInterestFile, "");
    SLevelRow high;
    high.level = 2;
    // Levels 0 and 1 have no row and count as closed, so level 2 has to be closed as well: an open
    // level after closed ones breaks the order rule.
    high.open = "FALSE";
    // The production values are there to differ from zero. If the loader filled the gaps from this
    // row, the rank and production checks on levels 0 and 1 would see it.
    high.produce = "TRUE", high.rank = "4", high.m1 = "2701,5", high.m2 = "2702,2", high.product = "2773",
    high.ptime = "60";
    WriteBuildings({high});
    ASSERT_EQ(Load(), 0);
    for (int level : {0, 1}) {
        const SDomesticBuildingData* gap = Record(0, level);
        // A gap below a loaded level is a record like the others, with zeroes in it. Callers get a
        // pointer for it and have to look at bIsOpen.
        ASSERT_NE(gap, nullptr);
        EXPECT_EQ(gap->bIsOpen, 0);
        EXPECT_EQ(gap->ProduceBuilding, 0);
        EXPECT_EQ(gap->nGuildRank, 0);
    }
    EXPECT_EQ(Record(0, 2)->nGuildRank, 4);
    EXPECT_EQ(Record(0, 2)->awProduceMaterialCount[0], 5);
    // The pointer starts at a real record, so that the null after the failed call proves that the
    // call cleared it.
    const SDomesticBuildingData* none = high.level ? Record(0, 0) : nullptr;
    EXPECT_EQ(m_pAffairs->GetBuildingData(0, 0, 3, none), -1);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(m_pAffairs->GetBuildingData(-1, 0, 0, none), -1);
    // Level 3 is one past the last level loaded and building 1 one past the last building: the two
    // upper limits of the look-up.
    EXPECT_EQ(m_pAffairs->GetBuildingData(0, 3, 0, none), -1);
    EXPECT_EQ(m_pAffairs->GetBuildingData(1, 0, 0, none), -1);
}

// Shutdown's Destroy frees the tables with the manager: the next user gets
// a new, empty one.
TEST_F(DomesticTablesTest, DestroyDeletesTheManagerWithItsTables) {
    WriteSample();
    ASSERT_EQ(Load(), 0);
    ASSERT_NE(Record(1, 2), nullptr);
    m_pAffairs->Destroy();
    // The object is gone after Destroy(), so the fixture's pointer must not be used again in this
    // test.
    m_pAffairs = nullptr;
    // Exists() has to be asked before Instance(), because Instance() makes a new manager when
    // there is none.
    EXPECT_FALSE(CDomesticAffairsManager::Exists());
    CDomesticAffairsManager* fresh = CDomesticAffairsManager::Instance();
    EXPECT_EQ(fresh->GetBuildingCount(0), 0);
    EXPECT_TRUE(fresh->MaterialSets().empty());
    const DomesticBuildingLevels* levels = nullptr;
    EXPECT_EQ(fresh->GetBuildingData(uint8_t(1), 0, levels), -1);
    EXPECT_EQ(levels, nullptr);
}

TEST_F(DomesticTablesTest, MaterialsSkipClosedItemsAndFailOnUnknownOnesAndRatesNeedTheirFile) {
    WriteSample();
    ASSERT_EQ(Load(), 0);
    ASSERT_GE(m_pAffairs->MaterialSets().size(), 2u);
    // Sets and levels are both used as indexes as they stand in the file, so slot 0 of each exists
    // but is not what the file calls 1. That is why at least two sets are required above.
    EXPECT_EQ(m_pAffairs->MaterialSets()[1].vecLevels[1], (std::vector<uint32_t>{kOre})) << "2704 is closed here";
    EXPECT_EQ(m_pAffairs->MaterialSets()[1].vecLevels[2], (std::vector<uint32_t>{kIngot}));
    ASSERT_EQ(m_pAffairs->InterestRates(0)->size(), 1u);
    EXPECT_FLOAT_EQ((*m_pAffairs->InterestRates(0))[0].fRate, 0.0005f);
    EXPECT_EQ((*m_pAffairs->InterestRates(0))[0].i64Amount, 100000);
    // An id without any item record fails the load, unlike 2704, which is known but closed and is
    // simply left out.
    Write(kMaterialFile, "1\t1\t999\t-\n");
    {
        KLogCapture log;
        EXPECT_EQ(Load(), -1);
        EXPECT_TRUE(log.Contains(u"NO ITEMSET ID DATA, ID=999")) << log.Dump();
    }
    // The material file still holds the row with item 999 at this point. The log line about the
    // rates shows that the rate file is tried in such a load too.
    std::filesystem::remove(m_Tree.Path(kInterestFile));
    KLogCapture log;
    EXPECT_EQ(Load(), -1);
    EXPECT_TRUE(log.Contains(u"LoadInterestRate() DAInterestRateDataFileName openfail")) << log.Dump();
}

// ---- the window -----------------------------------------------------------------------------

std::string Button(int x, int y, const char* title, const char* kind = "KButton") {
    // The title is put into the attribute as it is, so a caller has to pass characters such as <
    // already escaped, as the page buttons do with &lt; and &gt;.
    return std::string("<Child Kind=\"") + kind + "\" X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) +
           "\" Width=\"90\" Height=\"24\" Title=\"" + title + "\"/>";
}

// With timerBars false a plain window stands where each timer bar would be, at the same place
// among the children. The other children keep their position in the order, and only the type of
// that one is wrong.
std::string AffairsLayout(bool timerBars = true) {
    std::string t = R"(<Layout><Dialog Class="KOrvanDomesticAffairsDlg" X="0" Y="0" Width="764" Height="590">)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="764" Height="30"/>)" + Button(700, 4, "?") +
         Button(20, 40, "Buildings") + Button(124, 40, "Production");
    t += R"(<Child Kind="KBuildPage" X="0" Y="90" Width="764" Height="490">)";
    // Five rows are what one page holds. They stand 88 pixels apart from y 4, so row 1 is at y 92
    // of the page, and with the page at y 90 of the dialog that makes 182. The drawing tests add
    // up these numbers.
    for (int r = 0; r < 5; ++r) {
        t += "<Child Kind=\"KSubBuildingLine\" SubID=\"" + std::to_string(r) + "\" X=\"20\" Y=\"" +
             std::to_string(4 + 88 * r) + "\" Width=\"724\" Height=\"84\">";
        t += R"(<Child Kind="KSimplePicture" X="4" Y="4" Width="76" Height="76" CutPicSet="NPCHEAD.ELDER"/>)";
        t += R"(<Child Kind="KProgressBar" X="104" Y="38" Width="214" Height="12"/>)";
        t += timerBars ? R"(<Child Kind="KTimeBar" X="104" Y="38" Width="214" Height="12"/>)"
                       : R"(<Child Kind="KWindowBase" X="104" Y="38" Width="214" Height="12"/>)";
        // The two material pictures at (420, 26) and (470, 26) also serve the speed-up item during
        // a level-up. The expected frame places are counted from here.
        t += R"(<Child Kind="KItemPicture" X="420" Y="26" Width="32" Height="32"/>)";
        t += R"(<Child Kind="KItemPicture" X="470" Y="26" Width="32" Height="32"/>)";
        t += Button(600, 30, "Contribute") +
             R"(<Child Kind="KSimplePicture" X="0" Y="0" Width="36" Height="36" CutPicSet="NCOMPO.FRAME" Hidden="1"/>)";
        t += "</Child>";
    }
    t += Button(640, 455, "&lt;") + Button(690, 455, "&gt;") + "</Child>";
    t += R"(<Child Kind="KProducePage" X="0" Y="90" Width="764" Height="490">)";
    for (int r = 0; r < 5; ++r) {
        t += "<Child Kind=\"KSubProduceBuildingLine\" SubID=\"" + std::to_string(r) + "\" X=\"20\" Y=\"" +
             std::to_string(4 + 88 * r) + "\" Width=\"724\" Height=\"84\">";
        // The small plain windows fill places among the row's children that these tests do not
        // look at.
        t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="4" Height="4"/>)";
        t += R"(<Child Kind="KComboBox" X="104" Y="48" Width="160" Height="22"/>)";
        t += R"(<Child Kind="KItemPicture" X="300" Y="26" Width="32" Height="32"/>)";
        t += R"(<Child Kind="KItemPicture" X="350" Y="26" Width="32" Height="32"/>)";
        t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="4" Height="4"/>)";
        t += R"(<Child Kind="KItemPicture" X="430" Y="26" Width="32" Height="32"/>)";
        t += Button(500, 30, "Produce") + R"(<Child Kind="KSimplePicture" X="0" Y="0" Width="36" Height="36"/>)";
        t += "</Child>";
    }
    t += Button(640, 455, "&lt;") + Button(690, 455, "&gt;");
    // The panel is a child of the production page and starts hidden; a reply with a running
    // production shows it. Its place (60, 60) is relative to the page, not to the dialog.
    t += R"(<Child Kind="KProducingPage" X="60" Y="60" Width="640" Height="300" Hidden="1">)";
    t += timerBars ? R"(<Child Kind="KTimeBar" X="239" Y="110" Width="214" Height="12"/>)"
                   : R"(<Child Kind="KWindowBase" X="239" Y="110" Width="214" Height="12"/>)";
    t += R"(<Child Kind="KItemPicture" X="180" Y="140" Width="32" Height="32"/>)" + Button(239, 190, "Hurry") +
         R"(<Child Kind="KWindowBase" X="0" Y="0" Width="4" Height="4"/>)";
    t += "</Child></Child></Dialog>";
    // The finance office is a second dialog in the same text. It must stay second, because Open()
    // takes the dialogs by their order.
    t += R"(<Dialog Class="KOrvanFinanceDlg" X="300" Y="150" Width="400" Height="330">)";
    t += R"(<Child Kind="KWindowBase" X="0" Y="0" Width="400" Height="30"/>)" + Button(12, 286, "Deposit") +
         Button(118, 286, "Interest") + Button(249, 286, "Principal") + Button(370, 6, "x", "KCancelButton");
    t += R"(<Child Kind="KRichEditorBase" X="24" Y="44" Width="340" Height="230"/>)";
    t += R"(<Child Kind="KScrollBar" X="368" Y="44" Width="15" Height="230"/>)";
    t += "</Dialog></Layout>";
    return t;
}

class DomesticWindowsTest : public DomesticAffairsFixture {
protected:
    DomesticWindowsTest() {
        // The tables must be loaded before a page arrives, since a row's record is looked up when
        // the reply fills the page.
        WriteSample();
        // The fatal ASSERT macros return from the function and cannot be used in a constructor, so
        // a failed load is reported with EXPECT here.
        EXPECT_EQ(Load(), 0);
    }
    void Open(bool timerBars = true) {
        // Loading the layout makes both dialogs, in the order of the text: the affairs window
        // first, the finance office second.
        const std::vector<KDialogBase*> made = LoadLayoutText(UI().Manager(), AffairsLayout(timerBars));
        ASSERT_EQ(made.size(), 2u);
        m_pDlg = dynamic_cast<KOrvanDomesticAffairsDlg*>(made[0]);
        m_pFinance = dynamic_cast<KOrvanFinanceDlg*>(made[1]);
        ASSERT_NE(m_pDlg, nullptr);
        ASSERT_NE(m_pFinance, nullptr);
        ASSERT_NE(m_pDlg->m_pBuildPage, nullptr);
        ASSERT_NE(m_pDlg->m_pProducePage, nullptr);
        // The layout loader answers its own UI texts: ours from here on.
        SetUIStrings({{6135, u"Page "}, {6763, u"Affairs: "}, {6764, u"%d%%"}, {6765, u"In "}, {21202, u"Eastwatch"},
                      {102, u"Contribute"}, {196, u"Speed up"}, {6402, u"Lv"}, {6781, u"%d h"}, {6782, u"(busy)"},
                      {6783, u"(done)"}, {6437, u"Ready "}, {203, u"Hurry"}, {21, u"Collect"}, {6774, u"Principal"},
                      {6775, u"Since"}, {6776, u"Days"}, {6777, u"Rate"}, {6778, u"Interest"}, {6779, u" g"},
                      {6780, u" d"}});
        // The windows may have taken their texts while the layout was loaded, before the strings
        // above were set. Both have to read them again, or the checks would compare with other
        // texts.
        m_pDlg->LoadTexts();
        m_pFinance->UpdateFixRenderString();
    }
    int BuildPage(uint8_t pages, uint8_t page, const std::vector<SDomesticBuildRow>& rows, int announced = -1,
                  size_t cut = 0) {
        CMessageWriter w;
        // The head is the number of pages, the page and the number of rows that follow. Without an
        // announced number the head tells the true count.
        SDomesticPageHead{pages, page, uint8_t(announced < 0 ? rows.size() : size_t(announced))}.Write(w);
        for (const SDomesticBuildRow& r : rows) r.Write(w);
        return DispatchCut(2, w, cut);
    }
    int ProducePage(const std::vector<SDomesticBuildingKey>& rows, SDomesticProducing running = {}) {
        CMessageWriter w;
        SDomesticPageHead{1, 1, uint8_t(rows.size())}.Write(w);
        // Sub 5 carries the running production between the head and the rows. A test that names
        // none sends a default block in that place.
        running.Write(w);
        for (const SDomesticBuildingKey& r : rows) r.Write(w);
        return Dispatch(77, 5, w);
    }
    int DispatchCut(uint8_t sub, const CMessageWriter& w, size_t cut) {
        // The message is copied byte by byte up to the cut, so the receiver sees a shorter payload
        // rather than a full one with zeroes at the end.
        CMessageWriter shorter;
        for (int i = 0; i < w.Length() - int(cut); ++i) shorter.WriteU8(w.Data()[i]);
        return Dispatch(77, sub, shorter);
    }
    static SDomesticBuildRow Row(uint8_t building, uint8_t level, int32_t made, uint32_t left, uint32_t m1 = 0,
                                 uint32_t m2 = 0) {
        // The castle is left at its default. A material of 0 means none, so a row with one
        // material passes only m1.
        SDomesticBuildRow r;
        r.byBuildingIndex = building;
        r.byLevel = level;
        r.nContributions = made;
        r.dwSecondsLeft = left;
        r.adwMaterial[0] = m1;
        r.adwMaterial[1] = m2;
        return r;
    }
    KSubBuildingLine* BuildRow(int i) { return m_pDlg->m_pBuildPage->m_apRow[i]; }
    KSubProduceBuildingLine* ProduceRow(int i) { return m_pDlg->m_pProducePage->m_apRow[i]; }
    std::vector<uint8_t> LastPayload(uint8_t sub) {
        // Searched from the newest message back, so earlier requests of the same kind do not
        // matter. When nothing was sent the result is empty, and a comparison with an expected
        // payload fails.
        for (auto it = Sent().Sent().rbegin(); it != Sent().Sent().rend(); ++it)
            if (it->mainType == 77 && it->byCmdType == sub) return it->payload;
        return {};
    }
    std::vector<std::u16string> NewLinesSince(size_t before) { return NewLines(before); }

    KOrvanDomesticAffairsDlg* m_pDlg = nullptr;
    KOrvanFinanceDlg* m_pFinance = nullptr;
};

TEST_F(DomesticWindowsTest, TheBuildPageShowsTheCastleItsRowsByStateAndPagesWithTheReplies) {
    Open();
    // Opening the window may have sent messages of its own; only the ones sent from here on count.
    Sent().Clear();
    // One row for each state: the smithy at level 1 with 4 of 20, the granary at level 2 with 30
    // of 30 and 3725 s to go, and the smithy at level 3, which the table closes.
    ASSERT_EQ(BuildPage(2, 1, {Row(0, 1, 4, 0, kOre, kIngot), Row(1, 2, 30, 3725), Row(0, 3, 0, 0)}), 0);
    EXPECT_FALSE(m_pDlg->IsHidden());
    EXPECT_EQ(U(m_pDlg->TitleText()), u"Affairs: Eastwatch");
    EXPECT_EQ(U(m_pDlg->m_pBuildPage->m_strPageLabel), u"Page 1/2");
    // Contributing: 4 of 20 (level 1), both materials, the contribute button.
    KSubBuildingLine* smithy = BuildRow(0);
    EXPECT_FALSE(smithy->IsHidden());
    EXPECT_EQ(U(smithy->m_strTitle), u"s85111  s23911");
    // 4 of the 20 needed at level 1 is 20%.
    EXPECT_EQ(U(smithy->m_strState), u"20%");
    EXPECT_EQ(smithy->m_apMaterial[0]->m_dwItemId, kOre);
    EXPECT_FALSE(smithy->m_apMaterial[1]->IsHidden());
    // Button state 0 is enabled and 2 disabled, throughout these tests.
    EXPECT_EQ(smithy->m_pButton->m_nButtonState, 0);
    EXPECT_FALSE(smithy->m_pProgress->IsHidden());
    // The level-up stage: 30 of 30, the timer runs and no hammer is carried:
    // the first speed-up item dimmed and the button disabled.
    KSubBuildingLine* granary = BuildRow(1);
    // Level 2 is the granary's highest open level, yet the complete contributions and the time
    // left put the row in the level-up stage. With 3 made and no time left, the same level shows
    // neither button nor progress.
    EXPECT_EQ(granary->m_nUpgrading, 1);
    EXPECT_EQ(granary->m_bTiming, 1);
    EXPECT_EQ(granary->m_apMaterial[0]->m_dwItemId, kHammer);
    EXPECT_EQ(granary->m_apMaterial[0]->m_nIconState, 3);
    EXPECT_EQ(granary->m_pButton->m_nButtonState, 2);
    // A closed level past the last open one shows its title only.
    KSubBuildingLine* top = BuildRow(2);
    EXPECT_FALSE(top->IsHidden());
    EXPECT_TRUE(top->m_pButton->IsHidden());
    for (int i = 3; i < 5; ++i) EXPECT_TRUE(BuildRow(i)->IsHidden());
    // Each row keeps the row number its layout's "SubID" gives.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(BuildRow(i)->GetSubID(), i);
    // Paging asks; the label waits for the answer.
    m_pDlg->m_pBuildPage->OnPageDown();
    // The second byte is the page asked for: 2 from page 1. Switching to the production page asks
    // for page 1 of sub 5 in the same form.
    EXPECT_EQ(LastPayload(2), (std::vector<uint8_t>{0, 2, 0, 0}));
    EXPECT_EQ(U(m_pDlg->m_pBuildPage->m_strPageLabel), u"Page 1/2");
    m_pDlg->OnSwitchToProducePage();
    EXPECT_EQ(LastPayload(5), (std::vector<uint8_t>{0, 1, 0, 0}));
}

// The window (moved to (30, 40)) draws its title, centred on x 382 at
// y 73, into its cache in its own coordinates, and so do the page's label
// and a row's title and state text: a frame that finds the cache valid
// draws none of them again. A level-up count-down that reaches a new second
// marks the cache dirty so the cached state text follows the clock.
TEST_F(DomesticWindowsTest, TitleLabelAndRowTextsGoIntoTheCacheAndTheCountDownRedrawsIt) {
    Open();
    ASSERT_EQ(BuildPage(1, 1, {Row(0, 1, 4, 0, kOre, kIngot), Row(1, 2, 30, 61)}), 0);
    m_pDlg->m_nX = 30;
    m_pDlg->m_nY = 40;
    // Moving the window by its fields tells nobody, so the cache is marked dirty by hand and the
    // next render fills it.
    m_pDlg->OnDirtyNotify();
    EngineTestRenderer renderer;
    // A fixed width per character makes the centring countable: the title has 18 characters, 126
    // pixels, so it starts at 382 - 63 = 319.
    renderer.m_fCharWidth = 7.0f;
    // Gives the place of the first drawing of a text, or (-1, -1) when it was not drawn. The
    // second pair is what the later checks use to say that a text came from the cache.
    const auto at = [&renderer](const KBasicString& text) {
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == text.View()) return std::pair<double, double>{call.args[0], call.args[1]};
        return std::pair<double, double>{-1, -1};
    };
    const KBasicString title = m_pDlg->TitleText();
    ASSERT_EQ(U(title), u"Affairs: Eastwatch");
    KSubBuildingLine* granary = BuildRow(1);
    // A tick of 0 seconds builds the state text without moving the clock, so there is a text to
    // look for before the first frame.
    granary->TickWindow(nullptr, 0.0);
    const KBasicString rowTitle = BuildRow(0)->m_strTitle, state = granary->m_strState;
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(at(title), (std::pair<double, double>{382 - 18 * 7 / 2, 73})) << "in the dialog's own coordinates";
    // The page at (0, 90), the first row at (20, 4) of it.
    EXPECT_EQ(at(rowTitle), (std::pair<double, double>{20 + 104, 90 + 4 + 16}));
    EXPECT_EQ(at(m_pDlg->m_pBuildPage->m_strPageLabel), (std::pair<double, double>{11, 90 + 459}));
    EXPECT_NE(at(state), (std::pair<double, double>{-1, -1}));
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    EXPECT_EQ(at(title), (std::pair<double, double>{-1, -1})) << "kept in the cache";
    EXPECT_EQ(at(rowTitle), (std::pair<double, double>{-1, -1})) << "kept in the cache";
    EXPECT_EQ(at(m_pDlg->m_pBuildPage->m_strPageLabel), (std::pair<double, double>{-1, -1})) << "kept in the cache";
    EXPECT_EQ(at(state), (std::pair<double, double>{-1, -1})) << "kept in the cache";
    // The same second keeps the cache; the next one redraws it.
    granary->TickWindow(nullptr, 0.0);
    EXPECT_EQ(m_pDlg->m_bCacheValid, 1);
    // Two ticks are needed: the first moves the timer bar on by two seconds, and the second builds
    // the row's text from the new time and marks the cache dirty.
    granary->TickWindow(nullptr, 2.0);
    granary->TickWindow(nullptr, 0.0);
    EXPECT_EQ(m_pDlg->m_bCacheValid, 0);
    renderer.ClearCalls();
    m_pDlg->RenderWindow(KPoint{0, 0}, 0);
    // The granary is the second row, so 88 is added to the page's 90 and the first row's 4; the
    // state text is 57 below the row's top, at y 239.
    EXPECT_EQ(at(granary->m_strState), (std::pair<double, double>{20 + 104, 90 + 4 + 88 + 57})) << "the new second";
}

TEST_F(DomesticWindowsTest, AHighestLevelRowHasNoButtonAndNoProgress) {
    Open();
    // 3 of 30 made and no time left: with no open level above, there is nothing to contribute to,
    // and the row shows its title without a state text.
    ASSERT_EQ(BuildPage(1, 1, {Row(0, 2, 3, 0)}), 0);  // level 2 is the last open one
    KSubBuildingLine* row = BuildRow(0);
    EXPECT_FALSE(row->IsHidden());
    EXPECT_EQ(row->m_pRecord->bMaxLev, 1);
    EXPECT_TRUE(row->m_pButton->IsHidden());
    EXPECT_TRUE(row->m_pProgress->IsHidden());
    EXPECT_TRUE(row->m_strState.IsEmpty());
}

TEST_F(DomesticWindowsTest, PageButtonsFollowThePageAndTheCount) {
    struct Case {
        // The up and down columns are button states. Page 2 of 3 enables both; a count of 0 or 1
        // disables both.
        int page, count, up, down;
    } const cases[] = {{1, 0, 2, 2}, {1, 1, 2, 2}, {1, 3, 2, 0}, {2, 3, 0, 0}, {3, 3, 0, 2}};
    for (const Case& c : cases) {
        int up = -1, down = -1;
        domestic_text::PageButtonStates(c.page, c.count, up, down);
        EXPECT_EQ(up, c.up) << c.page << "/" << c.count;
        EXPECT_EQ(down, c.down) << c.page << "/" << c.count;
    }
    // A count of 0 is shown as one page, so an empty list reads 1/1 and not 1/0.
    EXPECT_EQ(U(domestic_text::PageLabel(KBasicString(u"P"), 1, 0)), u"P1/1");
}

TEST_F(DomesticWindowsTest, TimeTextsShowTheTwoLargestUnits) {
    const KBasicString units[4] = {KBasicString(u"d"), KBasicString(u"h"), KBasicString(u"m"), KBasicString(u"s")};
    struct Case {
        float seconds;
        // 3725 s is 1 h 2 min 5 s and drops the seconds; 90061 s is 1 d 1 h 1 min 1 s and keeps
        // days and hours. Part of a second counts as a whole one, so 58.2 reads 59.
        const char16_t* text;
    } const cases[] = {{3725.0f, u">1h2m"}, {59.0f, u">59s"}, {90061.0f, u">1d1h"}, {58.2f, u">59s"},
                       {61.0f, u">1m1s"},   {0.0f, u">0s"}};
    for (const Case& c : cases)
        EXPECT_EQ(U(domestic_text::TimeText(KBasicString(u">"), c.seconds, units)), c.text) << c.seconds;
}

TEST_F(DomesticWindowsTest, ProgressFillsItsWidthByTheCountOfTheMaximum) {
    Open();
    KProgressBar* bar = BuildRow(0)->m_pProgress;
    ASSERT_NE(bar, nullptr);
    struct Case {
        float max, count;
        // The bar is 214 wide and a full one fills 208. The fill is cut down to whole pixels: 3 of
        // 10 is 62.4 and gives 62, 4 of 20 is 41.6 and gives 41. A count above the maximum stops
        // at 100%, and a maximum of 0 fills nothing.
        int width, percent;
    } const cases[] = {{10, 15, 208, 100}, {10, 3, 62, 30}, {0, 3, 0, 0}, {20, 4, 41, 20}};
    for (const Case& c : cases) {
        // The count is cleared first, so that the one left by the previous case does not meet the
        // new maximum.
        bar->m_fCount = 0;
        bar->SetProgressMax(c.max);
        bar->SetProgressCount(c.count);
        EXPECT_EQ(bar->FillWidth(), c.width) << c.count << " of " << c.max;
        EXPECT_EQ(bar->GetProgressPercent(), c.percent) << c.count << " of " << c.max;
    }
}

TEST_F(DomesticWindowsTest, TheProgressTipSaysTheCountOfTheMaximumInWholeNumbers) {
    Open();
    KSubBuildingLine* row = BuildRow(0);
    KProgressBar* bar = row->m_pProgress;
    ASSERT_NE(bar, nullptr);
    // A tip is a list of items of several kinds. Joining the text items alone gives the words
    // whatever other items stand between them.
    const auto tip = [](const KFormattedTextData& data) {
        std::u16string text;
        for (int32_t i = 0; i < data.m_vecItems.Count(); ++i)
            if (data.m_vecItems[i]->m_nType == SFormattedTextItem::eText) text += data.m_vecItems[i]->m_strText.View();
        return text;
    };
    struct Case {
        float max, count;
        // Both numbers are cut down, not rounded: 2.7 of 10.9 reads 2/10.
        const char16_t* text;
    } const cases[] = {{10, 3, u"3/10"}, {10.9f, 2.7f, u"2/10"}, {0, 0, u"0/0"}, {30, 30, u"30/30"}};
    for (const Case& c : cases) {
        bar->m_fMax = c.max;
        bar->m_fCount = c.count;
        KFormattedTextData* data = nullptr;
        // 0 means that the row has a tip and 1 that it has none. The index -1 asks about the
        // window itself, here the bar.
        EXPECT_EQ(row->QueryTipData(bar, &data, nullptr, nullptr, -1), 0) << c.count << " of " << c.max;
        // The caller gets a pointer to the row's own tip data, so it lasts no longer than the row,
        // and a later question to the same row changes it.
        ASSERT_EQ(data, &row->m_TipData);
        EXPECT_EQ(tip(*data), c.text);
    }
    // Another window under the cursor, or an index of a material picture
    // without its item, has no tip.
    KFormattedTextData* data = nullptr;
    EXPECT_EQ(row->QueryTipData(row->m_pButton, &data, nullptr, nullptr, -1), 1);
    EXPECT_EQ(row->QueryTipData(bar, &data, nullptr, nullptr, 2), 1);
    // The refused questions also leave the row's tip data empty, so the 30/30 of the last case
    // cannot show up for another window.
    EXPECT_TRUE(row->m_TipData.IsEmpty());
}

// The cursor on a row's bar opens the row's count/maximum tip at the bar
// and leaving it closes the tip.
TEST_F(DomesticWindowsTest, TheCursorOnTheBarOpensItsTipAndLeavingClosesIt) {
    Open();
    // Hidden and shown are read from the manager's tip window, which must be made before the
    // cursor events.
    UI().Manager()->InitTip(WindowTestLayouts());
    ASSERT_NE(UI().Manager()->GetTip(), nullptr);
    // A new tip manager remembers no shown tip, so what is read back after the cursor event was
    // set by it.
    CTipManager* tips = Singletons().Fresh<CTipManager>();
    ASSERT_EQ(BuildPage(1, 1, {Row(0, 1, 4, 0, kOre, kIngot)}), 0);
    KProgressBar* bar = BuildRow(0)->m_pProgress;
    ASSERT_NE(bar, nullptr);
    // The bar asks for its tip only while it can be seen, so the row has to be filled by a page
    // first.
    ASSERT_TRUE(bar->IsVisible());
    bar->OnIntoWindow();
    EXPECT_EQ(tips->GetLastShownTip().m_pWindow, bar);
    EXPECT_EQ(tips->GetLastShownTip().m_nParam, -1);
    EXPECT_EQ(tips->GetLastShownTip().m_nAnchorWidth, bar->m_nWidth);
    EXPECT_EQ(tips->GetLastShownTip().m_nAnchorHeight, bar->m_nHeight);
    EXPECT_FALSE(UI().Manager()->GetTip()->IsHidden());
    bar->OnLeaveWindow();
    EXPECT_TRUE(UI().Manager()->GetTip()->IsHidden());
    // A bar in a hidden window asks for no tip.
    m_pDlg->ShowWindow(eShow_Hide, 0);
    // The manager is replaced so that the bar remembered from the first part is gone; otherwise
    // the null window below could not be told from the old entry.
    tips = Singletons().Fresh<CTipManager>();
    bar->OnIntoWindow();
    EXPECT_EQ(tips->GetLastShownTip().m_pWindow, nullptr);
}

// Once in its dialog's cache, the bar draws only its fill, in its colour
// word read with alpha in the lowest byte, and only a fill 3 pixels wide
// or more.
TEST_F(DomesticWindowsTest, ACachedBarDrawsOnlyItsFillInItsColour) {
    Open();
    ASSERT_EQ(BuildPage(1, 1, {Row(0, 1, 4, 0, kOre, kIngot)}), 0);  // 4 of 20
    KProgressBar* bar = BuildRow(0)->m_pProgress;
    ASSERT_NE(bar, nullptr);
    EngineTestRenderer renderer;
    // The fill and the background use different tiles, so picking the calls by the tile's name
    // separates the two.
    const auto fills = [&renderer] {
        std::vector<RecordingRenderInterface::Call> out;
        for (const auto& call : renderer.Calls("DrawTileName"))
            if (call.text == u"NCOMPO.UIBUT") out.push_back(call);
        return out;
    };
    struct Case {
        const char* name;
        uint32_t word;
        float count;
        bool drawn;
        // The word is the colour with its bytes in reverse order. 0x8CCAFFFF holds blue 8C, green
        // CA, red FF and alpha FF, which makes 0xFFFFCA8C; 0x00FFFFFF makes 0xFFFFFF00.
        uint32_t argb;
    } const cases[] = {
        {"the row's colour", 0x00FFFFFFu, 4.0f, true, 0xFFFFFF00u},
        {"the bar's own colour", 0x8CCAFFFFu, 10.0f, true, 0xFFFFCA8Cu},
        {"a fill under 3 pixels", 0x00FFFFFFu, 0.2f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->m_dwColor = c.word;
        // The maximum stays at the 20 of level 1. A count of 0.2 then fills 1% of 208, about 2
        // pixels, which is under the limit of 3.
        bar->SetProgressCount(c.count);
        bar->m_bCached = 1;
        renderer.ClearCalls();
        // A second argument of 0 is the pass over the cache and 1 the pass into it. With m_bCached
        // set, the bar takes its background as drawn already.
        bar->RenderWindow(KPoint{100, 200}, 0);
        const auto drawn = fills();
        ASSERT_EQ(!drawn.empty(), c.drawn);
        // The background is the cache's: not drawn again.
        for (const auto& call : renderer.Calls("DrawTileName")) EXPECT_NE(call.text, u"NWINDOW.UIBACK");
        for (const auto& call : drawn) EXPECT_EQ(call.args[9], double(c.argb));
    }
    // Into the cache the bar draws as any window: background and fill.
    bar->SetProgressCount(10.0f);
    renderer.ClearCalls();
    bar->RenderWindow(KPoint{100, 200}, 1);
    bool background = false;
    for (const auto& call : renderer.Calls("DrawTileName")) background |= call.text == u"NWINDOW.UIBACK";
    EXPECT_TRUE(background);
}

// Each shown material picture gets the row's frame picture, 2 pixels up
// and to the left of it.
TEST_F(DomesticWindowsTest, ShownMaterialsAreFramed) {
    Open();
    ASSERT_EQ(BuildPage(1, 1, {Row(0, 1, 4, 0, kOre, 0)}), 0);  // one material
    KSubBuildingLine* row = BuildRow(0);
    EngineTestRenderer renderer;
    const auto frames = [&renderer] { return TilePlaces(renderer, u"NCOMPO.FRAME"); };
    const KPoint origin{10, 20};
    // With m_bCached at 0 and the cache pass below, the row draws all of itself, frames included.
    row->m_bCached = 0;
    row->RenderWindow(origin, 1);
    // Row at (20, 4) in the page; the first material at (420, 26).
    EXPECT_EQ(frames(), (std::vector<std::pair<double, double>>{{10 + 20 + 420 - 2, 20 + 4 + 26 - 2}}));
    ASSERT_EQ(BuildPage(1, 1, {Row(0, 1, 4, 0, kOre, kIngot)}), 0);
    renderer.ClearCalls();
    row->RenderWindow(origin, 1);
    EXPECT_EQ(frames().size(), 2u);
    // The building picture is drawn at the row's corner, whatever place the
    // layout gives its window (here (4, 4)).
    const std::u16string building(row->m_pRecord->strBuildingPicture.View());
    // Without a picture name the search below would say nothing about the building's picture.
    ASSERT_FALSE(building.empty());
    const auto places = TilePlaces(renderer, building.c_str());
    EXPECT_NE(std::find(places.begin(), places.end(), std::pair<double, double>{10 + 20, 20 + 4}), places.end());
    // Drawn into the cache, the frames are not drawn again over it.
    row->m_bCached = 1;
    renderer.ClearCalls();
    row->RenderWindow(origin, 0);
    EXPECT_TRUE(frames().empty());
    // The frame window's own place in the row does not move the frames.
    ASSERT_NE(row->m_pFrame, nullptr);
    // The layout has the frame window at (0, 0), where a wrongly added offset would not show.
    // Moving it to (30, 5) makes the same expected place a real check.
    row->m_pFrame->m_nX = 30;
    row->m_pFrame->m_nY = 5;
    row->m_bCached = 0;
    renderer.ClearCalls();
    row->RenderWindow(origin, 1);
    ASSERT_FALSE(frames().empty());
    EXPECT_EQ(frames().front(), (std::pair<double, double>{10 + 20 + 420 - 2, 20 + 4 + 26 - 2}));
}

TEST_F(DomesticWindowsTest, ALevelUpCountsDownOnTheClockAndTheSpeedUpSendsTheHammerAlone) {
    Open();
    // With a hammer in the bag the speed-up button is enabled; without one the same row shows the
    // hammer dimmed.
    Put(3, kHammer, 2);
    ASSERT_EQ(BuildPage(1, 1, {Row(1, 2, 30, 61)}), 0);
    KSubBuildingLine* row = BuildRow(0);
    row->TickWindow(nullptr, 0.0);
    // The unit texts are the test strings s16237 for minutes and s18321 for seconds, so this is
    // "In " followed by 1 minute and 1 second, for 61 s.
    EXPECT_EQ(U(row->m_strState), u"In 1s162371s18321");
    row->TickWindow(nullptr, 2.0);  // the bar takes the two seconds
    row->TickWindow(nullptr, 0.0);
    EXPECT_EQ(U(row->m_strState), u"In 59s18321");
    EXPECT_EQ(row->m_apMaterial[0]->m_dwItemId, kHammer);
    EXPECT_EQ(row->m_pButton->m_nButtonState, 0);
    Sent().Clear();
    // The click only opens the question. The request is sent by OnConfirm(), which gets the row
    // back as its first argument and the answer as its second.
    row->OnClickButton();
    ASSERT_NE(UI().Manager()->GetMessageBox(), nullptr);
    EXPECT_FALSE(UI().Manager()->GetMessageBox()->IsHidden());
    KSubBuildingLine::OnConfirm(row, 8, 0, nullptr, 0);
    // The first four bytes are the hammer's id 2771, and the place of a second item after it stays
    // 0. Near the end come building 1 and level 2.
    const std::vector<uint8_t> expected = {0xD3, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0};
    EXPECT_EQ(LastPayload(3), expected);
    // The button is disabled as soon as the request is out, so a second click cannot send it again
    // before the reply.
    EXPECT_EQ(row->m_pButton->m_nButtonState, 2);
    Sent().Clear();
    KSubBuildingLine::OnConfirm(row, 4, 0, nullptr, 0);  // No: nothing
    EXPECT_TRUE(Sent().Sent().empty());
}

TEST_F(DomesticWindowsTest, AMissingTimerBarLogsOnceAndStopsTiming) {
    Open(false);
    ASSERT_EQ(BuildPage(1, 1, {Row(1, 2, 30, 61)}), 0);
    KSubBuildingLine* row = BuildRow(0);
    // The page itself sets the timing without looking for the bar. The missing bar is noticed at
    // the first tick, which logs it and clears the flag, so the second tick is silent.
    EXPECT_EQ(row->m_bTiming, 1);
    KLogCapture log;
    row->TickWindow(nullptr, 1.0);
    row->TickWindow(nullptr, 1.0);
    EXPECT_EQ(row->m_bTiming, 0);
    EXPECT_EQ(log.Count(u"has no timer bar"), 1) << log.Dump();
    ASSERT_EQ(ProducePage({{0, 1, 1}}, SDomesticProducing{0, 1, 1, kBread, 30}), 0);
    KProducingPage* panel = m_pDlg->m_pProducePage->m_pPanel;
    EXPECT_EQ(panel->m_bRunning, 1);
    panel->TickWindow(nullptr, 1.0);
    EXPECT_EQ(panel->m_bRunning, 0);
    EXPECT_TRUE(log.Contains(u"KProducingPage::TickWindow() no timer bar"));
}

TEST_F(DomesticWindowsTest, TheProducePageFillsRowsInOrderAndHidesTheRest) {
    Open();
    m_pDlg->ShowWindow(eShow_Hide, 0);  // a production page opens the hidden window on itself
    // The same building may fill several rows; they are not joined.
    ASSERT_EQ(ProducePage({{0, 1, 1}, {0, 1, 2}, {0, 1, 1}}), 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ProduceRow(i)->IsHidden()) << i;
    // A row at level 0, one that does not produce and one unknown: dropped;
    // the one left fills row 0 and no row keeps the earlier page's building.
    ASSERT_EQ(ProducePage({{0, 1, 0}, {0, 0, 1}, {0, 9, 1}, {0, 1, 2}}), 0);
    EXPECT_FALSE(ProduceRow(0)->IsHidden());
    EXPECT_EQ(ProduceRow(0)->m_nLevel, 2);
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(ProduceRow(i)->IsHidden()) << i;
    EXPECT_FALSE(m_pDlg->m_pProducePage->IsHidden());
    EXPECT_TRUE(m_pDlg->m_pBuildPage->IsHidden());
}

// A production row draws its frame picture 2 pixels up and to the left of
// each of its three item pictures, shown or not, into the cache (or every
// frame when the row is not cached), whatever the frame window's own place.
TEST_F(DomesticWindowsTest, AProductionRowFramesItsThreeItemPictures) {
    Open();
    ASSERT_EQ(ProducePage({{0, 1, 2}}), 0);
    KSubProduceBuildingLine* row = ProduceRow(0);
    ASSERT_NE(row->m_pFrame, nullptr);
    // The frame gets a picture name of its own, so its drawings cannot be mixed up with other
    // tiles of the row.
    ASSERT_TRUE(GiveBackPicture(row->m_pFrame, u"T.PRODUCEFRAME", 36.0f, 36.0f));
    row->m_pFrame->m_bHidden = 1;  // drawn by the row only
    row->m_pFrame->m_nX = 30;
    row->m_pFrame->m_nY = 5;
    row->m_apMaterial[1]->m_bHidden = 1;  // framed all the same
    EngineTestRenderer renderer;
    const auto frames = [&renderer] { return TilePlaces(renderer, u"T.PRODUCEFRAME"); };
    const KPoint origin{10, 20};
    row->m_bCached = 0;
    row->RenderWindow(origin, 1);
    // Row at (20, 4) in the page; the pictures at (300, 26), (350, 26) and
    // (430, 26).
    EXPECT_EQ(frames(), (std::vector<std::pair<double, double>>{{10 + 20 + 300 - 2, 20 + 4 + 26 - 2},
                                                               {10 + 20 + 350 - 2, 20 + 4 + 26 - 2},
                                                               {10 + 20 + 430 - 2, 20 + 4 + 26 - 2}}));
    // The title at (104, 25) of the row goes in with them.
    bool title = false;
    for (const auto& call : renderer.Calls("DrawText"))
        title |= call.text == row->m_strTitle.View() && call.args[0] == 10 + 20 + 104 && call.args[1] == 20 + 4 + 25;
    EXPECT_TRUE(title);
    // Drawn into the cache, the frames and texts are not drawn again over it.
    row->m_bCached = 1;
    renderer.ClearCalls();
    row->RenderWindow(origin, 0);
    EXPECT_TRUE(frames().empty());
    for (const auto& call : renderer.Calls("DrawText")) EXPECT_NE(call.text, row->m_strTitle.View());
}

// The running-production panel draws its own picture into the cache and
// its two texts, from (239, 138) and (239, 158) of the panel, in the other
// passes only, over the cache.
TEST_F(DomesticWindowsTest, TheProductionPanelPutsItsPictureInTheCacheAndItsTextsOverIt) {
    Open();
    // The rest of 90 s keeps the panel in its running state, where it has both texts to draw.
    ASSERT_EQ(ProducePage({{0, 1, 2}}, SDomesticProducing{0, 1, 2, kIngot, 90}), 0);
    KProducingPage* panel = m_pDlg->m_pProducePage->m_pPanel;
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->IsHidden());
    ASSERT_TRUE(GiveBackPicture(panel, u"T.PANEL", 640.0f, 300.0f));
    // The panel builds its texts in the tick; without this one they would still be empty when it
    // is drawn.
    panel->TickWindow(nullptr, 0.0);
    ASSERT_FALSE(panel->m_astrText[1].IsEmpty());
    EngineTestRenderer renderer;
    const KPoint origin{10, 20};  // the panel at (60, 60)
    const auto texts = [&renderer] {
        std::vector<std::pair<double, double>> out;
        for (const auto& call : renderer.Calls("DrawText")) out.emplace_back(call.args[0], call.args[1]);
        return out;
    };
    panel->RenderWindow(origin, 1);
    EXPECT_TRUE(DrewTileAt(renderer, u"T.PANEL", 10 + 60, 20 + 60));
    // The check is limited to the panel's text column, x 309 from y 218 down, because the pass
    // into the cache may draw other texts of the panel's children.
    for (const auto& place : texts())
        EXPECT_FALSE(place.first == 10 + 60 + 239 && place.second >= 20 + 60 + 138) << "no panel text in the cache";
    renderer.ClearCalls();
    // The texts follow the clock. Drawn over the cache, they can change each second without the
    // panel's picture being drawn again.
    panel->m_bCached = 1;
    panel->RenderWindow(origin, 0);
    EXPECT_TRUE(TilePlaces(renderer, u"T.PANEL").empty());
    const auto drawn = texts();
    for (const std::pair<double, double>& place : {std::pair<double, double>{10 + 60 + 239, 20 + 60 + 138},
                                                  std::pair<double, double>{10 + 60 + 239, 20 + 60 + 158}})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), place), drawn.end()) << place.second;
    // The page's label (11, 459) goes into the cache as the building page's.
    KProducePage* page = m_pDlg->m_pProducePage;
    const std::u16string label(page->m_strPageLabel.View());
    ASSERT_FALSE(label.empty());
    // As in the title test, (-1, -1) stands for a text that was not drawn.
    const auto labelAt = [&renderer, &label] {
        for (const auto& call : renderer.Calls("DrawText"))
            if (call.text == label) return std::pair<double, double>{call.args[0], call.args[1]};
        return std::pair<double, double>{-1, -1};
    };
    renderer.ClearCalls();
    page->m_bCached = 0;
    page->RenderWindow(origin, 1);
    EXPECT_EQ(labelAt(), (std::pair<double, double>{10 + 11, 20 + 90 + 459}));
    renderer.ClearCalls();
    page->m_bCached = 1;
    page->RenderWindow(origin, 0);
    EXPECT_EQ(labelAt(), (std::pair<double, double>{-1, -1})) << "kept in the cache";
}

TEST_F(DomesticWindowsTest, RecipesNameEachLevelAndTheProduceRuleCountsWhatIsCarried) {
    Open();
    ASSERT_EQ(ProducePage({{0, 1, 2}}), 0);
    KSubProduceBuildingLine* row = ProduceRow(0);
    // The list offers one recipe for each level from 1 up to the row's own, so a granary at level
    // 2 has two and starts on the first, level 1.
    EXPECT_EQ(row->m_pRecipes->GetCount(), 2) << "levels 1 and 2";
    EXPECT_EQ(U(row->m_strTime), u"2 h") << "5400 s";
    // 3 of 5 ores: shown 3 out of 5, dimmed, disabled.
    Put(1, kOre, 3);
    Put(2, kIngot, 2);
    row->UpdateItem();
    EXPECT_EQ(row->m_apMaterial[0]->m_wCount, 3);
    EXPECT_EQ(row->m_apMaterial[0]->m_wMax, 5);
    EXPECT_EQ(row->m_apMaterial[0]->m_nIconState, 3);
    EXPECT_EQ(row->m_pProduce->m_nButtonState, 2);
    // Two stacks count together: 3 and 4 ores are 7, more than the 5 needed, and the picture shows
    // no more than the need. With the 2 ingots the button is enabled.
    Put(4, kOre, 4);
    row->UpdateItem();
    EXPECT_EQ(row->m_apMaterial[0]->m_wCount, 5);
    EXPECT_EQ(row->m_pProduce->m_nButtonState, 0);
    // The second entry is the level-2 recipe: 10800 s, and produce sends 2.
    row->m_pRecipes->SetCurSel(1, 0);
    row->UpdateItem();
    EXPECT_EQ(U(row->m_strTime), u"3 h");
    // A recipe level without production data still shows its time and
    // materials; only its produce button stays disabled.
    const int32_t produces = Record(1, 2)->ProduceBuilding;
    // The record belongs to the shared table, so the change is undone below before the production
    // is sent.
    const_cast<SDomesticBuildingData*>(Record(1, 2))->ProduceBuilding = 0;
    row->UpdateItem();
    EXPECT_EQ(U(row->m_strTime), u"3 h");
    EXPECT_FALSE(row->m_apMaterial[0]->IsHidden());
    EXPECT_EQ(row->m_pProduce->m_nButtonState, 2);
    const_cast<SDomesticBuildingData*>(Record(1, 2))->ProduceBuilding = produces;
    row->UpdateItem();
    Sent().Clear();
    row->OnProduce();
    // Castle 0, building 1 and the level of the chosen recipe.
    EXPECT_EQ(LastPayload(6), (std::vector<uint8_t>{0, 1, 2, 0}));
    // Hours are rounded up: 3600 s is exactly 1, and 5400 s, one and a half, counts as 2.
    EXPECT_EQ(KSubProduceBuildingLine::ProduceHours(3600.0f), 1);
    EXPECT_EQ(KSubProduceBuildingLine::ProduceHours(5400.0f), 2);
}

TEST_F(DomesticWindowsTest, ANeedAboveAByteIsComparedWhole) {
    Open();
    // 300 does not fit a byte; cut to one it would become 44, and the picture would show 44
    // instead of 300.
    const_cast<SDomesticBuildingData*>(Record(1, 1))->awProduceMaterialCount[0] = 300;
    Put(1, kOre, 20);
    // Slot 1 and slots 5 to 19 hold 16 stacks of 20, 320 ores in all. Slot 2 is left free for the
    // ingots.
    for (int s = 5; s < 20; ++s) Put(s, kOre, 20);  // 320 ores
    Put(2, kIngot, 2);
    ASSERT_EQ(ProducePage({{0, 1, 1}}), 0);
    EXPECT_EQ(ProduceRow(0)->m_apMaterial[0]->m_wCount, 300);
    EXPECT_EQ(ProduceRow(0)->m_pProduce->m_nButtonState, 0);
}

TEST_F(DomesticWindowsTest, ARunningProductionShowsThePanelShortensAndIsCollected) {
    Open();
    Put(3, kGlass, 1);
    // A running granary production of bread at level 1, with 120 s to go.
    ASSERT_EQ(ProducePage({{0, 1, 1}}, SDomesticProducing{0, 1, 1, kBread, 120}), 0);
    KProducingPage* panel = m_pDlg->m_pProducePage->m_pPanel;
    EXPECT_FALSE(panel->IsHidden());
    EXPECT_EQ(panel->m_bRunning, 1);
    // While time is left, the panel's picture is the speed-up item, not the product. It changes to
    // the bread when the time is up.
    EXPECT_EQ(panel->m_pItem->m_dwItemId, kGlass);
    EXPECT_EQ(ProduceRow(0)->m_pProduce->m_nButtonState, 2) << "nothing starts while one runs";
    panel->TickWindow(nullptr, 0.0);
    // 120 s is 2 minutes and 0 seconds; the two largest units are shown even when the second one
    // is 0.
    EXPECT_EQ(U(panel->m_astrText[1]), u"Ready 2s162370s18321");
    Sent().Clear();
    panel->OnClickButton();
    KProducingPage::OnConfirm(panel, 8, 0, nullptr, 0);
    // The glass id 2772 in four bytes, then castle 0, building 1 and level 1.
    const std::vector<uint8_t> deduct = {0xD4, 0x0A, 0, 0, 0, 1, 1, 0};
    EXPECT_EQ(LastPayload(7), deduct);
    // The last value is the time left after the shortening. The panel starts again from these 30 s
    // and does not work out the rest by itself.
    ASSERT_EQ(Dispatch(77, 7, SDomesticDeductResult{0, 1, 1, 5, 30}), 0);
    panel->TickWindow(nullptr, 0.0);
    EXPECT_EQ(U(panel->m_astrText[1]), u"Ready 30s18321");
    // The bar's end turns it to the collection without a message.
    panel->OnCommand(KTimeBar::kTimeUpEvent, 0);
    EXPECT_EQ(panel->m_bRunning, 0);
    EXPECT_EQ(panel->m_pItem->m_dwItemId, kBread);
    EXPECT_EQ(panel->m_pButton->m_nButtonState, 0);
    Sent().Clear();
    // After the end the same button collects. It sends at once, with no question in between,
    // unlike the speed-up.
    panel->OnClickButton();
    EXPECT_EQ(LastPayload(8), (std::vector<uint8_t>{0, 1, 1, 0}));
    ASSERT_EQ(Dispatch(77, 8, SDomesticRetrieveResult{7}), 0);
    EXPECT_TRUE(panel->IsHidden());
    // A reply with 0 seconds left opens on the collection at once.
    ASSERT_EQ(ProducePage({{0, 1, 1}}, SDomesticProducing{0, 1, 1, kBread, 0}), 0);
    EXPECT_FALSE(panel->IsHidden());
    EXPECT_EQ(panel->m_bRunning, 0);
    EXPECT_EQ(panel->m_pButton->m_nButtonState, 0);
    // No known item: no production runs.
    ASSERT_EQ(ProducePage({{0, 1, 1}}, SDomesticProducing{0, 1, 1, 0, 30}), 0);
    EXPECT_TRUE(panel->IsHidden());
}

TEST_F(DomesticWindowsTest, ResultCodesShowTheirMessagesAndEndTheirFunctions) {
    Open();
    m_pDlg->ShowWindow(eShow_Show, 0);
    struct Case {
        uint8_t code;
        uint32_t argument;
        std::vector<std::u16string> lines;
        // The NPC functions the reply has to end: 61 for code 12 with argument 0 or 1, and 62 for
        // code 20. With argument 2, code 12 only writes its line.
        std::vector<int32_t> ended;
        // Of these cases only code 12 with argument 1 closes the window. For code 9 the argument
        // is an item id instead, and an unknown one writes no line.
        bool hidden;
    } const cases[] = {
        {0, 0, {}, {}, false},
        {2, 0, {u"s85021"}, {}, false},
        {9, kOre, {u"No Ore"}, {}, false},
        {9, 999, {}, {}, false},
        {12, 0, {u"s85012"}, {61}, false},
        {12, 1, {u"s85012"}, {61}, true},
        {12, 2, {u"s85012"}, {}, false},
        {20, 0, {u"s85012"}, {62}, false},
        {21, 0, {}, {}, false},
    };
    for (const Case& c : cases) {
        // Code and argument share one number, so code 12 with argument 1 is traced as 121.
        SCOPED_TRACE(int(c.code) * 10 + int(c.argument % 10));
        // One of the cases hides the window, so each case starts by showing it again.
        m_pDlg->ShowWindow(eShow_Show, 0);
        m_Main.m_vecNpcFuncViewRequest.Resize(0);
        const size_t before = ChatLines().size();
        ASSERT_EQ(Dispatch(77, 0, SDomesticResult{c.code, c.argument}), 0);
        EXPECT_EQ(NewLines(before), c.lines);
        ASSERT_EQ(size_t(m_Main.m_vecNpcFuncViewRequest.Count()), c.ended.size());
        for (size_t k = 0; k < c.ended.size(); ++k)
            EXPECT_EQ(m_Main.m_vecNpcFuncViewRequest[int32_t(k)], (KPlayerBase::SNpcFuncViewRequest{2, c.ended[k], 0}));
        EXPECT_EQ(m_pDlg->IsHidden(), c.hidden);
    }
    // Code 21 is unknown and stayed silent in the table above. With the debug output on it writes
    // an error line to the chat, here through sub 1 instead of sub 0.
    DebugLevel().Show(true);
    const size_t before = ChatLines().size();
    ASSERT_EQ(Dispatch(77, 1, SDomesticResult{21, 0}), 0);
    const std::vector<std::u16string> lines = NewLines(before);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find(u"ERROR: CDomesticAffairsManager::CS2CCommonResult byResult"), std::u16string::npos);
}

TEST_F(DomesticWindowsTest, AContributionOfOneItemNamesItOnceAndTheBuilding) {
    const uint32_t ids[2] = {kOre, 0};
    const uint8_t counts[2] = {3, 0};
    // The line is put together from the formats "%s gave ", "%s x%d" and "to the %s.". The second
    // id is 0, so the item part appears once; s85111 is the building's name.
    EXPECT_EQ(U(m_pAffairs->ContributionText(KBasicString(u"Ann"), ids, counts, 0, 0, 1)),
              u"Ann gave Ore x3，to the s85111.");
    // Building 7 is not in the table, and without its name there is no line at all.
    EXPECT_TRUE(m_pAffairs->ContributionText(KBasicString(u"Ann"), ids, counts, 0, 7, 1).IsEmpty());
    SDomesticContribution c;
    c.adwItemID[0] = kOre;
    c.abyCount[0] = 3;
    c.strName = u"Ann";
    c.byLevel = 1;
    const size_t before = ChatLines().size();
    // The reply leads to the same text as the direct call, in the chat. The window need not be
    // open for it.
    ASSERT_EQ(Dispatch(77, 3, c), 0);
    EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{u"Ann gave Ore x3，to the s85111."}));
}

TEST_F(DomesticWindowsTest, BadRepliesLogAndNeverCrash) {
    Open();
    KLogCapture log;
    // Nine rows announced, two whole ones and a cut third arrive.
    CMessageWriter w;
    // The announced 9 is first cut to the 5 rows of a page, and then the bytes end after two rows.
    // Each step logs its own line.
    SDomesticPageHead{1, 1, 9}.Write(w);
    Row(0, 1, 4, 0).Write(w);
    Row(1, 1, 4, 0).Write(w);
    w.WriteU8(0);
    // The reply still counts as handled: the two whole rows are shown and the cut one is dropped.
    ASSERT_EQ(Dispatch(77, 2, w), 0);
    EXPECT_TRUE(log.Contains(u"77/2 announces 9 rows, a page holds 5")) << log.Dump();
    EXPECT_TRUE(log.Contains(u"77/2 announces 5 rows, 2 arrived whole")) << log.Dump();
    EXPECT_FALSE(BuildRow(1)->IsHidden());
    EXPECT_TRUE(BuildRow(2)->IsHidden());
    // Unknown castles, buildings and levels leave their rows hidden.
    SDomesticBuildRow far = Row(0, 1, 4, 0);
    far.byCastleID = 2;
    ASSERT_EQ(BuildPage(1, 1, {far, Row(7, 1, 0, 0), Row(0, 9, 0, 0), Row(0, 1, 1, 0)}), 0);
    // A bad row leaves its place empty and the fourth one stays in row 3. The production page
    // differs here: it moves its good rows up.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(BuildRow(i)->IsHidden()) << i;
    EXPECT_FALSE(BuildRow(3)->IsHidden());
    // Short payloads of every reply: -1, dropped.
    for (uint8_t sub : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 15}) {
        CMessageWriter one;
        one.WriteU8(0);
        // One byte is too short for any of these replies, so each is refused before it is used.
        EXPECT_EQ(Dispatch(77, sub, one), -1) << int(sub);
    }
    // Unknown subs.
    for (uint8_t sub : {9, 10, 12, 16, 200}) {
        CMessageWriter p;
        // Four bytes are sent, so these are refused for their number and not for an empty payload.
        p.WriteU32(0);
        EXPECT_EQ(Dispatch(77, sub, p), -1) << int(sub);
    }
    EXPECT_TRUE(log.Contains(u"ProcessDomesticAffairsCommand() byCmdType (=16) OUT OF RANGE"));
}

// ---- the finance office -----------------------------------------------------------------------

TEST_F(DomesticWindowsTest, OneFinanceButtonAtMostAndThePrincipalOnlyAfterTheInterest) {
    Open();
    struct Case {
        int64_t principal, interest;
        uint16_t days, principalDays;
        // The deposit needs a principal of 0, even with interest noted. Interest needs an amount
        // and at least one day. The principal needs no interest outstanding and at least one
        // principal day: 1000 with 30 interest and 0 days enables nothing, even after 5 principal
        // days.
        int enabled;  // 0 deposit, 1 interest, 2 principal, -1 none
    } const cases[] = {{0, 500, 3, 3, 0},    {1000, 30, 0, 5, -1}, {1000, 30, 1, 0, 1},
                       {1000, 0, 0, 0, -1}, {1000, 0, 0, 1, 2},   {1000, 30, 1, 1, 1}};
    for (const Case& c : cases) {
        m_pFinance->m_i64Principal = c.principal;
        m_pFinance->m_i64Interest = c.interest;
        m_pFinance->m_wDays = c.days;
        m_pFinance->m_wPrincipalDays = c.principalDays;
        m_pFinance->UpdateBtnState();
        KButtonBase* buttons[3] = {m_pFinance->m_pDepositBtn, m_pFinance->m_pInterestBtn, m_pFinance->m_pPrincipalBtn};
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(buttons[b]->m_nButtonState, b == c.enabled ? 0 : 2)
                << c.principal << "/" << c.interest << "/" << c.days << "/" << c.principalDays << " button " << b;
    }
}

TEST_F(DomesticWindowsTest, TheFinanceRecordFillsTheSummaryAndTheCeilingRefusesAboveIt) {
    Open();
    SDomesticFinanceRecord r;
    r.wDays = 2;
    r.dwPrincipal = 1000;
    r.dwInterest = 30;
    r.fInterestRate = 0.0005f;
    r.dwMaxPrincipal = 500000;
    r.byStatus = 1;
    // The reply is accepted with 0 although status 1 makes the window ignore it.
    ASSERT_EQ(Dispatch(77, 11, r), 0);
    EXPECT_TRUE(m_pFinance->IsHidden()) << "status 1 changes nothing";
    r.byStatus = 0;
    ASSERT_EQ(Dispatch(77, 11, r), 0);
    EXPECT_FALSE(m_pFinance->IsHidden());
    EXPECT_EQ(m_pFinance->m_i64Interest, 30);
    // The rate is a fraction and the text a percentage: 0.0005 × 100 is 0.05.
    EXPECT_EQ(U(KOrvanFinanceDlg::RateText(0.0005f)), u"0.05%");
    EXPECT_EQ(m_pFinance->m_pSummary->m_vecTexts.Count(), 6) << "no deposit details";
    struct Case {
        // The gold may reach 2140000000 but not pass it: 2139999970 + 30 lands on it and asks the
        // question, while 31 goes one above and writes the refusal line.
        int64_t gold, interest;
        bool asked;
    } const cases[] = {{2139999970, 30, true}, {2139999970, 31, false}};
    for (const Case& c : cases) {
        m_Main.m_nGold = c.gold;
        // The flag must be clear before each case, since an open question would stop the next one.
        m_Main.m_bConfirmBoxOpen = 0;
        m_pFinance->m_i64Interest = c.interest;
        const size_t before = ChatLines().size();
        m_pFinance->OnGetInterest();
        EXPECT_EQ(m_Main.m_bConfirmBoxOpen, c.asked ? 1 : 0) << c.interest;
        EXPECT_EQ(NewLines(before).empty(), c.asked) << c.interest;
        if (!c.asked) EXPECT_EQ(NewLines(before), (std::vector<std::u16string>{u"s18210"}));
        UI().Manager()->CloseMsgBox();
    }
    // Another question while one is open does nothing.
    m_Main.m_bConfirmBoxOpen = 1;
    // 9 is a mark that a new request would overwrite. Finding it afterwards shows that the pending
    // operation was not touched.
    m_pFinance->m_Pending.dwOperation = 9;
    m_pFinance->OnGetPrincipal();
    EXPECT_EQ(m_pFinance->m_Pending.dwOperation, 9u);
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
}

// The summary keeps its last lines shown; its scroll bar stands where the
// summary is, not at the top.
TEST_F(DomesticWindowsTest, TheFinanceScrollBarStandsAtTheSummarysFirstShownLine) {
    Open();
    ASSERT_NE(m_pFinance->m_pSummary, nullptr);
    ASSERT_NE(m_pFinance->m_pScroll, nullptr);
    m_pFinance->m_pSummary->m_byShowRows = 3;
    m_pFinance->m_pScroll->SetViewRange(3);
    // The principal details belong to the summary only with this flag set; together with the
    // principal they bring it to 10 lines.
    m_pFinance->m_bDataEnable = 1;
    m_pFinance->m_i64Principal = 1000;
    m_pFinance->RefreshUI();
    ASSERT_EQ(m_pFinance->m_pSummary->GetLineCount(), 10);
    EXPECT_EQ(m_pFinance->m_pSummary->m_wCurrentPos, 7);
    EXPECT_EQ(m_pFinance->m_pScroll->GetPosition(), 7);
}

// The calculator asks at most the smaller of the gold and the largest
// principal, and answers the finance office.
TEST_F(DomesticWindowsTest, TheDepositCalculatorStopsAtTheGoldOrTheLargestPrincipal) {
    Open();
    const std::vector<KDialogBase*> made =
        LoadLayoutText(UI().Manager(), R"(<Layout><Dialog Class="KOrvanCalculateDlg" Width="200" Height="200"/></Layout>)");
    ASSERT_EQ(made.size(), 1u);
    auto* calculator = dynamic_cast<KOrvanCalculatorBase*>(made[0]);
    ASSERT_NE(calculator, nullptr);
    // With 300000 gold the gold is the limit, and with 900000 it is the largest principal of
    // 500000.
    m_pFinance->m_i64MaxPrincipal = 500000;
    struct Case {
        int64_t gold;
        int32_t maximum;
    } const cases[] = {{300000, 300000}, {900000, 500000}};
    for (const Case& c : cases) {
        m_Main.m_nGold = c.gold;
        m_pFinance->OnDeposit();
        EXPECT_EQ(calculator->m_nMaxValue, c.maximum) << c.gold;
        // The calculator keeps its owner as an untyped pointer, so the address compared is that of
        // the KOrvanFinanceDlg object itself.
        EXPECT_EQ(calculator->m_pCallbackOwner, static_cast<void*>(m_pFinance));
    }
}

TEST_F(DomesticWindowsTest, ADepositGoesThroughTheCalculatorAndOneConfirmedRequest) {
    Open();
    m_pFinance->ShowWindow(eShow_Show, 0);
    SPopupCallbackData answer;
    answer.nNumber = 0;
    // The calculator's answer arrives as a pointer and a size. An amount of 0 ends here, before
    // any question is opened.
    m_pFinance->OnTakePrincipal(&answer, int32_t(sizeof(answer)));
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0) << "0: no question";
    answer.nNumber = 100;
    m_pFinance->OnTakePrincipal(&answer, int32_t(sizeof(answer)));
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 1);
    // The pending request is what the question carries to OnConfirm(): operation 0, the deposit,
    // and the amount.
    const SFinancePendingOperation carried = m_pFinance->m_Pending;
    EXPECT_EQ(carried.dwOperation, 0u);
    EXPECT_EQ(carried.nAmount, 100);
    Sent().Clear();
    SFinancePendingOperation copy = carried;
    // 4 is No and 8 is Yes. Both clear the open-question flag, but No leaves the office open, so
    // the same copy can be confirmed next.
    KOrvanFinanceDlg::OnConfirm(m_pFinance, 4, 0, &copy, int32_t(sizeof(copy)));
    EXPECT_EQ(m_Main.m_bConfirmBoxOpen, 0);
    EXPECT_TRUE(Sent().Sent().empty()) << "No sends nothing";
    EXPECT_FALSE(m_pFinance->IsHidden());
    KOrvanFinanceDlg::OnConfirm(m_pFinance, 8, 0, &copy, int32_t(sizeof(copy)));
    // Sub 12 carries the operation and the amount as four little-endian bytes each: 0 and 100. The
    // office hides as soon as the request is sent, without waiting for the reply.
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{2, 77, 12, {0, 0, 0, 0, 100, 0, 0, 0}}}));
    EXPECT_TRUE(m_pFinance->IsHidden());
    // An operation the window never asks is logged and sends nothing.
    Sent().Clear();
    // The operation comes out of the callback data, so it is checked again on confirming; 7 is
    // none of the known ones.
    copy.dwOperation = 7;
    KLogCapture log;
    KOrvanFinanceDlg::OnConfirm(m_pFinance, 8, 0, &copy, int32_t(sizeof(copy)));
    EXPECT_TRUE(Sent().Sent().empty());
    EXPECT_TRUE(log.Contains(u"KOrvanFinanceDlg::OnConfirm() eType ERROR"));
    // The server's success hides the office and ends function 5.
    m_pFinance->ShowWindow(eShow_Show, 0);
    // The list is emptied so that the one entry found below comes from this reply.
    m_Main.m_vecNpcFuncViewRequest.Resize(0);
    ASSERT_EQ(Dispatch(77, 15, SDomesticFinanceResult{0}), 0);
    EXPECT_TRUE(m_pFinance->IsHidden());
    ASSERT_EQ(m_Main.m_vecNpcFuncViewRequest.Count(), 1);
    EXPECT_EQ(m_Main.m_vecNpcFuncViewRequest[0], (KPlayerBase::SNpcFuncViewRequest{2, 5, 0}));
}

}  // namespace
