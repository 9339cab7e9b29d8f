#include "mail/MarriageManager.h"

#include "bridge/GameClientBridge.h"

int CMarriageManager::ProcessMarriageCommand(uint8_t byCmdType, const uint8_t* pPayload, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CMarriageManager::ProcessMarriageCommand", 86, byCmdType, nLength);
}
