#include "chat/FriendsManager.h"

#include "bridge/GameMessage.h"

namespace {
const CGameMessageRegistrar s_FriendsManagerReceiver(eMainFuncType_Friends, u"CFriendsManager::ProcRecvFriendCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CFriendsManager::Instance()->ProcRecvFriendCommand(sub, message);
                                       });
}  // namespace

int CFriendsManager::ProcRecvFriendCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(u"CFriendsManager::ProcRecvFriendCommand", 25, byCmdType,
                                                     int32_t(message.Remaining()));
}
