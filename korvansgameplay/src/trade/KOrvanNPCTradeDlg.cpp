#include "trade/KOrvanNPCTradeDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanNPCTradeDlg, KDialogBase, 0)

void KOrvanNPCTradeDlg::class_PropertiesSetup() {}
