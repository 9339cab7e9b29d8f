// The bridge's handler of the character-data subsystem: titles (main type
// 63), applied by the title manager.
#include "bridge/GameClientBridge.h"

#include "core/KException.h"
#include "character/EntitleManager.h"

int GameClientBridge::ProcessEntitleCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    return CEntitleManager::Instance()->ProcRecvEntitleCommand(byCmdType, message, GetKActorHashMap());
    K_GUARD_END(u"GameClientBridge::ProcessEntitleCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Entitle, GameClientBridge, ProcessEntitleCommand);
