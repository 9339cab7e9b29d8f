#pragma once
// The dialog kinds of the equipment windows beside the character window:
// the turn-equipment bar and the ring bar with their observed-player
// copies, the observed player's role page and the equipment picker. One
// row per window, each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h).
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_TurnEquipBarDlg = EOrvansDialogKinds(0x0112);        // 274
inline constexpr EOrvansDialogKinds eDialog_RingBarDlg = EOrvansDialogKinds(0x0117);             // 279
inline constexpr EOrvansDialogKinds eDialog_TargetRolePageDlg = EOrvansDialogKinds(0x011A);      // 282
inline constexpr EOrvansDialogKinds eDialog_TargetRingBarDlg = EOrvansDialogKinds(0x011B);       // 283
inline constexpr EOrvansDialogKinds eDialog_TargetTurnEquipBarDlg = EOrvansDialogKinds(0x011C);  // 284
inline constexpr EOrvansDialogKinds eDialog_EquipDlg = EOrvansDialogKinds(0x032A);               // 810
