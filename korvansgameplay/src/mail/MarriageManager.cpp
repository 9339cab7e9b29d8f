#include "mail/MarriageManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CMarriageManager);

int CMarriageManager::ProcessMarriageCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Marriage, CMarriageManager, ProcessMarriageCommand);
