#pragma once
// The dialog kinds of the state, target and function windows (hud/): one row
// per window, each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). Only the windows of this family and their
// users include this file, so a row edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_StateDlg = EOrvansDialogKinds(0x0102);
inline constexpr EOrvansDialogKinds eDialog_TargetBloodDlg = EOrvansDialogKinds(0x0103);
inline constexpr EOrvansDialogKinds eDialog_FunctionDlg = EOrvansDialogKinds(0x0202);
