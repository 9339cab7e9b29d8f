#include "maps/KOrvanRaidMapDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanRaidMapDlg, KDialogBase, 0)

void KOrvanRaidMapDlg::class_PropertiesSetup() {}
