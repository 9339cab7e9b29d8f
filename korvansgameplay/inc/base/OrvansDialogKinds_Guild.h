#pragma once
// The dialog kinds of the social and guild windows (guild/): one row per
// window, each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). Only the windows of this family and their
// users include this file, so a row edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_SocialDlg = EOrvansDialogKinds(0x0600);
inline constexpr EOrvansDialogKinds eDialog_GuildMemberStateDlg = EOrvansDialogKinds(0x0601);
inline constexpr EOrvansDialogKinds eDialog_GuildSetupDlg = EOrvansDialogKinds(0x0602);
inline constexpr EOrvansDialogKinds eDialog_GuildListDlg = EOrvansDialogKinds(0x0604);
inline constexpr EOrvansDialogKinds eDialog_GuildSkillLearnConfirmDlg = EOrvansDialogKinds(0x061A);
inline constexpr EOrvansDialogKinds eDialog_GuildSetupDlg_CN = EOrvansDialogKinds(0x061B);
inline constexpr EOrvansDialogKinds eDialog_GuildStorageMainDlg = EOrvansDialogKinds(0x080B);
// The guild house's furniture windows (furniture/).
inline constexpr EOrvansDialogKinds eDialog_FurnitureListDlg = EOrvansDialogKinds(0x0813);
inline constexpr EOrvansDialogKinds eDialog_FurnitureControllerDlg = EOrvansDialogKinds(0x0814);
