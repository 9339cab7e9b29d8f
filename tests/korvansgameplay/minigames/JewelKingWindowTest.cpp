// The jewel king on an injected generator and injected frame times (the
// frame times given to TickWindow): dealing by the jewel weights with the
// item jewel held back to 3000 points, throws and landings, the search with
// its duplicate entries, the colour bomb, scoring, the drop and the
// bottom-row search, top falls, overflow, the swap item, the level reports
// and the one end request, the item bundle, the keys with their
// wrap-around, the ready count-down and the timed throw, the displays'
// digits and the layout's children.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "EngineTestRenderer.h"
#include "GameTestFixture.h"
#include "KLogCapture.h"
#include "LittleGameGLSupport.h"
#include "WindowTestSupport.h"
#include "minigames/ActivityLittleGameManager.h"
#include "minigames/JewelKingManager.h"
#include "minigames/KOrvanJewelKingDlg.h"
#include "minigames/LittleGameTables.h"
#include "minigames/MinigameMessages.h"
#include "ui/KButtonBase.h"
#include "ui/KLabel.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRadioButtonBox.h"
#include "ui/KSpellTileFun.h"
#include "ui/KWindowManager.h"

namespace {

using King = KOrvanJewelKingDlg;

class JewelKingWindowTest : public GameTestFixture {
protected:
    JewelKingWindowTest() {
        EXPECT_EQ(Singletons().Fresh<CJewelKingManager>()->Init(), 0);
        m_pGames = Singletons().Fresh<CActivityLittleGameManager>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pWin = static_cast<King*>(UI().Manager()->CreateKDialog(u"KOrvanJewelKingDlg", 0, 0, 780, 760, 2, 1, 1));
        EXPECT_NE(m_pWin, nullptr);
        for (size_t k = 0; k < m_apPicture.size(); ++k) {
            m_apPicture[k] = std::make_unique<KWindowBase>();
            m_apPicture[k]->m_nWidth = m_apPicture[k]->m_nHeight = 40;
        }
        for (int32_t kind = 0; kind < King::kKinds; ++kind) {
            m_pWin->m_apBoardPic[size_t(kind)] = m_apPicture[size_t(kind)].get();
            m_pWin->m_apHandPic[size_t(kind)] = m_apPicture[size_t(5 + kind)].get();
        }
        m_pWin->m_pBombPic = m_apPicture[10].get();
        m_pWin->SetDefaultProp();
        Sent().Clear();
    }
    ~JewelKingWindowTest() override { LittleGameTables::SetRandom(m_PreviousRandom); }
    void Draws(std::vector<int32_t> numbers) {
        m_vecDraws = std::move(numbers);
        m_nNextDraw = 0;
    }
    void Tick(double seconds) { m_pWin->TickWindow(nullptr, seconds); }
    // A board with no jewel, playing (not paused), the top fall far off.
    void EmptyBoard() {
        m_pWin->ClearBoard();
        m_pWin->m_bPaused = 0;
        m_pWin->m_dTopFallTime = 1000.0;
    }
    // A new game on an empty board, nothing sent yet.
    void SetDefaultAndEmpty() {
        Draws({});
        m_pWin->SetDefaultProp();
        EmptyBoard();
        Sent().Clear();
    }
    static int32_t Held(const King* win) {
        int32_t n = 0;
        for (const SJewelKingJewel& cell : win->m_aBoard) n += cell.Holds() ? 1 : 0;
        return n;
    }
    void Put(int32_t c, int32_t r, int32_t kind) {
        m_pWin->Cell(c, r).Set(m_pWin->BoardPicture(kind), King::BoardOffset(kind), kind);
    }
    void Hand(int32_t kind) { m_pWin->m_Hand.Set(m_pWin->HandPicture(kind), {0, 0}, kind); }
    // Rows from..9 of a column filled with kinds 0 and 2 by turns (no group).
    void FillColumn(int32_t c, int32_t from) {
        for (int32_t r = from; r < King::kRows; ++r) Put(c, r, (c + r) % 2 ? 0 : 2);
    }
    // Ticks of 1/30 s until the board rests (at most ten seconds).
    void Settle() {
        for (int i = 0; i < 300; ++i) {
            if (!m_pWin->m_bBusy && m_pWin->m_dBlinkTime <= 0.0 && !m_pWin->m_bDropRunning && m_pWin->m_dFlightTime <= 0.0)
                return;
            Tick(1.0 / 30.0);
        }
    }
    void ThrowAndSettle() {
        m_pWin->ThrowObject(0);
        Settle();
    }
    std::vector<SSentGameMessage> SentOf(uint8_t sub) {
        std::vector<SSentGameMessage> out;
        for (const auto& m : Sent().Sent())
            if (m.mainType == 92 && m.byCmdType == sub) out.push_back(m);
        return out;
    }
    int32_t Held() const { return Held(m_pWin); }

    CActivityLittleGameManager* m_pGames = nullptr;
    King* m_pWin = nullptr;
    std::array<std::unique_ptr<KWindowBase>, 11> m_apPicture;
    std::vector<int32_t> m_vecDraws;
    size_t m_nNextDraw = 0;
    LittleGameTables::FRandom m_PreviousRandom = LittleGameTables::SetRandom(
        [this] { return m_nNextDraw < m_vecDraws.size() ? m_vecDraws[m_nNextDraw++] : 0; });
};

TEST_F(JewelKingWindowTest, KindsAreDealtByWeightAndTheItemJewelWaitsForMoreThan3000Points) {
    // Weights 23, 24, 24, 24, 5: rolls (draw % 100 + 1) 1-23 kind 0, 24-47
    // kind 1, 48-71 kind 2, 72-95 kind 3, 96-100 kind 4.
    struct Case {
        int32_t score;
        std::vector<int32_t> draws;
        int32_t kind;
        size_t drawsUsed;
    } const cases[] = {
        {0, {0}, 0, 1},        {0, {22}, 0, 1},     {0, {23}, 1, 1},       {0, {70}, 2, 1},   {0, {94}, 3, 1},
        {0, {95, 30}, 1, 2},   {3000, {99, 99, 0}, 0, 3},                 {3001, {95}, 4, 1}, {3001, {199}, 4, 1},
    };
    for (const Case& c : cases) {
        m_pWin->SetScore(c.score);
        Draws(c.draws);
        EXPECT_EQ(m_pWin->DealKind(), c.kind) << c.score << " " << c.draws[0];
        EXPECT_EQ(m_nNextDraw, c.drawsUsed) << c.score << " " << c.draws[0];
    }
    // The default rows: three bottom rows and the top row, rows 1-6 empty.
    Draws({});
    m_pWin->SetScore(0);
    m_pWin->ClearBoard();
    m_pWin->RandomCreateTopJewel();
    m_pWin->RandomCreateDefaultJewel(3);
    for (int32_t c = 0; c < King::kColumns; ++c)
        for (int32_t r = 0; r < King::kRows; ++r) {
            const bool dealt = r == 0 || r >= 7;
            EXPECT_EQ(m_pWin->Cell(c, r).Holds(), dealt) << c << "," << r;
            if (dealt) EXPECT_EQ(m_pWin->Cell(c, r).nY, -4);
        }
    // More rows than the board has deal nothing.
    m_pWin->ClearBoard();
    m_pWin->RandomCreateDefaultJewel(11);
    EXPECT_EQ(Held(), 0);
}

TEST_F(JewelKingWindowTest, ALandingScoresEachGroupsEntriesPlusTwoPlusTenACombo) {
    struct Case {
        const char* name;
        std::vector<std::array<int32_t, 3>> cells;  // column, row, kind
        int32_t hand;
        int32_t score;
        int32_t left;  // jewels left after the clear and drop
    } const cases[] = {
        {"a line of three", {{6, 9, 1}, {8, 9, 1}}, 1, 15, 0},
        {"a 2 x 2 block (five entries)", {{7, 9, 2}, {6, 8, 2}, {6, 9, 2}}, 2, 17, 0},
        {"two never clear", {{6, 9, 3}}, 3, 0, 2},
        {"a column of three", {{7, 9, 0}, {7, 8, 0}}, 0, 15, 0},
        {"another kind beside", {{6, 9, 1}, {8, 9, 1}}, 2, 0, 3},
    };
    for (const Case& c : cases) {
        SetDefaultAndEmpty();
        for (const auto& [col, row, kind] : c.cells) Put(col, row, kind);
        Hand(c.hand);
        ThrowAndSettle();
        EXPECT_EQ(m_pWin->GetScore(), c.score) << c.name;
        EXPECT_EQ(Held(), c.left) << c.name;
        EXPECT_EQ(m_pWin->m_bBusy, 0) << c.name;
        EXPECT_EQ(m_pWin->m_nComboCount, 0) << c.name;
    }
}

TEST_F(JewelKingWindowTest, TheSearchListsACellNextToTwoVisitedCellsTwice) {
    struct Case {
        const char* name;
        std::vector<std::array<int32_t, 2>> cells;
        std::array<int32_t, 2> start;
        size_t entries;
    } const cases[] = {
        {"one alone", {{3, 9}}, {3, 9}, 1},
        {"a line of three", {{2, 9}, {3, 9}, {4, 9}}, {3, 9}, 3},
        {"a 2 x 2 block", {{3, 8}, {3, 9}, {4, 8}, {4, 9}}, {3, 9}, 5},
        {"the top row takes no part", {{3, 0}, {3, 1}, {3, 2}}, {3, 2}, 2},
        {"outside the playfield", {{3, 0}}, {3, 0}, 0},
        {"past the last column", {}, {16, 5}, 0},
    };
    for (const Case& c : cases) {
        m_pWin->ClearBoard();
        for (const auto& [col, row] : c.cells) Put(col, row, 1);
        m_pWin->ClearVisitGrid();
        m_pWin->m_Result.clear();
        m_pWin->CheckConnectedByPoint(c.start[0], c.start[1], 1);
        EXPECT_EQ(m_pWin->m_Result.size(), c.entries) << c.name;
    }
}

TEST_F(JewelKingWindowTest, TheColourBombClearsItsKindOrItselfInAnEmptyColumn) {
    struct Case {
        const char* name;
        std::vector<std::array<int32_t, 3>> cells;
        int32_t score;  // 3 entries + each jewel of the kind, + 2, + 10
        int32_t left;
    } const cases[] = {
        {"an empty column: only itself", {{0, 9, 2}, {3, 5, 2}}, 15, 2},
        {"under a jewel: every jewel of its kind", {{7, 9, 2}, {0, 9, 2}, {3, 9, 2}, {5, 9, 1}}, 18, 1},
    };
    for (const Case& c : cases) {
        SetDefaultAndEmpty();
        for (const auto& [col, row, kind] : c.cells) Put(col, row, kind);
        Hand(4);
        m_pWin->StartColorBomb();
        EXPECT_EQ(m_pWin->m_bColorBomb, 1);
        ThrowAndSettle();
        EXPECT_EQ(m_pWin->m_bColorBomb, 0) << c.name;
        EXPECT_EQ(m_pWin->GetScore(), c.score) << c.name;
        EXPECT_EQ(Held(), c.left) << c.name;
    }
}

TEST_F(JewelKingWindowTest, AfterADropOnlyGroupsReachingTheBottomRowClear) {
    SetDefaultAndEmpty();
    // Columns 10-12 hold a checkerboard (no group) in rows 5-9 and a line of
    // kind 1 in row 4 over it; columns 0-2 drop a line of kind 3 into row 9.
    for (int32_t c = 10; c <= 12; ++c) FillColumn(c, 5), Put(c, 4, 1);
    for (int32_t c = 0; c <= 2; ++c) Put(c, 6, 3);
    m_pWin->StartJewelDrop();
    for (int i = 0; i < 27; ++i) Tick(1.0 / 30.0);
    EXPECT_EQ(m_pWin->m_bDropRunning, 0);
    for (int32_t c = 0; c <= 2; ++c) {
        EXPECT_EQ(m_pWin->Cell(c, 9).nKind, 3);
        EXPECT_EQ(m_pWin->Cell(c, 9).bDelete, 1) << c;
    }
    for (int32_t c = 10; c <= 12; ++c) EXPECT_EQ(m_pWin->Cell(c, 4).bDelete, 0) << c;
    EXPECT_EQ(m_pWin->GetScore(), 15);
    Settle();
    for (int32_t c = 10; c <= 12; ++c) EXPECT_EQ(m_pWin->Cell(c, 4).nKind, 1) << c;
    EXPECT_FALSE(m_pWin->Cell(0, 9).Holds());
    EXPECT_EQ(m_pWin->m_bBusy, 0);
}

TEST_F(JewelKingWindowTest, AFullColumnRefusesTheKeyThrowAndTheTimedThrowOverflows) {
    struct Case {
        const char* name;
        bool topHeld;
        int32_t gameOver;
    } const cases[] = {
        {"the top cell held: overflow ends the game", true, 1},
        {"the top cell empty: the column moves up", false, 0},
    };
    for (const Case& c : cases) {
        SetDefaultAndEmpty();
        FillColumn(7, 1);
        if (c.topHeld) Put(7, 0, 3);
        Hand(1);
        EXPECT_EQ(m_pWin->OnKey(King::eKey_Space), 1);
        EXPECT_EQ(m_pWin->m_bBusy, 0) << c.name;
        EXPECT_LE(m_pWin->m_dFlightTime, 0.0) << c.name;
        // The throw timer throws forced.
        m_pWin->m_dThrowTime = 0.05;
        Tick(0.1);
        EXPECT_GT(m_pWin->m_dFlightTime, 0.0) << c.name;
        Tick(0.25);
        EXPECT_EQ(m_pWin->m_bGameOver, c.gameOver) << c.name;
    }
    // The collapse runs 3 s, then the board is emptied and the game quits.
    Sent().Clear();
    SetDefaultAndEmpty();
    FillColumn(7, 1);
    Put(7, 0, 3);
    m_pWin->ShowWindow(18, 0);
    m_pWin->ThrowObject(1);
    Tick(0.25);
    ASSERT_EQ(m_pWin->m_bGameOver, 1);
    const int32_t y = m_pWin->Cell(7, 9).nY;
    Tick(1.0);
    EXPECT_NE(m_pWin->Cell(7, 9).nY, y);
    EXPECT_EQ(Held(), 10);
    Tick(1.0), Tick(1.0);
    EXPECT_EQ(Held(), 0);
    ASSERT_EQ(SentOf(11).size(), 1u);
    EXPECT_EQ(SentOf(11)[0].payload[8], King::eReason_Quit);
    EXPECT_EQ(m_pWin->IsQuitSent(), 1);
    EXPECT_FALSE(m_pWin->IsVisible());
}

TEST_F(JewelKingWindowTest, TopFallsStepTheBoardDownAndEndTheGameOnAFullColumn) {
    SetDefaultAndEmpty();
    for (int32_t c = 0; c < King::kColumns; ++c) Put(c, 0, c % 2 ? 1 : 3);
    Put(4, 9, 2);
    m_pWin->FallTopJewel(1);
    for (int i = 0; i < 27; ++i) Tick(1.0 / 30.0);
    // The top row fell to the first free cell; a new row is dealt.
    EXPECT_EQ(m_pWin->Cell(0, 9).nKind, 3);
    EXPECT_EQ(m_pWin->Cell(4, 8).nKind, 3);
    EXPECT_EQ(m_pWin->Cell(4, 9).nKind, 2);
    EXPECT_TRUE(m_pWin->Cell(5, 0).Holds());
    EXPECT_EQ(m_pWin->m_nPendingFalls, 0);
    Tick(1.0 / 30.0);
    EXPECT_EQ(m_pWin->m_bTopFallRunning, 0);
    EXPECT_EQ(m_pWin->m_bBusy, 0);
    // Groups a fall forms do not clear (no search after a fall).
    EXPECT_EQ(m_pWin->HasMarkedJewels(), 0);

    // A fall while a drop runs waits for it.
    SetDefaultAndEmpty();
    Put(0, 0, 1);
    Put(3, 5, 2);
    m_pWin->StartJewelDrop();
    m_pWin->FallTopJewel(2);
    EXPECT_EQ(m_pWin->m_nPendingFalls, 2);
    for (int i = 0; i < 27; ++i) Tick(1.0 / 30.0);
    EXPECT_EQ(m_pWin->m_bDropRunning, 0);
    EXPECT_EQ(m_pWin->Cell(3, 9).nKind, 2);
    EXPECT_EQ(m_pWin->Cell(0, 0).nKind, 1);  // not fallen yet
    EXPECT_EQ(m_pWin->m_nPendingFalls, 2);

    // A full column keeps its top jewel: the game ends.
    SetDefaultAndEmpty();
    FillColumn(5, 1);
    Put(5, 0, 4);
    m_pWin->FallTopJewel(1);
    for (int i = 0; i < 27; ++i) Tick(1.0 / 30.0);
    EXPECT_EQ(m_pWin->m_bGameOver, 1);
    EXPECT_EQ(m_pWin->m_nPendingFalls, 0);
}

TEST_F(JewelKingWindowTest, TheTopFallTimerRunsOnlyWhileFreeAndItsIntervalStopsAtTheLastEntry) {
    struct Interval {
        int32_t level;
        double seconds;
    } const intervals[] = {{1, 15}, {10, 15}, {11, 13}, {21, 11}, {31, 9}, {41, 7}, {51, 7}, {60, 7}, {61, 7}, {0, 15}};
    for (const Interval& i : intervals) EXPECT_EQ(King::TopFallInterval(i.level), i.seconds) << i.level;

    SetDefaultAndEmpty();
    m_pWin->m_dTopFallTime = 2.0;
    m_pWin->m_bBusy = 1;
    Tick(1.0);
    EXPECT_DOUBLE_EQ(m_pWin->m_dTopFallTime, 2.0);  // held while busy
    m_pWin->m_bBusy = 0;
    Tick(1.0);
    EXPECT_DOUBLE_EQ(m_pWin->m_dTopFallTime, 1.0);
    m_pWin->m_bPaused = 1;
    Tick(1.0);
    EXPECT_DOUBLE_EQ(m_pWin->m_dTopFallTime, 1.0);  // held while paused
    m_pWin->m_bPaused = 0;
    m_pWin->SetLevel(61);
    Tick(1.0);
    EXPECT_EQ(m_pWin->m_bTopFallRunning, 1);
    EXPECT_DOUBLE_EQ(m_pWin->m_dTopFallTime, 7.0);
}

TEST_F(JewelKingWindowTest, TheLevelFollowsTheScoreAndTheLastLevelSendsOneEndRequest) {
    struct Case {
        int32_t score;
        int32_t level;
        size_t reports, ends;
    } const cases[] = {
        {499, 1, 0, 0}, {500, 2, 1, 0}, {1000, 3, 1, 0}, {29999, 60, 1, 0}, {30000, 61, 0, 1}, {40000, 61, 0, 1},
        {999999, 61, 0, 1},
    };
    for (const Case& c : cases) {
        m_pWin->SetDefaultProp();
        Sent().Clear();
        m_pWin->AddScore(c.score);
        for (int i = 0; i < 5; ++i) m_pWin->UpdateInfo();
        EXPECT_EQ(m_pWin->GetLevel(), c.level) << c.score;
        EXPECT_EQ(SentOf(11).size(), c.reports) << c.score;
        if (!SentOf(11).empty()) {
            EXPECT_EQ(SentOf(11)[0].payload[6], c.level);
            EXPECT_EQ(SentOf(11)[0].payload[8], King::eReason_Level);
        }
        ASSERT_EQ(SentOf(0).size(), c.ends) << c.score;
        if (c.ends) {
            EXPECT_EQ(SentOf(0)[0].payload[8], 1);  // the end request
            EXPECT_EQ(SentOf(0)[0].payload[9], 1);  // of the jewel king
        }
    }
    // The score stays within its bounds.
    m_pWin->SetScore(10);
    m_pWin->AddScore(-100);
    EXPECT_EQ(m_pWin->GetScore(), 0);
    m_pWin->AddScore(2000000);
    EXPECT_EQ(m_pWin->GetScore(), 999999);
    m_pWin->SetLevel(70);
    EXPECT_EQ(m_pWin->GetLevel(), 61);
}

TEST_F(JewelKingWindowTest, ClearedItemJewelsAddItemsChanceTwiceAsOftenAsDestiny) {
    struct Case {
        std::vector<int32_t> draws;
        int32_t n, chanceHeld, destinyHeld;
        int32_t chance, destiny;
    } const cases[] = {
        {{0, 0}, 2, 3, 3, 5, 3},        // two chance
        {{1, 1}, 1, 3, 3, 3, 4},        // destiny
        {{1, 0, 0}, 1, 3, 3, 4, 3},     // nothing, then chance
        {{0}, 1, 10, 3, 10, 4},         // ten chance held: destiny
        {{1, 1}, 1, 3, 10, 4, 10},      // ten destiny held: chance
    };
    for (const Case& c : cases) {
        m_pWin->SetLeftChanceNum(c.chanceHeld);
        m_pWin->SetLeftDestinyNum(c.destinyHeld);
        Sent().Clear();
        Draws(c.draws);
        m_pWin->SendBundleForAddItem(c.n);
        EXPECT_EQ(m_pWin->GetLeftChanceNum(), c.chance);
        EXPECT_EQ(m_pWin->GetLeftDestinyNum(), c.destiny);
        ASSERT_EQ(SentOf(11).size(), 1u);
        EXPECT_EQ(SentOf(11)[0].payload[4], c.chance);
        EXPECT_EQ(SentOf(11)[0].payload[5], c.destiny);
        EXPECT_EQ(SentOf(11)[0].payload[8], King::eReason_Items);
    }
    // A group starting on an item jewel earns one bundle item at the end of the cascade.
    SetDefaultAndEmpty();
    m_pWin->SetScore(3001);
    m_pWin->UpdateInfo();
    m_pWin->SetLeftChanceNum(3);
    Put(6, 9, 4), Put(8, 9, 4);
    Hand(4);
    Sent().Clear();
    Draws({0});
    m_pWin->m_Hand.nKind = 4;
    ThrowAndSettle();
    EXPECT_EQ(m_pWin->GetLeftChanceNum(), 4);
    EXPECT_EQ(SentOf(11).size(), 1u);
}

TEST_F(JewelKingWindowTest, KeysMoveWithWrapAroundAndLittleJimStepsAside) {
    struct Case {
        int32_t column;
        uint8_t key;
        int32_t inFlight;
        int32_t column2, left;
    } const cases[] = {
        {0, King::eKey_Left, 0, 15, 1},  {15, King::eKey_Right, 0, 0, 0}, {7, King::eKey_Left, 0, 6, 0},
        {7, King::eKey_Right, 0, 8, 1},  {2, King::eKey_Left, 0, 1, 0},   {13, King::eKey_Right, 0, 14, 1},
        {1, King::eKey_Right, 0, 2, 1},  {14, King::eKey_Left, 0, 13, 0}, {7, King::eKey_Left, 1, 7, 1},
    };
    for (const Case& c : cases) {
        m_pWin->m_nColumn = c.column;
        m_pWin->m_bLittleJimLeft = 1;
        m_pWin->m_bInFlight = c.inFlight;
        EXPECT_EQ(m_pWin->OnKey(c.key), 1);
        EXPECT_EQ(m_pWin->m_nColumn, c.column2) << c.column << " " << int(c.key);
        EXPECT_EQ(m_pWin->m_bLittleJimLeft, c.left) << c.column << " " << int(c.key);
    }
    m_pWin->m_bInFlight = 0;
    // Up swaps with Little Jim only while free and playing.
    SetDefaultAndEmpty();
    Hand(1);
    m_pWin->m_nLittleJimKind = 3;
    m_pWin->OnKey(King::eKey_Up);
    EXPECT_EQ(m_pWin->m_Hand.nKind, 3);
    EXPECT_EQ(m_pWin->m_nLittleJimKind, 1);
    m_pWin->m_bPaused = 1;
    m_pWin->OnKey(King::eKey_Up);
    EXPECT_EQ(m_pWin->m_Hand.nKind, 3);
    // Space does nothing while paused; a game over takes every key.
    m_pWin->OnKey(King::eKey_Space);
    EXPECT_EQ(m_pWin->m_bBusy, 0);
    m_pWin->m_bGameOver = 1;
    m_pWin->m_nColumn = 4;
    EXPECT_EQ(m_pWin->OnKey(King::eKey_Left), 1);
    EXPECT_EQ(m_pWin->m_nColumn, 4);
}

TEST_F(JewelKingWindowTest, TheReadyCountDownTicksThriceThenTheStartEffectUnpauses) {
    m_pWin->ShowWindow(18, 0);
    EXPECT_DOUBLE_EQ(m_pWin->m_dReadyTime, 3.1);
    struct Step {
        double tick;
        int32_t ready, start, paused, busy;
    } const steps[] = {
        {0.5, 1, 0, 1, 1}, {1.0, 1, 0, 1, 1}, {1.0, 1, 0, 1, 1}, {0.5, 1, 0, 1, 1},
        {0.2, 0, 1, 1, 1},  // 3.1 s: the start effect begins
        {1.0, 0, 1, 1, 1}, {1.0, 0, 0, 0, 0},
    };
    const double throwTime = m_pWin->m_dThrowTime, topFall = m_pWin->m_dTopFallTime;
    for (const Step& s : steps) {
        Tick(s.tick);
        if (s.paused) {
            // The timers stand still until the start.
            EXPECT_DOUBLE_EQ(m_pWin->m_dThrowTime, throwTime) << s.tick;
            EXPECT_DOUBLE_EQ(m_pWin->m_dTopFallTime, topFall) << s.tick;
        }
        EXPECT_EQ(m_pWin->m_bReadyShown, s.ready) << s.tick;
        EXPECT_EQ(m_pWin->m_bStartShown, s.start) << s.tick;
        EXPECT_EQ(m_pWin->m_bPaused, s.paused) << s.tick;
        EXPECT_EQ(m_pWin->m_Frame.m_bBusy, s.busy) << s.tick;
    }
    EXPECT_LT(m_pWin->m_dThrowTime, throwTime);
}

TEST_F(JewelKingWindowTest, TheThrowComesTenSecondsAfterTheLastWithItsCountDownInTheLastFive) {
    SetDefaultAndEmpty();
    Hand(2);
    struct Step {
        double tick;
        int32_t shown, picture;  // count-down picture index, -1 none
        bool thrown;
    } const steps[] = {
        {0.5, 0, -1, false}, {1, 0, -1, false}, {1, 0, -1, false}, {1, 0, -1, false}, {1, 0, -1, false},  // 9.5-5.5 s
        {1, 1, 4, false},    {1, 1, 3, false},  {1, 1, 2, false},  {1, 1, 1, false},  {1, 1, 0, false},  // 4.5-0.5 s
        {1, 0, -1, true},
    };
    std::array<std::unique_ptr<KWindowBase>, 5> countDown;
    for (size_t k = 0; k < countDown.size(); ++k) {
        countDown[k] = std::make_unique<KWindowBase>();
        m_pWin->m_apCountDown[k] = countDown[k].get();
    }
    int step = 0;
    for (const Step& s : steps) {
        Tick(s.tick);
        if (!s.thrown) EXPECT_EQ(m_pWin->m_Hand.bVisible, s.shown ? 0 : 1) << step;
        EXPECT_EQ(m_pWin->m_bCountDownShown, s.shown) << step;
        if (s.picture >= 0) EXPECT_EQ(m_pWin->m_pCountDownPic, countDown[size_t(s.picture)].get()) << step;
        EXPECT_EQ(m_pWin->m_dFlightTime > 0.0, s.thrown) << step;
        ++step;
    }
    // Busy holds the throw time.
    SetDefaultAndEmpty();
    m_pWin->m_bBusy = 1;
    Tick(5.0);
    EXPECT_DOUBLE_EQ(m_pWin->m_dThrowTime, 10.0);
}

TEST_F(JewelKingWindowTest, TheSwapItemExchangesTwoPickedJewelsAndEndsItself) {
    SetDefaultAndEmpty();
    Put(0, 9, 1), Put(1, 9, 1), Put(2, 9, 2), Put(2, 8, 1), Put(5, 9, 3);
    m_pWin->StartSwapMode(10);
    EXPECT_EQ(m_pWin->m_bSwapMode, 1);
    // A click outside the board, then on an empty cell: no pick.
    auto click = [&](int32_t c, int32_t r) {
        return m_pWin->OnLButtonDown(KPoint{0, 0}, KPoint{King::kBoardX + c * King::kCell + 5, King::kBoardY - 10 + r * King::kCell + 5});
    };
    EXPECT_EQ(m_pWin->OnLButtonDown(KPoint{0, 0}, KPoint{10, 10}), 1);
    EXPECT_EQ(m_pWin->m_aSwapPick[0].first, -1);
    click(4, 4);
    EXPECT_EQ(m_pWin->m_aSwapPick[0].first, -1);
    click(2, 8);
    EXPECT_EQ(m_pWin->m_aSwapPick[0], (std::pair<int32_t, int32_t>{2, 8}));
    click(2, 9);
    // Exchanged: row 9 holds 1 1 1 and clears for 15.
    EXPECT_EQ(m_pWin->m_bSwapMode, 0);
    EXPECT_EQ(m_pWin->m_aSwapPick[0].first, -1);
    EXPECT_EQ(m_pWin->GetScore(), 15);
    Settle();
    EXPECT_EQ(m_pWin->Cell(2, 9).nKind, 2);
    EXPECT_FALSE(m_pWin->Cell(0, 9).Holds());
    // The swap time runs out: swap mode ends.
    m_pWin->StartSwapMode(10);
    Tick(6.0), Tick(4.0);
    EXPECT_EQ(m_pWin->m_bSwapMode, 0);
    // The clear-level item marks every jewel and lifts the score to the next level.
    SetDefaultAndEmpty();
    FillColumn(3, 5);
    m_pWin->SetScore(1234);
    m_pWin->UpdateInfo();
    m_pWin->PlayClearLevEffect();
    EXPECT_EQ(m_pWin->GetScore(), 1500);
    Settle();
    EXPECT_EQ(Held(), 0);
}

TEST_F(JewelKingWindowTest, TheDisplaysDrawTheirDigits) {
    using Digits = std::vector<std::pair<int32_t, int32_t>>;
    struct Case {
        int32_t value;
        Digits bonus, combo;
    } const cases[] = {
        {0, {}, {}},
        {7, {{7, 24}}, {{7, 244}}},
        {15, {{1, 24}, {5, 40}}, {{1, 197}, {5, 244}}},
        {105, {{1, 24}, {0, 40}, {5, 56}}, {{5, 244}}},
        {100, {{1, 24}, {0, 40}, {0, 56}}, {}},
        {999, {{9, 24}, {9, 40}, {9, 56}}, {{9, 197}, {9, 244}}},
        {1000, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(King::BonusDigits(c.value), c.bonus) << c.value;
        EXPECT_EQ(King::ComboDigits(c.value), c.combo) << c.value;
    }
    // The bonus shows for its time, rising to y 500; too short a time is ignored.
    m_pWin->ShowBonusPoints(30, 1.0);
    EXPECT_EQ(m_pWin->m_dBonusTime, 0.0);
    m_pWin->ShowBonusPoints(30, double(1.2f));
    m_pWin->TickDisplays(0.5);
    EXPECT_EQ(m_pWin->m_bBonusShown, 1);
    EXPECT_DOUBLE_EQ(m_pWin->m_dBonusY, 525.0);
    m_pWin->TickDisplays(0.5), m_pWin->TickDisplays(0.5);
    EXPECT_EQ(m_pWin->m_bBonusShown, 0);
    EXPECT_DOUBLE_EQ(m_pWin->m_dBonusY, 550.0);
    m_pWin->ShowComboCount(3, 1.9);
    EXPECT_EQ(m_pWin->m_dComboTime, 0.0);
}

TEST_F(JewelKingWindowTest, TheLayoutBindsItsChildrenInOrderAndAShortOneLogs) {
    struct Case {
        int32_t children;
        bool logged;
    } const cases[] = {{80, false}, {50, true}, {0, true}};
    for (const Case& c : cases) {
        // A window beside the fixture's (the manager holds one of a kind).
        auto* win = static_cast<King*>(KObject::CreateObject(u"KOrvanJewelKingDlg"));
        ASSERT_NE(win, nullptr);
        for (int32_t k = 0; k < c.children; ++k) {
            const char16_t* kind = (k >= 1 && k <= 3)     ? u"KButton"
                                   : (k >= 72 && k <= 77) ? u"KLabel"
                                   : k == 78              ? u"KListCtrl"
                                   : k == 79              ? u"KRadioButtonBox"
                                                          : u"KWindowBase";
            win->AddClientWindow(kind, 0, 0, 40, 40, 0, 1);
        }
        KLogCapture log;
        win->InitWindow();
        EXPECT_EQ(log.Contains(u"KOrvanJewelKingDlg::InitWindow() the layout has"), c.logged) << c.children << log.Dump();
        Draws({});
        win->SetDefaultProp();
        for (int i = 0; i < 40; ++i) win->TickWindow(nullptr, 0.1);
        win->OnKey(King::eKey_Space);
        if (c.children == 80) {
            EXPECT_EQ(win->m_Frame.m_pQuitBtn, win->m_vecChild[1]);
            EXPECT_EQ(win->m_Frame.m_pDestinyBtn, win->m_vecChild[3]);
            EXPECT_EQ(win->m_apComboDigit[9], win->m_vecChild[14]);
            EXPECT_EQ(win->m_apBonusDigit[0], win->m_vecChild[16]);
            EXPECT_EQ(win->m_apStanding[0][0], win->m_vecChild[26]);
            EXPECT_EQ(win->m_apThrowing[1][4], win->m_vecChild[45]);
            EXPECT_EQ(win->m_pLittleJimPic, win->m_vecChild[48]);
            EXPECT_EQ(win->m_apCountDown[4], win->m_vecChild[58]);
            EXPECT_EQ(win->m_apBoardPic[0], win->m_vecChild[59]);
            EXPECT_EQ(win->m_apHandPic[4], win->m_vecChild[68]);
            EXPECT_EQ(win->m_pBombPic, win->m_vecChild[69]);
            EXPECT_EQ(win->m_pRegionPlaced->m_nX, 99);
            EXPECT_EQ(static_cast<KWindowBase*>(win->m_apLabel[2]), win->m_vecChild[77]);
            EXPECT_EQ(static_cast<KWindowBase*>(win->m_Frame.m_pRankMode), win->m_vecChild[79]);
            EXPECT_TRUE(win->m_apCaption[0]->m_bHidden);
            EXPECT_EQ(Held(win), 64);  // the top row and three bottom rows
        } else {
            EXPECT_EQ(Held(win), 0);  // no jewel pictures: nothing on the board
        }
        win->Destroy();
    }
}

// A new game starts with no rank row selected: the row picked as destiny
// target in the last game is no target again when the next rank list comes.
TEST_F(JewelKingWindowTest, ANewGameClearsTheLastGamesSelectedRankRow) {
    auto* win = static_cast<King*>(KObject::CreateObject(u"KOrvanJewelKingDlg"));
    ASSERT_NE(win, nullptr);
    for (int32_t k = 0; k < King::kChildren; ++k) {
        const char16_t* kind = (k >= 1 && k <= 3)     ? u"KButton"
                               : (k >= 72 && k <= 77) ? u"KLabel"
                               : k == 78              ? u"KListCtrl"
                               : k == 79              ? u"KRadioButtonBox"
                                                      : u"KWindowBase";
        win->AddClientWindow(kind, 0, 0, k == 78 ? 200 : 40, k == 78 ? 400 : 40, 0, 1);
    }
    win->InitWindow();
    KListCtrl* list = win->m_Frame.m_pRankList;
    ASSERT_NE(list, nullptr);
    SLittleGameRankList ranks;
    ranks.aEntry[2].nScore = 500;
    ranks.aEntry[2].strName = u"Rival";
    win->m_Frame.UpdateRank(ranks);
    list->SelectItemIgnoreScrollView(2, 1, 1);
    win->m_Frame.m_nDestinyTarget = win->m_Frame.DestinyTargetOf(2);
    ASSERT_EQ(win->m_Frame.m_nDestinyTarget, 2);
    Draws({});
    win->SetDefaultProp();
    EXPECT_EQ(list->GetSelectItemIndex(), -1);
    win->m_Frame.UpdateRank(ranks);
    EXPECT_EQ(win->m_Frame.m_nDestinyTarget, -1);
    win->Destroy();
}

TEST_F(JewelKingWindowTest, TheBoxAnswersActByTagAndOthersAreLoggedAndIgnored) {
    m_pWin->ShowWindow(18, 0);
    struct Case {
        int32_t answer;
        uint16_t tag;
        size_t ends;
        const char16_t* line;
    } const cases[] = {
        {8, 0, 1, nullptr}, {16, 0, 0, nullptr}, {8, 1, 0, nullptr},
        {3, 0, 0, u"src\\KOrvanJewelKingDlg:3050) message box answer 3 ignored"},
    };
    for (const Case& c : cases) {
        Sent().Clear();
        KLogCapture log;
        King::MessageDlgCallBack(m_pWin, c.answer, c.tag, nullptr, 0);
        EXPECT_EQ(SentOf(0).size(), c.ends) << c.answer << " " << c.tag;
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
    }
}

TEST_F(JewelKingWindowTest, ASeededBoardIsDrawnAtItsCellsOverTheCache) {
    EngineTestRenderer renderer;
    // Pictures that draw: "KIND0".."KIND4" on the board, "HAND2" in hand.
    std::array<std::unique_ptr<KWindowBase>, 6> pictures;
    const char16_t* names[6] = {u"KIND0", u"KIND1", u"KIND2", u"KIND3", u"KIND4", u"HAND2"};
    for (size_t k = 0; k < pictures.size(); ++k) {
        pictures[k] = std::make_unique<KWindowBase>();
        pictures[k]->Init();
        pictures[k]->m_nWidth = pictures[k]->m_nHeight = 36;
        ASSERT_NE(pictures[k]->m_pSpellTile, nullptr);
        pictures[k]->m_pSpellTile->AccessCutPic()->m_strPicName = names[k];
        if (k < 5) m_pWin->m_apBoardPic[k] = pictures[k].get();
    }
    m_pWin->m_apHandPic[2] = pictures[5].get();
    SetDefaultAndEmpty();
    m_pWin->MoveTo(8, 8, 0);
    Put(0, 9, 0), Put(15, 1, 1), Put(3, 9, 3), Put(5, 0, 4);
    m_pWin->Cell(3, 9).nY = 120;  // pushed below the lowest edge: not drawn
    Put(6, 4, 2);
    m_pWin->Cell(6, 4).bVisible = 0;  // blinking off: not drawn
    m_pWin->m_Hand.Set(m_pWin->HandPicture(2), King::HandOffset(0, 0, 2), 2);
    m_pWin->m_nLittleJimKind = -1;
    m_pWin->m_pLittleJimJewelPic = nullptr;
    // The window's own back picture goes into the cache at its corner.
    ASSERT_NE(m_pWin->m_pSpellTile, nullptr);
    m_pWin->m_pSpellTile->AccessCutPic()->m_strPicName = u"KINGBACK";
    m_pWin->ShowWindow(18, 0);
    renderer.ClearCalls();
    m_pWin->RenderWindow(KPoint{0, 0}, 0);
    ASSERT_NE(m_pWin->m_pCacheTexture, nullptr);
    std::vector<std::array<double, 2>> backs;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"KINGBACK") backs.push_back({call.args[2], call.args[3]});
    ASSERT_FALSE(backs.empty());
    EXPECT_EQ(backs.front(), (std::array<double, 2>{0, 0}));
    std::vector<std::array<double, 2>> drawn[6];
    for (const auto& call : renderer.Calls("DrawTileName"))
        for (size_t k = 0; k < 6; ++k)
            if (call.text == names[k]) drawn[k].push_back({call.args[2], call.args[3]});
    // X + 37 + c * 44 + offset x, Y + 169 + r * 44 + offset y.
    EXPECT_EQ(drawn[0], (std::vector<std::array<double, 2>>{{8 + 37 + 4, 8 + 169 + 396 - 4}}));
    EXPECT_EQ(drawn[1], (std::vector<std::array<double, 2>>{{8 + 37 + 660 + 6, 8 + 169 + 44 - 2}}));
    EXPECT_TRUE(drawn[2].empty());
    EXPECT_TRUE(drawn[3].empty());
    EXPECT_EQ(drawn[4], (std::vector<std::array<double, 2>>{{8 + 37 + 220 + 2, 8 + 169 - 4}}));
    // The hand jewel over the character in column 7 (gender 0, race 0).
    EXPECT_EQ(m_pWin->CharacterX(), 38 + 40 + 44 * 6);
    EXPECT_EQ(drawn[5], (std::vector<std::array<double, 2>>{{8 + 342 + 14, 8 + 601 + 18 + 46}}));
    // With the colour bomb on, the hand jewel gives way to the bomb.
    m_pWin->StartColorBomb();
    renderer.ClearCalls();
    m_pWin->RenderWindow(KPoint{0, 0}, 0);
    size_t hands = 0;
    for (const auto& call : renderer.Calls("DrawTileName")) hands += call.text == names[5] ? 1 : 0;
    EXPECT_EQ(hands, 0u);
}

// The board on the OpenGL device, read back: each kind's picture is a
// column of one colour of the test texture, so every cell shows its kind's
// colour at the board's own place (column c, row r at 37 + 44 c, 169 + 44 r,
// moved by the kind's offset), and an empty cell shows nothing.
class JewelKingGLTest : public JewelKingWindowTest {
protected:
    static constexpr LittleGameGL::SRgb kKindColour[King::kKinds + 1] = {
        {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
    JewelKingGLTest() : m_GL(1024, 768, {std::begin(kKindColour), std::end(kKindColour)}, 40) {
        if (!m_GL.Ready()) return;
        for (int32_t kind = 0; kind < King::kKinds; ++kind) {
            m_GL.Paint(m_apPicture[size_t(kind)].get(), kind);
            m_GL.Paint(m_apPicture[size_t(5 + kind)].get(), kind);
        }
        m_GL.Paint(m_apPicture[10].get(), King::kKinds);
        m_pWin->ShowWindow(18, 0);
    }
    LittleGameGL m_GL;
};

TEST_F(JewelKingGLTest, TheSeededBoardIsDrawnAtItsCells) {
    if (m_GL.NoDevice()) GTEST_SKIP() << m_GL.Why();
    ASSERT_TRUE(m_GL.Ready()) << m_GL.Why();
    // The default rows dealt from the injected generator (rolls 1, 31, 51
    // and 81: kinds 0, 1, 2 and 3 by the weights).
    std::vector<int32_t> draws;
    for (int i = 0; i < 400; ++i) draws.push_back(std::array<int32_t, 4>{0, 30, 50, 80}[size_t(i % 4)]);
    Draws(draws);
    m_pWin->SetDefaultProp();
    m_pWin->m_Hand.Reset();
    std::array<int32_t, King::kKinds> kinds{};
    for (const SJewelKingJewel& cell : m_pWin->m_aBoard)
        if (cell.Holds()) ++kinds[size_t(cell.nKind)];
    ASSERT_GT(kinds[0] * kinds[1] * kinds[2] * kinds[3], 0) << "four kinds on the board";
    ASSERT_EQ(Held(), 4 * King::kColumns);
    // And one item jewel put on row 5 of column 7.
    Put(7, 5, King::kItemKind);

    const std::vector<uint32_t> px = m_GL.Frame([&] { m_pWin->RenderWindow(KPoint{0, 0}, 0); });
    constexpr int32_t kOffsetX[King::kKinds] = {4, 6, 6, 2, 2}, kOffsetY[King::kKinds] = {-4, -2, -3, -6, -4};
    for (int32_t c = 0; c < King::kColumns; ++c)
        for (int32_t r = 0; r < King::kRows; ++r) {
            SCOPED_TRACE(testing::Message() << "column " << c << ", row " << r);
            const SJewelKingJewel& cell = m_pWin->Cell(c, r);
            if (!cell.Holds()) {
                EXPECT_EQ(m_GL.At(px, 37 + 44 * c + 22, 169 + 44 * r + 22), 0u) << "an empty cell";
                continue;
            }
            const int32_t k = cell.nKind;
            const int32_t x = 37 + 44 * c + kOffsetX[k], y = 169 + 44 * r + kOffsetY[k];
            EXPECT_PIXEL_NEAR(m_GL, px, x + 2, y + 2, LittleGameGL::Rgb(kKindColour[k]));
            EXPECT_PIXEL_NEAR(m_GL, px, x + 37, y + 37, LittleGameGL::Rgb(kKindColour[k]));
        }
}

}  // namespace
