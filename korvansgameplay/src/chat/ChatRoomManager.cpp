#include "chat/ChatRoomManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CChatRoomManager);

int CChatRoomManager::ProcRecvChatRoomCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_ChatRoom, CChatRoomManager, ProcRecvChatRoomCommand);
