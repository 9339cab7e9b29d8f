#pragma once
// The dialog kinds of the function bar and the other hud/ windows that
// have no row file of their own: one row per window, each a value of the one
// type EOrvansDialogKinds (base/OrvansDialogKinds.h). The state window's row
// is in OrvansDialogKinds_Hud_State.h, the target window's in
// OrvansDialogKinds_Hud_TargetBlood.h, so that an edited row recompiles the
// users of that window alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_FunctionDlg = EOrvansDialogKinds(0x0202);
