#pragma once
// The dialog kinds of the common game dialogs (ui/) that have no row file
// of their own: one row per window, each a value of the one type
// EOrvansDialogKinds (base/OrvansDialogKinds.h). The calculator, the guide
// tips, the help windows and the input box have files of their own
// (OrvansDialogKinds_Ui_<Window>.h), so that an edited row recompiles the
// users of that window alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_LifeSkillInstanceInputDlg = EOrvansDialogKinds(0x0110);
inline constexpr EOrvansDialogKinds eDialog_PopupRichInputDlg = EOrvansDialogKinds(0x0800);
