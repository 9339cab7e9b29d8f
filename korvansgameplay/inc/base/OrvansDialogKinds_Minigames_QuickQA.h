#pragma once
// The dialog kind of the quick question game (minigames/KOrvanQuickQADlg.h),
// a value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h).
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_QuickQADlg = EOrvansDialogKinds(0x0823);
