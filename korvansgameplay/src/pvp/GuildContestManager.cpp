#include "pvp/GuildContestManager.h"

#include "bridge/GameClientBridge.h"

int CGuildContestManager::ProcessGuildContestCommand(uint8_t byCmdType, CMessageBlock* pMessage, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CGuildContestManager::ProcessGuildContestCommand", 69, byCmdType, nLength);
}
