#pragma once
// The dialog kind of the jewel sniper (minigames/KOrvanJewelSniperDlg.h), a
// value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h).
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_JewelSniperDlg = EOrvansDialogKinds(0x0822);
