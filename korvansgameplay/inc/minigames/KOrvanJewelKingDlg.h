#pragma once
// KOrvanJewelKingDlg ("KOrvanJewelKingDlg", dialog 2071): the jewel king, a
// falling-jewel match game. A board of 16 columns and 10 rows (row 0 the
// incoming top row, rows 1-9 the playfield, row 9 next to the player) steps
// down one row every few seconds and deals a new top row. The character
// under the board throws the jewel in hand up into its column, where it
// enters from the bottom and pushes the column up; three or more jewels of a
// kind that touch clear, the jewels above drop, and groups the drop forms in
// the bottom row clear in turn (combo). Little Jim holds a second jewel the
// player can swap with and hands it over after every throw. The game ends
// when a column overflows.
//
// Children by position (80): 1 quit, 2 chance, 3 destiny, 4 the combo
// picture, 5-14 its digits, 15 the bonus plus, 16-25 its digits, 26-45 the
// character pictures (race 0-4, gender 0-1: standing, throwing), 46-48 Little
// Jim (48 drawn), 49-52 his arm frames, 53 the ready picture, 54-58 the
// count-down pictures, 59-68 the jewel pictures (kind 0-4: board, hand), 69
// the bomb, 70 the region-placed child, 72-74 the caption labels, 75-77 the
// name, score and level labels, 78 the rank list, 79 the rank-mode selector
// (0 and 71 unbound). A shorter layout leaves the rest unbound (logged once).
//
// Cell (c, r) is board element c * 10 + r; a cell holds a jewel when it has a
// picture. Timers run on the frame time TickWindow is given; random draws
// come from LittleGameTables::Rand. Main thread only.
#include <array>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "base/OrvansDialogKinds_Minigames_JewelKing.h"
#include "core/KBasicString.h"
#include "minigames/LittleGameFrame.h"
#include "minigames/LittleGameWindow.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KLabel;
class KListCtrl;
class KTextureAnim;

// One jewel: a board cell, the hand jewel or the flying jewel.
struct SJewelKingJewel {
    KWindowBase* pPicture = nullptr;  // null: empty
    int32_t nX = 0, nY = 0;           // drawing offset, animated
    int32_t nHomeX = 0, nHomeY = 0;   // resting offset
    int32_t nKind = -1;               // 0-4, -1 none
    float fFallSpeed = 0.0f;          // the game-over collapse's, pixels a second
    int32_t bDelete = 0;
    int32_t bVisible = 1;

    SJewelKingJewel() { Reset(); }
    SJewelKingJewel(const SJewelKingJewel& other) { *this = other; }
    // Every field but the fall speed, which stays with the record.
    SJewelKingJewel& operator=(const SJewelKingJewel& other);
    // Empty, with a new fall speed from -160 to -40.
    void Reset();
    void Set(KWindowBase* picture, std::pair<int32_t, int32_t> offset, int32_t kind);
    // x = home x + a random -3 to 3.
    void Shake();
    bool Holds() const { return pPicture != nullptr; }
};

class KOrvanJewelKingDlg : public KDialogBase, public ILittleGameWindow {
    DECLARE_KRUNTIME_CLASS(KOrvanJewelKingDlg)
public:
    static constexpr uint16_t kKind = eDialog_JewelKingDlg;
    static constexpr int32_t kColumns = 16, kRows = 10, kKinds = 5, kItemKind = 4, kChildren = 80;
    static constexpr int32_t kCell = 44, kBoardX = 37, kBoardY = 169, kLowestEdge = 674;
    static constexpr int32_t kMaxLevel = 61, kLevelPoints = 500, kItemScore = 3000, kStartColumn = 7;
    static constexpr double kThrowTime = 10.0, kFlightTime = double(0.2f), kBlinkTime = double(1.2f);
    static constexpr double kComboTime = 2.0, kGameOverTime = 3.0, kReadyTime = 3.0, kStartEffectTime = 2.0;
    static constexpr int32_t kNameText = 6434, kScoreText = 6435, kLevelText = 6436;
    static constexpr int32_t kChanceText = 6432, kDestinyText = 6433;
    static constexpr int32_t kGameOverMessage = 18340, kSwapEndedText = 18342, kProtectionEndedText = 18344,
                             kTrailText = 18354;
    enum EReason : uint8_t { eReason_Quit = 0, eReason_Items = 1, eReason_Level = 2, eReason_Protection = 3 };
    enum EKey : uint8_t { eKey_Space = 57, eKey_Up = 200, eKey_Left = 203, eKey_Right = 205 };

    KOrvanJewelKingDlg();
    void class_PropertiesSetup() override;
    void Destroy() override;
    void InitWindow() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnLButtonDown(const KPoint& origin, const KPoint& cursor) override;
    int OnLButtonUp(const KPoint& origin, const KPoint& cursor) override;
    // Passed to the dialog.
    int OnMouseMove(const KPoint& origin, const KPoint& cursor, int32_t dx, int32_t dy) override;
    int OnKey(uint8_t key) override;
    int OnShowWindow(int32_t shown) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    uint16_t GetDialogKind() override { return kKind; }

    static KOrvanJewelKingDlg* Find();

    // ---- the little-game face ----
    void SetDefaultProp() override;
    void QuitGame() override;
    void UpdateRank(const SLittleGameRankList& list) override;
    int32_t IsQuitSent() const override { return m_Frame.m_bQuitSent; }
    int32_t GetScore() const override { return m_Frame.m_nScore; }
    void AddScore(int32_t d) override;
    int32_t GetLevel() const override { return m_nLevel; }
    void SetLeftChanceNum(int32_t n) override { m_Frame.SetLeftChanceNum(n); }
    void SetLeftDestinyNum(int32_t n) override { m_Frame.SetLeftDestinyNum(n); }
    void AddLeftDestinyNum(int32_t n) override { m_Frame.AddLeftDestinyNum(n); }
    int32_t GetLeftChanceNum() const override { return m_Frame.m_nChanceLeft; }
    int32_t GetLeftDestinyNum() const override { return m_Frame.m_nDestinyLeft; }
    void UpdateInfo() override;
    void FallTopJewel(int32_t n) override;
    void StartSwapMode(int32_t seconds) override;
    void StartColorBomb() override;
    void PlayClearLevEffect() override;
    void SetUnEffectable(int32_t seconds) override;

    // ---- numbers (negative counters stored as 0; the score 0-999999) ----
    void SetScore(int32_t n);
    // Up to 61 stored; above that 61 (the last level, which ends the game).
    void SetLevel(int32_t n);
    void SetComboCount(int32_t n) { m_nComboCount = n < 0 ? 0 : n; }
    void AddComboCount(int32_t d) { SetComboCount(m_nComboCount + d); }
    void SetChainPoints(int32_t n) { m_nChainPoints = n < 0 ? 0 : n; }
    void AddChainPoints(int32_t d) { SetChainPoints(m_nChainPoints + d); }
    void SetBonusItemCount(int32_t n) { m_nBonusItems = n < 0 ? 0 : n; }
    void AddBonusItemCount(int32_t d) { SetBonusItemCount(m_nBonusItems + d); }
    // The top-fall interval of a level (15, 13, 11, 9, 7, 7 s by tens; the
    // index held to the table).
    static double TopFallInterval(int32_t level);

    // ---- dealing ----
    int32_t DealKind() const;
    void RandomCreateTopJewel();
    void RandomCreateDefaultJewel(int32_t rows);
    void RandomCreatePlayerJewel();
    void RandomCreateLittleJimJewel();
    void GetJewelFromLiitleJim();
    void SwapJewelWithLittleJim();

    // ---- throwing and landing ----
    void ThrowObject(int32_t forced);
    // 1 when the column overflowed.
    int32_t PushJewelIntoColumn();
    // The landing after the flight; false when it ended the game.
    bool Land();

    // ---- the search and the marks ----
    void CheckConnectedByPoint(int32_t column, int32_t row, int32_t depth);
    void CheckConnectedByColor(int32_t column, int32_t row);
    void CheckOneConnectedByBottomRow();
    void SetNeedDelJewelByFindConnectedBackup();
    void ClearVisitGrid() { m_aVisit.fill(0); }
    void ClearGroupGrid() { m_aGroup.fill(0); }
    void MarkGroupedJewels();
    int32_t HasMarkedJewels() const;
    void ToggleMarkedJewels();
    void DeleteMarkedJewels();
    void StartJewelDrop();
    void ClearBoard();
    // The scoring step after a landing, swap or drop that marked jewels.
    void ScoreStep();

    // ---- the animations of one tick ----
    void TickFlight(double dt);
    void TickBlink(double dt);
    void TickDrop();
    void TickTopFallTimer(double dt);
    // False when the fall ended the game.
    bool TickTopFall();
    void TickGameOver(double dt);
    void TickThrowTimer(double dt);

    // ---- the swap item ----
    // A click on cell (c, r) while swap mode is on.
    void PickForSwap(int32_t column, int32_t row);
    void ClearSwapPicks();
    // The cell under a point (window coordinates): false outside the board.
    static bool CellAt(const KPoint& local, int32_t& column, int32_t& row);

    // ---- the window ----
    void PlayGameOverEffect(double seconds);
    void PlayStartEffect(double seconds);
    void StartReadyCountdown(double seconds) { m_dReadyTime = seconds + 0.1; }
    void ShowBonusPoints(int32_t value, double seconds);
    void ShowComboCount(int32_t count, double seconds);
    void TickDisplays(double dt);
    void SetPaused(int32_t paused) { m_bPaused = paused; }
    void SetBlinkTime(double seconds) { m_dBlinkTime = seconds; }
    void SendPlayerData(uint8_t reason);
    void SendBundleForLevelChange();
    void SendBundleForAddItem(int32_t n);
    void ShowFailureEffect() { m_Frame.ShowFailureEffect(this); }
    void SetOverlayHidden(int32_t hidden);
    // The aim arrow, start, warning and bomb animations, own copies of the
    // "STONEKING.*" resources (a missing one stays null and is not drawn).
    void BuildAnimations();
    void FreeAnimations();
    // A string's text followed by string 18354, as a chat line and at the centre.
    static void ShowTrailedMessage(int32_t id);
    // The answer of the shared box (8 yes, 16 no; any other logged and ignored).
    static void MessageDlgCallBack(void* owner, int32_t answer, uint16_t tag, void* data, int32_t size);
    // A click on rank row `row`: the row is selected, and while the window
    // is shown it becomes the destiny target (none for an empty row or the
    // player's own).
    static void ListCtrl_ItemClickCallback(KListCtrl* list, int32_t row);

    SJewelKingJewel& Cell(int32_t c, int32_t r) { return m_aBoard[size_t(c * kRows + r)]; }
    const SJewelKingJewel& Cell(int32_t c, int32_t r) const { return m_aBoard[size_t(c * kRows + r)]; }
    int32_t& Visit(int32_t c, int32_t r) { return m_aVisit[size_t(c * kRows + r)]; }
    int32_t& Group(int32_t c, int32_t r) { return m_aGroup[size_t(c * kRows + r)]; }
    static std::pair<int32_t, int32_t> BoardOffset(int32_t kind);
    static std::pair<int32_t, int32_t> LittleJimOffset(int32_t kind);
    static std::pair<int32_t, int32_t> HandOffset(int32_t gender, int32_t race, int32_t kind);
    static constexpr std::pair<int32_t, int32_t> kBombOffset{4, -22};
    KWindowBase* BoardPicture(int32_t kind) const;
    KWindowBase* HandPicture(int32_t kind) const;

    // ---- the drawing positions ----
    static std::pair<int32_t, int32_t> CharacterOffset(int32_t gender, int32_t race);
    static int32_t ColumnX(int32_t gender, int32_t race, int32_t column);
    static int32_t ArrowX(int32_t column);
    // The digits drawn for a bonus (digit, x after the bonus's column x: none
    // from 1000 on) and for a combo (digit, x over the window: the tens and
    // units of the count, none for 0 or 100).
    static std::vector<std::pair<int32_t, int32_t>> BonusDigits(int32_t value);
    static std::vector<std::pair<int32_t, int32_t>> ComboDigits(int32_t value);
    // The character's x over the window (38 + its offset + the column's x).
    int32_t CharacterX() const;
    void PlaceLittleJim();

    // The process-wide animation counters (one window only).
    static uint8_t s_byBlink, s_byShake, s_byDropStep, s_byDropSubStep, s_byFallStep, s_byFallSubStep, s_byArm;

    CLittleGameFrame m_Frame{kKind};
    // Children.
    KWindowBase* m_pComboPic = nullptr;
    std::array<KWindowBase*, 10> m_apComboDigit{};
    KWindowBase* m_pBonusPlus = nullptr;
    std::array<KWindowBase*, 10> m_apBonusDigit{};
    std::array<std::array<KWindowBase*, 5>, 2> m_apStanding{}, m_apThrowing{};
    std::array<KWindowBase*, 3> m_apLittleJim{};
    std::array<KWindowBase*, 4> m_apArm{};
    KWindowBase* m_pReadyPic = nullptr;
    std::array<KWindowBase*, 5> m_apCountDown{};
    std::array<KWindowBase*, kKinds> m_apBoardPic{}, m_apHandPic{};
    KWindowBase* m_pBombPic = nullptr;
    KWindowBase* m_pRegionPlaced = nullptr;
    std::array<KLabel*, 3> m_apCaption{}, m_apLabel{};
    KWindowBase* m_pCharacter = nullptr;
    int32_t m_nLayoutChildren = 0;

    // The board.
    SJewelKingJewel m_Hand;
    std::array<SJewelKingJewel, kColumns * kRows> m_aBoard{};
    SJewelKingJewel m_Flying;
    std::array<int32_t, kColumns * kRows> m_aVisit{}, m_aGroup{};
    std::deque<std::pair<int32_t, int32_t>> m_Queue, m_Result;
    KWindowBase* m_pLittleJimPic = nullptr;
    KWindowBase* m_pLittleJimJewelPic = nullptr;
    KWindowBase* m_pArmPic = nullptr;
    KWindowBase* m_pCountDownPic = nullptr;
    int32_t m_nLittleJimKind = -1;
    std::pair<int32_t, int32_t> m_LittleJimOffset{0, 0};
    KPoint m_LittleJimPos{0, 674}, m_LittleJimJewelPos{0, 674}, m_ArmPos{0, 646}, m_CountDownPos{0, 657};

    int32_t m_nLevel = 1;
    int32_t m_nPendingFalls = 0;
    int32_t m_nBonusItems = 0;
    int32_t m_bBusy = 0, m_bInFlight = 0, m_bTopFallRunning = 0, m_bDropRunning = 0;
    std::array<std::pair<int32_t, int32_t>, 2> m_aSwapPick{{{-1, -1}, {-1, -1}}};
    int32_t m_bLittleJimLeft = 1, m_bCountDownShown = 0, m_bPaused = 1, m_bGameOver = 0, m_bProtection = 0,
            m_bSwapMode = 0, m_bBonusShown = 0, m_bComboShown = 0, m_bArrowShown = 1, m_bReadyShown = 0,
            m_bStartShown = 0, m_bColorBomb = 0;
    int32_t m_nGender = 0, m_nRace = 0, m_nColumn = kStartColumn;
    int32_t m_nBonusValue = 0, m_nComboValue = 0, m_nComboCount = 0, m_nChainPoints = 0;
    double m_dThrowTime = kThrowTime, m_dBonusY = 550.0, m_dBonusTime = 0.0, m_dComboPicY = 453.0,
           m_dComboDigitY = 462.0, m_dComboTime = 0.0, m_dFlightTime = 0.0, m_dReadyTime = 0.0, m_dStartTime = 0.0,
           m_dBlinkTime = 0.0, m_dTopFallTime = 15.0, m_dGameOverTime = 0.0, m_dProtectionTime = 0.0,
           m_dSwapTime = 0.0;
    uint8_t m_byBonusAlpha = 0, m_byComboAlpha = 0, m_byReadyAlpha = 0, m_byStartAlpha = 255;
    KTextureAnim* m_pArrowAnim = nullptr;
    KTextureAnim* m_pStartAnim = nullptr;
    std::array<KTextureAnim*, kKinds> m_apWarningAnim{};
    KTextureAnim* m_pBombAnim = nullptr;
    // What the score and level labels and the item captions show now (set
    // only on a change, so the dialog's cache is not rebuilt every tick).
    std::array<KBasicString, 4> m_aShown{};
};

// KJewelKingLeftArea ("KJewelKingLeftArea"): a plain area of the jewel king's
// layout, drawn only while shown.
class KJewelKingLeftArea : public KWindowBase {
    DECLARE_KRUNTIME_CLASS(KJewelKingLeftArea)
public:
    void class_PropertiesSetup() override;
    void RenderWindow(const KPoint& origin, int32_t mode) override;
};
