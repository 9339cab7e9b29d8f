#include "hud/KOrvanFunctionDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanFunctionDlg, KDialogBase, 0)

void KOrvanFunctionDlg::class_PropertiesSetup() {}

