#pragma once
// The dialog kinds of the map windows (maps/): one row per window, each a
// value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h). Only
// the windows of this family and their users include this file, so a row
// edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_WorldMapDlg = EOrvansDialogKinds(0x0700);
inline constexpr EOrvansDialogKinds eDialog_MapDlg = EOrvansDialogKinds(0x0701);
inline constexpr EOrvansDialogKinds eDialog_LargeMapDlg = EOrvansDialogKinds(0x0702);
inline constexpr EOrvansDialogKinds eDialog_RaidMapDlg = EOrvansDialogKinds(0x0703);
