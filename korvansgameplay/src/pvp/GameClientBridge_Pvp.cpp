// The bridge's handlers of play versus play, country war, domestic affairs and
// foothold war.
//
// Their features are not built yet: each drops its messages with a NOTICE
// line ("... not built yet ...") until its body is written here.
#include "bridge/GameClientBridge.h"

int GameClientBridge::ProcessPVPCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_PVP, GameClientBridge, ProcessPVPCommand)

int GameClientBridge::ProcessCountryWarCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_CountryWar, GameClientBridge, ProcessCountryWarCommand)

int GameClientBridge::ProcessDomesticAffairsCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_DomesticAffairs, GameClientBridge, ProcessDomesticAffairsCommand)

int GameClientBridge::ProcessFootholdWarCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_FootholdWar, GameClientBridge, ProcessFootholdWarCommand)
