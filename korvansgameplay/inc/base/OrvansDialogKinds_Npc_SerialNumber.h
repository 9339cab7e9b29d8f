#pragma once
// The dialog kinds of KOrvanSerialNumberInputDlg and
// KOrvanSerialNumberHistoryDlg (npc/KOrvanSerialNumberDlgs.h), values of the
// one type EOrvansDialogKinds (base/OrvansDialogKinds.h). Its header and the
// users that name a row include this file alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_SerialNumberInputDlg = EOrvansDialogKinds(0x0808);
inline constexpr EOrvansDialogKinds eDialog_SerialNumberHistoryDlg = EOrvansDialogKinds(0x0809);
