#pragma once
// The dialog kinds of the two help windows (ui/KOrvanHelpDlg.h), values of
// the one type EOrvansDialogKinds (base/OrvansDialogKinds.h). Their header
// and the users that name a row include this file alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_HelpDlg = EOrvansDialogKinds(0x0807);
inline constexpr EOrvansDialogKinds eDialog_HelpExtendDlg = EOrvansDialogKinds(0x0825);
