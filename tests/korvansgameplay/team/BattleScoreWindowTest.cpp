// The score window's columns, sort keys, filters and header clicks: what
// each score type shows, a stable sort (the name by its length), the
// scroll range of a side filter, and a header cell clicked twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../chat/ChatLinesSupport.h"
#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "WindowTestSupport.h"
#include "pawn/KPlayerBase.h"
#include "team/BattleGroundMessages.h"
#include "team/KOrvanBattleGroundScoreDlg.h"
#include "base/FunctionBarHooks.h"
#include "base/MapRecords.h"

namespace {

using Cell = KOrvanBattleGroundScoreDlg::ECell;

class ScoreWindowPlayer : public KPlayerBase {
public:
    ScoreWindowPlayer() { m_bDestroyed = 0; }
    ~ScoreWindowPlayer() noexcept(false) override { m_bDestroyed = 1; }
};

class BattleScoreWindowTest : public GameTestFixture {
protected:
    BattleScoreWindowTest() {
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pScore = dynamic_cast<KOrvanBattleGroundScoreDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBattleGroundScoreDlg", 0, 0, 500, 400, 2, 0, 1));
        m_Player.m_nCampMask = 1;
        m_pPrevious = KPlayerBase::s_pMainPlayer;
        KPlayerBase::s_pMainPlayer = &m_Player;
    }
    ~BattleScoreWindowTest() noexcept override {
        KPlayerBase::s_pMainPlayer = m_pPrevious;
        m_Player.m_bDestroyed = 1;
    }
    static SBattleScoreEntry Entry(uint8_t side, const std::u16string& name, uint16_t v1 = 0, uint16_t place = 0) {
        SBattleScoreEntry e;
        e.bySide = side;
        e.strName = name;
        e.wValue1 = v1;
        e.wPlace = place;
        return e;
    }
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> out;
        for (const SBattleScoreRow& row : m_pScore->m_vecScore) out.emplace_back(row.strName.View());
        return out;
    }

    ScoreWindowPlayer m_Player;
    KPlayerBase* m_pPrevious = nullptr;
    KOrvanBattleGroundScoreDlg* m_pScore = nullptr;
};

// Header cell k - 4 of key k: what it sorts by for each score type.
TEST_F(BattleScoreWindowTest, SortKeysFollowTheColumnsOfTheScoreType) {
    struct Case {
        uint8_t type;
        size_t cell;
        Cell sorts;
    } const cases[] = {
        {1, 3, Cell::eCellValue6}, {1, 4, Cell::eCellPlace},  {3, 3, Cell::eCellValue3}, {3, 5, Cell::eCellValue6},
        {3, 6, Cell::eCellPlace},  {2, 3, Cell::eCellValue5}, {0, 5, Cell::eCellValue5}, {12, 0, Cell::eCellName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type) * 10 + int(c.cell));
        const std::vector<Cell> columns = KOrvanBattleGroundScoreDlg::Columns(c.type);
        ASSERT_LT(c.cell, columns.size());
        EXPECT_EQ(columns[c.cell], c.sorts);
        EXPECT_EQ(KOrvanBattleGroundScoreDlg::HeaderStrings(c.type).size(), columns.size());
    }
    EXPECT_TRUE(KOrvanBattleGroundScoreDlg::Columns(4).empty());
    EXPECT_TRUE(KOrvanBattleGroundScoreDlg::Columns(14).empty());
}

// Ascending and stable; the name by its length; a key past the cells only
// stored.
TEST_F(BattleScoreWindowTest, SortingIsStableAndNamesGoByLength) {
    ASSERT_NE(m_pScore, nullptr);
    m_pScore->SetScoreType(2);
    for (const SBattleScoreEntry& e : {Entry(0, u"Cc", 5), Entry(0, u"A", 3), Entry(1, u"Bbbb", 5), Entry(1, u"D", 3)})
        m_pScore->AddScore(e);
    m_pScore->Sort(5);  // value 1
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"D", u"Cc", u"Bbbb"}));
    m_pScore->Sort(4);  // the name's length; equal lengths keep their order
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"D", u"Cc", u"Bbbb"}));
    m_pScore->Sort(10);  // past type 2's five cells
    EXPECT_EQ(m_pScore->m_bySortColumn, 10);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"D", u"Cc", u"Bbbb"}));
    // An entry of side 2 is no row.
    m_pScore->AddScore(Entry(2, u"X"));
    EXPECT_EQ(m_pScore->m_vecScore.size(), 4u);
}

// Filter 2 of 30 rows whose last 15 are the other side's: 15 less a page.
TEST_F(BattleScoreWindowTest, FilteredRowsAndTheirScrollRange) {
    ASSERT_NE(m_pScore, nullptr);
    m_pScore->SetScoreType(0);
    for (int i = 0; i < 30; ++i)
        m_pScore->AddScore(Entry(i < 15 ? 0 : 1, u"p" + std::u16string(1, char16_t(u'a' + i % 26)), uint16_t(i)));
    struct Case {
        uint8_t filter;
        int32_t reverse;
        size_t rows;
        uint32_t first;
        int32_t range;
    } const cases[] = {{0, 0, 30, 0, 18}, {1, 0, 15, 0, 3}, {2, 0, 15, 15, 3}, {2, 1, 15, 29, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.filter) * 10 + c.reverse);
        m_pScore->m_byFilter = c.filter;
        m_pScore->m_bReverse = c.reverse;
        const std::vector<uint32_t> rows = m_pScore->FilteredRows();
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.front(), c.first);
        EXPECT_EQ(m_pScore->ScrollRange(), c.range);
    }
    // Camp mask 2: the own side is side 1.
    m_Player.m_nCampMask = 2;
    m_pScore->m_byFilter = 1;
    m_pScore->m_bReverse = 0;
    EXPECT_EQ(m_pScore->FilteredRows().front(), 15u);
}

// The same header cell twice flips the order without sorting again; the
// mark follows on the next tick.
TEST_F(BattleScoreWindowTest, HeaderClicksSortThenFlip) {
    ASSERT_NE(m_pScore, nullptr);
    m_pScore->SetScoreType(2);
    for (const SBattleScoreEntry& e : {Entry(0, u"B", 2), Entry(0, u"A", 1), Entry(0, u"C", 2)}) m_pScore->AddScore(e);
    m_pScore->ColumnClickCallback(1);  // value 1
    EXPECT_EQ(m_pScore->m_bySortColumn, 5);
    EXPECT_EQ(m_pScore->m_bReverse, 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B", u"C"}));
    EXPECT_EQ(m_pScore->m_nClickedColumn, 1);
    m_pScore->TickWindow(nullptr, 0.0);
    EXPECT_EQ(m_pScore->m_nClickedColumn, -1);
    ASSERT_EQ(m_pScore->m_vecHeaderText.size(), 5u);
    EXPECT_TRUE(m_pScore->m_vecHeaderText[1].View().ends_with(u"▲"));
    m_pScore->ColumnClickCallback(1);
    EXPECT_EQ(m_pScore->m_bReverse, 1);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"A", u"B", u"C"}));  // not sorted again
    EXPECT_EQ(m_pScore->FilteredRows(), (std::vector<uint32_t>{2, 1, 0}));
    m_pScore->TickWindow(nullptr, 0.0);
    EXPECT_TRUE(m_pScore->m_vecHeaderText[1].View().ends_with(u"▼"));
}

// The exit: after the end at once (29/51); a filter button's click.
TEST_F(BattleScoreWindowTest, ExitAfterTheEndLeavesAtOnce) {
    ASSERT_NE(m_pScore, nullptr);
    m_pScore->SetBattleFinish(1);
    Sent().Clear();
    m_pScore->OnCommand(1, 13);
    EXPECT_EQ(Sent().Sent(), (std::vector<SSentGameMessage>{{3, 29, 51, {0, 0, 0, 0}}}));
    m_pScore->OnCommand(1, 2);
    EXPECT_EQ(m_pScore->m_byFilter, 2);
}

// The battle clock's engine time, status total and the passed times the
// status window was given, as the clock test sets and reads them.
struct SClockWorld {
    static inline double s_dNow = 0.0;
    static inline double s_dTotal = 0.0;
    static inline std::vector<double> s_vecGiven;
};

class BattleScoreClockTest : public BattleScoreWindowTest {
protected:
    BattleScoreClockTest()
        : m_pPrevNow(KOrvanBattleGroundScoreDlg::s_pfnNow),
          m_pPrevBar(SFunctionBarHooks::s_pfnFunctionBar),
          m_pPrevTotal(SFunctionBarHooks::s_pfnBattleGroundTotalTime),
          m_pPrevGive(SFunctionBarHooks::s_pfnSetRemainTimeByPassedTime) {
        SClockWorld::s_dNow = 0.0;
        SClockWorld::s_dTotal = 0.0;
        SClockWorld::s_vecGiven.clear();
        s_pBar = m_pScore;
        KOrvanBattleGroundScoreDlg::s_pfnNow = [] { return SClockWorld::s_dNow; };
        SFunctionBarHooks::s_pfnFunctionBar = []() -> KDialogBase* { return s_pBar; };
        SFunctionBarHooks::s_pfnBattleGroundTotalTime = [](KDialogBase*) { return SClockWorld::s_dTotal; };
        SFunctionBarHooks::s_pfnSetRemainTimeByPassedTime = [](KDialogBase*, double passed) {
            SClockWorld::s_vecGiven.push_back(passed);
        };
    }
    ~BattleScoreClockTest() noexcept override {
        KOrvanBattleGroundScoreDlg::s_pfnNow = m_pPrevNow;
        SFunctionBarHooks::s_pfnFunctionBar = m_pPrevBar;
        SFunctionBarHooks::s_pfnBattleGroundTotalTime = m_pPrevTotal;
        SFunctionBarHooks::s_pfnSetRemainTimeByPassedTime = m_pPrevGive;
        s_pBar = nullptr;
    }
    std::u16string Shown() const {
        return std::u16string(m_pScore->ClockLine().View());
    }

    static inline KDialogBase* s_pBar = nullptr;
    double (*m_pPrevNow)();
    KDialogBase* (*m_pPrevBar)();
    double (*m_pPrevTotal)(KDialogBase*);
    void (*m_pPrevGive)(KDialogBase*, double);
};

// The clock runs on the engine time from the frame after each answer, shows
// a change only when the whole seconds change, and stops (waiting for the
// next answer) once the status window's total time has run out.
TEST_F(BattleScoreClockTest, TheClockRunsOnEngineTimeFromEachAnswer) {
    ASSERT_NE(m_pScore, nullptr);
    m_pScore->m_strLabel[0] = u"Time ";
    struct Step {
        const char* name;
        double now;
        double total;
        double answer;  // below 0: no answer before the tick
        std::u16string shown;
        double syncPassed;
        double syncClock;
    } const steps[] = {
        {"no answer yet: no clock", 50.0, 600.0, -1.0, u"Time 0\uFF1A0\uFF1A0", -1.0, -1.0},
        {"an answer of 65 s: the frame after it syncs", 100.0, 600.0, 65.0, u"Time 0\uFF1A1\uFF1A5", 65.0, 100.0},
        {"within the same second", 100.9, 600.0, -1.0, u"Time 0\uFF1A1\uFF1A5", 65.0, 100.0},
        {"one second on", 101.0, 600.0, -1.0, u"Time 0\uFF1A1\uFF1A6", 65.0, 100.0},
        {"an hour on", 3700.5, 600.0, -1.0, u"Time 1\uFF1A1\uFF1A5", 65.0, 100.0},
        {"a new answer resyncs", 4000.0, 600.0, 10.0, u"Time 0\uFF1A0\uFF1A10", 10.0, 4000.0},
        {"frames later", 4002.2, 600.0, -1.0, u"Time 0\uFF1A0\uFF1A12", 10.0, 4000.0},
        {"the total ran out: the clock stops", 4003.5, 0.0, -1.0, u"Time 0\uFF1A0\uFF1A12", -1.0, -1.0},
        {"a total again without an answer", 4010.0, 600.0, -1.0, u"Time 0\uFF1A0\uFF1A12", -1.0, -1.0},
        {"the next answer starts it again", 4020.0, 600.0, 30.0, u"Time 0\uFF1A0\uFF1A30", 30.0, 4020.0},
        {"an engine time set back shows no negative time", 3000.0, 600.0, -1.0, u"Time 0\uFF1A0\uFF1A0", 30.0, 4020.0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        SClockWorld::s_dNow = step.now;
        SClockWorld::s_dTotal = step.total;
        if (step.answer >= 0.0) m_pScore->SetPassedTime(step.answer);
        m_pScore->TickWindow(nullptr, 0.016);
        EXPECT_EQ(Shown(), step.shown);
        EXPECT_DOUBLE_EQ(m_pScore->m_dSyncPassedTime, step.syncPassed);
        EXPECT_DOUBLE_EQ(m_pScore->m_dSyncClock, step.syncClock);
    }
    // Only the answers reach the status window's clock; the frames do not.
    EXPECT_EQ(SClockWorld::s_vecGiven, (std::vector<double>{65.0, 10.0, 30.0}));
}

// The cache holds string 16652 and the current map's name (none without a
// map record); each frame draws the clock line as it stands.
TEST_F(BattleScoreClockTest, TheCacheHoldsTheTitleAndMapAndTheFrameTheClockLine) {
    ASSERT_NE(m_pScore, nullptr);
    m_pScore->m_strLabel[0] = u"Clock ";
    SMapData map;
    map.m_strMapName = u"Red Valley";
    struct Case {
        const char* name;
        SMapData* map;
        size_t texts;
    } const cases[] = {{"without a map record", nullptr, 1}, {"with one", &map, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Player.m_pNowMapData = c.map;
        m_pScore->m_bCacheValid = 0;
        m_pScore->ShowWindow(eShow_Show, 0);
        m_pScore->m_byMinute = 4;
        m_pScore->m_bySecond = 9;
        m_pScore->RenderWindow(KPoint{0, 0}, 0);
        ASSERT_EQ(m_pScore->m_vecCachedText.size(), c.texts);
        if (c.map) EXPECT_EQ(std::u16string(m_pScore->m_vecCachedText[1].View()), u"Red Valley");
        EXPECT_EQ(std::u16string(m_pScore->m_strDrawnClock.View()), u"Clock 0\uFF1A4\uFF1A9");
    }
    m_Player.m_pNowMapData = nullptr;
}

// The header texts of the score type, each cut with "..." to its cell's
// width (7 pixels a character here): 120 for the first cell and 50 for
// the others of type 3, 90 each for type 2.
class BattleScoreHeaderTest : public ChatLinesFixture {
protected:
    BattleScoreHeaderTest() {
        m_Tables.SetStrings({{5014, ": "},
                             {16020, "Name of the player"},
                             {16021, "Kills"},
                             {16022, "Deaths and more"},
                             {16023, "Fla"},
                             {16024, "Flags"},
                             {16025, "Bases taken"},
                             {16026, "Points"},
                             {16655, "Keyss"}});
        m_Tables.Write(m_Tree);
        m_pStrings = Singletons().Fresh<CStringInfoManager>();
        EXPECT_EQ(m_pStrings->Init(), 0);
        m_Renderer.m_fCharWidth = 7.0f;
        m_pScore = dynamic_cast<KOrvanBattleGroundScoreDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanBattleGroundScoreDlg", 0, 0, 500, 400, 2, 0, 1));
    }
    std::vector<std::u16string> Header() const {
        std::vector<std::u16string> out;
        for (const KBasicString& text : m_pScore->m_vecHeaderText) out.emplace_back(text.View());
        return out;
    }

    EngineTestRenderer m_Renderer;
    KOrvanBattleGroundScoreDlg* m_pScore = nullptr;
};

TEST_F(BattleScoreHeaderTest, HeaderTextsAreCutToTheirCells) {
    ASSERT_NE(m_pScore, nullptr);
    struct Case {
        uint8_t type;
        std::vector<std::u16string> header;
    } const cases[] = {
        {3, {u"Name of the pl...", u"Kills", u"Deat...", u"Fla", u"Flags", u"Keyss", u"Points"}},
        {2, {u"Name of t...", u"Kills", u"Deaths an...", u"Bases taken", u"Points"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        m_pScore->SetScoreType(c.type);
        EXPECT_EQ(Header(), c.header);
    }
}

}  // namespace
