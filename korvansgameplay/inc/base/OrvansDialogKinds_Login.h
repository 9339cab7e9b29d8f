#pragma once
// The dialog kinds of the login layout's windows: one row per window, each a
// value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h). Only
// the windows of this family and their users include this file, so a row
// edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_VerIDDlg = EOrvansDialogKinds(0x0007);
inline constexpr EOrvansDialogKinds eDialog_VerIDSubMenu = EOrvansDialogKinds(0x0008);
inline constexpr EOrvansDialogKinds eDialog_SelectVWDlg = EOrvansDialogKinds(0x0009);
inline constexpr EOrvansDialogKinds eDialog_ChosCharDlg = EOrvansDialogKinds(0x000A);
inline constexpr EOrvansDialogKinds eDialog_CreateCharDlg = EOrvansDialogKinds(0x000B);
inline constexpr EOrvansDialogKinds eDialog_NoticeDlg = EOrvansDialogKinds(0x000C);
