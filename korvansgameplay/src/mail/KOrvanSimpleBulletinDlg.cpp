#include "mail/KOrvanSimpleBulletinDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanSimpleBulletinDlg, KDialogBase, 0)

void KOrvanSimpleBulletinDlg::class_PropertiesSetup() {}

