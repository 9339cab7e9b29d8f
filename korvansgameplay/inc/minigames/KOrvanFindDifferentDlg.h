#pragma once
// KOrvanFindDifferentDlg ("KOrvanFindDifferentDlg", dialog 2081): find the
// difference. One base picture shows twice, an upper copy at (36, 108) and
// a lower copy at (36, 401), each 704 x 279; a stage draws its difference
// patches on one of the copies and its decoys on both. The player clicks
// the differences on the lower copy before the stage's time bar runs out. A
// game starts with 5 lives and 3 hints; a time-out costs a life (when
// differences were left) and moves on to the next stage, a time-out with no
// life left ends the game 3 s later. After every stage the state of the
// game is reported (94/13, reason 1); the end of the game reports reason 0.
//
// Children by position: 0 quit, 1 hint, 2 the life icon, 5 the debug
// marker, 6 the time bar (KFindDifferentTimeBar), 8 the rank-mode selector,
// 9 the rank list (3, 4 and 7 unbound). A shorter layout leaves the rest
// unbound.
//
// KFindDifferentTimeBar: the stage's time bar. Its frames (its children)
// take turns every 0.1 s in the warning period, when the remind sound also
// starts; it sends its parent command 9 when the time is up and stands
// still while the window manager's time-bar pause flag is set.
//
// Timers run on the frame time TickWindow is given; random draws come from
// LittleGameTables::Rand. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Minigames_FindDifferent.h"
#include "core/KBasicString.h"
#include "minigames/FindDifferentManager.h"
#include "minigames/LittleGameFrame.h"
#include "minigames/LittleGameWindow.h"
#include "minigames/MinigameMessages.h"
#include "particles/KEmitterActor.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KSimplePicture;
class TiXmlElement;

class KFindDifferentTimeBar : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KFindDifferentTimeBar)
public:
    static constexpr uint32_t kTimeUpEvent = 9;
    static constexpr float kFrameTime = 0.1f;

    KFindDifferentTimeBar();
    void class_PropertiesSetup() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    // "TimeMax" (whole seconds), the window's attributes, then "Width".
    int XMLSetProperties(TiXmlElement* element) override;
    using KWindowBase::SetStaticText;
    // Centres the text on the bar (measured at font size 14).
    void SetStaticText(const KBasicString& text, int32_t index) override;

    // Elapsed 0, running, the first frame current, the remind sound stopped.
    void InitTimeBar();
    // Elapsed = seconds; every frame at full width, the first current.
    void SetTimeCount(float seconds);
    void StopRemindSound();
    void SetTimeMax(float seconds) { m_fTimeMax = seconds; }
    float GetTimeMax() const { return m_fTimeMax; }
    float GetElapsedTime() const { return m_fElapsed; }
    void SetWarningTime(float seconds) { m_fWarningTime = seconds; }

    int32_t m_bRunning = 0;
    float m_fElapsed = 0.0f;
    float m_fTimeMax = 10.0f;
    KWindowBase* m_pBar = nullptr;   // the current frame (a child)
    KWindowBase* m_pBack = nullptr;  // a child, only when the bar builds its own
    int32_t m_nBarWidth = 0;
    KColor m_BarColor{255, 255, 255, 255};
    float m_fWarningTime = 0.0f;
    std::vector<KWindowBase*> m_vecFrame;  // children
    size_t m_nFrame = 0;
    float m_fFrameTimer = 0.0f;
    int32_t m_bRemindSound = 1;
    int32_t m_bRemindPlaying = 0;
    int32_t m_nSoundChannel = -1;
    int32_t m_nSoundPlayID = -1;

private:
    void SetCurrentFrame(size_t index);
};

class KOrvanFindDifferentDlg : public KDialogBase, public ILittleGameWindow {
    DECLARE_KRUNTIME_CLASS(KOrvanFindDifferentDlg)
public:
    static constexpr uint16_t kKind = eDialog_FindDifferentDlg;
    static constexpr int32_t kCopyWidth = 704, kCopyHeight = 279;
    static constexpr int32_t kCopyX = 36, kUpperY = 108, kLowerY = 401;
    static constexpr int32_t kStartLives = 5, kStartHints = 3;
    static constexpr int32_t kMarks = 10, kMissMark = -1;
    static constexpr double kIntroStage = 0.4, kIntroStart = 1.0, kIntroEnd = 2.0;
    static constexpr double kTimeOutDelay = 3.0, kWonDelay = 4.0;
    static constexpr float kDefaultTime = 90.0f, kDefaultWarning = 15.0f;
    static constexpr int32_t kStageText = 6821, kScoreText = 6822, kLeftText = 6823, kHintText = 6824;
    static constexpr uint32_t kEffectKind = 0x10001;
    enum EPickFlag : uint8_t { ePick_Found = 1, ePick_Upper = 2, ePick_Hint = 4 };
    enum EEffect : int32_t { eEffect_Failure = 1, eEffect_Stage = 2, eEffect_Number = 3, eEffect_Start = 4, eEffect_Success = 5 };

    // An emitter handle with the point it was spawned at.
    struct SMark {
        SEmitterInfo emitter;
        int32_t nX = 0, nY = 0;
    };

    KOrvanFindDifferentDlg() = default;
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    // A click on the lower copy (taken, 1); elsewhere the dialog's.
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    uint16_t GetDialogKind() override { return kKind; }

    // The window of the layout, or null.
    static KOrvanFindDifferentDlg* Find();

    // ---- the little-game face ----
    void EndGame() override;
    void EndStage() override;
    void UpdateRank(const SLittleGameRankList& list) override { m_Frame.UpdateRank(list); }
    int32_t GetScore() const override { return m_nScore; }
    void AddScore(int32_t change) override;

    // ---- the game ----
    void StartGame();
    void ClearData();
    void StartStage();
    void NextStage(int32_t timeUp);
    void OnHint();
    void OnQuitGame();
    void RefreshUIString();
    void RefreshButtonState();
    // Mark 0-9 a find, -1 the miss, at screen (x, y); any other does nothing.
    void ShowRightWrongEffect(int32_t index, int32_t x, int32_t y);
    void ClearRightWrongEffect();
    // The player data (reason 1 after a stage, 0 the final one).
    SFindDifferentPlayerData PlayerData(uint8_t reason) const;
    void SendPlayerData(uint8_t reason);
    // The answer of the shared box (8 yes, 16 no; any other logged and ignored).
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // The effect name of an entry of the effect-UI table, else the default.
    static KBasicString EffectName(int32_t entry);
    // Differences of the stage whose found bit is clear.
    int32_t LeftCount() const;
    bool IsPlayable() const { return m_bInputEnabled && !m_bIntro; }

    CLittleGameFrame m_Frame{kKind};
    uint16_t m_wStage = 1;
    int32_t m_nScore = 0;
    KBasicString m_strStage, m_strScore, m_strLeft, m_strHint;
    uint8_t m_byLives = 0;
    uint8_t m_byHints = 0;
    SFindDifferentStageData m_Stage;
    int32_t m_bDebugMarker = 0;
    int32_t m_bIntro = 0;
    double m_dIntroTime = 0.0;
    int32_t m_bIntroStageShown = 0, m_bIntroStartShown = 0;
    double m_dGameOverDelay = 0.0;
    double m_dNextStageDelay = 0.0;
    int32_t m_bInputEnabled = 0;
    KBasicString m_strStageFormat, m_strScoreFormat, m_strLeftFormat, m_strHintFormat, m_strRankPrefix;
    SMark m_IntroStage, m_IntroNumber, m_IntroStart;
    std::array<SMark, kMarks> m_aFound{};
    SMark m_Miss;
    KPoint m_ptMouse{};

    KButtonBase* m_pHintBtn = nullptr;
    KWindowBase* m_pLifeIcon = nullptr;
    KWindowBase* m_pDebugMarker = nullptr;
    KFindDifferentTimeBar* m_pTimeBar = nullptr;

private:
    // A post-interface emitter at screen (x, y), always shown, into the
    // record (its previous emitter destroyed first).
    void SpawnMark(SMark& mark, const KBasicString& name, int32_t x, int32_t y, float scale);
    void ShowResult(int32_t entry);
    void DestroyIntroEffects();
    void TickIntro();
};
