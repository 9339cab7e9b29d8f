#pragma once
// The dialog kinds of the item windows (items/) that have no row file of
// their own: one row per window, each a value of the one type
// EOrvansDialogKinds (base/OrvansDialogKinds.h). The backpack and its page
// windows are in OrvansDialogKinds_Items_Backpack.h.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_AutoFindItemListDlg = EOrvansDialogKinds(0x032D);
inline constexpr EOrvansDialogKinds eDialog_ItemListDlg = EOrvansDialogKinds(0x0509);
inline constexpr EOrvansDialogKinds eDialog_BuyRightNowConfirmDlg = EOrvansDialogKinds(0x032E);
inline constexpr EOrvansDialogKinds eDialog_GiftPackDlg = EOrvansDialogKinds(0x050B);
