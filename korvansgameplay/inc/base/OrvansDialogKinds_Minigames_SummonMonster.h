#pragma once
// The dialog kind of the summon-monster window (minigames/KOrvanSummonMonsterDlg.h),
// a value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h).
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_SummonMonsterDlg = EOrvansDialogKinds(0x081D);
