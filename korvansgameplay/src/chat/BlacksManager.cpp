#include "chat/BlacksManager.h"

#include "bridge/GameClientBridge.h"

CBlacksManager* CBlacksManager::s_pInstance = nullptr;

CBlacksManager* CBlacksManager::Instance() {
    if (!s_pInstance) s_pInstance = new CBlacksManager();
    return s_pInstance;
}

int CBlacksManager::ProcRecvBlackCommand(uint8_t byCmdType, const uint8_t* pPayload, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CBlacksManager::ProcRecvBlackCommand", 27, byCmdType, nLength);
}
