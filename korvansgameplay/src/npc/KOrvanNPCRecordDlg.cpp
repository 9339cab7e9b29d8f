#include "npc/KOrvanNPCRecordDlg.h"

#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanNPCRecordDlg, KDialogBase, 0)

void KOrvanNPCRecordDlg::class_PropertiesSetup() {}

KOrvanNPCRecordDlg* KOrvanNPCRecordDlg::Find() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanNPCRecordDlg>(kKind);
}
