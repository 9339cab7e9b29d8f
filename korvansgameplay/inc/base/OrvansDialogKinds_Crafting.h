#pragma once
// The dialog kinds of the crafting windows (crafting/): one row per window,
// each a value of the one type EOrvansDialogKinds
// (base/OrvansDialogKinds.h). Only the windows of this family and their
// users include this file, so a row edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_StirPotentialDlg = EOrvansDialogKinds(0x0111);
inline constexpr EOrvansDialogKinds eDialog_ElemAtkPotentialDlg = EOrvansDialogKinds(0x0113);
inline constexpr EOrvansDialogKinds eDialog_PetPotentialDlg = EOrvansDialogKinds(0x0115);
inline constexpr EOrvansDialogKinds eDialog_HpMpPotentialDlg = EOrvansDialogKinds(0x0116);
inline constexpr EOrvansDialogKinds eDialog_ItemMergeDlg = EOrvansDialogKinds(0x0301);
inline constexpr EOrvansDialogKinds eDialog_RepairDlg = EOrvansDialogKinds(0x0302);
inline constexpr EOrvansDialogKinds eDialog_ItemManufactDlg = EOrvansDialogKinds(0x0305);
inline constexpr EOrvansDialogKinds eDialog_RepairExtendDlg = EOrvansDialogKinds(0x0332);
inline constexpr EOrvansDialogKinds eDialog_ItemMergeDlgNew = EOrvansDialogKinds(0x032F);
inline constexpr EOrvansDialogKinds eDialog_ItemMergeExtendDlgNew = EOrvansDialogKinds(0x0333);
inline constexpr EOrvansDialogKinds eDialog_ItemMountDlg = EOrvansDialogKinds(0x0320);
inline constexpr EOrvansDialogKinds eDialog_ItemPunchHoleDlg = EOrvansDialogKinds(0x0321);
inline constexpr EOrvansDialogKinds eDialog_ItemDismountDlg = EOrvansDialogKinds(0x0323);
inline constexpr EOrvansDialogKinds eDialog_ItemPunchHoleExtendDlg = EOrvansDialogKinds(0x0331);
inline constexpr EOrvansDialogKinds eDialog_ManufactHelpDlg = EOrvansDialogKinds(0x0810);
