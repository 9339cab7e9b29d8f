#pragma once
// The dialog kind of find the difference (minigames/KOrvanFindDifferentDlg.h),
// a value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h).
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_FindDifferentDlg = EOrvansDialogKinds(0x0821);
