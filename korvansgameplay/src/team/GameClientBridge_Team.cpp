// The bridge's handler of team search (the battleground values of the
// player are handled beside the player: pawn/GameClientBridge_BattleGround.cpp).
//
// Its feature is not built yet: it drops its messages with a NOTICE line
// ("... not built yet ...") until its body is written here.
#include "bridge/GameClientBridge.h"

int GameClientBridge::ProcessSearchTeamCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_SearchTeam, GameClientBridge, ProcessSearchTeamCommand);
