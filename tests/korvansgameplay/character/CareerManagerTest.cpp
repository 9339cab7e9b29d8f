// The career table: placeholders, extension rows, the tree, inheritance and
// the careers open to a race.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ExceptionHistoryCases.h"
#include "KThrowingLog.h"
#include "CharacterTableFixture.h"
#include "character/CareerManager.h"

namespace {

// Without a nameId the name string is 100 + id, so career 2 shows as "T102". Columns 6 to 10 each
// hold their own number, which lets a test see from the values which column was read. Column 19
// names string 77, which has to exist for the row to load.
std::string CareerRow(int id, int parent, int nameId = 0, const std::string& factor = "1.5") {
    WorldRow r(22, "0");
    r.Set(0, std::to_string(id)).Set(1, "c").Set(2, std::to_string(nameId ? nameId : 100 + id)).Set(3, std::to_string(parent));
    r.Set(6, "6").Set(9, "9").Set(7, "7").Set(8, "8").Set(10, "10").Set(11, factor).Set(12, "2.5").Set(16, "A").Set(18, "B");
    r.Set(19, "77");
    return r.Line();
}

std::vector<int> CareerIds(const KVector<SCAREERATTR*>& list) {
    std::vector<int> ids;
    for (SCAREERATTR* r : list) ids.push_back(r->wCareerID);
    return ids;
}

class CareerManagerTest : public CharacterTableTest {
protected:
    CCareerManager* Careers() { return CCareerManager::Instance(); }
    // Race 0's tree: 1 -> 2 -> 4, 1 -> 3 -> 5 (3 names its parent after it), race 1's base 8 alone.
    void WriteTree() {
        // Ids 6 and 7 are left out on purpose: the load fills such gaps, and id 0, with
        // placeholders.
        Write("RiriData/Common1/Career.KDat",
              "# careers\n" + CareerRow(1, 0) + CareerRow(2, 1) + CareerRow(3, 1) + CareerRow(4, 2) + CareerRow(5, 3) + CareerRow(8, 0));
    }
};

// A fault met by a lookup of a career outside the table (here in its log
// line) leaves the lookup in the exception history on its way out.
TEST_F(CareerManagerTest, AThrowingLookupIsRecordedInTheExceptionHistory) {
    WriteTree();
    ASSERT_EQ(Careers()->Init(), 0);
    SCareerBaseConst base;
    KThrowingLog fault(u"outside the table");
    // The last entry calls GetIntFactor but expects the name FactorRecord, so for that getter the
    // history names the shared lookup and not the caller.
    ExpectEachOperationRecorded({
        {u"CCareerManager::GetStrFactor", [&] { Careers()->GetStrFactor(40); }},
        {u"CCareerManager::GetSprFactor", [&] { Careers()->GetSprFactor(40); }},
        {u"CCareerManager::GetBaseConst", [&] { Careers()->GetBaseConst(base, 40); }},
        {u"CCareerManager::FactorRecord", [&] { Careers()->GetIntFactor(40); }},
    });
}

TEST_F(CareerManagerTest, PlaceholdersTreeAndInheritance) {
    WriteTree();
    ASSERT_EQ(Careers()->Init(), 0);
    // Ids 0 to 8 make nine entries, although the table has only six rows.
    ASSERT_EQ(Careers()->Count(), 9);
    EXPECT_EQ(Careers()->GetCareerName(0).View(), u"T1225");  // placeholders
    EXPECT_EQ(Careers()->GetCareerName(7).View(), u"T1225");
    EXPECT_EQ(Careers()->GetCareer(7)->pParent, nullptr);
    EXPECT_EQ(Careers()->GetCareerName(2).View(), u"T102");
    EXPECT_EQ(Careers()->GetCareerName(256 + 2).View(), u"T102");  // the low byte
    EXPECT_EQ(Careers()->GetCareerName(9).View(), u"No Such Career");
    EXPECT_EQ(CareerIds(Careers()->GetCareer(1)->vecChildren), (std::vector<int>{2, 3}));

    KVector<SCAREERATTR*> list;
    // The chain is found from 5 up through 3 to 1, but is listed from the base career down.
    ASSERT_EQ(Careers()->GetInheritCareerData(5, list), 1);
    EXPECT_EQ(CareerIds(list), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Careers()->GetInheritCareerData(40, list), 0);
    EXPECT_EQ(CareerIds(list), (std::vector<int>{1, 3, 5}));  // untouched
    struct SInherit {
        uint16_t career, other;
        int expected;
    };
    // The second career must lie on the first one's chain, itself included. 4 descends through 2,
    // so 3 does not count, and the unknown 40 does not even inherit from itself.
    for (const SInherit& c : {SInherit{5, 5, 1}, SInherit{5, 3, 1}, SInherit{5, 1, 1}, SInherit{5, 2, 0}, SInherit{4, 3, 0},
                              SInherit{40, 40, 0}})
        EXPECT_EQ(Careers()->IsInheritCareer(c.career, c.other), c.expected) << c.career << " " << c.other;

    EXPECT_FLOAT_EQ(Careers()->GetStrFactor(4), 1.5f);
    EXPECT_FLOAT_EQ(Careers()->GetConFactor(4), 2.5f);
    SCareerBaseConst base;
    ASSERT_EQ(Careers()->GetBaseConst(base, 4), 0);
    // The base values come in the order of columns 6, 9, 7, 8, 10, not in rising column order.
    EXPECT_EQ(std::vector<int>(base.awValue, base.awValue + 5), (std::vector<int>{6, 9, 7, 8, 10}));
    // A career the table lacks (a server value): 0 with a line, no fatal report.
    KLogCapture log;
    EXPECT_FLOAT_EQ(Careers()->GetStrFactor(200), 0.0f);
    EXPECT_FLOAT_EQ(Careers()->GetSprFactor(9), 0.0f);
    EXPECT_EQ(Careers()->GetBaseConst(base, 9), -1);
    // One line for each of the three failed lookups above, GetBaseConst included.
    EXPECT_EQ(log.Count(u"outside the table"), 3u);
}

TEST_F(CareerManagerTest, CareersByRaceFollowTheReleaseSwitchesAndTheCareerLevel) {
    WriteTree();
    ASSERT_EQ(Careers()->Init(), 0);
    KVector<SCAREERATTR*> list;
    EXPECT_EQ(Careers()->GetCareerByRace(0, list), 0);  // not released
    // Bits 0 and 1 release races 0 and 1; race 2 stays closed.
    Switches().Set(FO_RACEMASK, 0b11);
    struct SCase {
        int level;
        std::vector<int> careers;
    };
    // The level limits how deep the tree is walked, and each branch is finished before its
    // sibling: at level 2, career 4 comes right after its parent 2 and before 3.
    for (const SCase& c : {SCase{0, {1}}, SCase{1, {1, 2, 3}}, SCase{2, {1, 2, 4, 3, 5}}}) {
        Switches().Set(FO_SETCAREERLEVEL, c.level);
        ASSERT_EQ(Careers()->GetCareerByRace(0, list), 1);
        EXPECT_EQ(CareerIds(list), c.careers) << c.level;
    }
    // The level is still 2 from the last pass, so only the careers at that depth, 4 and 5, are
    // listed.
    ASSERT_EQ(Careers()->GetNextCareer(0, list), 1);
    EXPECT_EQ(CareerIds(list), (std::vector<int>{4, 5}));
    ASSERT_EQ(Careers()->GetCareerByRace(1, list), 1);
    EXPECT_EQ(CareerIds(list), (std::vector<int>{8}));
    // A refused race leaves the list alone, so it still holds race 1's career 8 for the checks in
    // the loop below.
    EXPECT_EQ(Careers()->GetCareerByRace(2, list), 0);
    EXPECT_EQ(Careers()->GetCareerByRace(5, list), 0);
    // Races outside 0-4 have no release bit, even with every bit of the mask
    // set: not released, the list left as it was.
    Switches().Set(FO_RACEMASK, -1);
    // 31 would find its bit set in a mask of -1, and shifting by -1, -5 or 32 is undefined for a
    // 32-bit value, so the range has to be checked before the mask.
    for (const int race : {-1, -5, 5, 31, 32}) {
        EXPECT_EQ(Careers()->GetCareerByRace(race, list), 0) << race;
        EXPECT_EQ(Careers()->GetNextCareer(race, list), 0) << race;
        EXPECT_EQ(CareerIds(list), (std::vector<int>{8})) << race;
    }
}

TEST_F(CareerManagerTest, TheRegionExtensionReplacesRowsAndRefusesUnknownCareers) {
    WriteTree();
    // The region number picks the extension file, here the one ending in _R3.
    Region().Set(3);
    Write("RiriData/Common1/CareerExt_R3.KDat", CareerRow(2, 1, 900, "4.0"));
    ASSERT_EQ(Careers()->Init(), 0);
    EXPECT_EQ(Careers()->GetCareerName(2).View(), u"T900");
    EXPECT_FLOAT_EQ(Careers()->GetStrFactor(2), 4.0f);
    // A factor is read whole, however many digits it is written with.
    Write("RiriData/Common1/CareerExt_R3.KDat", CareerRow(2, 1, 900, std::string(70, '0') + "4.25"));
    // Init is called again on the same manager and has to read the changed file anew. The factor
    // is 74 characters long, so a short fixed buffer would lose the 4.25 at its end.
    ASSERT_EQ(Careers()->Init(), 0);
    EXPECT_FLOAT_EQ(Careers()->GetStrFactor(2), 4.25f);
    // Career 6 has a placeholder but no row in the main table, and that is not enough for an
    // extension row to replace it.
    Write("RiriData/Common1/CareerExt_R3.KDat", CareerRow(2, 1) + CareerRow(6, 1));
    KLogCapture log;
    EXPECT_EQ(Careers()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CCareerManager::LoadCareerExtendData() unknown wCareerID=6")) << log.Dump();
    // A row with too many columns is logged with the count it has.
    Write("RiriData/Common1/CareerExt_R3.KDat", CareerRow(2, 1) + WorldRow(24).Line());
    KLogCapture wide;
    EXPECT_EQ(Careers()->Init(), -1);
    EXPECT_TRUE(wide.Contains(u"CCareerManager::LoadCareerExtendData() Column=24, Correct Column=22")) << wide.Dump();
}

TEST_F(CareerManagerTest, BadTablesFailTheLoad) {
    struct SCase {
        const char* name;
        std::string table;
        const char16_t* line;
    };
    // Ids must start above 0 and rise strictly, so a repeated 2 fails as well. Each case names the
    // log line it expects, which shows that the load failed for that reason and not another.
    const SCase cases[] = {
        {"first id 0", CareerRow(0, 0), u"CCareerManager::Init error wCareerID=0"},
        {"ids not rising", CareerRow(2, 0) + CareerRow(2, 0), u"CCareerManager::Init error wCareerID=2"},
        {"21 columns", WorldRow(21).Line(), u"CCareerManager::Init() Column=21, Correct Column=22"},
        {"25 columns", WorldRow(25).Line(), u"CCareerManager::Init() Column=25, Correct Column=22"},
        {"emitter target 2", CareerRow(1, 0).substr(0, 0) + [] {
             // The substr(0, 0) before this adds nothing; the table is this one row, with 2 in
             // column 17 as the refused emitter target.
             WorldRow r(22, "0");
             r.Set(0, "1").Set(2, "5").Set(17, "2").Set(19, "5");
             return r.Line();
         }(), u"CCareerManager::Init() nChangeEmitterTarget=2"},
        {"over-long line", CareerRow(1, 0) + OverLongLine(), u"longer than"},
    };
    for (const SCase& c : cases) {
        Write("RiriData/Common1/Career.KDat", c.table);
        KLogCapture log;
        EXPECT_EQ(Careers()->Init(), -1) << c.name;
        EXPECT_TRUE(log.Contains(c.line)) << c.name << log.Dump();
    }
    Write("RiriData/Common1/Career.KDat", CareerRow(1, 0));
    // The row itself is good and fails only because the string its column 19 names is now missing.
    MissingStrings().insert(77);
    KLogCapture log;
    EXPECT_EQ(Careers()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CCareerManager::GetParserToken A2 ID=77"));
}

}  // namespace
