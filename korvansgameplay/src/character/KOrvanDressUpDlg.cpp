#include "character/KOrvanDressUpDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanDressUpDlg, KDialogBase, 0)

void KOrvanDressUpDlg::class_PropertiesSetup() {}
