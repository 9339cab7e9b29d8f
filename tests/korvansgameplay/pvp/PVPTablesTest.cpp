// The PvP prestige tables: the sample tree's load, the stage, title, totem
// and colour queries at and between their thresholds, the villain titles,
// and each loader failure with its log line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GameConfigTestTree.h"
#include "GameScopes.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "base/StringInfoManager.h"
#include "base/WorldTables.h"
#include "files/KSystemConfig.h"
#include "pvp/PVPManager.h"

namespace {

// These paths are relative to the root of the test tree: Write passes them to m_Tree.WriteText,
// and the missing-table check turns the last one into a full path with m_Tree.Path.
constexpr const char* kPrestigeFile = "RiriData/Common1/PVPPrestige.KDat";
constexpr const char* kColorFile = "RiriData/Common1/VillainColor.KDat";
constexpr const char* kAddFile = "RiriData/Common1/PVPAddPrestige.KDat";

// Takes the place of the string table while titles are loaded. Id 12 gives "T12", so an expected
// title shows which id column the loader read; 666 answers -1, which the bad-title cases use as an
// id that does not exist.
int Strings(int32_t id, KBasicString& out) {
    if (id == 666) return -1;
    out.sprintf(u"T%d", id);
    return 0;
}

// Three stages: positive 100, 1000, 5000; negative -100, -1000, -5000.
const std::string kPrestige =
    "# stages\n"
    "1\t100\t-100\t11\t21\tP1\tN1\n"
    "2\t1000\t-1000\t12\t22\tP2\tN2\n"
    "3\t5000\t-5000\t13\t23\tP3\tN3\n";
// A row holds an id, a threshold, then red, green and blue. There is no alpha column, yet the
// colours read back with alpha 255. The thresholds are the negative ones of kPrestige.
const std::string kColors = "1\t-100\t255\t160\t160\n2\t-1000\t255\t80\t80\n3\t-5000\t200\t0\t0\n";
// Twelve columns, the count the loader asks for; the eleven-column case below is this row without
// its last one.
const std::string kAdd = "1\t10\t5\t1\t2\t3\t4\t5\t6\t7\t8\t9\n";

class PVPTablesTest : public ::testing::Test {
protected:
    PVPTablesTest() {
        // The sample tree must be built before the three writes, because it brings its own
        // versions of these tables and would put them back over the ones written here.
        m_Tree.BuildSample(0, false, false);
        KSystemConfig::Instance()->Init();
        // The lookup outlives the fixture, so the previous one is kept and the destructor puts it
        // back. Otherwise a later test in the same process would still read titles as "T" and a
        // number.
        m_pPrevious = WorldTables::SetStringLookup(&Strings);
        Write(kPrestigeFile, kPrestige);
        Write(kColorFile, kColors);
        Write(kAddFile, kAdd);
    }
    ~PVPTablesTest() override { WorldTables::SetStringLookup(m_pPrevious); }
    void Write(const char* relative, const std::string& text) { m_Tree.WriteText(relative, text); }
    // Gives a manager freshly loaded from whatever tables are in the tree at the time of the call.
    // The flag is raised because the queries answer nothing while it is 0. The check is an EXPECT
    // since a fatal gtest assertion cannot be used in a function that returns a value.
    CPVPManager* Loaded() {
        CPVPManager* pvp = m_Singletons.Fresh<CPVPManager>();
        EXPECT_EQ(pvp->Init(), 0);
        pvp->m_bPVPFlag = 1;
        return pvp;
    }

    // Members are destroyed in reverse order, so the singletons go first, then the object system,
    // and the tree with its files last. Keep this order when adding a member.
    GameConfigTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    WorldTables::FStringLookup m_pPrevious = nullptr;
};

TEST_F(PVPTablesTest, TheSampleTreesTablesLoadWithTheirTitles) {
    m_Tree.BuildSample(0, false, false);  // the sample's own tables again
    // Real titles are wanted here, so the "T" lookup is taken away and the string manager is
    // loaded first. Init resolves the title ids while it reads the rows, so loading the strings
    // afterwards would be too late.
    WorldTables::SetStringLookup(nullptr);
    ASSERT_EQ(m_Singletons.Fresh<CStringInfoManager>()->Init(), 0);
    KLogCapture log;
    CPVPManager* pvp = m_Singletons.Fresh<CPVPManager>();
    ASSERT_EQ(pvp->Init(), 0) << log.Dump();
    pvp->m_bPVPFlag = 1;
    ASSERT_EQ(pvp->PositiveStages().size(), 3u);
    ASSERT_EQ(pvp->NameColors().size(), 3u);
    EXPECT_EQ(pvp->AddPrestige().size(), 1u);
    // The second argument picks the side: 1 reads the positive title of the stage, 0 the negative
    // one.
    EXPECT_EQ(pvp->GetPVPStagePrestigeTitleString(1, 1).View(), u"Brave");
    EXPECT_EQ(pvp->GetPVPStagePrestigeTitleString(3, 0).View(), u"Villain");
}

TEST_F(PVPTablesTest, StagesFollowTheThresholds) {
    CPVPManager* pvp = Loaded();
    struct Case {
        int32_t value, stage;
    };
    // Between the two first thresholds there is no stage; a threshold
    // belongs to its own stage (positive) or the next (negative, i >= 1).
    const Case cases[] = {{0, 0},     {99, 0},     {-99, 0},    {100, 1},    {999, 1},     {1000, 2},
                          {4999, 2},  {5000, 3},   {10000, 3},  {-100, 1},   {-101, 1},    {-999, 1},
                          {-1000, 2}, {-4999, 2},  {-5000, 3},  {-10000, 3}};
    // The stage carries no sign: 1000 and -1000 both give 2. A caller therefore has to pass the
    // side separately to the title and totem queries, as the lines below do.
    for (const Case& c : cases) EXPECT_EQ(pvp->GetPVPStagePrestige(c.value), c.stage) << c.value;

    // Titles and totems by stage and sign; a stage past the table gives its
    // last entry; stage 0 none.
    EXPECT_EQ(pvp->GetPVPStagePrestigeTitle(0, 1), nullptr);
    // Stage 2 is the second row, with title ids 12 and 22, so side 1 reads "T12" and side 0 "T22".
    // Totems are plain text from the table and do not pass through the string lookup. Stage 9 is
    // past the three rows and falls back to the third, "P3".
    EXPECT_EQ(pvp->GetPVPStagePrestigeTitle(2, 1)->View(), u"T12");
    EXPECT_EQ(pvp->GetPVPStagePrestigeTitle(2, 0)->View(), u"T22");
    EXPECT_EQ(pvp->GetPVPStagePrestigeTotem(1, 0)->View(), u"N1");
    EXPECT_EQ(pvp->GetPVPStagePrestigeTotem(9, 1)->View(), u"P3");
    EXPECT_TRUE(pvp->GetPVPStagePrestigeTitleString(0, 1).IsEmpty());

    // Name colours: above the first threshold none; the colour of the
    // range's upper threshold; below the last the last colour.
    EXPECT_EQ(pvp->CalcNameColor(0), nullptr);
    EXPECT_EQ(pvp->CalcNameColor(-99), nullptr);
    struct Colour {
        int32_t value;
        KColor colour;
    };
    // The four values are alpha, red, green, blue. -500 lies between -100 and -1000 and takes the
    // colour of -100; -4000 takes that of -1000; -9000 is past the last threshold, -5000, and
    // keeps its colour.
    const Colour colours[] = {{-100, {255, 255, 160, 160}},
                              {-500, {255, 255, 160, 160}},
                              {-1000, {255, 255, 80, 80}},
                              {-4000, {255, 255, 80, 80}},
                              {-9000, {255, 200, 0, 0}}};
    for (const Colour& c : colours) {
        const KColor* got = pvp->CalcNameColor(c.value);
        // This one is fatal because the next line dereferences the pointer.
        ASSERT_NE(got, nullptr) << c.value;
        EXPECT_EQ(*got, c.colour) << c.value;
    }
    // The form in memory: alpha, red, green, blue.
    uint8_t bytes[4];
    // Copying the raw bytes pins the layout of KColor. The comparisons above would still pass if
    // its fields were reordered together with its constructor.
    std::memcpy(bytes, pvp->CalcNameColor(-9000), 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{255, 200, 0, 0}));

    // With the switch off every query answers nothing.
    pvp->m_bPVPFlag = 0;
    // The same tables gave stage 3 for 5000 and a colour for -9000 a few lines above, so the flag
    // alone decides these answers.
    EXPECT_EQ(pvp->GetPVPStagePrestige(5000), 0);
    EXPECT_EQ(pvp->GetPVPStagePrestigeTitle(1, 1), nullptr);
    EXPECT_EQ(pvp->GetPVPStagePrestigeTotem(1, 1), nullptr);
    EXPECT_EQ(pvp->CalcNameColor(-9000), nullptr);
    EXPECT_EQ(pvp->GetBillboardPage(0, 1), nullptr);
}

// Destroy takes the tables, the billboard rows and the object: a later
// Instance is a new, empty manager.
TEST_F(PVPTablesTest, DestroyingTheManagerLeavesALaterInstanceEmpty) {
    CPVPManager* pvp = Loaded();
    // Shows that there is something to take away; without it the empty tables checked later would
    // prove nothing about Destroy.
    ASSERT_FALSE(pvp->PositiveStages().empty());
    ASSERT_NE(pvp->GetBillboardPage(0, 1), nullptr);
    // The pointer dangles after this call, so the rest of the test works through a new Instance.
    pvp->Destroy();
    EXPECT_FALSE(CPVPManager::Exists());
    CPVPManager* fresh = CPVPManager::Instance();
    // With the flag at 0 GetBillboardPage gives null even when rows exist. Raising it makes the
    // null checks below speak about the rows.
    fresh->m_bPVPFlag = 1;
    EXPECT_TRUE(fresh->PositiveStages().empty());
    EXPECT_TRUE(fresh->NegativeStages().empty());
    EXPECT_TRUE(fresh->NameColors().empty());
    EXPECT_TRUE(fresh->AddPrestige().empty());
    EXPECT_EQ(fresh->GetBillboardPage(0, 1), nullptr);
    EXPECT_EQ(fresh->GetBillboardPage(0, 0), nullptr);
    // This instance came from Instance and not from m_Singletons, so the test destroys it itself.
    fresh->Destroy();
    EXPECT_FALSE(CPVPManager::Exists());
}

TEST_F(PVPTablesTest, VillainTitlesGoByFiveSteps) {
    struct Case {
        int32_t value, result;
        uint16_t id;
        uint8_t level;
    };
    // In the rows with a result the id is 12800 plus the level, and the level rises by 25 from one
    // step to the next. A step keeps its lower bound: -5000 and -4001 both give level 150, while
    // -5001 drops to 125. From -1000 upwards there is no title.
    const Case cases[] = {{-5001, 1, 12925, 125}, {-5000, 1, 12950, 150}, {-4001, 1, 12950, 150},
                          {-3500, 1, 12975, 175}, {-2500, 1, 13000, 200}, {-1001, 1, 13025, 225},
                          {-1000, 0, 0, 0},       {0, 0, 0, 0},           {3000, 0, 0, 0},
                          // read as signed 16 bits: 0xE000 is -8192
                          {0xE000, 1, 12925, 125}};
    for (const Case& c : cases) {
        uint8_t title[4] = {0xAA, 0, 0, 0};
        EXPECT_EQ(CPVPManager::GetEvilTitle(c.value, title), c.result) << c.value;
        EXPECT_EQ(title[0], 0xAA) << "byte 0 is the caller's";
        // The id is stored low byte first in bytes 1 and 2, the level in byte 3. 12925 is 0x327D,
        // so byte 1 holds 0x7D and byte 2 holds 0x32.
        EXPECT_EQ(uint16_t(title[1] | title[2] << 8), c.id) << c.value;
        EXPECT_EQ(title[3], c.level) << c.value;
    }
}

TEST_F(PVPTablesTest, ABadTableFailsTheLoadWithItsLine) {
    struct Case {
        const char* why;
        const char* file;
        std::string text;
        const char16_t* line;
    };
    // Each text is a whole file that replaces one of the three tables. The title cases rely on id
    // 666 being refused by Strings. The overlong addition line has 5 characters before its 1100
    // digits, 1105 in all, more than the 1023 its log line reports as read.
    const Case cases[] = {
        {"six columns", kPrestigeFile, "1\t100\t-100\t11\t21\tP1\n", u"PVPPrestige nIndex=6, Correct Column=7"},
        {"eight columns", kPrestigeFile, "1\t100\t-100\t11\t21\tP1\tN1\tX\n", u"PVPPrestige nIndex=8, Correct Column=7"},
        {"an empty threshold", kPrestigeFile, "1\t\t-100\t11\t21\tP1\tN1\n", u"szstrParserData[0].isempty"},
        {"two equal thresholds", kPrestigeFile, "1\t100\t-100\t11\t21\tP1\tN1\n2\t100\t-200\t12\t22\tP2\tN2\n",
         u"nPVPPrestigeTmp=100 Order"},
        {"a first threshold of -1", kPrestigeFile, "1\t-1\t-100\t11\t21\tP1\tN1\n", u"nPVPPrestigeTmp=-1 Order"},
        {"an unknown positive title", kPrestigeFile, "1\t100\t-100\t666\t21\tP1\tN1\n", u"CPVPManager::Init B2"},
        {"an unknown negative title", kPrestigeFile, "1\t100\t-100\t11\t666\tP1\tN1\n", u"CPVPManager::Init B1"},
        {"a colour of four columns", kColorFile, "1\t-100\t255\t160\n", u"VillainColor nIndex=4, Correct Column=5"},
        {"an empty colour threshold", kColorFile, "1\t\t255\t160\t160\n", u"VillainColor szstrParserData[0].isempty"},
        {"an addition of eleven columns", kAddFile, "1\t10\t5\t1\t2\t3\t4\t5\t6\t7\t8\n",
         u"AddPrestige nIndex=11, Correct Column=12"},
        {"an addition line past its buffer", kAddFile, "1\t10\t" + std::string(1100, '5') + "\n",
         u"wszBuff is too short 136, nReadLen = 1023"},
    };
    for (const Case& c : cases) {
        // All three tables are put back first, so that the file written last is the only bad one
        // and an earlier case cannot be the reason for a failure.
        Write(kPrestigeFile, kPrestige);
        Write(kColorFile, kColors);
        Write(kAddFile, kAdd);
        Write(c.file, c.text);
        // A new capture for every case, so a line logged by an earlier one cannot satisfy the
        // check.
        KLogCapture log;
        EXPECT_EQ(m_Singletons.Fresh<CPVPManager>()->Init(), -1) << c.why;
        EXPECT_TRUE(log.Contains(c.line)) << c.why << log.Dump();
    }
    // A missing table fails too.
    Write(kPrestigeFile, kPrestige);
    // The other two tables are in order at this point, which leaves the absent file as the reason
    // for the -1. The log line has to name it.
    std::filesystem::remove(m_Tree.Path(kAddFile));
    KLogCapture log;
    EXPECT_EQ(m_Singletons.Fresh<CPVPManager>()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"PVPAddPrestige.KDat")) << log.Dump();
}

}  // namespace
