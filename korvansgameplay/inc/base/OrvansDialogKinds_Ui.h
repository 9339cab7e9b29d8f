#pragma once
// The dialog kinds of the common game dialogs (ui/): one row per window,
// each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). Only the windows of this family and their
// users include this file, so a row edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_LifeSkillInstanceInputDlg = EOrvansDialogKinds(0x0110);
inline constexpr EOrvansDialogKinds eDialog_PopupInputDlg = EOrvansDialogKinds(0x0205);
inline constexpr EOrvansDialogKinds eDialog_CalculateDlg = EOrvansDialogKinds(0x0206);
inline constexpr EOrvansDialogKinds eDialog_GuideTipDlg = EOrvansDialogKinds(0x0207);
inline constexpr EOrvansDialogKinds eDialog_PopupRichInputDlg = EOrvansDialogKinds(0x0800);
inline constexpr EOrvansDialogKinds eDialog_HelpDlg = EOrvansDialogKinds(0x0807);
inline constexpr EOrvansDialogKinds eDialog_HelpExtendDlg = EOrvansDialogKinds(0x0825);
