#include "team/TeamSignManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CTeamSignManager)

STeamSignSlot::STeamSignSlot() : m_qwActorId(CTeamSignManager::kEmptyActorId) {}

STeamSignSlot::~STeamSignSlot() {
    delete m_pPicture;
    m_pPicture = nullptr;
}

STeamSignSlot CTeamSignManager::s_aTeamSignSlots[CTeamSignManager::kTeamSignCount];

int CTeamSignManager::ProcRecvTeamSignCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_TeamSign, CTeamSignManager, ProcRecvTeamSignCommand)
