// The bridge's handlers of trade: trade between players, stalls and NPC trade.
//
// Their features are not built yet: each drops its messages with a NOTICE
// line ("... not built yet ...") until its body is written here.
#include "bridge/GameClientBridge.h"

int GameClientBridge::ProcessP2PTradeCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_P2PTrade, GameClientBridge, ProcessP2PTradeCommand)

int GameClientBridge::ProcessStallItemCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_StallItem, GameClientBridge, ProcessStallItemCommand)

int GameClientBridge::ProcessNPCTradeCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_NPCTrade, GameClientBridge, ProcessNPCTradeCommand)
