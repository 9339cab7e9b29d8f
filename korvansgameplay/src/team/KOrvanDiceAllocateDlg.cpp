#include "team/KOrvanDiceAllocateDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanDiceAllocateDlg, KDialogBase, 0)

void KOrvanDiceAllocateDlg::class_PropertiesSetup() {}
