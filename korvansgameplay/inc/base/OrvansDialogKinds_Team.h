#pragma once
// The dialog kinds of the teams and battlegrounds (team/): one row per
// window, each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). Only the windows of this family and their
// users include this file, so a row edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_BattleGroundFuncDlg = EOrvansDialogKinds(0x060A);
inline constexpr EOrvansDialogKinds eDialog_CreateBattleGroundDlg = EOrvansDialogKinds(0x060C);
inline constexpr EOrvansDialogKinds eDialog_TeamInfo = EOrvansDialogKinds(0x061C);
inline constexpr EOrvansDialogKinds eDialog_NonPickDlg = EOrvansDialogKinds(0x0303);
inline constexpr EOrvansDialogKinds eDialog_BranchInstanceDlg = EOrvansDialogKinds(0x010C);
inline constexpr EOrvansDialogKinds eDialog_BillboardDlg = EOrvansDialogKinds(0x080A);
