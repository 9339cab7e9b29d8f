// Sending chat lines (main type 20, the chat type as sub command).
#include "bridge/GameMessage.h"
#include "chat/ChatManager.h"
#include "core/KException.h"
#include "base/StringInfoManager.h"

namespace {
constexpr uint8_t kChatMainType = 20;
constexpr int32_t kMaxChatUnits = 255;
constexpr uint8_t kChatTypeGMHelp = 0xD0;
}  // namespace

int CChatManager::C2SProcessChat(const KBasicString& text, uint8_t chatType, const KBasicString&) {
    K_GUARD_BEGIN
    if (text.IsEmpty() || text.Length() > kMaxChatUnits) {
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"Debug: CChatManager::C2SProcessChat() Word>MAX");
        return -1;
    }
    switch (chatType) {
    case kChatTypeGMHelp: C2CSProcessChat_SendGroup(chatType, text); return 0;
    default:
        if (IsDebugOutputOn() && CStringInfoManager::Exists())
            CStringInfoManager::Instance()->ShowGameMessage(u"DEBUG:C2SProcessChat ERROR, Type=%d", int32_t(chatType));
        return -1;
    }
    K_GUARD_END(u"CChatManager::C2SProcessChat")
}

int CChatManager::C2CSProcessChat_SendGroup(uint8_t chatType, const KBasicString& text) {
    K_GUARD_BEGIN
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Center, kChatMainType, chatType);
    message.WriteU8(uint8_t(text.Length()));
    message.WriteU8(0);
    for (int32_t i = 0; i < text.Length(); ++i) message.WriteU16(uint16_t(text.c_str()[i]));
    message.WriteU16(0);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"CChatManager::C2CSProcessChat_SendGroup")
}
