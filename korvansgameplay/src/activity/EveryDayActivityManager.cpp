#include "activity/EveryDayActivityManager.h"

#include "bridge/GameClientBridge.h"

CEveryDayActivityManager* CEveryDayActivityManager::s_pInstance = nullptr;

CEveryDayActivityManager* CEveryDayActivityManager::Instance() {
    if (!s_pInstance) s_pInstance = new CEveryDayActivityManager();
    return s_pInstance;
}

int CEveryDayActivityManager::ProcessEveryDayActivityCommand(uint8_t byCmdType, CMessageBlock* pMessage, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CEveryDayActivityManager::ProcessEveryDayActivityCommand", 85, byCmdType, nLength);
}
