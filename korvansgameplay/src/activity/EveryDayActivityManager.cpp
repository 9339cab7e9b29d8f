#include "activity/EveryDayActivityManager.h"

#include "bridge/GameClientBridge.h"

int CEveryDayActivityManager::ProcessEveryDayActivityCommand(uint8_t byCmdType, CMessageBlock* pMessage, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CEveryDayActivityManager::ProcessEveryDayActivityCommand", 85, byCmdType, nLength);
}
