#pragma once
// The dialog kinds of the NPC and bulletin windows (npc/): one row per
// window, each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). Only the windows of this family and their
// users include this file, so a row edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_CommonOptionDlg = EOrvansDialogKinds(0x0106);
inline constexpr EOrvansDialogKinds eDialog_NpcMenuDlg = EOrvansDialogKinds(0x0402);
inline constexpr EOrvansDialogKinds eDialog_CommonMenuDlg = EOrvansDialogKinds(0x0407);
inline constexpr EOrvansDialogKinds eDialog_NPCPayViewDataDlg = EOrvansDialogKinds(0x0408);
inline constexpr EOrvansDialogKinds eDialog_PlayerMapPosDlg = EOrvansDialogKinds(0x0423);
inline constexpr EOrvansDialogKinds eDialog_BulletinHistoryDlg = EOrvansDialogKinds(0x070A);
