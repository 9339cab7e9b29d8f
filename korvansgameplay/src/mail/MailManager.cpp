#include "mail/MailManager.h"

#include "bridge/GameClientBridge.h"

CMailManager* CMailManager::s_pInstance = nullptr;

CMailManager* CMailManager::Instance() {
    if (!s_pInstance) s_pInstance = new CMailManager();
    return s_pInstance;
}

int CMailManager::ProcessMailCommand(uint8_t byCmdType, const uint8_t* pPayload, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CMailManager::ProcessMailCommand", 24, byCmdType, nLength);
}
