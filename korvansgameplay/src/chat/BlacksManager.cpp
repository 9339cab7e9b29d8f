#include "chat/BlacksManager.h"

#include "bridge/GameMessage.h"

namespace {
const CGameMessageRegistrar s_BlacksManagerReceiver(eMainFuncType_Blacks, u"CBlacksManager::ProcRecvBlackCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CBlacksManager::Instance()->ProcRecvBlackCommand(sub, message);
                                       });
}  // namespace

int CBlacksManager::ProcRecvBlackCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(u"CBlacksManager::ProcRecvBlackCommand", 27, byCmdType,
                                                     int32_t(message.Remaining()));
}
