#include "guild/GuildManager.h"

#include "bridge/GameMessage.h"

CGuildManager* CGuildManager::s_pInstance = nullptr;

namespace {
const CGameMessageRegistrar s_Receiver(eMainFuncType_Guild, u"CGuildManager::ProcRecvGuildCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CGuildManager::Instance()->ProcRecvGuildCommand(sub, message);
                                       });
}  // namespace

CGuildManager* CGuildManager::Instance() {
    if (!s_pInstance) s_pInstance = new CGuildManager();
    return s_pInstance;
}

int CGuildManager::ProcRecvGuildCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(u"CGuildManager::ProcRecvGuildCommand", 26, byCmdType,
                                                     int32_t(message.Remaining()));
}
