// The bridge's handler of guild skills (main type 83): the guild's skill
// list (83/5) goes to the guild manager; the other sub commands come with
// the guild skill windows.
#include "bridge/GameClientBridge.h"
#include "guild/GuildManager.h"

int GameClientBridge::ProcessGuildSkillCommand(uint8_t byCmdType, CMessageReader& message) {
    if (byCmdType == 5 && CGuildManager::Exists()) return CGuildManager::Instance()->S2CUpdateGuildSkillInfo(message);
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_GuildSkill, GameClientBridge, ProcessGuildSkillCommand);
