#include "mail/MarriageManager.h"

#include "bridge/GameMessage.h"

CMarriageManager* CMarriageManager::s_pInstance = nullptr;

namespace {
const CGameMessageRegistrar s_Receiver(eMainFuncType_Marriage, u"CMarriageManager::ProcessMarriageCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CMarriageManager::Instance()->ProcessMarriageCommand(sub, message);
                                       });
}  // namespace

CMarriageManager* CMarriageManager::Instance() {
    if (!s_pInstance) s_pInstance = new CMarriageManager();
    return s_pInstance;
}

int CMarriageManager::ProcessMarriageCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(u"CMarriageManager::ProcessMarriageCommand", 86, byCmdType,
                                                     int32_t(message.Remaining()));
}
