// The bridge's handler of the character-data subsystem: titles (main type
// 63), applied by the title manager.
#include "bridge/GameClientBridge.h"
#include "character/EntitleManager.h"

int GameClientBridge::ProcessEntitleCommand(uint8_t byCmdType, CMessageReader& message) {
    return CEntitleManager::Instance()->ProcRecvEntitleCommand(byCmdType, message, GetKActorHashMap());
}
GAME_MESSAGE_HANDLER(eMainFuncType_Entitle, GameClientBridge, ProcessEntitleCommand);
