// CFriendsManager: the requests the context menus send.
#include "bridge/GameMessage.h"
#include "chat/BlacksManager.h"
#include "chat/FriendsManager.h"
#include "core/LogManager.h"
#include "pawn/KPlayerBase.h"
#include "base/StringInfoManager.h"

namespace {

constexpr uint8_t kFriendRoute = 2, kFriendMainType = 25;
constexpr int32_t kFriendNameUnits = 16;

void FriendShowMessage(uint32_t id) {
    if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(id);
}

}  // namespace

int CFriendsManager::C2SAddFriend(const KBasicString& name) {
    const int32_t length = name.Length();
    if (length < 1 || length > kFriendNameUnits) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"C2SAddFriend() rstrFriendName.strlen (=%d) OUT OF RANGE\n", length);
        return -1;
    }
    if (CBlacksManager::Exists() && CBlacksManager::Instance()->FindBlackByName(name) >= 0) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(50411, name);
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, kFriendRoute, kFriendMainType, 0);
    message.WriteU8(0);
    message.WriteU8(0);
    message.WriteU8(uint8_t(length));
    message.WriteU8(0);
    for (int32_t i = 0; i <= kFriendNameUnits; ++i) message.WriteU16(i < length ? uint16_t(name.c_str()[i]) : 0);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}

int CFriendsManager::C2SDelFriend(uint8_t group, uint64_t friendId) {
    if (friendId == 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"CFriendsManager::C2SDelFriend() unFriendUID=0\n");
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, kFriendRoute, kFriendMainType, 1);
    message.WriteU8(0);
    message.WriteU8(group);
    message.WriteU16(0);
    message.WriteU64(friendId);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}

int CFriendsManager::C2SMoveFriend(uint64_t /*ownId*/, uint64_t friendId, uint32_t fromGroup, uint32_t toGroup) {
    CMessageWriter message;
    WriteProtoHeader(message, kFriendRoute, kFriendMainType, 6);
    message.WriteU8(0);
    message.WriteU8(uint8_t(fromGroup));
    message.WriteU8(uint8_t(toGroup));
    message.WriteU8(0);
    message.WriteU64(friendId);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}
