#pragma once
// CFindDifferentManager: the data of the find-the-difference game (read
// while ENABLELGFINDDIFFERENT is on) and the building of each stage.
//
// Two tables: the stage rows (from which stage number on a row holds, the
// time, the number of differences and the points) and the questions (one
// base picture with its difference spots, patch pictures placed over it).
// GenerateStage(s) picks the stage row, draws a question that is not cooling
// down, draws the differences to find (preferring the spots meant for the
// stage) and up to three decoys. Question and spot numbers are range-checked
// as written, before they are narrowed.
//
// No server traffic; main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class CU16TableReader;

struct SFindDifferentStage {
    uint16_t wStage = 0;
    float fTimeLimit = 0.0f;
    uint16_t wQuickTime = 0;
    uint8_t byHintChance = 0;
    float fWarningTime = 0.0f;
    uint8_t byDifferentCount = 0;
    uint16_t wFindScore = 0;
    uint16_t wMissScore = 0;
    uint16_t wTimeScore = 0;
};

struct SFindDifferentSpot {
    uint16_t wSpotID = 0;
    uint8_t byMinStage = 0;
    KBasicString strPicture;
    int32_t nX = 0, nY = 0;
    int32_t nWidth = 0, nHeight = 0;
};

struct SFindDifferentQuestion {
    uint16_t wQuestionID = 0;
    KBasicString strBasePicture;
    std::map<uint16_t, std::unique_ptr<SFindDifferentSpot>> mapSpot;  // ascending spot id
    uint16_t wCoolDown = 0;
};

// One drawn spot. byFlags: generation sets only bit 2 (the window's: which
// picture carries the patch); the window adds 1 (found) and 4 (hinted).
struct SFindDifferentPick {
    const SFindDifferentSpot* pSpot = nullptr;
    uint8_t byFlags = 0;
    int32_t nHitX = 0, nHitY = 0;
};

// The generated stage; a copy shares the picks.
struct SFindDifferentStageData {
    const SFindDifferentStage* pStage = nullptr;
    const SFindDifferentQuestion* pQuestion = nullptr;
    std::vector<std::shared_ptr<SFindDifferentPick>> vecSpot;
    std::vector<std::shared_ptr<SFindDifferentPick>> vecDecoy;
    int32_t nSpare = 0;
};

class CFindDifferentManager : public CManagerBase, public KSingleton<CFindDifferentManager> {
    friend class KSingleton<CFindDifferentManager>;

public:
    static constexpr int32_t kStageColumns = 10, kQuestionColumns = 7;
    static constexpr int32_t kMaxDifferentCount = 10;
    static constexpr int32_t kLineUnits = 1024;  // the 2,048-byte line buffer
    static constexpr int32_t kMaxQuestionID = 655;
    static constexpr int32_t kMaxDecoys = 3;
    static constexpr const char16_t* kStagePath = u"..\\RiriData\\Common1\\LittleGame\\FindDifferentStage.KDat";
    static constexpr const char16_t* kQuestionPath = u"..\\RiriData\\Common1\\LittleGame\\FindDifferentQuestions.KDat";

    // Loads both tables while ENABLELGFINDDIFFERENT is on; the cool-down
    // becomes half the question count. 0, or -1 on a load error (logged).
    int Init() override;
    // Releases every table and the generated stage, then the manager itself.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    int LoadGameStage();
    int LoadGameQuestion();
    // Fills a row from the current line's columns; -1 when the count of
    // differences is above 10 (logged).
    int GetGameStageParserToken(SFindDifferentStage& row, const KBasicString* cols);

    // The question whose number is id / 100, or null.
    const SFindDifferentQuestion* GetQuestionBase(uint16_t id) const;
    // Builds the generated stage for stage number s (from 1): 0, or -1.
    int GenerateStage(uint16_t stage);
    // The question every stage shows from now on (-1 or an unknown number:
    // none); the "!LGFDShowAll" command.
    void SetDebugQuestionID(int32_t questionId);
    // A copy of the generated stage (the picks are shared).
    SFindDifferentStageData GetStageData() const { return m_StageData; }

    const std::vector<std::unique_ptr<SFindDifferentStage>>& Stages() const { return m_vecStage; }
    size_t QuestionCount() const { return m_mapQuestion.size(); }
    uint16_t CoolDownStages() const { return m_wCoolDownStages; }
    uint8_t MaxDifferentCount() const { return m_byMaxDifferentCount; }
    int32_t DebugQuestionID() const { return m_nDebugQuestionID; }
    int32_t IsDebugQuestion() const { return m_bDebugQuestion; }

private:
    CFindDifferentManager() = default;
    void Clear();
    void ClearStageData();
    SFindDifferentQuestion* FindQuestion(int32_t number);

    std::vector<std::unique_ptr<SFindDifferentStage>> m_vecStage;
    std::map<uint16_t, std::unique_ptr<SFindDifferentQuestion>> m_mapQuestion;  // ascending question number
    uint16_t m_wCoolDownStages = 3;
    SFindDifferentStageData m_StageData;
    uint8_t m_byMaxDifferentCount = 5;
    int32_t m_nDebugQuestionID = -1;
    int32_t m_bDebugQuestion = 0;
};
