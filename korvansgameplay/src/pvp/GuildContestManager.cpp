#include "pvp/GuildContestManager.h"

#include "bridge/GameMessage.h"

namespace {
const CGameMessageRegistrar s_GuildContestManagerReceiver(eMainFuncType_GuildContest, u"CGuildContestManager::ProcessGuildContestCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CGuildContestManager::Instance()->ProcessGuildContestCommand(sub, message);
                                       });
}  // namespace

int CGuildContestManager::ProcessGuildContestCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(u"CGuildContestManager::ProcessGuildContestCommand", 69, byCmdType,
                                                     int32_t(message.Remaining()));
}
