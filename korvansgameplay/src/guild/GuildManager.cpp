#include "guild/GuildManager.h"

#include "bridge/GameClientBridge.h"

int CGuildManager::ProcRecvGuildCommand(uint8_t byCmdType, CMessageBlock* pMessage, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CGuildManager::ProcRecvGuildCommand", 26, byCmdType, nLength);
}
