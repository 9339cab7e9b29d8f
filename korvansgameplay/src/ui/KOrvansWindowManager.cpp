#include "ui/KOrvansWindowManager.h"

#include "ui/KWindowManager.h"

REGISTER_KSINGLETON(KOrvansWindowManager)

int32_t KOrvansWindowManager::Init(int32_t layout) {
    if (layout < eWindowState_Main || layout > eWindowState_Tutorial)
        return -1;
    m_nLayoutType = layout;
    return 0;
}

void KOrvansWindowManager::CloseAllDialog() {
    if (KWindowManager::Exists())
        KWindowManager::Instance()->CloseAllDialog();
}

void KOrvansWindowManager::Destroy() {
    DestroyInstance();
}

void KOrvansWindowManager::PlayShowDlgSound(KDialogBase*) {}
void KOrvansWindowManager::UpdateBackpackUI(KPlayerBase*) {}
void KOrvansWindowManager::UpdatePlayerDollUI(KPlayerBase*) {}
void KOrvansWindowManager::UpdateCharStateUI(KPlayerBase*, int32_t) {}
void KOrvansWindowManager::UpdateEquipmentUI(KPlayerBase*) {}
void KOrvansWindowManager::UpdateSkillStateUI(KPlayerBase*) {}
