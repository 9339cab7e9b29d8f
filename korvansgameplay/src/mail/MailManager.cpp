#include "mail/MailManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CMailManager);

int CMailManager::ProcessMailCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Mail, CMailManager, ProcessMailCommand);
