#include "mall/IBShopManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CIBShopManager);

int CIBShopManager::ProcRecvIBCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_IBShop, CIBShopManager, ProcRecvIBCommand);

int CIBShopManager::ProcRecvNewIBCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_IBShop, CIBShopManager, ProcRecvNewIBCommand);
