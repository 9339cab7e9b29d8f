#pragma once
// The dialog kind of KOrvanEventTipWindowDlg (npc/KOrvanEventTipWindowDlg.h),
// a value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h). Its
// header and the users that name the row include this file alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_EventTipWindowDlg = EOrvansDialogKinds(0x081F);
