#include "npc/KOrvanAppearanceDlgs.h"

#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCoiffureDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanSexTransformDlg, KDialogBase, 0)

void KOrvanCoiffureDlg::class_PropertiesSetup() {}
void KOrvanSexTransformDlg::class_PropertiesSetup() {}

KOrvanCoiffureDlg* KOrvanCoiffureDlg::Find() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanCoiffureDlg>(kKind) : nullptr;
}

KOrvanSexTransformDlg* KOrvanSexTransformDlg::Find() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanSexTransformDlg>(kKind) : nullptr;
}
