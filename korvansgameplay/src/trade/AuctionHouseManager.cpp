#include "trade/AuctionHouseManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CAuctionHouseManager);

int CAuctionHouseManager::ProcRecvAHCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_AuctionHouse, CAuctionHouseManager, ProcRecvAHCommand);
