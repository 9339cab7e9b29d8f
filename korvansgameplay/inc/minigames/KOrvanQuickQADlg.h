#pragma once
// KOrvanQuickQADlg ("KOrvanQuickQADlg", dialog 2083): the quick question
// game. Start, a 3-second ready picture and a 3-second start animation, then
// questions with four answers on a running clock; a right answer scores the
// score table's value for the whole seconds left; four misses in a row
// (wrong answers or time-outs) end the game with the game-over effect and,
// 3 s later, the final report. While playing the score is reported every
// 15 s when it changed. The rank list (the frame's) stands beside the game.
//
// Children by position: 1 quit, 2 start, 3 the idle panel, 4 the question
// number (its static text 0), 5 the question, 6/8/10/12 the answers'
// editors, 7/9/11/13 their check boxes (ids 0-3), 14 right mark, 15 wrong
// mark, 16 the ready picture, 18 the rank-mode selector, 19 the rank list
// (0 and 17 unbound).
//
// Timers run on the frame time TickWindow is given. Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Minigames_QuickQA.h"
#include "core/KBasicString.h"
#include "minigames/LittleGameFrame.h"
#include "minigames/LittleGameWindow.h"
#include "minigames/QuickQAManager.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KCheckBox;
class KTextureAnim;
class KRichEditorBase;

class KOrvanQuickQADlg : public KDialogBase, public ILittleGameWindow {
    DECLARE_KRUNTIME_CLASS(KOrvanQuickQADlg)
public:
    static constexpr uint16_t kKind = eDialog_QuickQADlg;
    enum EGameState : uint8_t { eState_Idle = 0, eState_CountDown = 1, eState_Playing = 2, eState_GameOver = 3 };
    enum EAnswerResult : int32_t { eResult_None = 0, eResult_Right = 1, eResult_Wrong = 2 };
    static constexpr double kCountDownTime = 3.0;
    static constexpr double kStartAnimTime = 3.0;
    static constexpr double kResultTime = 3.0;
    static constexpr double kGameOverTime = 3.0;
    static constexpr double kReportTime = 15.0;
    static constexpr int32_t kMaxMisses = 4;
    static constexpr int32_t kMaxScore = 999999;
    static constexpr int32_t kQuitText = 18303;
    static constexpr int32_t kTimeLabel = 6462, kScoreLabel = 6463;
    static constexpr uint32_t kEffectKind = 2083, kGameOverEffectKind = 0x10001;
    static constexpr int32_t kAnswerTop = 242;

    KOrvanQuickQADlg();
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint&, const KPoint&) override { return 1; }
    int OnRButtonDown(const KPoint&, const KPoint&) override { return 1; }
    int OnMouseWheel(int32_t) override { return 1; }
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    uint16_t GetDialogKind() override { return kKind; }

    // The window of the layout, or null.
    static KOrvanQuickQADlg* Find();

    // ---- the little-game face ----
    void QuitGame() override;
    void EndGame() override;
    void UpdateRank(const SLittleGameRankList& list) override { m_Frame.UpdateRank(list); }
    int32_t GetScore() const override { return m_nScore; }

    void OnStartGame();
    void OnQuitGame();
    void ResetData();
    void RefreshUI();
    void NextQuestion(bool refresh);
    void CheckCorrectOrWrong(int32_t position);
    void ShowAnswerResult(int32_t kind);
    void PlayGameOverEffect(double start);
    void SetScore(int32_t score);
    void AddScore(int32_t change) override;
    // The answer of the quit box (8 yes, 16 no; any other logged and ignored).
    static void MessageDlgCallBack(void* owner, int32_t answer);
    // The questions answered as the report counts them.
    uint16_t AnsweredCount() const;
    // The player data message (reason 0 final, 1 during play).
    void SendPlayerData(uint8_t reason);

    CLittleGameFrame m_Frame{kKind};
    uint16_t m_wQuestionNum = 0;
    SQuickQACurrent m_Current;
    uint8_t m_byState = eState_Idle;
    int32_t m_bCountDown = 0;
    double m_dCountDownTime = kCountDownTime;
    uint8_t m_byCountDownAlpha = 255;
    int32_t m_bStartAnim = 0;
    double m_dStartAnimTime = kStartAnimTime;
    uint8_t m_byStartAnimAlpha = 255;
    double m_dQuestionTimeLeft = 0.0;
    int32_t m_bShowResult = 0;
    double m_dResultTime = 0.0;
    int32_t m_bScoreChanged = 0;
    double m_dReportTimer = 0.0;
    int32_t m_nScore = 0;
    int32_t m_nMisses = 0;
    double m_dGameOverTimer = 0.0;
    KBasicString m_strTimeLabel, m_strScoreLabel, m_strRankPrefix;
    // The start animation, an own copy of effect-UI entry 2 of kind 2083
    // (else "STONEKING.START"); null when that names no texture animation.
    KTextureAnim* m_pStartAnimation = nullptr;

    KButtonBase* m_pQuitBtn = nullptr;
    KButtonBase* m_pStartBtn = nullptr;
    KWindowBase* m_pIdlePanel = nullptr;
    KWindowBase* m_pQuestionNum = nullptr;
    KRichEditorBase* m_pQuestion = nullptr;
    std::array<KRichEditorBase*, 4> m_apAnswer{};
    std::array<KCheckBox*, 4> m_apCheck{};
    KWindowBase* m_pRightMark = nullptr;
    KWindowBase* m_pWrongMark = nullptr;
    KWindowBase* m_pReady = nullptr;  // its back picture: effect-UI entry 1 of kind 2083 when there is one

private:
    void ShowChild(KWindowBase* child, bool shown);
};
