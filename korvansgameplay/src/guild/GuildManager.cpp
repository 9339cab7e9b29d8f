#include "guild/GuildManager.h"

#include "bridge/GameMessage.h"

namespace {
const CGameMessageRegistrar s_GuildManagerReceiver(eMainFuncType_Guild, u"CGuildManager::ProcRecvGuildCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CGuildManager::Instance()->ProcRecvGuildCommand(sub, message);
                                       });
}  // namespace

int CGuildManager::ProcRecvGuildCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(u"CGuildManager::ProcRecvGuildCommand", 26, byCmdType,
                                                     int32_t(message.Remaining()));
}
