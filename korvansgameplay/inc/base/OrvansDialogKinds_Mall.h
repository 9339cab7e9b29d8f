#pragma once
// The dialog kinds of the item mall (mall/): one row per window, each a
// value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h). Only
// the windows of this family and their users include this file, so a row
// edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_IBShopDlg = EOrvansDialogKinds(0x0300);
inline constexpr EOrvansDialogKinds eDialog_IBShopDlgCN = EOrvansDialogKinds(0x032B);
