#pragma once
// KOrvanBattleGroundScoreDlg: the battleground score window (dialog 1547),
// which the minimap's battle-score button and the battleground key open
// through the server's score answer (29/7, KPlayerBase::S2CBattleInfoRes).
// It keeps the answer's lines and the two sides' totals, the score type,
// whether the battle has finished, and the battle's clock: the seconds
// passed, which it hands on to the function bar's battleground clock
// (KBattleGroundStatus, through SFunctionBarHooks::SetRemainTimeByPassedTime).
// Its columns follow the score type; the filter buttons show all rows, the
// own side's or the other side's; a header cell sorts by its column (the
// same cell again flips the order); the exit button leaves the battle.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "core/KBasicString.h"
#include "base/OrvansDialogKinds_Team_BattleGroundScore.h"
#include "team/BattleGroundMessages.h"
#include "ui/KDialogBase.h"

class KButtonBase;
class KListCtrl;
class KScrollBarBase;

// One line of the score window: a player's, or a side's total.
struct SBattleScoreRow {
    KBasicString strName;
    uint32_t dwPlace = 0;
    uint32_t wValue1 = 0, wValue2 = 0, wValue3 = 0, wValue4 = 0;
    uint8_t bySide = 0;
    uint32_t wValue5 = 0, wValue6 = 0;
};

class KOrvanBattleGroundScoreDlg : public KDialogBase {
    DECLARE_KRUNTIME_CLASS(KOrvanBattleGroundScoreDlg)
public:
    static constexpr uint16_t kKind = eDialog_BattleGroundScoreDlg;

    void class_PropertiesSetup() override;
    uint16_t GetDialogKind() override { return kKind; }
    // Lets go of the player rows, the two sides' totals and the four labels,
    // then the dialog base's Destroy.
    void Destroy() override;
    using KDialogBase::TickWindow;
    // The battle's clock: the seconds passed (0 when the clock stops),
    // handed on to the function bar's battleground clock.
    void TickWindow(double passed);
    // The window of the current layout, or null.
    static KOrvanBattleGroundScoreDlg* Find();

    // The answer's steps: no lines; the score type; a line per entry of
    // side 0 or 1 (others are ignored); the seconds passed (the hours,
    // minutes and seconds shown); the sides' totals; finished or not.
    void ClearScore() { m_vecScore.clear(); }
    void SetScoreType(uint8_t type);
    void AddScore(const SBattleScoreEntry& entry);
    void SetPassedTime(double seconds);
    void CalculateTotalScore();
    void SetBattleFinish(int32_t finished);

    // What a column shows.
    enum ECell : uint8_t { eCellName, eCellValue1, eCellValue2, eCellValue3, eCellValue4, eCellValue5, eCellValue6, eCellPlace };
    static constexpr uint8_t kNoSort = 12;
    static constexpr int32_t kShownRows = 12;
    // The columns of a score type (none for type 4 and types above 13) and
    // their header string ids.
    static std::vector<ECell> Columns(uint8_t scoreType);
    static std::vector<uint32_t> HeaderStrings(uint8_t scoreType);
    // The width each header text is cut to (with "..."): 120 for the first
    // cell and 90 for the others (50 for types 3, 8, 13; types 2, 5, 9, 12
    // 90 throughout).
    static std::vector<int32_t> HeaderWidths(uint8_t scoreType);
    static uint32_t CellValue(const SBattleScoreRow& row, ECell cell);
    // The player rows of the current filter in list order (reversed while
    // m_bReverse), as indexes into m_vecScore.
    std::vector<uint32_t> FilteredRows() const;
    uint8_t OwnSide() const;
    // Key k sorts by header cell k - 4, ascending and stable (equal values
    // keep the list's order), the name by its length in characters; a key
    // past the type's cells, type 4 and types above 13 only store it.
    void Sort(uint8_t key);
    void ColumnClickCallback(int32_t column);
    void UpdateTitle();
    void UpdateData(int32_t position);
    void UpdateTotal();
    void UpdateScrollBar();
    void RefreshSwitchBtnState();
    // The scroll range of the current filter.
    int32_t ScrollRange() const;
    void InitWindow() override;
    // The header's sort mark ("▲", or "▼" while reversed) after a click.
    void TickWindow(KViewport* viewport, double elapsed) override;
    int OnCommand(uint32_t command, intptr_t param) override;
    int OnMouseWheel(int32_t delta) override;
    // Escape: system sound 55, the window hides.
    void OnCancel() override;
    // The dialog's behaviour; shown, the window's show sound.
    int OnShowWindow(int32_t shown) override;
    using KDialogBase::OnScrollBarNotify;
    void OnScrollBarNotify(int32_t position, KWindowBase* sender) override;

    KButtonBase* m_pBtn0 = nullptr;
    KButtonBase* m_pBtn1 = nullptr;
    KButtonBase* m_pBtn2 = nullptr;
    KButtonBase* m_pBtnFilter[3] = {};
    KScrollBarBase* m_pScrollBar = nullptr;
    KListCtrl* m_pListHeader = nullptr;
    KListCtrl* m_pListScore = nullptr;
    KListCtrl* m_pListTotal = nullptr;
    uint8_t m_byFilter = 0;
    uint8_t m_bySortColumn = kNoSort;
    int32_t m_bTitleDirty = 0;
    int32_t m_nClickedColumn = -1;
    // The header texts as last built (UpdateTitle), the sort mark added.
    std::vector<KBasicString> m_vecHeaderText;

    double m_dPassedTime = 0.0;
    std::vector<SBattleScoreRow> m_vecScore;
    std::array<SBattleScoreRow, 2> m_vecTotal{};
    std::array<uint8_t, 2> m_bySideCount{};
    double m_dSyncPassedTime = -1.0;
    int32_t m_bReverse = 0;
    int32_t m_bFinished = 0;
    uint8_t m_byScoreType = 0;
    uint8_t m_byHour = 0, m_byMinute = 0, m_bySecond = 0;

    // The battle clock. The engine time in seconds it reads (the frame
    // timer's by default; tests give their own).
    static double FrameTimerSeconds();
    static inline double (*s_pfnNow)() = &FrameTimerSeconds;
    static double Now();
    // One frame of the clock at engine time 'now': while the status
    // window's total time is above 0 and an answer gave the seconds passed,
    // the passed time runs on from that answer (the engine time of the
    // first frame after it is the sync point), and the shown hours, minutes
    // and seconds change when its whole seconds do. Otherwise, once it ran,
    // the clock stops and waits for the next answer.
    void StepClock(double now);
    // The clock line: the label (string 9204), hours, minutes and seconds,
    // unpadded, joined by ": " in English regions and "：" elsewhere.
    KBasicString ClockLine() const;
    // Once into the cache: string 16652 at (36, 288) and the current map's
    // name at (36, 342); each frame the cache, the children and the clock
    // line at (36, 360).
    void RenderWindow(const KPoint& origin, int32_t mode) override;
    double m_dSyncClock = -1.0;
    std::array<KBasicString, 4> m_strLabel{};
    // The texts drawn into the cache when it was last built, and the clock
    // line of the last frame (the read-back tests look at them).
    std::vector<KBasicString> m_vecCachedText;
    KBasicString m_strDrawnClock;
};
