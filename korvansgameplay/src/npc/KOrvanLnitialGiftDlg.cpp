#include "npc/KOrvanLnitialGiftDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanLnitialGiftDlg, KDialogBase, 0)

void KOrvanLnitialGiftDlg::class_PropertiesSetup() {}
