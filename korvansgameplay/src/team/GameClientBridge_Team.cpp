// The bridge's handlers of battlegrounds and team search.
//
// Their features are not built yet: each drops its messages with a NOTICE
// line ("... not built yet ...") until its body is written here.
#include "bridge/GameClientBridge.h"

int GameClientBridge::ProcessBattleGroundCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_BattleGround, GameClientBridge, ProcessBattleGroundCommand);

int GameClientBridge::ProcessSearchTeamCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_SearchTeam, GameClientBridge, ProcessSearchTeamCommand);
