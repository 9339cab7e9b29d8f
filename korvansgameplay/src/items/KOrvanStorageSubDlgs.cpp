/*
 * Defines ten storage page types that take all their behaviour shown here from
 * KOrvanStorageSubDlgBase and differ in their runtime class.
 */
#include "items/KOrvanStorageSubDlgs.h"

// The second argument names the parent class. A further page type needs its own line here and its
// own class_PropertiesSetup below.
IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageSubDlg1, KOrvanStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageSubDlg2, KOrvanStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageSubDlg3, KOrvanStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageSubDlg4, KOrvanStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageSubDlg5, KOrvanStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageSubDlg6, KOrvanStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageSubDlg7, KOrvanStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageSubDlg8, KOrvanStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageSubDlg9, KOrvanStorageSubDlgBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanStorageSubDlg10, KOrvanStorageSubDlgBase, 0)

void KOrvanStorageSubDlg1::class_PropertiesSetup() {}
// The bodies are empty, so the page types set up no properties of their own.
void KOrvanStorageSubDlg2::class_PropertiesSetup() {}
void KOrvanStorageSubDlg3::class_PropertiesSetup() {}
void KOrvanStorageSubDlg4::class_PropertiesSetup() {}
void KOrvanStorageSubDlg5::class_PropertiesSetup() {}
void KOrvanStorageSubDlg6::class_PropertiesSetup() {}
void KOrvanStorageSubDlg7::class_PropertiesSetup() {}
void KOrvanStorageSubDlg8::class_PropertiesSetup() {}
void KOrvanStorageSubDlg9::class_PropertiesSetup() {}
void KOrvanStorageSubDlg10::class_PropertiesSetup() {}
