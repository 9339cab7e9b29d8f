#include "pvp/GuildContestManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CGuildContestManager);

int CGuildContestManager::ProcessGuildContestCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_GuildContest, CGuildContestManager, ProcessGuildContestCommand);
