// The bridge's handlers of country war, domestic affairs and foothold war
// (the player's own PvP stage, 61, is handled beside the player:
// pawn/GameClientBridge_Pvp.cpp).
//
// Country war, domestic affairs and foothold war are not built yet: their
// handlers drop their messages with a NOTICE line ("... not built yet ...")
// until their bodies are written here.
#include "bridge/GameClientBridge.h"

int GameClientBridge::ProcessCountryWarCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_CountryWar, GameClientBridge, ProcessCountryWarCommand);

int GameClientBridge::ProcessDomesticAffairsCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_DomesticAffairs, GameClientBridge, ProcessDomesticAffairsCommand);

int GameClientBridge::ProcessFootholdWarCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_FootholdWar, GameClientBridge, ProcessFootholdWarCommand);
