#pragma once
// The dialog kinds of the trade windows (trade/): one row per window, each a
// value of the one type EOrvansDialogKinds (base/OrvansDialogKinds.h). Only
// the windows of this family and their users include this file, so a row
// edited here recompiles those alone.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_NPCTradeDlg = EOrvansDialogKinds(0x0503);
inline constexpr EOrvansDialogKinds eDialog_AuctionSetupDlg = EOrvansDialogKinds(0x0505);
inline constexpr EOrvansDialogKinds eDialog_AuctionBidDlg = EOrvansDialogKinds(0x0506);
inline constexpr EOrvansDialogKinds eDialog_AuctionBBCallDlg = EOrvansDialogKinds(0x0507);
inline constexpr EOrvansDialogKinds eDialog_ExchangeDlg = EOrvansDialogKinds(0x0419);
inline constexpr EOrvansDialogKinds eDialog_StallSellSetupDlg = EOrvansDialogKinds(0x0500);
inline constexpr EOrvansDialogKinds eDialog_P2PTradeDlg = EOrvansDialogKinds(0x0502);
inline constexpr EOrvansDialogKinds eDialog_PortableTradeDlg = EOrvansDialogKinds(0x050A);
