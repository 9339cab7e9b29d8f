#pragma once
// The dialog kinds of the activity windows (activity/): one row per window,
// each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). Only the windows of this family and their
// users include this file, so a row edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_OnlineRewardDlg = EOrvansDialogKinds(0x0118);
inline constexpr EOrvansDialogKinds eDialog_OnlineReward_SpecialIPDlg = EOrvansDialogKinds(0x0119);
inline constexpr EOrvansDialogKinds eDialog_TopPanel = EOrvansDialogKinds(0x0203);
inline constexpr EOrvansDialogKinds eDialog_SignDlg = EOrvansDialogKinds(0x0620);
inline constexpr EOrvansDialogKinds eDialog_SignButtonDlg = EOrvansDialogKinds(0x0621);
inline constexpr EOrvansDialogKinds eDialog_MonsterCollectBookDlg = EOrvansDialogKinds(0x0805);
inline constexpr EOrvansDialogKinds eDialog_EventTipButtonDlg = EOrvansDialogKinds(0x081E);
inline constexpr EOrvansDialogKinds eDialog_TextImageDescriptionDlg = EOrvansDialogKinds(0x0820);
inline constexpr EOrvansDialogKinds eDialog_EveryDayActivityDlg = EOrvansDialogKinds(0x0824);
