#pragma once
// CQuickQAManager: the data of the quick question game (created only while
// ENABLELGQUESTION is on).
//
// Three tables: the score table (column of the region: the answer time,
// then one score per whole second left), the translations of the player's
// region and language (text ids 1-65534), and the questions enabled for the
// region and open version (a question's texts are translation ids id x 10 +
// 1 for the question, + 2 for the right answer and + 3 to + 9 for the wrong
// ones). GenerateQuestion draws a question that was not drawn in the last
// "repeat gap" draws, three of its wrong answers and a display order.
// A region above 8 has no column in the tables: Init fails with a log line.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

struct SQuickQAQuestion {
    uint16_t wID = 0;
    int32_t nType = 5;
    const KBasicString* pQuestion = nullptr;
    const KBasicString* pCorrect = nullptr;
    std::vector<const KBasicString*> vecWrong;  // 3 to 7, in id order
    uint16_t wRepeatCountdown = 0;
};

// The drawn question: answers[0] is the right one; display position p shows
// answers[byOrder[p]].
struct SQuickQACurrent {
    SQuickQAQuestion* pQuestion = nullptr;
    std::array<const KBasicString*, 4> apAnswer{};
    std::array<uint8_t, 4> abyOrder{0, 1, 2, 3};
};

class CQuickQAManager : public CManagerBase, public KSingleton<CQuickQAManager> {
    friend class KSingleton<CQuickQAManager>;

public:
    static constexpr int32_t kScoreColumns = 9, kTransColumns = 2, kQuestionColumns = 30;
    static constexpr int32_t kMaxRegion = 8;
    static constexpr int32_t kIdSlots = 65535;  // ids 0-65534
    static constexpr int32_t kTypes = 5;
    static constexpr int32_t kMinWrongAnswers = 3;
    static constexpr const char16_t* kScorePath = u"..\\RiriData\\Common1\\LittleGame\\QuickQA_Score.KDat";
    static constexpr const char16_t* kTransPathFormat =
        u"..\\RiriData\\ClientSide2\\MultiLangData_ClientSide\\R%d\\L%d\\QuickQA_Trans_R%d.KDat";
    static constexpr const char16_t* kQuestionPath = u"..\\RiriData\\ClientSide1\\LittleGame\\QuickQA_Question.KDat";

    // The three loaders in order; 0, or -1 at the first failure.
    int Init() override;
    // Frees every text and question, then the manager itself.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int LoadScoreStandard();
    int LoadTranslation();
    int LoadQuestion();

    // The next question, or null when none can be drawn.
    const SQuickQACurrent* GenerateQuestion();
    // The score of the seconds left (the last score past the table's end).
    uint8_t GetScorebyRemainSeconds(uint16_t secondsLeft) const;
    // The question of an id (0-65534), or null: an id outside the table is
    // refused, never read past its end.
    const SQuickQAQuestion* GetQuestionByID(uint32_t id) const;
    // The translation of a text id, or null.
    const KBasicString* GetTranslation(uint32_t id) const;

    uint16_t AnswerTime() const { return m_wAnswerTime; }
    const std::vector<uint8_t>& Scores() const { return m_vecScore; }
    size_t QuestionCount() const { return m_vecAllQuestion.size(); }
    const std::vector<SQuickQAQuestion*>& QuestionsOfType(int32_t type) const { return m_avecType[size_t(type)]; }
    uint16_t RepeatGap() const { return m_wRepeatGap; }
    const SQuickQACurrent& Current() const { return m_Current; }

    // The seconds one question gives (read by the window).
    uint16_t m_wAnswerTime = 0;

private:
    CQuickQAManager();
    void Clear();
    // The region's column, or -1 with a log line for a region without one.
    int32_t RegionColumn(const char16_t* table) const;

    std::vector<uint8_t> m_vecScore;
    std::vector<std::unique_ptr<KBasicString>> m_vecTrans;  // by text id
    std::array<std::vector<SQuickQAQuestion*>, kTypes> m_avecType;
    std::vector<std::unique_ptr<SQuickQAQuestion>> m_vecAllQuestion;
    SQuickQACurrent m_Current;
    std::vector<SQuickQAQuestion*> m_vecByID;  // by question id
    uint16_t m_wRepeatGap = 0;
};
