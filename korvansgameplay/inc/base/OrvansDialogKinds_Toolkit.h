#pragma once
// The dialog kinds of the toolkit's own dialogs (kinds 0 to 6): one row per
// window, each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). Only the windows of this family and their
// users include this file, so a row edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_Tip = EOrvansDialogKinds(0x0000);
inline constexpr EOrvansDialogKinds eDialog_Tip2 = EOrvansDialogKinds(0x0001);
inline constexpr EOrvansDialogKinds eDialog_MessageBox = EOrvansDialogKinds(0x0002);
inline constexpr EOrvansDialogKinds eDialog_PopupMenu = EOrvansDialogKinds(0x0003);
inline constexpr EOrvansDialogKinds eDialog_DragDrop = EOrvansDialogKinds(0x0004);
inline constexpr EOrvansDialogKinds eDialog_IME = EOrvansDialogKinds(0x0005);
inline constexpr EOrvansDialogKinds eDialog_KeyPad = EOrvansDialogKinds(0x0006);
