#include "mail/MarriageManager.h"

#include "bridge/GameClientBridge.h"

CMarriageManager* CMarriageManager::s_pInstance = nullptr;

CMarriageManager* CMarriageManager::Instance() {
    if (!s_pInstance) s_pInstance = new CMarriageManager();
    return s_pInstance;
}

int CMarriageManager::ProcessMarriageCommand(uint8_t byCmdType, const uint8_t* pPayload, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CMarriageManager::ProcessMarriageCommand", 86, byCmdType, nLength);
}
