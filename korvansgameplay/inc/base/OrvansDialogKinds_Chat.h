#pragma once
// The dialog kinds of the chat windows (chat/) that have no row file of
// their own: one row per window, each a value of the one type
// EOrvansDialogKinds (base/OrvansDialogKinds.h). The chat window's header
// (chat/KOrvanChannelSetDlg.h, included by most of the game) takes its kind
// from its source, so only chat/KOrvanChannelSetDlg.cpp and the users that
// name a row include this file. The centre text window's row is in
// OrvansDialogKinds_Chat_CenterInfo.h.
#include "base/OrvansDialogKinds.h"

inline constexpr EOrvansDialogKinds eDialog_ChannelSetDlg = EOrvansDialogKinds(0x0201);
inline constexpr EOrvansDialogKinds eDialog_ChatRoomLobbyDlg = EOrvansDialogKinds(0x0802);
inline constexpr EOrvansDialogKinds eDialog_ChatRoomDlg = EOrvansDialogKinds(0x0804);
inline constexpr EOrvansDialogKinds eDialog_ChatRoomLobbyExtendDlg = EOrvansDialogKinds(0x0826);
inline constexpr EOrvansDialogKinds eDialog_ChatRoomExtendDlg = EOrvansDialogKinds(0x0827);
