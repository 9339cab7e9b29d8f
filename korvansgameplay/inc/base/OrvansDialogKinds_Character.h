#pragma once
// The dialog kinds of the character-data windows (character/): one row per
// window, each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). Only the windows of this family and their
// users include this file, so a row edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_CharStateDlg = EOrvansDialogKinds(0x0100);
inline constexpr EOrvansDialogKinds eDialog_CharStateExtendDlg = EOrvansDialogKinds(0x011E);
inline constexpr EOrvansDialogKinds eDialog_TimeBarDlg = EOrvansDialogKinds(0x0204);
