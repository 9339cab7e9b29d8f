#pragma once
// The dialog kinds of the deity-key windows, values of the one type
// EOrvansDialogKinds (base/OrvansDialogKinds.h).
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_GuardKeyDlg = EOrvansDialogKinds(0x010B);
