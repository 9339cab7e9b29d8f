#include "mail/MailManager.h"

#include "bridge/GameMessage.h"

CMailManager* CMailManager::s_pInstance = nullptr;

namespace {
const CGameMessageRegistrar s_Receiver(eMainFuncType_Mail, u"CMailManager::ProcessMailCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CMailManager::Instance()->ProcessMailCommand(sub, message);
                                       });
}  // namespace

CMailManager* CMailManager::Instance() {
    if (!s_pInstance) s_pInstance = new CMailManager();
    return s_pInstance;
}

int CMailManager::ProcessMailCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(u"CMailManager::ProcessMailCommand", 24, byCmdType,
                                                     int32_t(message.Remaining()));
}
