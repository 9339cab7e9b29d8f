#pragma once
// The dialog kinds of the mail and marriage windows (mail/): one row per
// window, each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). Only the windows of this family and their
// users include this file, so a row edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_AdmissionMarryDlg = EOrvansDialogKinds(0x0623);
inline constexpr EOrvansDialogKinds eDialog_ReadMailDlg = EOrvansDialogKinds(0x0705);
inline constexpr EOrvansDialogKinds eDialog_ReadMailDlg_NEW = EOrvansDialogKinds(0x070D);
inline constexpr EOrvansDialogKinds eDialog_MailDlg = EOrvansDialogKinds(0x0707);
inline constexpr EOrvansDialogKinds eDialog_MailDlg_NEW = EOrvansDialogKinds(0x070F);
inline constexpr EOrvansDialogKinds eDialog_ProposDlg = EOrvansDialogKinds(0x0622);
inline constexpr EOrvansDialogKinds eDialog_SocialMemberSelectDlg = EOrvansDialogKinds(0x0508);
inline constexpr EOrvansDialogKinds eDialog_NPCDNADlg = EOrvansDialogKinds(0x0403);
