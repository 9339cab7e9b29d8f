// The bridge's handlers of world objects: spawning and destroying them, game
// information and the game clock, information updates and instance notices.
//
// Their features are not built yet: each drops its messages with a NOTICE
// line ("... not built yet ...") until its body is written here.
#include "bridge/GameClientBridge.h"

int GameClientBridge::ProcessSpawnCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Spawn, GameClientBridge, ProcessSpawnCommand)

int GameClientBridge::ProcessDestroyKActorCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_DestroyKActor, GameClientBridge, ProcessDestroyKActorCommand)

int GameClientBridge::ProcessGameInfoCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_GameInfo, GameClientBridge, ProcessGameInfoCommand)

int GameClientBridge::ProcessUpdateInfoCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_UpdateInfo, GameClientBridge, ProcessUpdateInfoCommand)

int GameClientBridge::ProcessInstanceCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Instance, GameClientBridge, ProcessInstanceCommand)
