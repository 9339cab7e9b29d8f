#include "items/KOrvanBackpackSubDlgs.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackSubDlg1, KOrvanBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackSubDlg2, KOrvanBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackSubDlg3, KOrvanBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackSubDlg4, KOrvanBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackSubDlg5, KOrvanBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackSubDlg6, KOrvanBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackSubDlg7, KOrvanBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackSubDlg8, KOrvanBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackSubDlg9, KOrvanBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackSubDlg10, KOrvanBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackSubDlg11, KOrvanBackpackSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanBackpackSubDlg12, KOrvanBackpackSubDlgBase, 0)

void KOrvanBackpackSubDlg1::class_PropertiesSetup() {}
void KOrvanBackpackSubDlg2::class_PropertiesSetup() {}
void KOrvanBackpackSubDlg3::class_PropertiesSetup() {}
void KOrvanBackpackSubDlg4::class_PropertiesSetup() {}
void KOrvanBackpackSubDlg5::class_PropertiesSetup() {}
void KOrvanBackpackSubDlg6::class_PropertiesSetup() {}
void KOrvanBackpackSubDlg7::class_PropertiesSetup() {}
void KOrvanBackpackSubDlg8::class_PropertiesSetup() {}
void KOrvanBackpackSubDlg9::class_PropertiesSetup() {}
void KOrvanBackpackSubDlg10::class_PropertiesSetup() {}
void KOrvanBackpackSubDlg11::class_PropertiesSetup() {}
void KOrvanBackpackSubDlg12::class_PropertiesSetup() {}
