#pragma once
// KOrvanBattleGroundScoreDlg: the battleground score window (dialog 1547),
// which the minimap's battle-score button and the battleground key open
// through the server's score answer. So far the least the function bar's
// battleground clock needs of it: its clock, the seconds passed in the
// battle, which it hands on to the clock (KBattleGroundStatus, through
// SFunctionBarHooks::SetRemainTimeByPassedTime); the score board, its
// filters, sorting and exit button come with the battlegrounds.
//
// Main thread only.
#include <cstdint>

#include "base/OrvansDialogKinds_Team.h"
#include "ui/KDialogBase.h"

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

    double m_dPassedTime = 0.0;
};
