#include "activity/KOrvanTextImageDescriptionDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTextImageDescriptionDlg, KDialogBase, 0)

void KOrvanTextImageDescriptionDlg::class_PropertiesSetup() {}
