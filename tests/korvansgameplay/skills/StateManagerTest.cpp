// The state table: durations, tips, function parameters, translation in
// step, extension rows and the row and order checks.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "SkillTableFixture.h"
#include "character/BoneNameListManager.h"
#include "skills/StateManager.h"

namespace {

// Each test writes a state table and its translation as text files, runs Init on the shared state
// manager, then checks the records it holds and the lines it logs. StateRow supplies a row that
// loads without error, so a test sets just the columns it is about, and StateTrans supplies the
// translation line that goes with it. The files must be written before Init, and a test may
// rewrite them and call Init again on the same manager. Failing loads are checked by return code,
// by message text and often by log level.
SkillRow StateRow(int id) {
    SkillRow r(115, "0");
    r.Set(0, std::to_string(id)).Set(10, "UI.ICON").Set(11, "30").Set(82, "1");
    for (int c = 87; c <= 91; ++c) r.Set(c, "NONE");
    r.Set(107, "-1").Set(108, "-1").Set(109, "1").Set(111, "TRUE").Set(113, "1");
    return r;
}

// The tab separates the id column from the memo; the comma lies inside the memo, where
// ParseTipString later splits title from body. StateTrans(1) gives "1", a tab, then "Title,Body".
std::string StateTrans(int id, const std::string& memo = "Title,Body") { return std::to_string(id) + "\t" + memo + "\n"; }

// The file tree and the region switches the tests use come from the base fixture; this class adds
// only the writing of the two state files and access to the manager.
class StateManagerTest : public SkillTableTest {
protected:
    // An empty 'trans' asks for one default line per row, with ids taken from column 0 so that
    // both files stay in step. A test that wants a mismatch, a short file or an empty memo must
    // therefore pass its own non-empty text.
    void WriteStates(const std::vector<SkillRow>& rows, std::string trans = "") {
        if (trans.empty())
            for (const SkillRow& r : rows) trans += StateTrans(std::stoi(r.cols[0]));
        Write("RiriData/Common2/State.KDat", "# states\n" + SkillLines(rows));
        WriteTrans("State", "# memos\n" + trans);
    }
    CStateManager* States() { return CStateManager::Instance(); }
};

// Columns left at "0" give no attribute: of the columns set here just 22, 34 and 80 become
// entries, in column order, each with the kind its column stands for. Column 94 fills either the
// text list or the float list, depending on the row.
TEST_F(StateManagerTest, ColumnsReadIntoTheRecord) {
    WriteStates({StateRow(1)
                     .Set(2, "7").Set(3, "25").Set(4, "1").Set(6, "2").Set(12, "3")
                     .Set(22, "10").Set(34, "-4").Set(80, "9")
                     .Set(87, "FX.A,128").Set(88, "FX.B").Set(93, "3").Set(94, "WOLF,FAST")
                     .Set(95, "12").Set(96, "16").Set(99, "1,2,3").Set(100, "2,0,5").Set(103, "1")
                     .Set(112, "48"),
                 StateRow(2).Set(94, "0.5,1.5").Set(100, "0,4,5")});
    ASSERT_EQ(States()->Init(), 0);
    SStateData* s = States()->GetStateData(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->wGroupID, 7);
    EXPECT_EQ(s->wStateKind, 25);
    EXPECT_TRUE(s->bExclusive);
    EXPECT_EQ(s->nContinueTime, 30);
    ASSERT_EQ(s->vecAttr.Count(), 3);
    EXPECT_EQ(s->vecAttr[0].nKind, 2);   // column 22
    EXPECT_EQ(s->vecAttr[0].nValue, 10);
    EXPECT_EQ(s->vecAttr[1].nKind, 0);   // column 34
    EXPECT_EQ(s->vecAttr[1].nValue, -4);
    EXPECT_EQ(s->vecAttr[2].nKind, 92);  // column 80
    EXPECT_EQ(s->oEffect[0].Count(), 1);
    EXPECT_EQ(s->oEffect[1].Count(), 0);  // a pack that does not parse stays empty
    ASSERT_EQ(s->vecParamText.Count(), 2);
    EXPECT_EQ(s->vecParamText[1]->View(), u"FAST");
    EXPECT_EQ(s->wTurnID, 12);
    EXPECT_EQ(s->vecFuncParam.Count(), 3);
    // A first value of at least 1 keeps the whole list, its zeros too.
    ASSERT_EQ(s->vecFuncParam2.Count(), 3);
    EXPECT_EQ(s->vecFuncParam2[0], 2);
    EXPECT_EQ(s->vecFuncParam2[1], 0);
    EXPECT_EQ(s->vecFuncParam2[2], 5);
    EXPECT_EQ(s->vecFuncParam2.Count(), 3);
    // Column 112 is in hours while the record holds seconds: 48 becomes 172800.
    EXPECT_EQ(s->nMaxPileTime, 48 * 3600);
    EXPECT_TRUE(s->bShowOnTeam);
    EXPECT_EQ(s->nCol107, -1);
    SStateData* t = States()->GetStateData(2);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->vecParamFloat.Count(), 2);
    EXPECT_FLOAT_EQ(t->vecParamFloat[1], 1.5f);
    EXPECT_EQ(t->vecFuncParam2.Count(), 0);  // a first value below 1 empties it
    EXPECT_EQ(States()->GetStateData(3), nullptr);
}

// The parts are seconds, minutes, hours and days, read from the last one backwards. "1,30" is 1 *
// 60 + 30 = 90 and "2,0,0,0" is 2 * 86400 = 172800; a fifth part has no unit and fails the row.
// "30000,0,0,0" would be 2592000000, above INT32_MAX, so it is held at the bound and the load
// still succeeds.
TEST_F(StateManagerTest, DurationsCountFromTheRight) {
    const struct {
        const char* text;
        int seconds;  // -1: the row fails
        // Beyond 32 bits of seconds: kept at the bound, not wrapped.
    } cases[] = {{"1,30", 90}, {"2,0,0,0", 172800}, {"1,0,0", 3600},
                 {"45", 45},   {"1,1,1,1,1", -1},   {"30000,0,0,0", INT32_MAX}};
    for (const auto& c : cases) {
        WriteStates({StateRow(1).Set(11, c.text)});
        // A new capture for each case keeps a message logged by an earlier case from satisfying
        // this one.
        KLogCapture log;
        const int rc = States()->Init();
        if (c.seconds < 0) {
            EXPECT_EQ(rc, -1) << c.text;
            EXPECT_TRUE(log.Contains(u"state[1]'s ContinueTime field format error! params > 4! please check state.dat!"));
        } else {
            ASSERT_EQ(rc, 0) << c.text << log.Dump();
            EXPECT_EQ(States()->GetStateData(1)->nContinueTime, c.seconds) << c.text;
            const bool bound = c.seconds == INT32_MAX;
            // The warning must appear for the clamped case alone; -1 is the result expected when
            // no such line was logged.
            EXPECT_EQ(LevelOf(log, u"state[1]'s ContinueTime is beyond 32 bits of seconds"), bound ? LOG_WARNING : -1)
                << c.text << log.Dump();
        }
    }
    // The longest stacked duration counts hours; too many hours keep the bound too.
    WriteStates({StateRow(1).Set(112, "600000")});
    // 600000 hours are 2160000000 seconds, just past the bound; the largest whole number of hours
    // that fits is 596523.
    KLogCapture log;
    ASSERT_EQ(States()->Init(), 0) << log.Dump();
    EXPECT_EQ(States()->GetStateData(1)->nMaxPileTime, INT32_MAX);
    EXPECT_TRUE(log.Contains(u"state[1]'s MaxPileTime is beyond 32 bits of seconds; kept at 2147483647\n"))
        << log.Dump();
}

// Every case spoils one thing and leaves the rest loadable, so the expected message can be tied to
// that fault. An empty 'trans' gets matching lines from WriteStates; the last three cases pass
// their own to break the id, the column count or the number of lines.
TEST_F(StateManagerTest, BadRowsFailInitWithTheirText) {
    const struct {
        const char* name;
        std::vector<SkillRow> rows;
        std::string trans;
        const char16_t* text;
    } cases[] = {
        {"few columns", {StateRow(1).Cut(114)}, "", u"CStateManager::Init() Field Count=114, Max=115"},
        {"first id 0", {StateRow(0)}, "", u"CStateManager::Init() error wStateID=0"},
        {"falling ids", {StateRow(2), StateRow(1)}, "", u"CStateManager::Init() error wStateID=1"},
        {"function 16", {StateRow(1).Set(96, "16").Set(99, "1,2")}, "",
         u"CStateManager::GetParserToken StateFuncType 參數欄位數不對 Require[3] nTokenCount[2]!"},
        {"translation id", {StateRow(1)}, StateTrans(2), u"pState->wStateID[1] != LoadStateMultiLangDataID[2]"},
        {"translation columns", {StateRow(1)}, "1\n", u"CStateManager::Init() Field Count=1, STATEMULTILANGCOLSIZE=2"},
        {"translation short", {StateRow(1), StateRow(2)}, StateTrans(1), u"ends before"},
    };
    for (const auto& c : cases) {
        WriteStates(c.rows, c.trans);
        KLogCapture log;
        EXPECT_EQ(States()->Init(), -1) << c.name;
        EXPECT_TRUE(log.Contains(c.text)) << c.name << log.Dump();
        // Every load fault of the state table is an ERROR line.
        EXPECT_EQ(LevelOf(log, c.text), LOG_ERROR) << c.name << log.Dump();
    }
}

// Translation lines are paired with states by position, and the id is only a check on that
// pairing. With tolerance on, state 2 takes the memo of the line numbered 9; with it off, the same
// files fail the load.
TEST_F(StateManagerTest, TranslationToleranceAndExtensionRows) {
    WriteStates({StateRow(1), StateRow(2)}, StateTrans(1) + StateTrans(9, "Other,memo"));
    KSystemConfig::Instance()->m_bTolerateLangMismatch = 1;
    ASSERT_EQ(States()->Init(), 0);
    EXPECT_EQ(States()->GetStateData(2)->strSkillMemo.View(), u"Other,memo");
    // The flag sits on a shared configuration object, so it must be cleared here or the mismatch
    // below would be accepted again.
    KSystemConfig::Instance()->m_bTolerateLangMismatch = 0;

    // The extension gives state 2 a duration of "1,0", 60 seconds against the base row's 30. It is
    // already on disk during the failing load that follows, but takes effect only once the
    // translation is back in step.
    Write("RiriData/Common2/StateExt_R0.KDat", "# ext\n" + StateRow(2).Set(11, "1,0").Line());
    {
        // The mismatch fails without tolerance, naming the discarded record.
        KLogCapture mismatch;
        ASSERT_EQ(States()->Init(), -1);
        EXPECT_TRUE(mismatch.Contains(u"pState->wStateID[2] != LoadStateMultiLangDataID[9]\n")) << mismatch.Dump();
        EXPECT_TRUE(mismatch.Contains(u"CStateManager::Init() GetParserToken wStateID=2\n")) << mismatch.Dump();
        // State 2 was loaded by the first Init, so a null here also shows that a new Init doesn't
        // leave the former record in place.
        EXPECT_EQ(States()->GetStateData(2), nullptr);
    }
    WriteStates({StateRow(1), StateRow(2)});
    ASSERT_EQ(States()->Init(), 0);
    EXPECT_EQ(States()->GetStateData(2)->nContinueTime, 60);
    // An extension row can only change a state the base table already has; id 3 is not there, so
    // the load fails.
    Write("RiriData/Common2/StateExt_R0.KDat", StateRow(3).Line());
    KLogCapture log;
    EXPECT_EQ(States()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CStateManager::LoadStateExtendData() GetParserToken wStateID=3"));
    const struct {
        const char* name;
        std::vector<SkillRow> rows;
        const char16_t* text;
    } cases[] = {
        {"few columns", {StateRow(1).Cut(114)}, u"CStateManager::LoadStateExtendData() Field Count=114, Max=115\n"},
        {"falling ids", {StateRow(2), StateRow(1)}, u"CStateManager::LoadStateExtendData() error wStateID=1\n"},
    };
    // The base table still holds states 1 and 2, so both ids are known and only the column count
    // or the order can be what is refused.
    for (const auto& c : cases) {
        Write("RiriData/Common2/StateExt_R0.KDat", SkillLines(c.rows));
        KLogCapture refused;
        EXPECT_EQ(States()->Init(), -1) << c.name;
        EXPECT_TRUE(refused.Contains(c.text)) << c.name << refused.Dump();
        EXPECT_EQ(LevelOf(refused, c.text), LOG_ERROR) << c.name << refused.Dump();
    }
}

// Unlike a translation mismatch, which discards its record, an order error is found with the
// record already stored. A return of -1 therefore doesn't mean that the table is empty.
TEST_F(StateManagerTest, FallingIdsKeepTheRecordThatBrokeTheOrder) {
    WriteStates({StateRow(2), StateRow(1)});
    KLogCapture log;
    EXPECT_EQ(States()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CStateManager::Init() error wStateID=1\n")) << log.Dump();
    EXPECT_NE(States()->GetStateData(1), nullptr);
    EXPECT_NE(States()->GetStateData(2), nullptr);
}

// Only the first comma divides, so the body of state 1 keeps its own comma. A memo without a comma
// serves as both title and body, and an empty memo gives the title "T15608" with an empty body.
// All of these return 0; a short memo is logged, not refused.
TEST_F(StateManagerTest, TipStringsSplitAtTheFirstComma) {
    WriteStates({StateRow(1), StateRow(2), StateRow(3)},
                StateTrans(1, "Guard,Blocks blows, twice.") + StateTrans(2, "Plain") + "3\t\n");
    ASSERT_EQ(States()->Init(), 0);
    KBasicString* tip = nullptr;
    // The number after "TalentID=" is the state's id here, as the cases below show.
    const char16_t* kParts = u"CStateManager::ParseTipString() strSkillMemo Child Column Number Wrong!! TalentID=";
    {
        KLogCapture log;
        ASSERT_EQ(States()->ParseTipString(States()->GetStateData(1), tip), 0);
        EXPECT_EQ(tip[0].View(), u"Guard");
        EXPECT_EQ(tip[1].View(), u"Blocks blows, twice.");
        EXPECT_FALSE(log.Contains(kParts)) << log.Dump();
    }
    // Fewer than two parts: noted at DEBUG level with the id, the count and 2.
    const struct {
        uint32_t id;
        const char16_t* first;
        const char16_t* second;
        const char16_t* line;
    } cases[] = {
        {2, u"Plain", u"Plain", u"TalentID=2, nTokenCount = 1, MAX=2\n"},
        {3, u"T15608", u"", u"TalentID=3, nTokenCount = 0, MAX=2\n"},
    };
    for (const auto& c : cases) {
        KLogCapture log;
        ASSERT_EQ(States()->ParseTipString(States()->GetStateData(c.id), tip), 0);
        EXPECT_EQ(tip[0].View(), c.first);
        EXPECT_EQ(tip[1].View(), c.second);
        EXPECT_EQ(log.Count(kParts), 1u) << c.id << log.Dump();
        EXPECT_TRUE(log.Contains(c.line)) << c.id << log.Dump();
        // Equal counts mean that the note is at DEBUG level and that no other DEBUG line was
        // logged during the call.
        EXPECT_EQ(log.CountAtLevel(LOG_DEBUG), log.Count(kParts)) << c.id << log.Dump();
    }
}

// Both files define state 1 and differ in column 2, so the group read back, 8 or 4, tells which
// file was used. The switch is set before each Init, which picks the file anew every time.
TEST_F(StateManagerTest, RegionalTableTakesThePlainOnesPlaceAndMissingFilesAreNamed) {
    WriteStates({StateRow(1).Set(2, "4")});
    Write("RiriData/Common2/State_R3.KDat", "# regional states\n" + StateRow(1).Set(2, "8").Line());
    // BASETABLEREGION 3 reads the regional form; 0 the plain file.
    const struct {
        int32_t baseRegion;
        int group;
    } reads[] = {{3, 8}, {0, 4}};
    for (const auto& r : reads) {
        m_Switches.Set(FO_BASETABLEREGION, r.baseRegion);
        ASSERT_EQ(States()->Init(), 0) << r.baseRegion;
        ASSERT_NE(States()->GetStateData(1), nullptr) << r.baseRegion;
        EXPECT_EQ(States()->GetStateData(1)->wGroupID, r.group) << r.baseRegion;
    }
    // Both forms are removed, so neither region setting has a table left to open, and each message
    // must name the region form it looked for.
    std::filesystem::remove(m_Tree.Path("RiriData/Common2/State_R3.KDat"));
    std::filesystem::remove(m_Tree.Path("RiriData/Common2/State.KDat"));
    const struct {
        int32_t baseRegion;
        const char16_t* text;
    } missing[] = {{0, u"CStateManager::Init() Open State.KDat error\n"},
                   {3, u"CStateManager::Init() Open State.KDat  Region=3  error\n"}};
    for (const auto& m : missing) {
        m_Switches.Set(FO_BASETABLEREGION, m.baseRegion);
        KLogCapture log;
        EXPECT_EQ(States()->Init(), -1) << m.baseRegion;
        EXPECT_EQ(LevelOf(log, m.text), LOG_ERROR) << log.Dump();
    }
    // A table without its translation names the translation it lacks.
    m_Switches.Set(FO_BASETABLEREGION, 0);
    WriteStates({StateRow(1)});
    // WriteStates has just put the plain table and its translation back; removing the translation
    // alone makes it the one file Init can't open.
    std::filesystem::remove(m_Tree.Path("RiriData/Common2/MultiLangData_Common/R0/L0/State_R0_L0.KDat"));
    KLogCapture log;
    EXPECT_EQ(States()->Init(), -1);
    EXPECT_TRUE(log.Contains(u"CStateManager::Init() Open ..\\RiriData\\Common2\\MultiLangData_Common\\R0\\L0\\"
                             u"State_R0_L0.KDat error\n"))
        << log.Dump();
}

}  // namespace
