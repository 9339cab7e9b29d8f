#include "chat/FriendsManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CFriendsManager);

int CFriendsManager::ProcRecvFriendCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Friends, CFriendsManager, ProcRecvFriendCommand);
