#include "mail/KOrvanAddNewChatRoomDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanAddNewChatRoomDlg, KDialogBase, 0)

void KOrvanAddNewChatRoomDlg::class_PropertiesSetup() {}
