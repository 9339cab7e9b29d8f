#include "mail/KOrvanProposDlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanProposDlg, KDialogBase, 0)

void KOrvanProposDlg::class_PropertiesSetup() {}

#include "mail/KOrvanNPCDNADlg.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanNPCDNADlg, KDialogBase, 0)

void KOrvanNPCDNADlg::class_PropertiesSetup() {}
