// The bridge's handlers of the monster book and the little games.
//
// Their features are not built yet: each drops its messages with a NOTICE
// line ("... not built yet ...") until its body is written here.
#include "bridge/GameClientBridge.h"

int GameClientBridge::ProcessMonsterCollectCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_MonsterCollect, GameClientBridge, ProcessMonsterCollectCommand)

// One handler serves the five little-game main types; its sub command alone
// selects the game.
int GameClientBridge::ProcessActivityLittleGameCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLERS((90, 92, 94, 95, 96), GameClientBridge, ProcessActivityLittleGameCommand)
