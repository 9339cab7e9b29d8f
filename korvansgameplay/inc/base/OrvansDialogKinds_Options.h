#pragma once
// The dialog kinds of the option windows (options/): one row per window,
// each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). Only the windows of this family and their
// users include this file, so a row edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_GraphicOptionDlg = EOrvansDialogKinds(0x0209);
inline constexpr EOrvansDialogKinds eDialog_AudioOptionDlg = EOrvansDialogKinds(0x020B);
inline constexpr EOrvansDialogKinds eDialog_UIOptionDlg = EOrvansDialogKinds(0x020D);
inline constexpr EOrvansDialogKinds eDialog_HotKeyOptionDlg = EOrvansDialogKinds(0x020E);
