#pragma once
// The dialog kinds of KOrvanWriteMailDlg, KOrvanWriteMailDlg_NEW,
// KOrvanGiveGiftMailDlg, KOrvanGiveGiftMailDlg_NEW and KOrvanMailSavePathDlg
// (mail/KOrvanWriteMailWindows.h), values of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). Its header and the users that name a row
// include this file alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_WriteMailDlg = EOrvansDialogKinds(0x0706);
inline constexpr EOrvansDialogKinds eDialog_WriteMailDlg_NEW = EOrvansDialogKinds(0x070E);
inline constexpr EOrvansDialogKinds eDialog_GiveGiftMailDlg = EOrvansDialogKinds(0x070C);
inline constexpr EOrvansDialogKinds eDialog_GiveGiftMailDlg_NEW = EOrvansDialogKinds(0x0710);
inline constexpr EOrvansDialogKinds eDialog_MailSavePathDlg = EOrvansDialogKinds(0x070B);
