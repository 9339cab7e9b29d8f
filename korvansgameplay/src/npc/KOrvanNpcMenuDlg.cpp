#include "npc/KOrvanNpcMenuDlg.h"

#include "bridge/GameClientBridge.h"
#include "pawn/KPawnBase.h"
#include "ui/KWindowManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanNpcMenuDlg, KDialogBase, 0)

void KOrvanNpcMenuDlg::class_PropertiesSetup() {}

KPawnBase* KOrvanNpcMenuDlg::GetTalkNpcPawn() const {
    if (m_qwTalkNpcID == 0) return nullptr;
    GameClientBridge* bridge = GameClientBridge::OpenBridge();
    if (!bridge) return nullptr;
    KActor* actor = nullptr;
    if (bridge->FindKActor(uint32_t(m_qwTalkNpcID), uint32_t(m_qwTalkNpcID >> 32), &actor) != 1 || !actor) return nullptr;
    if (!KPawnBase::IsPawnKind(actor->GetActorKind())) return nullptr;
    return KPawnBase::FromActor(actor);
}

KOrvanNpcMenuDlg* KOrvanNpcMenuDlg::Find() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanNpcMenuDlg>(kKind);
}
