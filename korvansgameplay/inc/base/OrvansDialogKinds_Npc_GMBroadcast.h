#pragma once
// The dialog kind of KOrvanGMBroadcastDlg (npc/KOrvanGMBroadcastDlg.h), a
// value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h). Its
// header and the users that name the row include this file alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_GMBroadcastDlg = EOrvansDialogKinds(0x0208);
