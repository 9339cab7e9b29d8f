#include "maps/KOrvanLargeMapDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanLargeMapDlg, KDialogBase, 0)

void KOrvanLargeMapDlg::class_PropertiesSetup() {}
