// The find-the-difference window over its tables on an injected clock (the
// frame times given to TickWindow) and a fixed generator: the 2 s intro,
// clicks on the lower copy with inclusive edges, misses and the score's
// floor, the time bonus and the extra hint, hints, time-outs with lives and
// the end of the game, the player data's bytes, a stage that cannot be
// generated, the quit box's answers and the time bar's pause and frames.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ConfigTreeWriter.h"
#include "EngineTestRenderer.h"
#include "GameFolderTestSupport.h"
#include "GameTestFixture.h"
#include "TestPaths.h"
#include "KLogCapture.h"
#include "ValueScope.h"
#include "WindowTestSupport.h"
#include "base/StringInfoManager.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "minigames/ActivityLittleGameManager.h"
#include "minigames/FindDifferentManager.h"
#include "minigames/KOrvanFindDifferentDlg.h"
#include "minigames/LittleGameTables.h"
#include "minigames/MinigameMessages.h"
#include "GameTreeWriter.h"
#include "ui/KButtonBase.h"
#include "ui/KListCtrl.h"
#include "ui/KOrvansWindowManager.h"
#include "ui/KRadioButtonBox.h"
#include "ui/KWindowManager.h"

namespace {

// Installed as the material check for as long as the fixture lives. It passes every pair of names,
// so the question rows load whatever pictures they name.
bool AnyMaterial(const KBasicString&, const KBasicString&) { return true; }

// Stage row 1 (all stages): 60 s, quick time 20, hint chance 30, warning
// 15 s, three differences, 100 a find, 50 a miss, 5 a second left.
constexpr const char* kFindStages = "1\t60\t-\t20\t30\t15\t3\t100\t50\t5\n";

// Question 1: spots 100-105, patch (10 + 100 i, 20) of 30 x 40.
std::string FindQuestions() {
    // The patches start 100 pixels apart and are 30 wide, so a click one pixel beyond an edge
    // cannot land on the neighbour. The last one ends at x = 540, y = 60, which leaves (700, 270)
    // as a sure miss.
    std::string rows;
    for (int i = 0; i < 6; ++i)
        rows += std::to_string(100 + i) + "\t-\tSYS.042\t1\tSYS.030\t" + std::to_string(10 + 100 * i) + ",20\t30,40\n";
    return rows;
}

}  // namespace

// Builds a game around a hand-made window: tables in a scratch tree, a scripted generator, and a
// dialog whose children stand in the order the window binds them. The tests drive it by direct
// calls and read its fields and the messages it sends.
class FindDifferentWindowTest : public GameTestFixture {
protected:
    // The member initializers have already installed the scripted generator and the material check
    // when this body runs, so the tables are read under both. The tables come before the window,
    // since showing it generates a stage from them.
    FindDifferentWindowTest() : m_Tree("finddifferent") {
        Switches().Set(FO_ENABLELGFINDDIFFERENT, 1);
        WriteTables(kFindStages, FindQuestions());
        m_pGames = Singletons().Fresh<CActivityLittleGameManager>();
        UI().Layouts({{7, 32, 18, 52, 42, 12, 37, 17, 40, 0}});
        m_pWin = static_cast<KOrvanFindDifferentDlg*>(
            UI().Manager()->CreateKDialog(u"KOrvanFindDifferentDlg", 0, 0, 1000, 720, 2, 1, 0));
        EXPECT_NE(m_pWin, nullptr);
        // InitWindow binds children by position, so their order is the contract: quit, hint, life
        // icon, three more plain windows of which the last is the debug marker, then the time bar
        // as the seventh. All must be added before InitWindow is called.
        m_pWin->AddClientWindow(u"KButton", 880, 670, 90, 30, 0, 1);
        m_pWin->AddClientWindow(u"KButton", 770, 670, 90, 30, 0, 1);
        for (int i = 0; i < 4; ++i) m_pWin->AddClientWindow(u"KWindowBase", 0, 0, 24, 24, 0, 1);
        m_pWin->AddClientWindow(u"KFindDifferentTimeBar", 300, 40, 214, 12, 0, 1);
        m_pWin->InitWindow();
    }
    // The pause flag, the generator and the material check are static state that outlives the
    // fixture. The generator's lambda also captures this fixture, so the previous one has to be
    // back before the members go.
    ~FindDifferentWindowTest() override {
        KWindowManager::SetPauseTimeBar(0);
        LittleGameTables::SetRandom(m_PreviousRandom);
        LittleGameTables::SetMaterialCheck(m_pPreviousCheck);
    }
    // Writes both tables as UTF-16 and reads them into a fresh manager. The log capture opens
    // before Init so that a failed read shows its lines in the test's message.
    void WriteTables(const std::string& stages, const std::string& questions) {
        GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/Common1/LittleGame/FindDifferentStage.KDat"),
                                       GameTreeWriter::Utf16TextFromUtf8(stages));
        GameTreeWriter::WriteFileBytes(m_Tree.Path("RiriData/Common1/LittleGame/FindDifferentQuestions.KDat"),
                                       GameTreeWriter::Utf16TextFromUtf8(questions));
        KLogCapture log;
        EXPECT_EQ(Singletons().Fresh<CFindDifferentManager>()->Init(), 0) << log.Dump();
    }
    // Shown: the game starts; the 2 s intro runs out.
    void Start() {
        // A tick's time counts only from the next tick on. The checks here see 0, 0.5, 1.1 and 2.1
        // s, so the fourth tick is the one that ends the intro, although the first three already
        // add up to 2.1. Messages sent so far are dropped, so Reports begins empty for the test.
        m_pWin->ShowWindow(eShow_Show, 0);
        ASSERT_TRUE(m_pWin->IsVisible());
        Tick(0.5), Tick(0.6), Tick(1.0), Tick(0.1);
        ASSERT_EQ(m_pWin->m_bIntro, 0);
        ASSERT_TRUE(m_pWin->IsPlayable());
        Sent().Clear();
    }
    void Tick(double seconds) { m_pWin->TickWindow(nullptr, seconds); }
    // A click at a point of the lower copy.
    int ClickLower(int32_t x, int32_t y) {
        // Takes a point in the picture's own coordinates, the same ones the spots use, and shifts
        // it to the lower copy's place in the window. Returns the window's answer, 1 when it took
        // the click.
        return m_pWin->OnLButtonDown(KPoint{0, 0}, KPoint{KOrvanFindDifferentDlg::kCopyX + x, KOrvanFindDifferentDlg::kLowerY + y});
    }
    // The table row behind the stage's i-th difference. Three of the six questions are in play, so
    // the tests ask for a spot's place here instead of assuming which question was drawn.
    const SFindDifferentSpot& Spot(size_t i) { return *m_pWin->m_Stage.vecSpot.at(i)->pSpot; }
    // Picks the player-data messages out of everything sent, oldest first, by their main type 94
    // and command 13.
    std::vector<SSentGameMessage> Reports() {
        std::vector<SSentGameMessage> out;
        for (const auto& m : Sent().Sent())
            if (m.mainType == 94 && m.byCmdType == 13) out.push_back(m);
        return out;
    }
    // Scripts the next draws and starts again from the first. Once the list is used up the
    // generator answers 0, so a test needs to give only the draws it cares about.
    void Draws(std::vector<int32_t> numbers) {
        m_vecDraws = std::move(numbers);
        m_nNextDraw = 0;
    }

    ScratchGameTree m_Tree;
    CActivityLittleGameManager* m_pGames = nullptr;
    KOrvanFindDifferentDlg* m_pWin = nullptr;
    // The list and its index are declared before the generator hook because the lambda reads both.
    // Members are initialized in this order, so they exist before the hook can be called.
    std::vector<int32_t> m_vecDraws;
    size_t m_nNextDraw = 0;
    // SetRandom hands back the generator it replaces. It is kept here for the destructor to
    // restore, as is the previous material check below.
    LittleGameTables::FRandom m_PreviousRandom = LittleGameTables::SetRandom(
        [this] { return m_nNextDraw < m_vecDraws.size() ? m_vecDraws[m_nNextDraw++] : 0; });
    LittleGameTables::FMaterialCheck m_pPreviousCheck = LittleGameTables::SetMaterialCheck(&AnyMaterial);
};

TEST_F(FindDifferentWindowTest, TheIntroHoldsInputForTwoSecondsThenStartsTheBar) {
    m_pWin->ShowWindow(eShow_Show, 0);
    // The three differences come from the stage row, as do the 60 s and the 15 s warning below.
    // Five lives and three hints are what a new game starts with.
    ASSERT_EQ(m_pWin->m_Stage.vecSpot.size(), 3u);
    EXPECT_EQ(m_pWin->m_byLives, 5);
    EXPECT_EQ(m_pWin->m_byHints, 3);
    EXPECT_FLOAT_EQ(m_pWin->m_pTimeBar->GetTimeMax(), 60.0f);
    EXPECT_FLOAT_EQ(m_pWin->m_pTimeBar->m_fWarningTime, 15.0f);
    // Each row gives a tick and the state after it; the notes give the timer value that tick is
    // judged by, which is the sum of the ticks before it. The last row is judged at 0.3 + 0.2 + 3
    // x 0.5 = 2.0 s.
    struct Step {
        double tick;
        int32_t stageShown, startShown, intro, playable, barRunning;
    } const steps[] = {
        {0.3, 0, 0, 1, 0, 0},  // the timer is 0 at the first step
        {0.2, 0, 0, 1, 0, 0},  // 0.3
        {0.5, 1, 0, 1, 0, 0},  // 0.5: the stage and number effects
        {0.5, 1, 1, 1, 0, 0},  // 1.0: the start effect
        {0.5, 1, 1, 1, 0, 0},  // 1.5
        {0.5, 1, 1, 0, 1, 1},  // 2.0: input on, the bar runs
    };
    for (const Step& s : steps) {
        // A click during the intro is the window's, and finds nothing.
        EXPECT_EQ(ClickLower(Spot(0).nX, Spot(0).nY), 1);
        // The click comes before the tick, so even the sixth one still falls within the intro.
        Tick(s.tick);
        EXPECT_EQ(m_pWin->m_bIntroStageShown, s.stageShown) << s.tick;
        EXPECT_EQ(m_pWin->m_bIntroStartShown, s.startShown) << s.tick;
        EXPECT_EQ(m_pWin->m_bIntro, s.intro) << s.tick;
        EXPECT_EQ(m_pWin->IsPlayable() ? 1 : 0, s.playable) << s.tick;
        EXPECT_EQ(m_pWin->m_pTimeBar->m_bRunning, s.barRunning) << s.tick;
    }
    // The left count is what proves that the six clicks found nothing. The score alone would not
    // show a counted miss, as it cannot drop below 0.
    EXPECT_EQ(m_pWin->LeftCount(), 3);
    EXPECT_EQ(m_pWin->m_nScore, 0);
    // The effect names without an effect-UI table.
    EXPECT_EQ(KOrvanFindDifferentDlg::EffectName(2), KBasicString(u"UIEM05.010A"));
    EXPECT_EQ(KOrvanFindDifferentDlg::EffectName(5), KBasicString(u"SYSTEM.SUCCESS"));
    EXPECT_EQ(KOrvanFindDifferentDlg::EffectName(1), KBasicString(u"SYSTEM.FAILURE"));
}

TEST_F(FindDifferentWindowTest, ClicksFindOnTheLowerCopyWithItsEdgesAndMissOneBeyond) {
    Start();
    const SFindDifferentSpot spot = Spot(1);
    // The cases build on each other, with misses and score running on. For a patch at (110, 20) of
    // 30 x 40, (140, 60) still hits while x = 141 or y = 61 misses. The first three misses leave
    // the score at 0, the find makes it 100, and clicking the found spot again is a miss that
    // takes 50.
    struct Case {
        const char* what;
        int32_t x, y;
        int32_t found, misses, score;
    } const cases[] = {
        {"a pixel right of the spot", spot.nX + spot.nWidth + 1, spot.nY, 0, 1, 0},
        {"a pixel below the spot", spot.nX, spot.nY + spot.nHeight + 1, 0, 2, 0},
        {"a pixel left of the spot", spot.nX - 1, spot.nY + 1, 0, 3, 0},
        {"the bottom-right edge", spot.nX + spot.nWidth, spot.nY + spot.nHeight, 1, 3, 100},
        {"the same spot again", spot.nX, spot.nY, 1, 4, 50},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClickLower(c.x, c.y), 1) << c.what;
        // Bit 1 of the flags marks a difference as found; the stage's nSpare counts the misses.
        EXPECT_EQ(m_pWin->m_Stage.vecSpot[1]->byFlags & 1, c.found) << c.what;
        EXPECT_EQ(m_pWin->m_Stage.nSpare, c.misses) << c.what;
        EXPECT_EQ(m_pWin->m_nScore, c.score) << c.what;
        EXPECT_TRUE(m_pWin->IsPlayable()) << c.what;
    }
    // The find keeps the clicked point in picture coordinates. The later click on the spot's
    // top-left corner was a miss and has not overwritten it.
    EXPECT_EQ(m_pWin->m_Stage.vecSpot[1]->nHitX, spot.nX + spot.nWidth);
    EXPECT_EQ(m_pWin->m_Stage.vecSpot[1]->nHitY, spot.nY + spot.nHeight);
    // The upper copy is the dialog's: no find, no miss.
    const int32_t misses = m_pWin->m_Stage.nSpare;
    m_pWin->OnLButtonDown(KPoint{0, 0}, KPoint{KOrvanFindDifferentDlg::kCopyX + Spot(0).nX,
                                               KOrvanFindDifferentDlg::kUpperY + Spot(0).nY});
    EXPECT_EQ(m_pWin->m_Stage.vecSpot[0]->byFlags & 1, 0);
    EXPECT_EQ(m_pWin->m_Stage.nSpare, misses);
    // Single finds and misses send nothing; with differences still left there is no player data to
    // report yet.
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FindDifferentWindowTest, MissesTakePointsDownToNothing) {
    Start();
    // The stage reads its row through a pointer, so a local copy lets each case set its own miss
    // score without changing the manager's table.
    SFindDifferentStage row = *m_pWin->m_Stage.pStage;
    m_pWin->m_Stage.pStage = &row;
    struct Case {
        int32_t score, missScore, after;
    } const cases[] = {{30, 50, 0}, {80, 50, 30}, {0, 50, 0}, {999999, 0, 999999}};
    // A miss worth more than the score empties it instead of going negative: 30 - 50 gives 0,
    // while 80 - 50 gives 30. A miss score of 0 leaves even a large score as it is.
    for (const Case& c : cases) {
        m_pWin->m_nScore = c.score;
        row.wMissScore = uint16_t(c.missScore);
        ClickLower(700, 270);
        EXPECT_EQ(m_pWin->m_nScore, c.after) << c.score << " - " << c.missScore;
    }
}

TEST_F(FindDifferentWindowTest, AWonStageScoresTheWholeSecondsLeftAndMayGiveAHint) {
    // The bonus is the whole seconds left times 5: 60 - 12.7 = 47.3 gives 47 x 5 = 235, and half a
    // second gives nothing. The extra hint needs a quick time other than 0, a win within it, and r
    // no greater than the chance. A draw of 29 makes r = 30 and passes a chance of 30; a draw of
    // 30 makes r = 31 and fails.
    struct Case {
        const char* what;
        float elapsed;
        uint16_t quickTime;
        uint8_t chance;
        int32_t draw;  // r = 1 + draw % 100
        int32_t bonus;
        int32_t hints;
    } const cases[] = {
        {"12.7 s of 60", 12.7f, 0, 100, 0, 47 * 5, 3},
        {"no quick time: never a hint", 1.0f, 0, 100, 0, 59 * 5, 3},
        {"chance 100, quick", 1.0f, 20, 100, 99, 59 * 5, 4},
        {"chance 0, quick", 1.0f, 20, 0, 0, 59 * 5, 3},
        {"chance 30, draw 30", 1.0f, 20, 30, 29, 59 * 5, 4},
        {"chance 30, draw 31", 1.0f, 20, 30, 30, 59 * 5, 3},
        {"not quick enough", 20.5f, 20, 100, 0, 39 * 5, 3},
        {"time all but gone", 59.5f, 0, 0, 0, 0, 3},
    };
    for (const Case& c : cases) {
        // Showing the window again starts a new game at stage 1 with no score, so each case can
        // expect absolute numbers.
        Start();
        SFindDifferentStage row = *m_pWin->m_Stage.pStage;
        row.wQuickTime = c.quickTime;
        row.byHintChance = c.chance;
        m_pWin->m_Stage.pStage = &row;
        // Sets the elapsed time directly, so no ticks are needed and the fraction of a second is
        // exactly the one under test.
        m_pWin->m_pTimeBar->SetTimeCount(c.elapsed);
        m_pWin->m_byHints = 3;
        // Scripted only after Start, because generating the stage may use draws of its own. This
        // way the value is still waiting when the hint is rolled.
        Draws({c.draw});
        // One pixel inside each patch's corner. The third click completes the stage, and
        // everything checked below happens within that call.
        for (size_t i = 0; i < 3; ++i) ClickLower(Spot(i).nX + 1, Spot(i).nY + 1);
        // Three finds at 100 each, plus the time bonus.
        EXPECT_EQ(m_pWin->m_nScore, 300 + c.bonus) << c.what;
        EXPECT_EQ(m_pWin->m_byHints, c.hints) << c.what;
        // The stage number grows at once, but the next stage itself waits for the 4 s delay, with
        // input off and the bar stopped.
        EXPECT_EQ(m_pWin->m_wStage, 2) << c.what;
        EXPECT_FALSE(m_pWin->IsPlayable()) << c.what;
        EXPECT_EQ(m_pWin->m_pTimeBar->m_bRunning, 0) << c.what;
        EXPECT_DOUBLE_EQ(m_pWin->m_dNextStageDelay, 4.0) << c.what;
        ASSERT_EQ(Reports().size(), 1u) << c.what;
        // Byte 96 carries the value given to SendPlayerData: 1 while the game goes on, 0 when it
        // is over.
        EXPECT_EQ(Reports()[0].payload[96], 1) << c.what;
        m_pWin->ShowWindow(eShow_Hide, 0);
    }
}

TEST_F(FindDifferentWindowTest, HintsRevealTheFirstLeftAndDoNothingWithoutOne) {
    Start();
    ClickLower(Spot(0).nX, Spot(0).nY);
    m_pWin->OnHint();
    // A hint marks the difference as found (1) and as revealed by a hint (4), hence 5. Spot 0 was
    // already found by the click, so the hint goes to spot 1.
    EXPECT_EQ(m_pWin->m_Stage.vecSpot[1]->byFlags & 5, 5);
    EXPECT_EQ(m_pWin->m_Stage.vecSpot[2]->byFlags & 5, 0);
    EXPECT_EQ(m_pWin->m_byHints, 2);
    EXPECT_EQ(m_pWin->m_nScore, 100);  // a hint gives no points
    // None left: nothing but input on again.
    m_pWin->m_byHints = 0;
    m_pWin->RefreshButtonState();
    m_pWin->OnHint();
    EXPECT_EQ(m_pWin->m_Stage.vecSpot[2]->byFlags & 5, 0);
    EXPECT_TRUE(m_pWin->IsPlayable());
    EXPECT_TRUE(Reports().empty());
    // The last difference by a hint wins the stage.
    m_pWin->m_byHints = 1;
    m_pWin->OnHint();
    EXPECT_EQ(m_pWin->LeftCount(), 0);
    ASSERT_EQ(Reports().size(), 1u);
    // The entries start at byte 16 with 8 bytes each and have their flags at offset 6. Entry 2's
    // flags are therefore byte 38, and they show that the last difference came from a hint.
    EXPECT_EQ(Reports()[0].payload[16 + 8 * 2 + 6], 5);
    // Every difference found: a hint does nothing.
    m_pWin->m_byHints = 2;
    // The win switched input off. It is put back by hand so that OnHint can be tried with no
    // difference left; the hint count must then stay at 2.
    m_pWin->m_bInputEnabled = 1;
    m_pWin->OnHint();
    EXPECT_EQ(m_pWin->m_byHints, 2);
    EXPECT_TRUE(m_pWin->IsPlayable());
}

TEST_F(FindDifferentWindowTest, TimeOutsCostLivesAndTheSixthEndsTheGameThreeSecondsLater) {
    Start();
    // Five time-outs each take a life and move on to the next stage. The sixth finds no life left
    // and starts the closing delay instead.
    for (int32_t k = 1; k <= 6; ++k) {
        // Command 9 is the bar's time-out, given directly so that no 60 s of ticks are needed.
        m_pWin->OnCommand(9, 0);
        EXPECT_FALSE(m_pWin->IsPlayable()) << k;
        if (k <= 5) {
            EXPECT_EQ(m_pWin->m_byLives, 5 - k) << k;
            EXPECT_EQ(m_pWin->m_wStage, 1 + k) << k;
            EXPECT_DOUBLE_EQ(m_pWin->m_dNextStageDelay, 3.0) << k;
            ASSERT_EQ(Reports().size(), size_t(k)) << k;
            // The report is sent between two changes: the life is already taken, so byte 11 holds
            // 5 - k, but the stage number has not grown yet, so byte 9 holds k.
            EXPECT_EQ(Reports().back().payload[9], k) << "the stage before it grows";
            EXPECT_EQ(Reports().back().payload[11], 5 - k);
            // 2.5 s is short of the 3 s delay and must change nothing. The next 0.5 s completes it
            // and opens the intro, which then takes the same four ticks as in Start.
            Tick(2.5);
            EXPECT_EQ(m_pWin->m_bIntro, 0) << k;
            Tick(0.5);  // the next stage's intro
            EXPECT_EQ(m_pWin->m_bIntro, 1) << k;
            Tick(0.5), Tick(0.6), Tick(1.0), Tick(0.1);
            ASSERT_TRUE(m_pWin->IsPlayable()) << k;
        } else {
            EXPECT_DOUBLE_EQ(m_pWin->m_dGameOverDelay, 3.0);
            // The final report waits for the window to close, which the ticks of 2.9 and 0.2 s
            // bring about by passing 3.0.
            EXPECT_EQ(Reports().size(), 5u) << "nothing sent at the sixth";
            Tick(2.9);
            EXPECT_TRUE(m_pWin->IsVisible());
            Tick(0.2);
            EXPECT_FALSE(m_pWin->IsVisible());
            ASSERT_EQ(Reports().size(), 6u);
            EXPECT_EQ(Reports().back().payload[96], 0);
            EXPECT_EQ(Reports().back().payload[11], 0);
        }
    }
    // A time-out with every difference found costs no life.
    Start();
    // Setting the found bits directly skips the win that a third click would trigger, so the
    // time-out meets a finished stage that is still in play.
    for (size_t i = 0; i < 3; ++i) m_pWin->m_Stage.vecSpot[i]->byFlags |= 1;
    m_pWin->OnCommand(9, 0);
    EXPECT_EQ(m_pWin->m_byLives, 5);
    // A hidden window takes no time-out.
    m_pWin->ShowWindow(eShow_Hide, 0);
    // Drops what the time-out above and the hiding may have sent, so the check sees only the
    // hidden window's own answer to the command.
    Sent().Clear();
    m_pWin->OnCommand(9, 0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FindDifferentWindowTest, ThePlayerDataIsOneHundredBytesInItsOrder) {
    Start();
    // Four different bytes, so that the payload shows their order.
    m_pWin->m_nScore = 0x01020304;
    m_pWin->m_Stage.nSpare = 2;
    m_pWin->m_byHints = 3;
    m_pWin->m_byLives = 4;
    m_pWin->m_pTimeBar->SetTimeCount(12.5f);
    m_pWin->m_Stage.vecSpot[0]->byFlags = 1;
    m_pWin->m_Stage.vecSpot[0]->nHitX = 0x10123;  // the low 16 bits
    m_pWin->m_Stage.vecSpot[0]->nHitY = 7;
    m_pWin->m_Stage.vecSpot[2]->byFlags = 2;
    // The stage number is 16 bits wide in the window but takes one byte in the message, so only
    // its low byte travels: 256 becomes 0 and 300 becomes 300 - 256 = 44.
    struct Case {
        uint16_t stage;
        uint8_t sent;
    } const cases[] = {{1, 1}, {255, 255}, {256, 0}, {300, 44}};
    for (const Case& c : cases) {
        m_pWin->m_wStage = c.stage;
        Sent().Clear();
        m_pWin->SendPlayerData(1);
        ASSERT_EQ(Reports().size(), 1u);
        const std::vector<uint8_t> p = Reports()[0].payload;
        ASSERT_EQ(p.size(), 100u);
        // Numbers go low byte first: the score from byte 0, the misses from byte 4, the stage in
        // byte 9, the lives in byte 11. The last four bytes are the elapsed time as a float, where
        // 12.5 is 0x41480000.
        std::vector<uint8_t> head{0x04, 0x03, 0x02, 0x01, 2, 0, 0, 0, 3, c.sent, 3, 4, 0x00, 0x00, 0x48, 0x41};
        EXPECT_EQ(std::vector<uint8_t>(p.begin(), p.begin() + 16), head) << c.stage;
        const uint16_t id0 = Spot(0).wSpotID;
        // One entry is the spot's id, the hit's x and y in two bytes each, then the flags and a
        // zero byte. The x of 0x10123 arrives as 0x0123.
        EXPECT_EQ(std::vector<uint8_t>(p.begin() + 16, p.begin() + 24),
                  (std::vector<uint8_t>{uint8_t(id0), uint8_t(id0 >> 8), 0x23, 0x01, 7, 0, 1, 0}));
        EXPECT_EQ(p[16 + 16 + 6], 2);
        // There is room for ten entries, bytes 16 to 95. Three are in use up to byte 40, and the
        // seven unused ones must be zero.
        EXPECT_EQ(std::vector<uint8_t>(p.begin() + 40, p.begin() + 96), std::vector<uint8_t>(56, 0));
        EXPECT_EQ(p[96], 1);
        EXPECT_EQ(std::vector<uint8_t>(p.begin() + 97, p.end()), std::vector<uint8_t>(3, 0));
    }
}

// The cache holds one life icon per life at the icon's own place, 28 pixels
// apart; the four texts are drawn live over it at the window's place plus
// their offsets, black at size 14.
TEST_F(FindDifferentWindowTest, TheLivesAndTheFourTextsAreDrawnAtTheirPlaces) {
    EngineTestRenderer renderer;
    KWindowBase* icon = m_pWin->m_pLifeIcon;
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->m_pSpellTile, nullptr);
    // A picture name of its own lets the icon's draws be told apart from all the others in the
    // recorded calls.
    icon->m_pSpellTile->AccessCutPic()->m_strPicName = u"LIFE";
    icon->m_nX = 20, icon->m_nY = 30;
    // Off the origin, so the two kinds of drawing can be told apart: the icons go into the cache
    // and keep x = 20, 48 and 76, while the live texts gain the window's 8 and 12.
    m_pWin->MoveTo(8, 12, 0);
    Start();
    m_pWin->m_byLives = 3;
    // The lives were set behind the window's back, so the cache has to be marked stale before the
    // next frame draws the icons anew.
    m_pWin->OnDirtyNotify();
    renderer.ClearCalls();
    m_pWin->RenderWindow(KPoint{0, 0}, 0);
    std::vector<std::array<double, 2>> lives;
    for (const auto& call : renderer.Calls("DrawTileName"))
        if (call.text == u"LIFE") lives.push_back({call.args[2], call.args[3]});
    EXPECT_EQ(lives, (std::vector<std::array<double, 2>>{{20, 30}, {48, 30}, {76, 30}}));
    std::vector<double> xs;
    // The four texts share one line at y = 12 + 68 = 80, which picks them out from any other text
    // of the frame.
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.args[1] == 12 + 68) {
            xs.push_back(call.args[0]);
            EXPECT_EQ(call.args[2], double(0xFF000000u));
            EXPECT_EQ(call.args[5], 14.0);
        }
    EXPECT_EQ(xs, (std::vector<double>{8 + 104, 8 + 208, 8 + 527, 8 + 661}));
    // The running bar's text, in the dialog's picture and again live over the
    // bar drawn each frame, at the bar's place (dialog 8, 12 + bar 300, 40 +
    // text 7, 1).
    KFindDifferentTimeBar* bar = m_pWin->m_pTimeBar;
    ASSERT_NE(bar, nullptr);
    bar->AddStaticText(KBasicString(u"9s"), 7, 1, KColor{255, 255, 255, 255}, KColor{255, 255, 255, 255});
    m_pWin->OnDirtyNotify();
    m_pWin->RenderWindow(KPoint{0, 0}, 0);  // the cache pass
    renderer.ClearCalls();
    m_pWin->RenderWindow(KPoint{0, 0}, 0);  // a frame from the cache
    std::vector<std::array<double, 2>> barTexts;
    for (const auto& call : renderer.Calls("DrawText"))
        if (call.text == u"9s") barTexts.push_back({call.args[0], call.args[1]});
    // Exactly one draw, at (315, 53). The text inside the cached picture needs no call in this
    // frame, so a second entry would mean the bar was drawn twice.
    EXPECT_EQ(barTexts, (std::vector<std::array<double, 2>>{{8 + 300 + 7, 12 + 40 + 1}}));
}

TEST_F(FindDifferentWindowTest, AStageThatCannotBeGeneratedEndsTheGameWithALine) {
    // A manager with no tables read: no stage row for stage 1.
    Singletons().Fresh<CFindDifferentManager>();
    // The capture must be open before the window is shown, since the stage is generated, and here
    // refused, within that call.
    KLogCapture log;
    m_pWin->ShowWindow(eShow_Show, 0);
    EXPECT_FALSE(m_pWin->IsVisible());
    EXPECT_TRUE(log.Contains(u"KOrvanFindDifferentDlg::StartStage stage 1 cannot be generated")) << log.Dump();
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FindDifferentWindowTest, TheQuitBoxEndsTheGameOnlyOnYesAndOtherAnswersAreLogged) {
    // Answer 8 ends the game and 16 keeps it running without a word. Answer 3 is neither, so the
    // game also goes on, but a line is logged.
    struct Case {
        int32_t answer;
        bool ends;
        const char16_t* line;
    } const cases[] = {
        {16, false, nullptr},
        {3, false, u"(src\\KOrvanFindDifferentDlg:1263) message box answer 3 ignored"},
        {8, true, nullptr},
    };
    for (const Case& c : cases) {
        Start();
        KLogCapture log;
        // The callback gets the window as its first argument, so it can be called directly without
        // opening a message box.
        KOrvanFindDifferentDlg::MessageDlgCallBack(m_pWin, c.answer, 0, nullptr, 0);
        EXPECT_EQ(m_pWin->IsVisible(), !c.ends) << c.answer;
        EXPECT_EQ(Reports().size(), c.ends ? 1u : 0u) << c.answer;
        // Quitting reports the game as over, as the end by lost lives does.
        if (c.ends) EXPECT_EQ(Reports()[0].payload[96], 0);
        if (c.line) EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        // Two of the answers leave the game running; hiding it lets the next Start begin from a
        // closed window.
        m_pWin->ShowWindow(eShow_Hide, 0);
    }
}

// A layout short of leading children still gives the window its rank-mode
// selector and rank list: they follow the role-less child after the last
// leading one taken, and the leading members past the layout's own stay
// empty. A rank update then fills the rows, keeps no destiny target and
// leaves the window's cache alone.
TEST_F(FindDifferentWindowTest, AShortLayoutStillBindsTheSelectorAndTheRankList) {
    struct Case {
        const char* why;
        int32_t leading;  // quit, hint, then plain windows, the time bar seventh
    } const cases[] = {{"full layout", 7}, {"three leading children", 3}, {"no leading child", 0}};
    for (const Case& c : cases) {
        auto* win = static_cast<KOrvanFindDifferentDlg*>(KObject::CreateObject(u"KOrvanFindDifferentDlg"));
        ASSERT_NE(win, nullptr) << c.why;
        // The children take the kinds the window expects at each place. With three leading ones
        // the role-less child is at index 3, the selector at 4 and the list at 5; with none they
        // are at 0, 1 and 2.
        for (int32_t i = 0; i < c.leading; ++i)
            win->AddClientWindow(i < 2 ? u"KButton" : i == 6 ? u"KFindDifferentTimeBar" : u"KWindowBase", 0, 0, 40,
                                 40, 0, 1);
        win->AddClientWindow(u"KWindowBase", 0, 0, 40, 40, 0, 1);
        KWindowBase* selector = win->AddClientWindow(u"KRadioButtonBox", 0, 0, 100, 20, 0, 1);
        KWindowBase* list = win->AddClientWindow(u"KListCtrl", 0, 0, 200, 400, 0, 1);
        win->InitWindow();
        EXPECT_EQ(static_cast<KWindowBase*>(win->m_Frame.m_pRankMode), selector) << c.why;
        EXPECT_EQ(static_cast<KWindowBase*>(win->m_Frame.m_pRankList), list) << c.why;
        // Each threshold is the member's place in the leading order counted from one, so a member
        // is set only if the layout reaches that far.
        EXPECT_EQ(win->m_Frame.m_pQuitBtn != nullptr, c.leading >= 1) << c.why;
        EXPECT_EQ(win->m_pHintBtn != nullptr, c.leading >= 2) << c.why;
        EXPECT_EQ(win->m_pLifeIcon != nullptr, c.leading >= 3) << c.why;
        EXPECT_EQ(win->m_pDebugMarker != nullptr, c.leading >= 6) << c.why;
        EXPECT_EQ(win->m_pTimeBar != nullptr, c.leading >= 7) << c.why;
        if (win->m_Frame.m_pRankList) {
            SLittleGameRankList ranks;
            ranks.aEntry[2].nScore = 500;
            ranks.aEntry[2].strName = u"Rival";
            // Row 2 is selected and the cache marked valid beforehand, so the checks below would
            // show an update that took the selection as a target or made the window redraw.
            win->m_Frame.m_pRankList->SelectItemIgnoreScrollView(2, 1, 1);
            win->m_bCacheValid = 1;
            win->m_Frame.UpdateRank(ranks);
            EXPECT_EQ(win->m_Frame.m_apRank[2]->m_nValue, 500) << c.why;
            EXPECT_EQ(win->m_Frame.m_nDestinyTarget, -1) << c.why;
            EXPECT_EQ(win->m_bCacheValid, 1) << c.why;
        }
        // This window came straight from the object factory for the one case, so the test destroys
        // it before the next.
        win->Destroy();
    }
}

TEST_F(FindDifferentWindowTest, TheBarStandsStillWhilePausedAndTurnsItsFramesInTheWarning) {
    KFindDifferentTimeBar bar;
    std::vector<std::unique_ptr<KWindowBase>> frames;
    // The vector of frames owns the windows; the bar is given plain pointers to them, and m_pBar
    // must point at whichever frame is current.
    for (int i = 0; i < 3; ++i) {
        frames.push_back(std::make_unique<KWindowBase>());
        bar.m_vecFrame.push_back(frames.back().get());
    }
    bar.m_nBarWidth = 200;
    bar.SetTimeMax(20.0f);
    bar.SetWarningTime(5.0f);
    bar.InitTimeBar();
    // With 20 s in all and a 5 s warning, the warning begins at 15 s elapsed. The steps run on
    // from each other: 14.95 is still quiet, 15.05 starts the remind sound, and from there the
    // frames turn 0, 1, 2 and back to 0.
    struct Step {
        double tick;
        int32_t paused;
        float elapsed;
        size_t frame;
        int32_t remind;
    } const steps[] = {
        {10.0, 0, 10.0f, 0, 0},
        {5.0, 1, 10.0f, 0, 0},    // paused: nothing moves
        {4.95, 0, 14.95f, 0, 0},  // not yet in the last 5 s
        {0.1, 0, 15.05f, 0, 1},   // the warning: the remind sound
        {0.05, 0, 15.1f, 1, 1},   // past 0.1 s: the next frame
        {0.11, 0, 15.21f, 2, 1},
        {3.0, 0, 18.21f, 0, 1},   // wrapped, one frame for a long tick
    };
    for (const Step& s : steps) {
        // The pause is one flag for all time bars, read at the tick, so it is set before each one.
        KWindowManager::SetPauseTimeBar(s.paused);
        bar.TickWindow(nullptr, s.tick);
        EXPECT_NEAR(bar.GetElapsedTime(), s.elapsed, 1e-4) << s.tick;
        EXPECT_EQ(bar.m_nFrame, s.frame) << s.tick;
        EXPECT_EQ(bar.m_pBar, frames[s.frame].get()) << s.tick;
        // The bar shrinks with the time left: at 15.1 s of 20 it is 200 x 0.245 = 49 pixels wide.
        // The tolerance of one pixel leaves room for whole-number widths.
        EXPECT_NEAR(bar.m_pBar->m_nWidth, 200.0 * (1.0 - s.elapsed / 20.0), 1.0) << s.tick;
        EXPECT_EQ(bar.m_bRemindPlaying, s.remind) << s.tick;
    }
    KWindowManager::SetPauseTimeBar(0);
    // 18.21 + 5 passes the 20 s maximum, so the bar stops by itself.
    bar.TickWindow(nullptr, 5.0);
    EXPECT_EQ(bar.m_bRunning, 0);
    // Setting the time back must restore every frame to full width, not just the current one, or a
    // later turn would show an old width.
    bar.SetTimeCount(0.0f);
    for (const auto& frame : frames) EXPECT_EQ(frame->m_nWidth, 200);
    EXPECT_EQ(bar.m_nFrame, 0u);
}

// The sample main layout's find-the-difference window (2081) binds its
// children in the order its code takes them; the time bar, without frames
// of its own, builds its back and bar pictures; the formats come from the
// sample's interface texts.
class FindDifferentLayoutTest : public GameTestFixture {
protected:
    FindDifferentLayoutTest()
        : m_Tree("finddifferentlayout"), m_Language(KSystemConfig::Instance()->m_nNowLanguage, 0) {
        Region().Set(0);
    }
    ~FindDifferentLayoutTest() override {
        // The test can stop before it has made a window manager, so the teardown asks whether
        // there is one before closing its dialogs.
        if (KOrvansWindowManager::Exists()) KOrvansWindowManager::Instance()->CloseAllDialog();
    }
    ScratchGameTree m_Tree;
    ValueScope<int32_t> m_Language;
};

TEST_F(FindDifferentLayoutTest, TheSampleWindowBindsItsChildrenInOrder) {
    std::string error;
    ASSERT_TRUE(GameTreeWriter::WriteRiriData(KorvansSourceDir() / "data" / "RiriData", m_Tree.Path("RiriData"), &error))
        << error;
    // The interface texts are loaded before the windows, because the window takes its stage and
    // hint formats from them.
    EXPECT_EQ(Singletons().Fresh<CStringInfoManager>()->Init(), 0);
    UI();
    KOrvansWindowManager* windows = Singletons().Fresh<KOrvansWindowManager>();
    ASSERT_EQ(windows->Init(eWindowState_Main), 0);
    // The window is looked up by its kind, not created here, so this also proves that the main
    // layout contains it.
    auto* window = KWindowManager::Instance()->FindDialog<KOrvanFindDifferentDlg>(KOrvanFindDifferentDlg::kKind);
    ASSERT_NE(window, nullptr);
    const auto& children = window->m_vecChild;
    // Seven leading children, the role-less one at index 7, then the selector and the rank list:
    // the same order the hand-built layouts above rely on.
    ASSERT_EQ(children.Count(), 10);
    EXPECT_EQ(window->m_Frame.m_pQuitBtn, children[0]);
    EXPECT_EQ(window->m_pHintBtn, children[1]);
    EXPECT_EQ(window->m_pLifeIcon, children[2]);
    EXPECT_EQ(window->m_pDebugMarker, children[5]);
    EXPECT_EQ(window->m_pTimeBar, children[6]);
    EXPECT_EQ(static_cast<KWindowBase*>(window->m_Frame.m_pRankMode), children[8]);
    EXPECT_EQ(static_cast<KWindowBase*>(window->m_Frame.m_pRankList), children[9]);
    ASSERT_NE(window->m_pTimeBar, nullptr);
    EXPECT_NE(window->m_pTimeBar->m_pBack, nullptr);
    EXPECT_NE(window->m_pTimeBar->m_pBar, nullptr);
    EXPECT_EQ(window->m_pTimeBar->m_nBarWidth, 208);
    EXPECT_TRUE(window->m_pTimeBar->m_vecFrame.empty());
    EXPECT_EQ(window->m_strStageFormat, KBasicString(u"Stage %d"));
    EXPECT_EQ(window->m_strHintFormat, KBasicString(u"Hints %d"));
    // Loading the layout only builds the window; it stays hidden until a game shows it.
    EXPECT_FALSE(window->IsVisible());
}
