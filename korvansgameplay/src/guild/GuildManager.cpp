#include "guild/GuildManager.h"

#include "bridge/GameClientBridge.h"

CGuildManager* CGuildManager::s_pInstance = nullptr;

CGuildManager* CGuildManager::Instance() {
    if (!s_pInstance) s_pInstance = new CGuildManager();
    return s_pInstance;
}

int CGuildManager::ProcRecvGuildCommand(uint8_t byCmdType, CMessageBlock* pMessage, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CGuildManager::ProcRecvGuildCommand", 26, byCmdType, nLength);
}
