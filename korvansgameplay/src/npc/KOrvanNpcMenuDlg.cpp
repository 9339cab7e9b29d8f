#include "npc/KOrvanNpcMenuDlg.h"

#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanNpcMenuDlg, KDialogBase, 0)

void KOrvanNpcMenuDlg::class_PropertiesSetup() {}

KOrvanNpcMenuDlg* KOrvanNpcMenuDlg::Find() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanNpcMenuDlg>(kKind);
}
