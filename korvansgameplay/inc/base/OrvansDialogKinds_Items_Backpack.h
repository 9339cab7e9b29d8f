#pragma once
// The dialog kinds of the backpack window and its twelve page windows
// (items/KOrvanBackpackMainDlg.h, items/KOrvanBackpackSubDlgs.h), values of
// the one type EOrvansDialogKinds (base/OrvansDialogKinds.h). The backpack's
// header (included by most of the game) takes its kind from its source, so
// only items/KOrvanBackpackMainDlg.cpp, the page windows and the users that
// name a row include this file.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_BackpackMainDlg = EOrvansDialogKinds(0x0307);
inline constexpr EOrvansDialogKinds eDialog_BackpackSubDlg1 = EOrvansDialogKinds(0x0308);
inline constexpr EOrvansDialogKinds eDialog_BackpackSubDlg2 = EOrvansDialogKinds(0x0309);
inline constexpr EOrvansDialogKinds eDialog_BackpackSubDlg3 = EOrvansDialogKinds(0x030A);
inline constexpr EOrvansDialogKinds eDialog_BackpackSubDlg4 = EOrvansDialogKinds(0x030B);
inline constexpr EOrvansDialogKinds eDialog_BackpackSubDlg5 = EOrvansDialogKinds(0x030C);
inline constexpr EOrvansDialogKinds eDialog_BackpackSubDlg6 = EOrvansDialogKinds(0x030D);
inline constexpr EOrvansDialogKinds eDialog_BackpackSubDlg7 = EOrvansDialogKinds(0x030E);
inline constexpr EOrvansDialogKinds eDialog_BackpackSubDlg8 = EOrvansDialogKinds(0x030F);
inline constexpr EOrvansDialogKinds eDialog_BackpackSubDlg9 = EOrvansDialogKinds(0x0310);
inline constexpr EOrvansDialogKinds eDialog_BackpackSubDlg10 = EOrvansDialogKinds(0x0311);
inline constexpr EOrvansDialogKinds eDialog_BackpackSubDlg11 = EOrvansDialogKinds(0x0312);
inline constexpr EOrvansDialogKinds eDialog_BackpackSubDlg12 = EOrvansDialogKinds(0x0313);

// The kind of backpack page `page` (1 to 12): page N at 775 + N.
constexpr uint16_t BackpackSubDlgKind(int page) {
    return static_cast<uint16_t>(eDialog_BackpackMainDlg + page);
}
