#include "chat/FriendsManager.h"

#include "bridge/GameClientBridge.h"

CFriendsManager* CFriendsManager::s_pInstance = nullptr;

CFriendsManager* CFriendsManager::Instance() {
    if (!s_pInstance) s_pInstance = new CFriendsManager();
    return s_pInstance;
}

int CFriendsManager::ProcRecvFriendCommand(uint8_t byCmdType, const uint8_t* pPayload, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CFriendsManager::ProcRecvFriendCommand", 25, byCmdType, nLength);
}
