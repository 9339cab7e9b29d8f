#pragma once
// KOrvanBattleGroundScoreDlg: the battleground score window (dialog 1547),
// which the minimap's battle-score button and the battleground key open
// through the server's score answer (29/7, KPlayerBase::S2CBattleInfoRes).
// It keeps the answer's lines and the two sides' totals, the score type,
// whether the battle has finished, and the battle's clock: the seconds
// passed, which it hands on to the function bar's battleground clock
// (KBattleGroundStatus, through SFunctionBarHooks::SetRemainTimeByPassedTime).
// Its lists, filters, sorting and exit button are not built yet: the window
// shows its frame.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "base/OrvansDialogKinds_Team.h"
#include "core/KBasicString.h"
#include "team/BattleGroundMessages.h"
#include "ui/KDialogBase.h"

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
    void SetScoreType(uint8_t type) { m_byScoreType = type; }
    void AddScore(const SBattleScoreEntry& entry);
    void SetPassedTime(double seconds);
    void CalculateTotalScore();
    void SetBattleFinish(int32_t finished) { m_bFinished = finished ? 1 : 0; }

    double m_dPassedTime = 0.0;
    std::vector<SBattleScoreRow> m_vecScore;
    std::array<SBattleScoreRow, 2> m_vecTotal{};
    std::array<uint8_t, 2> m_bySideCount{};
    double m_dSyncPassedTime = -1.0;
    int32_t m_bReverse = 0;
    int32_t m_bFinished = 0;
    uint8_t m_byScoreType = 0;
    uint8_t m_byHour = 0, m_byMinute = 0, m_bySecond = 0;
};
