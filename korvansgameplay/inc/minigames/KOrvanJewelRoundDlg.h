#pragma once
// KOrvanJewelRoundDlg ("KOrvanJewelRoundDlg", dialog 2070): the jewel round,
// a rotation puzzle. Seven target jewels stand over a board of 5 rows and 7
// columns; the player turns the four jewels around one of the 24 inner
// corners (counter-clockwise or clockwise, as the level deals it). A column
// is clear when its five jewels are of its target kind; all seven clear the
// level, which is reported 5 s later. The clock runs while play is unlocked
// and no freeze holds it; running out ends the game 3 s later.
//
// Children by position: 0 quit, 1 reset, 2 chance, 3 destiny, 4-11 the jewel
// pictures of kinds 0-7, 12-19 the corner pictures (counter-clockwise
// normal, unused, pressed, hover; then the same clockwise), 20 the clear
// mark, 22 name, 23 score, 24 level and 25 time labels, 30 the rank list, 31
// the rank-mode selector (21 and 26-29 unbound). A shorter layout leaves the
// rest unbound.
//
// Timers run on the frame time TickWindow is given; random draws come from
// LittleGameTables::Rand. Main thread only.
#include <array>
#include <cstdint>

#include "base/OrvansDialogKinds_Minigames_JewelRound.h"
#include "core/KBasicString.h"
#include "minigames/LittleGameFrame.h"
#include "minigames/LittleGameWindow.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KLabel;
class KListCtrl;

// One jewel on the board, one target jewel or one corner button.
struct SJewelRoundPiece {
    int32_t nKind = 0;  // jewels 0-7; corners 8 counter-clockwise, 9 clockwise
    KWindowBase* pPicture = nullptr;
    int32_t nX = 0, nY = 0;  // from the window's top-left corner
    int32_t nTargetX = 0, nTargetY = 0;
    int32_t bMoving = 0;
};

class KOrvanJewelRoundDlg : public KDialogBase, public ILittleGameWindow {
    DECLARE_KRUNTIME_CLASS(KOrvanJewelRoundDlg)
public:
    static constexpr uint16_t kKind = eDialog_JewelRoundDlg;
    static constexpr int32_t kRows = 5, kColumns = 7, kCornerRows = 4, kCornerColumns = 6, kKinds = 7;
    static constexpr int32_t kCornerCCW = 8, kCornerCW = 9, kSpecialKind = 7;
    static constexpr int32_t kCell = 80;
    static constexpr double kTurnTime = 0.3;
    static constexpr double kMaxTime = 600.0, kStartTime = 360.0;
    static constexpr double kClearLevelDelay = 5.0, kTimeOutQuitDelay = 3.0, kNoRoomQuitDelay = 0.5;
    static constexpr int32_t kResets = 3, kStartItems = 3, kScrambles = 100, kSwaps = 10;
    static constexpr int32_t kNoRoomMessage = 18331, kResetBox = 18302;
    static constexpr int32_t kNameText = 6434, kScoreText = 6435, kLevelText = 6436, kTimeText = 6437;
    static constexpr int32_t kResetText = 26, kChanceText = 6432, kDestinyText = 6433;
    enum ECornerPicture : int32_t { ePic_Normal = 0, ePic_Pressed = 2, ePic_Hover = 3 };

    KOrvanJewelRoundDlg();
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    // Presses, releases and clicks on the board (its cells and corners) are
    // taken (1): they never reach the world behind the window.
    int OnLButtonClick(const KPoint& origin, const KPoint& cursor) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    uint16_t GetDialogKind() override { return kKind; }

    // The window of the layout, or null.
    static KOrvanJewelRoundDlg* Find();

    // ---- the little-game face ----
    void SetDefaultProp() override;
    void QuitGame() override;
    void UpdateRank(const SLittleGameRankList& list) override;
    int32_t IsQuitSent() const override { return m_Frame.m_bQuitSent; }
    int32_t GetScore() const override { return m_Frame.m_nScore; }
    void AddScore(int32_t d) override;
    int32_t GetLevel() const override { return m_nLevel; }
    double GetTimeLeft() const override { return m_dTimeLeft; }
    void InitialGame(uint8_t columns) override;
    void SetPlayLocked(int32_t on) override;
    void StartCountDown(uint8_t seconds) override;
    void SetLeftChanceNum(int32_t n) override { m_Frame.SetLeftChanceNum(n); }
    void SetLeftDestinyNum(int32_t n) override { m_Frame.SetLeftDestinyNum(n); }
    void AddLeftDestinyNum(int32_t n) override { m_Frame.AddLeftDestinyNum(n); }
    int32_t GetLeftChanceNum() const override { return m_Frame.m_nChanceLeft; }
    int32_t GetLeftDestinyNum() const override { return m_Frame.m_nDestinyLeft; }
    void CalcAfterClearLev() override;
    void DirectClearLev() override;
    void SetFreezeTime(int32_t seconds) override { m_dFreeze = double(seconds); }
    void AddLeftTime(int32_t seconds) override { AddLeftTime(double(seconds)); }
    int32_t IsTimeFrozen() const override { return m_dFreeze > 0.0 ? 1 : 0; }
    void UpdateInfo() override;

    // ---- the game ----
    void SetScore(int32_t n);
    void SetLevel(int32_t n) { m_nLevel = n; }
    void SetLeftTime(double t);
    // Time left + d, at most 600 (the clock passes the frame time).
    void AddLeftTime(double d) { SetLeftTime(m_dTimeLeft + d); }
    void SetClearLevelDelay(double s) { m_dClearLevelDelay = s; }
    void SetQuitDelay(double s) { m_dQuitDelay = s; }
    bool IsAllColumnClear() const;
    void SetOverlayHidden(int32_t hidden);
    void TurnChess(int32_t row, int32_t column);
    void TurnChessAroundFinish();
    void RotateChessNow(int32_t row, int32_t column);
    void UpdateColumnIsClear(bool all, int32_t column);
    void ResetGame();
    void OnResetGame();
    void ShowSuccessEffect() { m_Frame.ShowSuccessEffect(this); }
    void ShowFailureEffect() { m_Frame.ShowFailureEffect(this); }
    // The player data (reason 0 quit, 1 freeze ended).
    void SendPlayerData(uint8_t reason);
    // The answer of the shared box (8 yes, 16 no; any other logged and ignored).
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // A click on a rank row: the row is selected; when that succeeds, the row
    // is below 10 and the window is shown, the destiny target follows it.
    void ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row);

    // Cell (r, c) and corner (r, c) of the board; home positions.
    SJewelRoundPiece& Cell(int32_t r, int32_t c) { return m_aBoard[size_t(r * kColumns + c)]; }
    SJewelRoundPiece& Corner(int32_t r, int32_t c) { return m_aCorner[size_t(r * kCornerColumns + c)]; }
    static KPoint CellHome(int32_t r, int32_t c) { return KPoint{39 + kCell * c, 202 + kCell * r}; }
    static KPoint CornerHome(int32_t r, int32_t c) { return KPoint{75 + kCell * c, 236 + kCell * r}; }
    static KPoint QuestionHome(int32_t c) { return KPoint{44 + kCell * c, 154}; }
    // The corner under a point (window coordinates), -1 for none.
    int32_t CornerAt(const KPoint& local) const;
    // Whether a point (window coordinates) is on the board's cells or corners.
    bool IsOnBoard(const KPoint& local) const;

    CLittleGameFrame m_Frame{kKind};
    std::array<SJewelRoundPiece, kColumns> m_aQuestion{};
    std::array<SJewelRoundPiece, kRows * kColumns> m_aBoard{};
    std::array<SJewelRoundPiece, kCornerRows * kCornerColumns> m_aCorner{};
    std::array<KWindowBase*, 8> m_apJewelPic{};
    std::array<KWindowBase*, 8> m_apCornerPic{};
    KWindowBase* m_pClearMark = nullptr;
    KButtonBase* m_pResetBtn = nullptr;
    KLabel* m_pNameLabel = nullptr;
    KLabel* m_pScoreLabel = nullptr;
    KLabel* m_pLevelLabel = nullptr;
    KLabel* m_pTimeLabel = nullptr;
    std::array<int32_t, kColumns> m_abColumnClear{};
    int32_t m_nDirection = 1;  // 1 counter-clockwise, 0 clockwise
    double m_dTimeLeft = kStartTime;
    int32_t m_nLevel = 1;
    int32_t m_nResetsLeft = kResets;
    int32_t m_bGameOverLock = 1;
    int32_t m_bCountDown = 0;
    double m_dCountDown = 0.0;
    double m_dFreeze = 0.0;
    double m_dClearLevelDelay = 0.0;
    double m_dQuitDelay = 0.0;
    int32_t m_bTurning = 0;
    double m_dTurnTime = 0.0;
    int32_t m_nTurnRow = -1, m_nTurnColumn = -1;
    std::array<int32_t, 8> m_anTurnStart{};
    SJewelRoundPiece m_Saved;
    int32_t m_bPressed = 0;
    int32_t m_nPressedCorner = -1;
    // What the labels and buttons show now (set only on a change, so the
    // dialog's cache is not rebuilt every tick).
    std::array<KBasicString, 7> m_aShown{};

private:
    // The four cells of a corner: top-left, top-right, bottom-left, bottom-right.
    std::array<SJewelRoundPiece*, 4> CornerCells(int32_t row, int32_t column);
    void SetTurnTargets(int32_t row, int32_t column);
    void ExchangeTurned(int32_t row, int32_t column);
    void Scramble();
    void LevelCleared();
    void SetCornerPictures(int32_t hover, int32_t pressed);
    KWindowBase* CornerPicture(int32_t state) const;
    void ShowText(size_t slot, KWindowBase* target, const KBasicString& text, int32_t x, int32_t y);
};
