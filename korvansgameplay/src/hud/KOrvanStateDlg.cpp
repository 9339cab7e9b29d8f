#include "hud/KOrvanStateDlg.h"

#include "pawn/KPlayerBase.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanStateDlg, KDialogBase, 0)

void KOrvanStateDlg::class_PropertiesSetup() {}

void KOrvanStateDlg::ChangePickupType(uint8_t type) {
    if (CRAIDManager::Instance()->IsInRaid())
        CRAIDManager::Instance()->SetPickupType(type);
    else if (CTeamManager::Instance()->IsInTeam())
        CTeamManager::Instance()->SetPickupType(type);
}

void KOrvanStateDlg::ChangeAllocateType(uint8_t type) {
    if (CRAIDManager::Instance()->IsInRaid())
        CRAIDManager::Instance()->SetDistributeType(type);
    else if (CTeamManager::Instance()->IsInTeam())
        CTeamManager::Instance()->SetDistributeType(type);
}

void KOrvanStateDlg::OnTransformRAIDCallBack(void* /*owner*/, int32_t answer, uint16_t /*tag*/, void* /*data*/,
                                             int32_t /*size*/) {
    if (KPlayerBase::s_pMainPlayer) KPlayerBase::s_pMainPlayer->m_bMessageBoxPending = 0;
    if (answer == 8) CRAIDManager::Instance()->TransformRAID();
}
