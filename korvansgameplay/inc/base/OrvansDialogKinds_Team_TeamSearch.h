#pragma once
// The dialog kinds of KOrvanTeamSearchListDlg, KOrvanTeamSearchRequireDlg,
// KOrvanTeamSearchRequireDlg_NEW, KOrvanTeamSearchListDlg_NEW and
// KOrvanTeamSearchListExtendDlg_NEW (team/KOrvanTeamSearchDlg.h), values of
// the one type EOrvansDialogKinds (base/OrvansDialogKinds.h). Its header and
// the users that name a row include this file alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_TeamSearchListDlg = EOrvansDialogKinds(0x0608);
inline constexpr EOrvansDialogKinds eDialog_TeamSearchRequireDlg = EOrvansDialogKinds(0x0609);
inline constexpr EOrvansDialogKinds eDialog_TeamSearchListDlg_NEW = EOrvansDialogKinds(0x061D);
inline constexpr EOrvansDialogKinds eDialog_TeamSearchRequireDlg_NEW = EOrvansDialogKinds(0x061E);
inline constexpr EOrvansDialogKinds eDialog_TeamSearchListExtendDlg_NEW = EOrvansDialogKinds(0x0624);
