#pragma once
// The dialog kind of KOrvanLnitialGiftDlg (npc/KOrvanLnitialGiftDlg.h), a
// value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h). Its
// header and the users that name the row include this file alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_LnitialGiftDlg = EOrvansDialogKinds(0x011D);
