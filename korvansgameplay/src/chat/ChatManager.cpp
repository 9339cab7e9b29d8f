#include "chat/ChatManager.h"

#include "chat/KOrvanChannelSetDlg.h"
#include "ui/KOrvansWindowManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CChatManager)

int CChatManager::CS2CProcRecvChatCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Chat, CChatManager, CS2CProcRecvChatCommand)

void CChatManager::ShowChannelMessage(const KBasicString& text, uint8_t channel) {
    if (KOrvansWindowManager::s_pChannelSetDlg) KOrvansWindowManager::s_pChannelSetDlg->ShowChannelMessage(text, channel, -1);
}
