#include "team/TeamManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CTeamManager)

int CTeamManager::ProcRecvTeamCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Team, CTeamManager, ProcRecvTeamCommand)
