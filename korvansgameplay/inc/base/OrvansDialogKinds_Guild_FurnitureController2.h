#pragma once
// The dialog kind of KOrvanFurnitureController2Dlg
// (furniture/KOrvanFurnitureController2Dlg.h), a value of the one type
// EOrvansDialogKinds (base/OrvansDialogKinds.h). Its header and the users
// that name the row include this file alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_FurnitureController2Dlg = EOrvansDialogKinds(0x0815);
