#pragma once
// The dialog kinds of the guild championship (pvp/): one row per window,
// each a value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h).
// Only the windows of this family and their users include this file.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_GuildChampionshipDlg_Elimination = EOrvansDialogKinds(0x060E);
inline constexpr EOrvansDialogKinds eDialog_GuildChampionshipDlg_EighthFinals = EOrvansDialogKinds(0x060F);
inline constexpr EOrvansDialogKinds eDialog_GuildChampionshipDlg_Join = EOrvansDialogKinds(0x0610);
inline constexpr EOrvansDialogKinds eDialog_GuildChampionshipDlg_Battle = EOrvansDialogKinds(0x0611);
inline constexpr EOrvansDialogKinds eDialog_CountdownTimeDlg = EOrvansDialogKinds(0x061F);
// The country war's recruit list, bid and castle-attack windows.
inline constexpr EOrvansDialogKinds eDialog_RecruitListDlg = EOrvansDialogKinds(0x0618);
inline constexpr EOrvansDialogKinds eDialog_BidDlg = EOrvansDialogKinds(0x0619);
inline constexpr EOrvansDialogKinds eDialog_AttackCastleDlg = EOrvansDialogKinds(0x0818);
