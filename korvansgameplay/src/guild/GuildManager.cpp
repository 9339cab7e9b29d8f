#include "guild/GuildManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CGuildManager);

int CGuildManager::ProcRecvGuildCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Guild, CGuildManager, ProcRecvGuildCommand);
