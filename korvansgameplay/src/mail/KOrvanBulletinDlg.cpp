#include "mail/KOrvanBulletinDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBulletinDlg, KDialogBase, 0)

void KOrvanBulletinDlg::class_PropertiesSetup() {}

