#include "pvp/KOrvanDomesticAffairsDlg.h"

#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanDomesticAffairsDlg, KDialogBase, 0)

void KOrvanDomesticAffairsDlg::class_PropertiesSetup() {}

KOrvanDomesticAffairsDlg* KOrvanDomesticAffairsDlg::Find() {
    return KWindowManager::Exists() ? KWindowManager::Instance()->FindDialog<KOrvanDomesticAffairsDlg>(kKind) : nullptr;
}
