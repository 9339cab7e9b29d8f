#include "activity/EveryDayActivityManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CEveryDayActivityManager);

int CEveryDayActivityManager::ProcessEveryDayActivityCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_EveryDayActivity, CEveryDayActivityManager, ProcessEveryDayActivityCommand);
