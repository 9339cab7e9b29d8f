#pragma once
// The dialog kind of the jewel round (minigames/KOrvanJewelRoundDlg.h), a
// value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h).
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_JewelRoundDlg = EOrvansDialogKinds(0x0816);
