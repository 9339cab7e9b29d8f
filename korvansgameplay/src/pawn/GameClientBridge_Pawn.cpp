// The bridge's handlers of the player character: logout, warps and revival,
// movement, life skills, gathering, motions, slogans, the play-time
// limit and the system notices.
//
// Their features are not built yet: each drops its messages with a NOTICE
// line ("... not built yet ...") until its body is written here.
#include "bridge/GameClientBridge.h"

int GameClientBridge::ProcessLogoutCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Logout, GameClientBridge, ProcessLogoutCommand)

int GameClientBridge::ProcessWarpCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Warp, GameClientBridge, ProcessWarpCommand)

int GameClientBridge::ProcessMoveCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Move, GameClientBridge, ProcessMoveCommand)

int GameClientBridge::ProcessLifeSkillCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_LifeSkill, GameClientBridge, ProcessLifeSkillCommand)

int GameClientBridge::ProcessGatherCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Gather, GameClientBridge, ProcessGatherCommand)

int GameClientBridge::ProcessSocialMotionCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_SocialMotion, GameClientBridge, ProcessSocialMotionCommand)

int GameClientBridge::ProcessShowSloganCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_ShowSlogan, GameClientBridge, ProcessShowSloganCommand)

int GameClientBridge::ProcessGameTimeLimitCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_GameTimeLimit, GameClientBridge, ProcessGameTimeLimitCommand)

int GameClientBridge::ProcessSystemCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_System, GameClientBridge, ProcessSystemCommand)
