#include "chat/FriendsManager.h"

#include "bridge/GameMessage.h"

CFriendsManager* CFriendsManager::s_pInstance = nullptr;

namespace {
const CGameMessageRegistrar s_Receiver(eMainFuncType_Friends, u"CFriendsManager::ProcRecvFriendCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CFriendsManager::Instance()->ProcRecvFriendCommand(sub, message);
                                       });
}  // namespace

CFriendsManager* CFriendsManager::Instance() {
    if (!s_pInstance) s_pInstance = new CFriendsManager();
    return s_pInstance;
}

int CFriendsManager::ProcRecvFriendCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(u"CFriendsManager::ProcRecvFriendCommand", 25, byCmdType,
                                                     int32_t(message.Remaining()));
}
