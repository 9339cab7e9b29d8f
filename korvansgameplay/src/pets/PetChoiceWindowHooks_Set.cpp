// The pet choice window answers the NPC's pet trade menu
// (base/PetChoiceWindowHooks.h), set when the program loads.
#include "base/PetChoiceWindowHooks.h"
#include "pets/KOrvanChosPetDlg.h"
#include "ui/KWindowManager.h"

namespace {

const bool g_bPetChoiceWindowHooksSet =
    (SPetChoiceWindowHooks::s_pfnOpenPetChoice =
         [](bool skillLearn) {
             if (!KWindowManager::Exists()) return;
             KWindowManager* windows = KWindowManager::Instance();
             KOrvanChosPetDlg* choose = windows->FindDialog<KOrvanChosPetDlg>(KOrvanChosPetDlg::kKind);
             if (!choose || choose->IsVisible()) return;
             choose->SetFunctionType(skillLearn ? KOrvanChosPetDlg::EPFT_PetTrade_SkillLearn
                                                : KOrvanChosPetDlg::EPFT_PetTrade_Release);
             windows->LockDialog(KOrvanChosPetDlg::kKind, 0, 1, 0);
         },
     true);

}  // namespace
