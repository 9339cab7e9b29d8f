#include "chat/ChatRoomManager.h"

#include "bridge/GameMessage.h"

namespace {
const CGameMessageRegistrar s_ChatRoomManagerReceiver(eMainFuncType_ChatRoom, u"CChatRoomManager::ProcRecvChatRoomCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CChatRoomManager::Instance()->ProcRecvChatRoomCommand(sub, message);
                                       });
}  // namespace

int CChatRoomManager::ProcRecvChatRoomCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(u"CChatRoomManager::ProcRecvChatRoomCommand", 21, byCmdType,
                                                     int32_t(message.Remaining()));
}
