#include "chat/BlacksManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CBlacksManager);

int CBlacksManager::ProcRecvBlackCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Blacks, CBlacksManager, ProcRecvBlackCommand);
