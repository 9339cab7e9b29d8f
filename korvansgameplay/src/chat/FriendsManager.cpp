#include "chat/FriendsManager.h"

#include "bridge/GameClientBridge.h"

int CFriendsManager::ProcRecvFriendCommand(uint8_t byCmdType, const uint8_t* pPayload, int32_t nLength) {
    return GameClientBridge::DropUnbuiltReceiver(u"CFriendsManager::ProcRecvFriendCommand", 25, byCmdType, nLength);
}
