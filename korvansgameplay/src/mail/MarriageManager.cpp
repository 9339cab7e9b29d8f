#include "mail/MarriageManager.h"

#include "bridge/GameMessage.h"

namespace {
const CGameMessageRegistrar s_MarriageManagerReceiver(eMainFuncType_Marriage, u"CMarriageManager::ProcessMarriageCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CMarriageManager::Instance()->ProcessMarriageCommand(sub, message);
                                       });
}  // namespace

int CMarriageManager::ProcessMarriageCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(u"CMarriageManager::ProcessMarriageCommand", 86, byCmdType,
                                                     int32_t(message.Remaining()));
}
