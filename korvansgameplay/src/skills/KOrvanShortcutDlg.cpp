#include "skills/KOrvanShortcutDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanShortcutDlg, KDialogBase, 0)

void KOrvanShortcutDlg::class_PropertiesSetup() {}

