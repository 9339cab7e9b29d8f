#pragma once
// The dialog kinds of the chat windows (chat/): one row per window, each a
// value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h). Only
// the windows of this family and their users include this file, so a row
// edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_EmotionDlg = EOrvansDialogKinds(0x0101);
inline constexpr EOrvansDialogKinds eDialog_ChannelSetDlg = EOrvansDialogKinds(0x0201);
inline constexpr EOrvansDialogKinds eDialog_CenterInfoDlg = EOrvansDialogKinds(0x0801);
