#include "chat/ChatManager.h"

#include "bridge/GameClientBridge.h"

int CChatManager::CS2CProcRecvChatCommand(uint8_t byCmdType, const uint8_t* pPayload, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CChatManager::CS2CProcRecvChatCommand", 20, byCmdType, nLength);
}
