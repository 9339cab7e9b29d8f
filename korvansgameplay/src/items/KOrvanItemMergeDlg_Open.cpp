/*
 * Registers the item merge dialogs with the runtime class system, ties three of them to their
 * dialog kinds, and refreshes the one in use. RefreshOpen picks the dialog from the function
 * options and, for the new system, from the loaded region. It then looks that dialog up by kind
 * and calls RefreshUI only if it is found and visible, so a closed window costs no refresh.
 */
#include "items/KOrvanItemMergeDlg.h"

#include "base/OrvansDialogKinds_Crafting.h"
#include "base/SysFunctionManager.h"
#include "files/KSystemConfig.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanItemMergeDlg, KDialogBase, 0)

const uint16_t KOrvanItemMergeDlg::kKind = eDialog_ItemMergeDlg;
IMPLEMENT_KRUNTIME_CLASS(KOrvanItemMergeVirClass, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanItemMergeDlgNew, KOrvanItemMergeVirClass, 0)

const uint16_t KOrvanItemMergeDlgNew::kKind = eDialog_ItemMergeDlgNew;
IMPLEMENT_KRUNTIME_CLASS(KOrvanItemMergeExtendDlgNew, KOrvanItemMergeDlgNew, 0)

const uint16_t KOrvanItemMergeExtendDlgNew::kKind = eDialog_ItemMergeExtendDlgNew;

void KOrvanItemMergeDlg::class_PropertiesSetup() {}
void KOrvanItemMergeVirClass::class_PropertiesSetup() {}
void KOrvanItemMergeDlgNew::class_PropertiesSetup() {}
void KOrvanItemMergeExtendDlgNew::class_PropertiesSetup() {}

void KOrvanItemMergeDlg::RefreshOpen() {
    K_GUARD_BEGIN
    if (!KWindowManager::Exists()) return;
    KWindowManager* windows = KWindowManager::Instance();
    const CFunctionOption* options =
        CSysFunctionManager::Exists() ? CSysFunctionManager::Instance()->m_pFunctionOption : nullptr;
    // With no function manager or no option record the old dialog is the one refreshed.
    if (options && options->m_bENABLENEWMERGESYSTEM) {
        const bool english = KSystemConfig::IsEnglishRegionLoaded();
        KOrvanItemMergeVirClass* dialog =
            english ? static_cast<KOrvanItemMergeVirClass*>(
                          windows->FindDialog<KOrvanItemMergeExtendDlgNew>(KOrvanItemMergeExtendDlgNew::kKind))
                    : windows->FindDialog<KOrvanItemMergeDlgNew>(KOrvanItemMergeDlgNew::kKind);
        if (dialog && dialog->IsVisible()) dialog->RefreshUI();
        // The return keeps the old dialog untouched while the new system is on, even if it happens
        // to be visible.
        return;
    }
    KOrvanItemMergeDlg* dialog = windows->FindDialog<KOrvanItemMergeDlg>(kKind);
    if (dialog && dialog->IsVisible()) dialog->RefreshUI();
    K_GUARD_END(u"KOrvanItemMergeDlg::RefreshOpen")
}
