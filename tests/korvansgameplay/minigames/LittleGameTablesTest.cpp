// The little games' tables: the sample rows load; every damaged table fails
// its load with its log line; the stage, question and score draws follow a
// fixed generator; the jewel tables answer their look-ups.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "EngineScopes.h"
#include "GameConfigTestTree.h"
#include "GameScopes.h"
#include "KLogCapture.h"
#include "KObjectSystemScope.h"
#include "KSingletonScope.h"
#include "ValueScope.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "minigames/FindDifferentManager.h"
#include "minigames/JewelKingManager.h"
#include "minigames/JewelRoundManager.h"
#include "minigames/JewelSniperManager.h"
#include "minigames/LittleGameTables.h"
#include "minigames/QuickQAManager.h"

namespace {

// The tests overwrite these files inside the fixture's tree. A file a test leaves alone keeps its
// sample rows, so a test of one damaged table has to write sound text to the tables it is loaded
// with.
constexpr const char* kStagePath = "RiriData/Common1/LittleGame/FindDifferentStage.KDat";
constexpr const char* kQuestionPath = "RiriData/Common1/LittleGame/FindDifferentQuestions.KDat";
constexpr const char* kScorePath = "RiriData/Common1/LittleGame/QuickQA_Score.KDat";
// This is the path for region 0. Tests that run under another region write their own R1 or R9
// file, because the region picks the translation file as well as the flag and score columns.
constexpr const char* kTransPath = "RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/QuickQA_Trans_R0.KDat";
constexpr const char* kQAPath = "RiriData/ClientSide1/LittleGame/QuickQA_Question.KDat";
constexpr const char* kSniperPath = "RiriData/ClientSide2/MultiLangData_ClientSide/R0/L0/SniperConfigData_R0_L0.KDat";

// Puts a tab before each column but the first and ends the row with a line break, so rows can be
// joined by plain addition. An empty column list gives a lone line break.
std::string Join(const std::vector<std::string>& cols) {
    std::string line;
    for (size_t i = 0; i < cols.size(); ++i) line += (i ? "\t" : "") + cols[i];
    return line + "\n";
}

// A stage row has ten columns, and the difference count is the seventh. The count is an int here,
// so a test can write values too large for a byte, such as 266.
std::string StageRow(int stage, int count = 5) {
    return Join({std::to_string(stage), "60.5", "-", "20", "30", "12.5", std::to_string(count), "100", "50", "5"});
}

// Spots id..id+n-1 of one base picture; the first `preferred` have lowest
// stage 1, the others 9.
std::string Spots(int firstId, int n, int preferred = 99, const std::string& picture = "SYS.042") {
    // The question id is the spot id divided by 100: spots 100 to 105 belong to question 1 and
    // spots 200 to 205 to question 2. A call must therefore stay within one hundred to describe
    // one question.
    std::string rows;
    for (int i = 0; i < n; ++i)
        rows += Join({std::to_string(firstId + i), "-", picture, i < preferred ? "1" : "9", "SYS.030",
                      std::to_string(10 * i) + "," + std::to_string(20 * i), "30,40"});
    return rows;
}

// A question row has 30 columns: id, type, 27 flags and a closing one. The flags are nine regions
// of three columns each, so region r starts at column 2 + 3r counted from 0, which puts region 1
// at columns 5, 6 and 7.
std::string QARow(int id, int type = 0, const std::string& flag = "1") {
    std::vector<std::string> c = {std::to_string(id), std::to_string(type)};
    for (int i = 0; i < 27; ++i) c.push_back(flag);
    c.push_back("-");
    return Join(c);
}

// Translations of question ids: the question, the right answer and `wrong`
// wrong answers.
std::string Texts(std::initializer_list<int> ids, int wrong = 3) {
    // Text ids are built from the question id. Question 1 has its text at 11, the right answer at
    // 12 and wrong answers from 13 upwards. With more than seven wrong answers the ids would run
    // into those of the next question.
    std::string rows;
    for (int id : ids) {
        rows += Join({std::to_string(id * 10 + 1), "Q" + std::to_string(id)});
        rows += Join({std::to_string(id * 10 + 2), "right"});
        for (int k = 0; k < wrong; ++k) rows += Join({std::to_string(id * 10 + 3 + k), "wrong" + std::to_string(k)});
    }
    return rows;
}

// Each value becomes one row with the same number in all nine region columns, so the result does
// not depend on the region. The first row is the answer time, and the rows after it are the scores
// for 0, 1, 2 and more seconds.
std::string ScoreRows(std::initializer_list<int> values) {
    std::string rows;
    for (int v : values) rows += Join(std::vector<std::string>(9, std::to_string(v)));
    return rows;
}

// Nine columns in all. The sixth and seventh are the outlet's ball kinds and its five special
// values; the eighth and ninth are the same pair for the cannon, fixed here to a valid list so
// that an outlet case can fail for its own reason alone.
std::string SniperRow(const std::string& outlet, const std::string& outletValues, const std::string& chain = "40",
                      const std::string& speed = "60") {
    return Join({"0", "999", chain, speed, "900", outlet, outletValues, "0,1,11,12", "5,5,0,0,0"});
}

// A generator that answers the queued numbers, then 0.
class FixedRandom {
public:
    // The installed function holds this object's address, so the object must stay where it is
    // until its destructor puts the previous generator back. Two of them in nested scopes unwind
    // correctly because the inner one is destroyed first.
    FixedRandom() {
        m_Previous = LittleGameTables::SetRandom([this] {
            // The fallback 0 takes the first candidate of a draw. A test therefore queues just the
            // rolls it cares about and still gets a fixed result for the rest.
            if (m_Queue.empty()) return 0;
            const int32_t v = m_Queue.front();
            m_Queue.pop_front();
            return v;
        });
    }
    ~FixedRandom() { LittleGameTables::SetRandom(std::move(m_Previous)); }
    // New numbers go behind those still waiting. The order has to match the order in which the
    // code under test rolls, so adding or moving a roll there shifts the meaning of each later
    // number.
    void Queue(std::initializer_list<int32_t> values) { m_Queue.insert(m_Queue.end(), values); }

private:
    std::deque<int32_t> m_Queue;
    LittleGameTables::FRandom m_Previous;
};

// Refuses the package GONE and accepts all others, which lets the rows name pictures such as
// SYS.042 without real resources. The case with GONE.1 relies on the refusal.
bool MaterialKnown(const KBasicString& package, const KBasicString&) { return package != u"GONE"; }

class LittleGameTablesTest : public ::testing::Test {
protected:
    LittleGameTablesTest() {
        m_Tree.BuildSample(0, false, false);
        KSystemConfig::Instance()->Init();
        m_Switches.Set(FO_ENABLELGFINDDIFFERENT, 1);
        m_Switches.Set(FO_ENABLELGQUESTION, 1);
        m_pCheck = LittleGameTables::SetMaterialCheck(&MaterialKnown);
    }
    ~LittleGameTablesTest() override { LittleGameTables::SetMaterialCheck(m_pCheck); }
    // The loading tests count on a manager without earlier tables: one step loads three questions,
    // switches the game off and then expects a new manager to hold none.
    CFindDifferentManager* Differences() { return m_Singletons.Fresh<CFindDifferentManager>(); }
    CQuickQAManager* Quiz() { return m_Singletons.Fresh<CQuickQAManager>(); }
    CJewelSniperManager* Sniper() { return m_Singletons.Fresh<CJewelSniperManager>(); }
    // Stage rows 1, 5, 10 and the given questions.
    CFindDifferentManager* LoadedDifferences(const std::string& questions, const std::string& stages = "") {
        // An empty string means the usual rows 1, 5 and 10, so it cannot be used to test an empty
        // stage table. Such a test passes a comment line instead.
        m_Tree.WriteText(kStagePath, stages.empty() ? StageRow(1) + StageRow(5) + StageRow(10) : stages);
        m_Tree.WriteText(kQuestionPath, questions);
        CFindDifferentManager* manager = Differences();
        // EXPECT is needed here because the ASSERT macros return without a value and do not
        // compile in a function that returns a pointer. After a failed load the caller still
        // receives the manager.
        EXPECT_EQ(manager->Init(), 0);
        return manager;
    }
    CQuickQAManager* LoadedQuiz(const std::string& questions, const std::string& texts) {
        // Gives an answer time of 10 and the scores 10, 8 and 5 for 0, 1 and 2 seconds. The first
        // 10 is the time and not a score.
        m_Tree.WriteText(kScorePath, ScoreRows({10, 10, 8, 5}));
        m_Tree.WriteText(kTransPath, texts);
        m_Tree.WriteText(kQAPath, questions);
        CQuickQAManager* quiz = Quiz();
        EXPECT_EQ(quiz->Init(), 0);
        return quiz;
    }

    // Members are destroyed in reverse order, so the tree is the last to go and outlives the
    // singletons that read their tables from it.
    GameConfigTestTree m_Tree;
    KObjectSystemScope m_Objects;
    KSingletonScope m_Singletons;
    FeatureSwitchScope m_Switches;
    LittleGameTables::FMaterialCheck m_pCheck = nullptr;
};

TEST_F(LittleGameTablesTest, TheSampleTablesLoad) {
    CFindDifferentManager* differences = Differences();
    ASSERT_EQ(differences->Init(), 0);
    EXPECT_EQ(differences->Stages().size(), 3u);
    EXPECT_EQ(differences->QuestionCount(), 3u);
    // Three questions give a cool-down of 3 / 2 = 1 stage, rounded down. The quiz below follows
    // the same halving: five questions give a repeat gap of 2.
    EXPECT_EQ(differences->CoolDownStages(), 1);
    EXPECT_EQ(differences->MaxDifferentCount(), 6);
    for (uint16_t q = 1; q <= 3; ++q) {
        // The argument is a spot id, not a question id, which is why the loop asks for 100, 200
        // and 300.
        ASSERT_NE(differences->GetQuestionBase(uint16_t(q * 100)), nullptr) << q;
        EXPECT_EQ(differences->GetQuestionBase(uint16_t(q * 100))->mapSpot.size(), 6u);
    }
    CQuickQAManager* quiz = Quiz();
    ASSERT_EQ(quiz->Init(), 0);
    EXPECT_EQ(quiz->QuestionCount(), 5u);
    EXPECT_EQ(quiz->RepeatGap(), 2);
    EXPECT_GT(quiz->AnswerTime(), 0);
    CJewelSniperManager* sniper = Sniper();
    ASSERT_EQ(sniper->Init(), 0);
    EXPECT_EQ(sniper->Rows().size(), 2u);
    ASSERT_NE(sniper->RowOfScore(6000), nullptr);
    // Score 6000 lies inside a row's range without being its lower end, so this shows a look-up by
    // range and not by an exact match.
    EXPECT_EQ(sniper->RowOfScore(6000)->nLowScore, 5000);
    // Switched off, nothing is read and the cool-down is 0.
    m_Switches.Set(FO_ENABLELGFINDDIFFERENT, 0);
    differences = Differences();
    ASSERT_EQ(differences->Init(), 0);
    EXPECT_EQ(differences->QuestionCount(), 0u);
    EXPECT_EQ(differences->CoolDownStages(), 0);
}

TEST_F(LittleGameTablesTest, DamagedFindDifferentTablesFailWithTheirLines) {
    // Two valid stage rows with a count of 5. Cases about questions use them, so the least number
    // of spots a question needs is 5 there.
    const std::string stages = StageRow(1) + StageRow(5);
    const std::string six = Spots(100, 6) + Spots(200, 6);
    // The second column alone is 1100 characters long. The other columns are valid, so the length
    // is what makes the line fail.
    const std::string longLine = Join({"100", std::string(1100, 'x'), "SYS.042", "1", "SYS.030", "1,1", "2,2"});
    // Two numbers are picked to catch narrowing. 266 is 256 + 10 and would pass as the allowed
    // count 10 in a byte; 65636 is 65536 + 100 and would pass as spot 100 in 16 bits. Both must be
    // checked before they are stored. The split question has spots 100 to 102, then question 2,
    // then 103, and the log names the first spot that comes back.
    struct Case {
        const char* why;
        std::string stages, questions;
        const char16_t* line;
    } const cases[] = {
        {"first stage 2", StageRow(2) + StageRow(5), six, u"Stage=2, 第一筆關卡等級設定必須為1"},
        {"count 11", StageRow(1, 11), six, u"byDifferentCount[11] > Max[10]"},
        {"count 266 is not taken as 10", StageRow(1, 266), six, u"byDifferentCount[266] > Max[10]"},
        {"count 11 names its row", StageRow(1) + StageRow(4, 11), six, u"GetGameStageParserToken() Error! [4]"},
        {"equal stages", StageRow(1) + StageRow(1), six, u"Stage=1, nMaxStage=1"},
        {"falling stages", StageRow(1) + StageRow(6) + StageRow(3), six, u"Stage=3, nMaxStage=6"},
        {"nine stage columns", Join({"1", "2", "3", "4", "5", "6", "7", "8", "9"}), six, u"Column=9, Correct Column=10"},
        {"split question", stages, Spots(100, 3) + Spots(200, 6) + Spots(103, 3), u"相同底圖需放在同一區段 ID=103"},
        {"repeated spot", stages, Spots(100, 6) + Spots(105, 1), u"ID repeat  ID=105"},
        {"question 0", stages, Spots(99, 1) + six, u"ID=99 outside 100-65599"},
        {"an id past 16 bits", stages, Spots(65636, 1), u"ID=65636 outside 100-65599"},
        {"missing base picture", stages, Spots(100, 6, 99, "GONE.1") + Spots(200, 6), u"Resource [GONE.1]  not existed"},
        {"bad X,Y", stages, Join({"100", "-", "SYS.042", "1", "SYS.030", "12", "30,40"}), u"X,Y  ID=100"},
        {"bad W,H", stages, Join({"100", "-", "SYS.042", "1", "SYS.030", "1,2", "3,4,5"}), u"W,H  ID=100"},
        {"five spots for a count of 6", StageRow(1, 6), Spots(100, 6) + Spots(200, 5), u"DifferentCount[5] < Min[6]"},
        {"four spots for the least count 5", stages, Spots(100, 4), u"DifferentCount[4] < Min[5]"},
        {"an over-long line", stages, longLine, u"LoadGameQuestion() file["},
    };
    for (const Case& c : cases) {
        m_Tree.WriteText(kStagePath, c.stages);
        m_Tree.WriteText(kQuestionPath, c.questions);
        // A new capture for each case keeps a line logged by an earlier case from satisfying this
        // one. It must exist before Init runs, since the lines are written during the load.
        KLogCapture log;
        EXPECT_EQ(Differences()->Init(), -1) << c.why;
        EXPECT_TRUE(log.Contains(c.line)) << c.why << log.Dump();
    }
}

TEST_F(LittleGameTablesTest, StageRowsHoldUpToTheNextRow) {
    // With a single question the cool-down is 0, so the same manager can generate a stage for each
    // case without running out of candidates.
    CFindDifferentManager* manager = LoadedDifferences(Spots(100, 6));
    struct Case {
        uint16_t stage;
        int rc;
        uint16_t row;
    } const cases[] = {{0, -1, 0}, {1, 0, 1}, {4, 0, 1}, {5, 0, 5}, {9, 0, 5}, {10, 0, 10}, {250, 0, 10}};
    for (const Case& c : cases) {
        FixedRandom random;
        EXPECT_EQ(manager->GenerateStage(c.stage), c.rc) << c.stage;
        const SFindDifferentStageData data = manager->GetStageData();
        if (c.rc == 0) {
            ASSERT_NE(data.pStage, nullptr);
            EXPECT_EQ(data.pStage->wStage, c.row) << c.stage;
        } else {
            EXPECT_EQ(data.pStage, nullptr);
        }
    }
    // An empty stage table (comments only) gives the default row.
    manager = LoadedDifferences(Spots(100, 6), "# nothing\n");
    // A stage table without rows is no error: Init succeeds and one built-in row for stage 1
    // stands in. The sniper table differs, as it stays empty in that case.
    ASSERT_EQ(manager->Stages().size(), 1u);
    const SFindDifferentStage& row = *manager->Stages()[0];
    EXPECT_EQ(row.wStage, 1);
    EXPECT_FLOAT_EQ(row.fTimeLimit, 90.0f);
    EXPECT_FLOAT_EQ(row.fWarningTime, 15.0f);
    EXPECT_EQ(row.byDifferentCount, 5);
    EXPECT_EQ(row.wFindScore, 100);
    EXPECT_EQ(row.wMissScore, 50);
}

TEST_F(LittleGameTablesTest, QuestionsCoolDownForHalfTheQuestionCount) {
    // With five questions, 1 and 2 are waiting at the third draw, so the first candidate is 3. At
    // the fourth, 2 and 3 are waiting and the candidates are 1, 4 and 5, which brings 1 back.
    // Questions 4 and 5 do not appear because the roll stays 0.
    struct Case {
        int questions;
        std::vector<uint16_t> drawn;  // with every random number 0
    } const cases[] = {
        {5, {1, 2, 3, 1, 2, 3}},  // gap 2: again in the third stage after
        {2, {1, 2, 1, 2}},        // gap 1: they alternate
        {1, {1, 1, 1}},           // gap 0: always the one
    };
    for (const Case& c : cases) {
        std::string rows;
        // Multiplying by 100 gives each question its own block of spot ids, so the ids in the
        // drawn list are 1 up to the question count.
        for (int q = 1; q <= c.questions; ++q) rows += Spots(q * 100, 6);
        CFindDifferentManager* manager = LoadedDifferences(rows);
        EXPECT_EQ(manager->CoolDownStages(), c.questions / 2);
        FixedRandom random;
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            ASSERT_EQ(manager->GenerateStage(1), 0);
            EXPECT_EQ(manager->GetStageData().pQuestion->wQuestionID, c.drawn[i]) << c.questions << " stage " << i;
        }
    }
}

TEST_F(LittleGameTablesTest, SpotsPreferTheStageAndDecoysNeverRepeatThem) {
    // Each spot uses two rolls, first the pick and then the flag. In the first case (0, 1) takes
    // spot 100 with flag 2; then (1, 0) takes index 1 of 101 to 105, which is 102. Later picks
    // give 103, 104 and 105, so 101 is the one spot left for a decoy although the roll was 3. An
    // even flag roll gives 0, as the closing 2 of the second case shows.
    struct Case {
        const char* why;
        int spots, preferred, stageCount;
        std::initializer_list<int32_t> rolls;  // question draw (one candidate: none), picks, flags, decoy count, ...
        std::vector<uint16_t> found, decoys;
        std::vector<uint8_t> flags;
    } const cases[] = {
        {"3 of 6 preferred for 5: all 6 are candidates", 6, 3, 5, {0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 3}, {100, 102, 103, 104, 105}, {101}, {2, 0, 0, 0, 0}},
        {"5 preferred of 8: only those", 8, 5, 5, {4, 0, 3, 0, 2, 0, 1, 0, 0, 2}, {104, 103, 102, 101, 100}, {}, {0, 0, 0, 0, 0}},
        {"at most 3 decoys", 10, 99, 5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0}, {100, 101, 102, 103, 104}, {105, 106, 107}, {0, 0, 0, 0, 0}},
        {"odd rolls set bit 2", 6, 99, 5, {0, 1, 0, 3, 0, 0, 0, 5, 0, 0, 0}, {100, 101, 102, 103, 104}, {}, {2, 2, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        // One stage row is enough, and its count sets how many spots are drawn. If fewer spots
        // than that prefer the stage, spots with lowest stage 9 become candidates too.
        std::string stages = StageRow(1, c.stageCount);
        CFindDifferentManager* manager = LoadedDifferences(Spots(100, c.spots, c.preferred), stages);
        FixedRandom random;
        // The numbers have to be queued before the stage is generated. The lone question takes no
        // roll, so the first number already belongs to the first spot pick.
        random.Queue(c.rolls);
        ASSERT_EQ(manager->GenerateStage(1), 0) << c.why;
        const SFindDifferentStageData data = manager->GetStageData();
        std::vector<uint16_t> found, decoys;
        std::vector<uint8_t> flags;
        for (const auto& pick : data.vecSpot) found.push_back(pick->pSpot->wSpotID), flags.push_back(pick->byFlags);
        for (const auto& pick : data.vecDecoy) {
            decoys.push_back(pick->pSpot->wSpotID);
            EXPECT_EQ(pick->byFlags, 0) << c.why;
        }
        EXPECT_EQ(found, c.found) << c.why;
        EXPECT_EQ(decoys, c.decoys) << c.why;
        EXPECT_EQ(flags, c.flags) << c.why;
        EXPECT_EQ(data.nSpare, 0);
    }
    // Every spot used up: no decoy, whatever the roll.
    CFindDifferentManager* manager = LoadedDifferences(Spots(100, 5));
    FixedRandom random;
    // Five pairs serve the five spots, and the closing 3 is the decoy roll. With nothing left to
    // pick, it must give an empty list and not repeat a found spot.
    random.Queue({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3});
    ASSERT_EQ(manager->GenerateStage(1), 0);
    EXPECT_EQ(manager->GetStageData().vecSpot.size(), 5u);
    EXPECT_TRUE(manager->GetStageData().vecDecoy.empty());
}

TEST_F(LittleGameTablesTest, TheDebugQuestionReplacesTheDrawnOne) {
    CFindDifferentManager* manager = LoadedDifferences(Spots(100, 6) + Spots(200, 6) + Spots(300, 6));
    struct Case {
        int32_t number, expectedId, debug;
    } const cases[] = {{3, 3, 1}, {-1, -1, 0}, {4, -1, 0}, {0, -1, 0}, {2, 2, 1}, {70000, -1, 0}};
    for (const Case& c : cases) {
        manager->SetDebugQuestionID(c.number);
        EXPECT_EQ(manager->DebugQuestionID(), c.expectedId) << c.number;
        EXPECT_EQ(manager->IsDebugQuestion(), c.debug) << c.number;
    }
    // With no numbers queued a normal draw would take the first candidate, question 1. Getting 3
    // therefore shows that the debug choice replaced the draw.
    FixedRandom random;
    manager->SetDebugQuestionID(3);
    ASSERT_EQ(manager->GenerateStage(1), 0);
    EXPECT_EQ(manager->GetStageData().pQuestion->wQuestionID, 3);
}

TEST_F(LittleGameTablesTest, DamagedQuizTablesFailWithTheirLines) {
    const std::string score = ScoreRows({10, 10, 8, 5});
    const std::string texts = Texts({1, 2});
    // Question 6553 is the edge of the id scheme: its texts start at 65531, and its third wrong
    // answer would need 65535, which the translation table refuses. Two wrong answers remain where
    // three are required. Question 1 without text 11 fails although its right answer 12 is there.
    struct Case {
        const char* why;
        std::string score, texts, questions;
        int32_t region;
        const char16_t* line;
    } const cases[] = {
        {"question id 65535", score, texts, QARow(65535), 0, u"題目表格 ID = 65535, 正確 0 ~ 65535"},
        {"two wrong answers", score, Texts({1}, 2), QARow(1), 0, u"答案數不足 ID = 1, 答案數[2] < 3"},
        {"id 6553 has only two wrong-answer ids", score,
         Join({"65531", "q"}) + Join({"65532", "r"}) + Join({"65533", "a"}) + Join({"65534", "b"}), QARow(6553), 0,
         u"答案數不足 ID = 6553, 答案數[2] < 3"},
        {"no question text", score, Join({"12", "right"}) + Join({"13", "a"}), QARow(1), 0, u"沒有題目[11] 或正確答案[12], ID = 1"},
        {"repeated question", score, texts, QARow(1) + QARow(1), 0, u"題目表格 重複ID = 1"},
        {"type 5", score, texts, QARow(1, 5), 0, u"題目類型 = 5, 正確 0 ~ 4"},
        {"29 question columns", score, texts, Join(std::vector<std::string>(29, "1")), 0, u"Column=29, Correct Column=30"},
        {"translation 0", score, Join({"0", "x"}), QARow(1), 0, u"翻譯表格 ID = 0, 正確 1 ~ 65535"},
        {"translation 65535", score, Join({"65535", "x"}), QARow(1), 0, u"翻譯表格 ID = 65535"},
        {"repeated translation", score, texts + Join({"11", "again"}), QARow(1), 0, u"翻譯表格 重複ID = 11"},
        {"three translation columns", score, Join({"11", "a", "b"}), QARow(1), 0, u"Column=3, Correct Column=2"},
        {"eight score columns", Join(std::vector<std::string>(8, "1")), texts, QARow(1), 0, u"Column=8, Correct Column=9"},
        {"region 9 has no column", score, texts, QARow(1), 9, u"Region=9 (0-8)"},
    };
    for (const Case& c : cases) {
        m_Tree.WriteText(kScorePath, c.score);
        m_Tree.WriteText(kTransPath, c.texts);
        m_Tree.WriteText(kQAPath, c.questions);
        // The region 9 case needs a translation file of its own. Without it the load could stop at
        // the missing file before it reports that region 9 has no column among 0 to 8.
        m_Tree.WriteText("RiriData/ClientSide2/MultiLangData_ClientSide/R9/L0/QuickQA_Trans_R9.KDat", c.texts);
        // The region has to be set before Init, which uses it to choose files and columns. It goes
        // back at the end of each pass.
        RegionScope region(c.region);
        KLogCapture log;
        EXPECT_EQ(Quiz()->Init(), -1) << c.why;
        EXPECT_TRUE(log.Contains(c.line)) << c.why << log.Dump();
    }
    // A score table without scores, or with an answer time of 0, fails too.
    for (const std::string& table : {ScoreRows({10}), ScoreRows({0, 5, 5})}) {
        // The other two tables still hold the sound text of the last case, and the region is back
        // to its earlier value, so the score table is what makes these loads fail. A single row
        // gives an answer time but no score.
        m_Tree.WriteText(kScorePath, table);
        EXPECT_EQ(Quiz()->Init(), -1);
    }
}

TEST_F(LittleGameTablesTest, QuizRowsFollowTheOpenVersionAndTheRegion) {
    // Region 1's three flag columns (5, 6, 7) read "1", "0", "TRUE".
    std::vector<std::string> c = {"1", "0"};
    // The flags of all other regions are "0", so reading a wrong region's columns would leave the
    // question out and fail the cases that expect it.
    for (int i = 0; i < 27; ++i) c.push_back(i == 3 ? "1" : i == 4 ? "0" : i == 5 ? "TRUE" : "0");
    c.push_back("-");
    m_Tree.WriteText("RiriData/ClientSide2/MultiLangData_ClientSide/R1/L0/QuickQA_Trans_R1.KDat", Texts({1}));
    m_Tree.WriteText(kScorePath, ScoreRows({10, 5}));
    m_Tree.WriteText(kQAPath, Join(c));
    RegionScope region(1);
    // The outcome changes with the version: 1 to 3 keep the question, 4 meets the "0" of the
    // group, 5 and 6 meet "TRUE", which counts like "1". Versions 0 and 7 lie outside these steps
    // and keep no question.
    struct Case {
        int32_t version;
        size_t questions;
    } const cases[] = {{1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 1}, {6, 1}, {7, 0}, {0, 0}};
    for (const Case& k : cases) {
        // The version is read while the table loads, so it must be set before Init, and each case
        // needs a new manager.
        ValueScope<int32_t> version(KSystemConfig::Instance()->m_nOpenVersion, k.version);
        CQuickQAManager* quiz = Quiz();
        ASSERT_EQ(quiz->Init(), 0) << k.version;
        EXPECT_EQ(quiz->QuestionCount(), k.questions) << k.version;
        EXPECT_EQ(quiz->GetQuestionByID(1) != nullptr, k.questions == 1) << k.version;
    }
    // Every row disabled: no questions, and no draw.
    ValueScope<int32_t> version(KSystemConfig::Instance()->m_nOpenVersion, 4);
    CQuickQAManager* quiz = Quiz();
    // Dropping all rows is not a load error. Callers have to expect a null question after a
    // successful Init.
    ASSERT_EQ(quiz->Init(), 0);
    EXPECT_EQ(quiz->GenerateQuestion(), nullptr);
}

TEST_F(LittleGameTablesTest, ScoresFollowTheSecondsLeftAndTheLastRowHolds) {
    CQuickQAManager* quiz = LoadedQuiz(QARow(1), Texts({1}));
    EXPECT_EQ(quiz->AnswerTime(), 10);
    // The score rows are 10, 8 and 5 for seconds 0, 1 and 2. From 2 upwards the last row holds, so
    // 65535 is a valid argument and gives 5.
    struct Case {
        uint16_t seconds;
        uint8_t score;
    } const cases[] = {{0, 10}, {1, 8}, {2, 5}, {9, 5}, {65535, 5}};
    for (const Case& c : cases) EXPECT_EQ(quiz->GetScorebyRemainSeconds(c.seconds), c.score) << c.seconds;
    // The question table's accessor refuses ids outside it.
    EXPECT_NE(quiz->GetQuestionByID(1), nullptr);
    // Question 1 is the one loaded id, so 0 and 2 test its neighbours. 70000 does not fit 16 bits
    // and must not be cut down to some smaller id.
    for (uint32_t id : {0u, 2u, 65534u, 65535u, 70000u}) EXPECT_EQ(quiz->GetQuestionByID(id), nullptr) << id;
}

TEST_F(LittleGameTablesTest, DrawnQuestionsWaitTheRepeatGapAndShowTheRightAnswerOnce) {
    // Each question gets a type of its own, 0 to 4, and five wrong answers where three are shown,
    // so the draw of wrong answers has a real choice to make.
    CQuickQAManager* quiz =
        LoadedQuiz(QARow(1) + QARow(2, 1) + QARow(3, 2) + QARow(4, 3) + QARow(5, 4), Texts({1, 2, 3, 4, 5}, 5));
    ASSERT_EQ(quiz->RepeatGap(), 2);
    for (int type = 0; type < 5; ++type) EXPECT_EQ(quiz->QuestionsOfType(type).size(), 1u);
    FixedRandom random;
    // Every draw takes candidate 0: 1, 2, 3, then 1 again (its wait is over).
    const uint16_t expected[] = {1, 2, 3, 1, 2, 3};
    for (uint16_t id : expected) {
        const SQuickQACurrent* current = quiz->GenerateQuestion();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->pQuestion->wID, id);
    }
    // Wrong answers drawn without repeats; the order is a permutation and
    // the position holding 0 shows the right answer.
    random.Queue({0, 4, 3, 0, 2, 1, 3, 0, 2});
    const SQuickQACurrent* current = quiz->GenerateQuestion();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(*current->apAnswer[0], u"right");
    // The set compares pointers, not texts, so four entries mean four different stored answers.
    // The right answer sits at index 0, and where it appears on screen comes from the order alone.
    std::set<const KBasicString*> answers(current->apAnswer.begin(), current->apAnswer.end());
    EXPECT_EQ(answers.size(), 4u);
    EXPECT_EQ(*current->apAnswer[1], u"wrong4");
    EXPECT_EQ(*current->apAnswer[2], u"wrong3");
    std::set<uint8_t> order(current->abyOrder.begin(), current->abyOrder.end());
    EXPECT_EQ(order, (std::set<uint8_t>{0, 1, 2, 3}));
    // A set drops repeats, so the check above would not notice a second 0. Counting the zeros
    // shows that the right answer has exactly one position.
    int rightPositions = 0;
    for (uint8_t entry : current->abyOrder) rightPositions += entry == 0;
    EXPECT_EQ(rightPositions, 1);
}

TEST_F(LittleGameTablesTest, SniperRowsShareWhatTheSpecialKindsLeave) {
    // Shares follow the order of the kinds in the list, while the five values have a fixed order:
    // the first goes to kind 12, the second to 11, the third to 8 and the fifth to 10. In the
    // second case these take 20 + 10 + 5 + 15 = 50, so kind 3 gets the other 50. The fourth value,
    // 7, has no kind in the list and is not subtracted.
    struct Case {
        const char* why;
        std::string outlet, values;
        std::vector<float> shares;
    } const cases[] = {
        {"three colours share 80", "0,1,2,11,12", "10,10,0,0,0", {80.0f / 3, 80.0f / 3, 80.0f / 3, 10, 10}},
        {"present specials take their values", "12,8,3,11,10", "20,10,5,7,15", {20, 5, 50, 10, 15}},
        {"an absent special takes nothing", "0,11,12", "10,10,30,0,0", {80, 10, 10}},
        {"only special kinds: no share", "11,12,8", "30,30,10,0,0", {30, 30, 10}},
    };
    for (const Case& c : cases) {
        m_Tree.WriteText(kSniperPath, "# rows\n" + SniperRow(c.outlet, c.values));
        CJewelSniperManager* sniper = Sniper();
        ASSERT_EQ(sniper->Init(), 0) << c.why;
        ASSERT_EQ(sniper->Rows().size(), 1u);
        const std::vector<float>& shares = sniper->Rows()[0]->vecOutletProbability;
        ASSERT_EQ(shares.size(), c.shares.size()) << c.why;
        // The tolerance is needed for shares such as 80 / 3, which a float cannot hold exactly.
        for (size_t i = 0; i < shares.size(); ++i) EXPECT_NEAR(shares[i], c.shares[i], 0.01f) << c.why << " " << i;
    }
    m_Tree.WriteText(kSniperPath, "# comments only\n");
    CJewelSniperManager* sniper = Sniper();
    EXPECT_EQ(sniper->Init(), 0);
    EXPECT_TRUE(sniper->Rows().empty());
}

// A row ends at its ninth column: a tab after it, trailing or before more
// columns, leaves the row as it is, its ninth column whole.
TEST_F(LittleGameTablesTest, SniperRowsEndAtTheirNinthColumn) {
    const std::string row = SniperRow("0,1,11,12", "5,5,0,0,0");
    // Cuts off the closing line break so that the extra tab or column lands on the same row and
    // does not start a new one.
    const std::string body = row.substr(0, row.size() - 1);
    const struct {
        const char* why;
        std::string table;
    } cases[] = {{"a trailing tab", body + "\t\n"}, {"a tenth column", body + "\tnote\n"}};
    for (const auto& c : cases) {
        m_Tree.WriteText(kSniperPath, "# rows\n" + c.table);
        KLogCapture log;
        CJewelSniperManager* sniper = Sniper();
        ASSERT_EQ(sniper->Init(), 0) << c.why << log.Dump();
        ASSERT_EQ(sniper->Rows().size(), 1u) << c.why;
        // The ninth column is checked because it is the one next to the extra text. Its values
        // give 5 each to kinds 11 and 12, and the other 90 is split between kinds 0 and 1, 45
        // each.
        const std::vector<float>& cannon = sniper->Rows()[0]->vecCannonProbability;
        ASSERT_EQ(cannon.size(), 4u) << c.why;
        for (size_t i = 0; i < cannon.size(); ++i)
            EXPECT_NEAR(cannon[i], i < 2 ? 45.0f : 5.0f, 0.01f) << c.why << " " << i;
    }
}

TEST_F(LittleGameTablesTest, DamagedSniperTablesFailWithTheirLines) {
    const std::string good = SniperRow("0,1,11,12", "5,5,0,0,0");
    // A closing A in a log line means the outlet columns and B the cannon columns. The case with
    // sum 110 has 50 + 40 for the kinds present and 20 for kind 8, which is absent, so the limit
    // of 100 counts all five values even though an absent kind takes no share. The over-long line
    // stands between two good rows, and one bad line is enough to fail the whole load.
    struct Case {
        const char* why;
        std::string table;
        const char16_t* line;
    } const cases[] = {
        {"kind 14", SniperRow("0,14,11,12", "5,5,0,0,0"), u"eBallKind == EJSBK_MAX A"},
        {"kind 15", SniperRow("0,15,11,12", "5,5,0,0,0"), u"eBallKind=15 outside 0-13 A"},
        {"kind -1", SniperRow("0,-1,11,12", "5,5,0,0,0"), u"eBallKind=-1 outside 0-13 A"},
        {"no 11", SniperRow("0,1,12", "5,5,0,0,0"), u"出球種類要包含命運和機會 A"},
        {"no 12", SniperRow("0,1,11", "5,5,0,0,0"), u"出球種類要包含命運和機會 A"},
        {"a kind twice", SniperRow("0,0,11,12", "5,5,0,0,0"), u"出球種類不能有兩個以上為一樣 A"},
        {"sum 110", SniperRow("0,11,12", "50,40,20,0,0"), u"總和機率 > 100.0f A"},
        {"four values", SniperRow("0,11,12", "5,5,0,0"), u"特殊機率數量=4, 正確=5 A"},
        {"chain rate 100", SniperRow("0,11,12", "5,5,0,0,0", "100"), u"連珠率 不能 >= 100 或 < 0"},
        {"chain rate -1", SniperRow("0,11,12", "5,5,0,0,0", "-1"), u"連珠率 不能 >= 100 或 < 0"},
        {"a negative speed", SniperRow("0,11,12", "5,5,0,0,0", "10", "-5"), u"出球速率或砲臺射出速度不能 < 0"},
        {"21 kinds", SniperRow("0,1,2,3,4,5,6,7,8,9,10,11,12,13,0,1,2,3,4,5,6", "5,5,0,0,0"), u"more than 20 ball kinds A"},
        {"cannon without 12", Join({"0", "9", "1", "1", "1", "0,11,12", "1,1,0,0,0", "0,11", "1,1,0,0,0"}),
         u"出球種類要包含命運和機會 B"},
        {"eight columns", Join({"0", "9", "1", "1", "1", "0,11,12", "1,1,0,0,0", "0,11,12"}), u"Column=8, Correct Column=9"},
        {"an over-long line after a good row", good + std::string(2100, '7') + "\n" + good, u"wszBuff is too short"},
    };
    for (const Case& c : cases) {
        m_Tree.WriteText(kSniperPath, c.table);
        KLogCapture log;
        EXPECT_EQ(Sniper()->Init(), -1) << c.why;
        EXPECT_TRUE(log.Contains(c.line)) << c.why << log.Dump();
    }
    // A missing file fails the load, while a file with nothing but comments succeeds with no rows.
    std::filesystem::remove(m_Tree.Path(kSniperPath));
    EXPECT_EQ(Sniper()->Init(), -1);
}

TEST_F(LittleGameTablesTest, JewelTablesAnswerByIndexAndByRoll) {
    CJewelRoundManager* round = m_Singletons.Fresh<CJewelRoundManager>();
    ASSERT_EQ(round->Init(), 0);
    // The variable's own address is a handy non-null start value. When it is null after the call,
    // the look-up must have written it.
    const void* record = &record;
    EXPECT_EQ(round->GetDataByIndex(1, 3, &record), 0);
    EXPECT_EQ(record, nullptr);
    // Here 0 means nothing was found and any other value means a hit, the reverse of Init, where 0
    // is success.
    ASSERT_NE(round->GetDataByIndex(2, 0, &record), 0);
    EXPECT_EQ(static_cast<const SJewelRoundChance*>(record)->byFreezeSeconds, 30);
    // The return code is dropped on purpose: the pointer starts as null and stays so when nothing
    // is found, so the null checks below cover a miss.
    auto chance = [&](int32_t index) {
        const void* found = nullptr;
        round->GetDataByIndex(CJewelRoundManager::eTable_Chance, index, &found);
        return static_cast<const SJewelRoundChance*>(found);
    };
    auto destiny = [&](int32_t index) {
        const void* found = nullptr;
        round->GetDataByIndex(CJewelRoundManager::eTable_Destiny, index, &found);
        return static_cast<const SJewelRoundDestiny*>(found);
    };
    ASSERT_NE(chance(1), nullptr);
    EXPECT_EQ(chance(1)->nTime, 30);
    ASSERT_NE(chance(2), nullptr);
    EXPECT_EQ(chance(2)->bClearLevel, 1);
    ASSERT_NE(destiny(1), nullptr);
    EXPECT_EQ(destiny(1)->nScore, -10);
    ASSERT_NE(destiny(2), nullptr);
    EXPECT_EQ(destiny(2)->nTime, -30);
    ASSERT_NE(chance(256), nullptr);
    EXPECT_EQ(chance(256)->byIndex, 0);  // the index is taken as a byte
    // The earlier calls changed the pointer, so it gets its non-null mark again. An unknown table
    // leaves it as it is, while an unknown index in a known table sets it to null; both return 0.
    record = &record;
    EXPECT_EQ(round->GetDataByIndex(3, 0, &record), 0);
    EXPECT_EQ(record, &record);  // another table leaves the output alone

    CJewelKingManager* king = m_Singletons.Fresh<CJewelKingManager>();
    ASSERT_EQ(king->Init(), 0);
    struct Case {
        int32_t roll, kind;  // -1: none
    } const cases[] = {{0, -1}, {1, 0}, {23, 0}, {24, 1}, {47, 1}, {48, 2}, {71, 2}, {72, 3}, {95, 3}, {96, 4}, {100, 4}, {101, -1}};
    for (const Case& c : cases) {
        // Declared inside the loop so that each roll starts from null and a miss cannot show the
        // entry of the roll before.
        const SJewelKingData* data = nullptr;
        king->GetDataByRandom(0, c.roll, &data);
        EXPECT_EQ(data ? data->byKind : -1, c.kind) << c.roll;
    }
    const SJewelKingData* data = nullptr;
    king->GetDataByRandom(1, 26, &data);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->byKind, 1);
    // The pointer still holds the entry found just above, so the null check shows that a failed
    // look-up by index clears the output.
    EXPECT_EQ(king->GetDataByIndex(2, 4, &data), 0);
    EXPECT_EQ(data, nullptr);
}

}  // namespace
