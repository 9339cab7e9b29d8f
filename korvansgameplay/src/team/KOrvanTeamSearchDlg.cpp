#include "team/KOrvanTeamSearchDlg.h"

#include "base/MainPlayerHooks.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchListDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchRequireDlg, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchRequireDlg_NEW, KOrvanTeamSearchRequireDlg, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchList_NEWVirClass, KDialogBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchListDlg_NEW, KOrvanTeamSearchList_NEWVirClass, 0)
IMPLEMENT_KRUNTIME_CLASS(KOrvanTeamSearchListExtendDlg_NEW, KOrvanTeamSearchList_NEWVirClass, 0)

void KOrvanTeamSearchListDlg::class_PropertiesSetup() {}
void KOrvanTeamSearchRequireDlg::class_PropertiesSetup() {}
void KOrvanTeamSearchList_NEWVirClass::class_PropertiesSetup() {}
void KOrvanTeamSearchRequireDlg_NEW::class_PropertiesSetup() {}
void KOrvanTeamSearchListDlg_NEW::class_PropertiesSetup() {}
void KOrvanTeamSearchListExtendDlg_NEW::class_PropertiesSetup() {}

void KOrvanTeamSearchList_NEWVirClass::OnConfirmWantJoinPlayer(void* owner, int32_t, uint16_t, void*, int32_t) {
    SMainPlayerHooks::SetMessageBoxPending(0);
    if (auto* list = static_cast<KOrvanTeamSearchList_NEWVirClass*>(owner)) list->SetWantJoinPlayer(0, 0);
}
