#include "mail/KOrvanProposDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanProposDlg, KDialogBase, 0)

void KOrvanProposDlg::class_PropertiesSetup() {}
