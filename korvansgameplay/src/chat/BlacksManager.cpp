#include "chat/BlacksManager.h"

#include "bridge/GameClientBridge.h"

int CBlacksManager::ProcRecvBlackCommand(uint8_t byCmdType, const uint8_t* pPayload, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CBlacksManager::ProcRecvBlackCommand", 27, byCmdType, nLength);
}
