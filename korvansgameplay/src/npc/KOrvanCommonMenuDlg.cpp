#include "npc/KOrvanCommonMenuDlg.h"

#include "pawn/KPawnBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanCommonMenuDlg, KDialogBase, 0)

void KOrvanCommonMenuDlg::class_PropertiesSetup() {}

void KOrvanCommonMenuDlg::SetNPCDescription(KPawnBase* npc) { m_qwNPCID = npc ? npc->GetObjectID() : 0; }

KOrvanCommonMenuDlg* KOrvanCommonMenuDlg::Find() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanCommonMenuDlg>(kKind);
}
