// The bridge's handlers of items: storage, the item areas, life-skill items,
// item functions, rented items, serial items and dice loot.
//
// Their features are not built yet: each drops its messages with a NOTICE
// line ("... not built yet ...") until its body is written here.
#include "bridge/GameClientBridge.h"

int GameClientBridge::ProcessStorageCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Storage, GameClientBridge, ProcessStorageCommand)

int GameClientBridge::ProcessNonPackCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_NonPack, GameClientBridge, ProcessNonPackCommand)

int GameClientBridge::ProcessBackpackCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Backpack, GameClientBridge, ProcessBackpackCommand)

int GameClientBridge::ProcessLifeSkillItemCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_LifeSkillItem, GameClientBridge, ProcessLifeSkillItemCommand)

int GameClientBridge::ProcessItemFunctionCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_ItemFunction, GameClientBridge, ProcessItemFunctionCommand)

int GameClientBridge::ProcessRentServiceCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_RentService, GameClientBridge, ProcessRentServiceCommand)

int GameClientBridge::ProcessSerialItemCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_SerialItem, GameClientBridge, ProcessSerialItemCommand)

int GameClientBridge::ProcessDicePickItemCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_DicePickItem, GameClientBridge, ProcessDicePickItemCommand)
