#pragma once
// The dialog kind of the jewel king (minigames/KOrvanJewelKingDlg.h), a value
// of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h).
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_JewelKingDlg = EOrvansDialogKinds(0x0817);
