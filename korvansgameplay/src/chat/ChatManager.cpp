#include "chat/ChatManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CChatManager)

int CChatManager::CS2CProcRecvChatCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Chat, CChatManager, CS2CProcRecvChatCommand)
