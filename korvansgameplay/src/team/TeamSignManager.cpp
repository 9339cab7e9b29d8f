#include "team/TeamSignManager.h"

#include "actors/KActor.h"
#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CTeamSignManager);

STeamSignSlot::STeamSignSlot() : m_qwActorId(CTeamSignManager::kEmptyActorId) {}

STeamSignSlot::~STeamSignSlot() {
    delete m_pPicture;
    m_pPicture = nullptr;
}

STeamSignSlot CTeamSignManager::s_aTeamSignSlots[CTeamSignManager::kTeamSignCount];

int CTeamSignManager::ProcRecvTeamSignCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_TeamSign, CTeamSignManager, ProcRecvTeamSignCommand);

void CTeamSignManager::TeamSignProcessWhenPawnBaseDestroy(KActor* pawn) {
    if (!pawn || pawn->m_nObjectID == -1) return;
    const uint64_t id = uint64_t(pawn->m_nObjectID);
    for (STeamSignSlot& slot : s_aTeamSignSlots) {
        if (slot.m_qwActorId != id) continue;
        slot.m_qwActorId = kEmptyActorId;
        slot.m_nMiniMapReady = slot.m_nLargeMapReady = slot.m_nRaidMapReady = 0;
    }
}
