#include "pvp/GuildContestManager.h"

#include "bridge/GameClientBridge.h"

CGuildContestManager* CGuildContestManager::s_pInstance = nullptr;

CGuildContestManager* CGuildContestManager::Instance() {
    if (!s_pInstance) s_pInstance = new CGuildContestManager();
    return s_pInstance;
}

int CGuildContestManager::ProcessGuildContestCommand(uint8_t byCmdType, CMessageBlock* pMessage, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CGuildContestManager::ProcessGuildContestCommand", 69, byCmdType, nLength);
}
