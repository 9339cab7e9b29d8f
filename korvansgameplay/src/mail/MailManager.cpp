#include "mail/MailManager.h"

#include "bridge/GameClientBridge.h"

int CMailManager::ProcessMailCommand(uint8_t byCmdType, const uint8_t* pPayload, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CMailManager::ProcessMailCommand", 24, byCmdType, nLength);
}
