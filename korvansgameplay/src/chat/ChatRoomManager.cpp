#include "chat/ChatRoomManager.h"

#include "bridge/GameClientBridge.h"

CChatRoomManager* CChatRoomManager::s_pInstance = nullptr;

CChatRoomManager* CChatRoomManager::Instance() {
    if (!s_pInstance) s_pInstance = new CChatRoomManager();
    return s_pInstance;
}

int CChatRoomManager::ProcRecvChatRoomCommand(uint8_t byCmdType, CMessageBlock* pMessage, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CChatRoomManager::ProcRecvChatRoomCommand", 21, byCmdType, nLength);
}
