// CFriendsManager: the requests it sends.
#include "bridge/GameMessage.h"
#include "chat/BlacksManager.h"
#include "chat/FriendsManager.h"
#include "ui/SocialWindowSupport.h"
#include "core/LogManager.h"
#include "base/StringInfoManager.h"

namespace {

// Builds the friend requests and hands each one to SendGameMessage. Each builder writes a header
// with the same route and main type but its own sub-command number, then a body in fixed order,
// and turns a negative send result into -1 and anything else into 0. The requests about what is
// shown (window, group page, sort type) share one four-byte body through SendShortRequest. Slash
// commands come in through ProcessChannelCmd, which picks the add or the delete-by-name request. A
// result of 0 says only that the send did not fail; no answer is read here.
constexpr uint8_t kFriendRoute = 2, kFriendMainType = 25;
// The name field is written with room for one unit more than this, so 17, while the length checks
// stop at 16.
constexpr int32_t kFriendNameUnits = 16;

}  // namespace

int CFriendsManager::C2SAddFriend(const KBasicString& name) {
    K_GUARD_BEGIN
    const int32_t length = name.Length();
    // Runs before a message exists, so a refused name leaves nothing half built. It also keeps the
    // later cast of the length to one byte lossless.
    if (length < 1 || length > kFriendNameUnits) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"C2SAddFriend() rstrFriendName.strlen (=%d) OUT OF RANGE\n", length);
        return -1;
    }
    // FindBlackByName gives an index, so 0 is a hit too. Without a blacklist manager the name goes
    // through, and without a string manager the refusal shows no text but still returns -1.
    if (CBlacksManager::Exists() && CBlacksManager::Instance()->FindBlackByName(name) >= 0) {
        if (CStringInfoManager::Exists()) CStringInfoManager::Instance()->ShowGameMessage(50411, name);
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, kFriendRoute, kFriendMainType, 0);
    message.WriteU8(0);
    message.WriteU8(0);
    // The length of the name itself, not of the field: a name of 5 characters writes 5 here,
    // although the field below is given 17 units.
    message.WriteU8(uint8_t(length));
    message.WriteU8(0);
    social_wire::WriteField(message, name, kFriendNameUnits + 1);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CFriendsManager::C2SAddFriend")
}

// An id of 0 stands for no friend and is refused before anything is built. The group byte sits
// among zero bytes so that the id starts after four bytes of body, as in C2SMoveFriend.
int CFriendsManager::C2SDelFriend(uint8_t group, uint64_t friendId) {
    K_GUARD_BEGIN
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
    K_GUARD_END(u"CFriendsManager::C2SDelFriend")
}

// The first id is accepted but not used; only the friend's id travels. Both groups are cut to one
// byte, so callers must keep them within 0 to 255: 256 would go out as 0. The old group is written
// before the new one.
int CFriendsManager::C2SMoveFriend(uint64_t /*ownId*/, uint64_t friendId, uint32_t fromGroup, uint32_t toGroup) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kFriendRoute, kFriendMainType, 6);
    message.WriteU8(0);
    message.WriteU8(uint8_t(fromGroup));
    message.WriteU8(uint8_t(toGroup));
    message.WriteU8(0);
    message.WriteU64(friendId);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CFriendsManager::C2SMoveFriend")
}

// The body has the layout of C2SAddFriend; the sub-command, 2 instead of 0, tells them apart. The
// blacklist is not asked here, so a friend who is also on it can still be deleted.
int CFriendsManager::C2SDelFriendbyName(const KBasicString& name) {
    K_GUARD_BEGIN
    const int32_t length = name.Length();
    if (length < 1 || length > kFriendNameUnits) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"C2SAddFriend() rstrFriendName.strlen (=%d) OUT OF RANGE\n", length);
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, kFriendRoute, kFriendMainType, 2);
    message.WriteZeros(2);
    message.WriteU8(uint8_t(length));
    message.WriteU8(0);
    social_wire::WriteField(message, name, kFriendNameUnits + 1);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CFriendsManager::C2SDelFriendbyName")
}

// Takes no arguments, so the body is just four zero bytes.
int CFriendsManager::C2SGetFriendStru() {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kFriendRoute, kFriendMainType, 3);
    message.WriteZeros(4);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CFriendsManager::C2SGetFriendStru")
}

int CFriendsManager::C2SSetPersonMsg(const KBasicString& text) {
    K_GUARD_BEGIN
    const int32_t length = text.Length();
    // There is no lower bound, unlike for names: an empty text goes out with length 0. The upper
    // bound is one less than the field size, which keeps one unit of the field free.
    if (length > SFriendData::kMessageUnits - 1) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"C2SSetPersonMsg() rstrPersonMsg.strlen (=%d) OUT OF RANGE\n", length);
        return -1;
    }
    CMessageWriter message;
    WriteProtoHeader(message, kFriendRoute, kFriendMainType, 5);
    message.WriteU8(0);
    // Only two bytes stand before this text field, where the name requests have four.
    message.WriteU8(uint8_t(length));
    social_wire::WriteField(message, text, SFriendData::kMessageUnits);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CFriendsManager::C2SSetPersonMsg")
}

// The one place that fixes the short body: three argument bytes in the caller's order, then a
// zero. Callers with two values leave the third to its default.
int CFriendsManager::SendShortRequest(uint8_t sub, uint8_t first, uint8_t second, uint8_t third) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, kFriendRoute, kFriendMainType, sub);
    message.WriteU8(first);
    message.WriteU8(second);
    message.WriteU8(third);
    message.WriteU8(0);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CFriendsManager::SendShortRequest")
}

// Group and page are not parameters: whatever the object holds at the time of the call is sent,
// each cut to a byte, so both must be up to date beforehand.
int CFriendsManager::C2SSetShowUI(uint8_t show) {
    K_GUARD_BEGIN
    return SendShortRequest(20, show, uint8_t(m_nGroup), uint8_t(m_nPage));
    K_GUARD_END(u"CFriendsManager::C2SSetShowUI")
}
// Reads its own group and page members, so its position is independent of the one C2SSetShowUI
// sends.
int CFriendsManager::C2SSetShowUI_SMS(uint8_t show) {
    K_GUARD_BEGIN
    return SendShortRequest(28, show, uint8_t(m_nGroup_SMS), uint8_t(m_nPage_SMS));
    K_GUARD_END(u"CFriendsManager::C2SSetShowUI_SMS")
}

int CFriendsManager::C2SSetShowGroupPage(uint8_t group, uint8_t page) {
    K_GUARD_BEGIN
    return SendShortRequest(21, group, page);
    K_GUARD_END(u"CFriendsManager::C2SSetShowGroupPage")
}
int CFriendsManager::C2SSetShowSortType(uint8_t sortType, uint8_t page) {
    K_GUARD_BEGIN
    return SendShortRequest(22, sortType, page);
    K_GUARD_END(u"CFriendsManager::C2SSetShowSortType")
}
int CFriendsManager::C2SSetShowGroupPage_SMS(uint8_t group, uint8_t page) {
    K_GUARD_BEGIN
    return SendShortRequest(29, group, page);
    K_GUARD_END(u"CFriendsManager::C2SSetShowGroupPage_SMS")
}

int CFriendsManager::C2SGetFriendDataByUID(const std::vector<uint64_t>& ids, uint8_t dataType) {
    K_GUARD_BEGIN
    size_t n = ids.size();
    // Too long a list is cut, not refused: the first kMaxAskedIds ids are sent and the rest
    // dropped. The return value does not show the cut, so a caller with more ids has to split
    // them.
    if (n > size_t(kMaxAskedIds)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"CFriendsManager::C2SGetFriendDataByUID() %d ids, %d sent\n",
                                            int32_t(n), kMaxAskedIds);
        n = kMaxAskedIds;
    }
    CMessageWriter message;
    WriteProtoHeader(message, kFriendRoute, kFriendMainType, 26);
    message.WriteU8(dataType);
    // Written after the cut, so the count matches the ids that follow. The limit must stay within
    // 255 for this byte to hold it. An empty list still sends a request, with count 0.
    message.WriteU8(uint8_t(n));
    message.WriteZeros(2);
    for (size_t i = 0; i < n; ++i) message.WriteU64(ids[i]);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CFriendsManager::C2SGetFriendDataByUID")
}

// Returns 1 when the text was one of the two commands, even if the request itself was then
// refused, and 0 when it was not. The comparison is exact, so upper and lower case matter.
int CFriendsManager::ProcessChannelCmd(const KBasicString& text) {
    K_GUARD_BEGIN
    const std::u16string_view view = text.View();
    const size_t space = view.find(u' ');
    // A command without a space is not taken: "/AddFriend" alone gives 0.
    if (space == std::u16string_view::npos) return 0;
    const std::u16string_view command = view.substr(0, space);
    // Everything after the first space is the name, further spaces included: "/AddFriend Ann Lee"
    // asks for "Ann Lee". With nothing after the space the argument is empty, and the length check
    // of the request refuses it.
    const KBasicString argument(view.substr(space + 1));
    if (command == u"/AddFriend") {
        C2SAddFriend(argument);
        return 1;
    }
    if (command == u"/DelFriend") {
        C2SDelFriendbyName(argument);
        return 1;
    }
    return 0;
    K_GUARD_END(u"CFriendsManager::ProcessChannelCmd")
}
