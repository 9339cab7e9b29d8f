#include "chat/ChatManager.h"

#include "bridge/GameMessage.h"

namespace {
const CGameMessageRegistrar s_ChatManagerReceiver(eMainFuncType_Chat, u"CChatManager::CS2CProcRecvChatCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CChatManager::Instance()->CS2CProcRecvChatCommand(sub, message);
                                       });
}  // namespace

int CChatManager::CS2CProcRecvChatCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(u"CChatManager::CS2CProcRecvChatCommand", 20, byCmdType,
                                                     int32_t(message.Remaining()));
}
