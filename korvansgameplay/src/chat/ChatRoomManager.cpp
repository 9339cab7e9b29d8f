#include "chat/ChatRoomManager.h"

#include "bridge/GameClientBridge.h"

int CChatRoomManager::ProcRecvChatRoomCommand(uint8_t byCmdType, CMessageBlock* pMessage, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CChatRoomManager::ProcRecvChatRoomCommand", 21, byCmdType, nLength);
}
