#include "items/KOrvanStorageMainDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageMainDlg, KDialogBase, 0)

void KOrvanStorageMainDlg::class_PropertiesSetup() {}
