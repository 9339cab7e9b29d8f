#include "mail/MailManager.h"

#include "bridge/GameMessage.h"

namespace {
const CGameMessageRegistrar s_MailManagerReceiver(eMainFuncType_Mail, u"CMailManager::ProcessMailCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CMailManager::Instance()->ProcessMailCommand(sub, message);
                                       });
}  // namespace

int CMailManager::ProcessMailCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(u"CMailManager::ProcessMailCommand", 24, byCmdType,
                                                     int32_t(message.Remaining()));
}
