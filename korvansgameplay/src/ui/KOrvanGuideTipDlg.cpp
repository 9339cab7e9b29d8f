#include "ui/KOrvanGuideTipDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanGuideTipDlg, KDialogBase, 0)

void KOrvanGuideTipDlg::class_PropertiesSetup() {}

