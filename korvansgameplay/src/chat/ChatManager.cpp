#include "chat/ChatManager.h"

#include "chat/KOrvanChannelSetDlg.h"
#include "ui/KOrvansWindowManager.h"

#include "bridge/GameMessage.h"
#include "files/KSystemConfig.h"

REGISTER_KSINGLETON(CChatManager)

int CChatManager::CS2CProcRecvChatCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Chat, CChatManager, CS2CProcRecvChatCommand)

void CChatManager::ShowChannelMessage(const KBasicString& text, uint8_t channel) {
    if (KOrvansWindowManager::s_pChannelSetDlg) KOrvansWindowManager::s_pChannelSetDlg->ShowChannelMessage(text, channel, -1);
}

namespace {

bool ChatNameCharacterAllowed(char16_t c, int32_t region) {
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return true;
    const bool ideograph = c >= 0x4E00 && c <= 0x9FA3;
    switch (region) {
        case 2:
            return ideograph || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
                   (c >= 0xFF66 && c <= 0xFF9D);
        case 6:
            for (char16_t letter : std::u16string_view(u"\u00C7\u00D6\u00DC\u00E7\u00F6\u00FC\u011E\u011F\u0130\u0131\u015E\u015F"))
                if (c == letter) return true;
            return false;
        case 7: return false;
        default: return ideograph;
    }
}

}  // namespace

int CChatManager::NameFilterCallback(const char16_t* typed, char16_t* out, int32_t capacity) {
    if (!out || capacity <= 0) return 1;
    const int32_t region = KSystemConfig::Instance()->m_nRegionNo;
    int32_t n = 0;
    for (const char16_t* p = typed; p && *p && n < capacity - 1; ++p)
        if (ChatNameCharacterAllowed(*p, region)) out[n++] = *p;
    out[n] = 0;
    return 1;
}
