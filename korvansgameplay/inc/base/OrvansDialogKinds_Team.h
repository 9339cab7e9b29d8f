#pragma once
// The dialog kinds of the teams and battlegrounds (team/): one row per
// window, each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). Only the windows of this family and their
// users include this file, so a row edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_BattleGroundFuncDlg = EOrvansDialogKinds(0x060A);
inline constexpr EOrvansDialogKinds eDialog_BattleGroundScoreDlg = EOrvansDialogKinds(0x060B);
inline constexpr EOrvansDialogKinds eDialog_CreateBattleGroundDlg = EOrvansDialogKinds(0x060C);
inline constexpr EOrvansDialogKinds eDialog_TeamSearchListDlg = EOrvansDialogKinds(0x0608);
inline constexpr EOrvansDialogKinds eDialog_TeamSearchRequireDlg = EOrvansDialogKinds(0x0609);
inline constexpr EOrvansDialogKinds eDialog_TeamInfo = EOrvansDialogKinds(0x061C);
inline constexpr EOrvansDialogKinds eDialog_TeamSearchListDlg_NEW = EOrvansDialogKinds(0x061D);
inline constexpr EOrvansDialogKinds eDialog_TeamSearchRequireDlg_NEW = EOrvansDialogKinds(0x061E);
inline constexpr EOrvansDialogKinds eDialog_TeamSearchListExtendDlg_NEW = EOrvansDialogKinds(0x0624);
inline constexpr EOrvansDialogKinds eDialog_NonPickDlg = EOrvansDialogKinds(0x0303);
inline constexpr EOrvansDialogKinds eDialog_AllocateDlg = EOrvansDialogKinds(0x0304);
inline constexpr EOrvansDialogKinds eDialog_DiceAllocateDlg = EOrvansDialogKinds(0x0329);
inline constexpr EOrvansDialogKinds eDialog_BranchInstanceDlg = EOrvansDialogKinds(0x010C);
inline constexpr EOrvansDialogKinds eDialog_BillboardDlg = EOrvansDialogKinds(0x080A);
