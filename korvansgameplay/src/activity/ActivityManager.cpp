#include "activity/ActivityManager.h"

#include "bridge/GameMessage.h"

REGISTER_KSINGLETON(CActivityManager);

int CActivityManager::ProcessActivityCommand(uint8_t byCmdType, CMessageReader&) {
    // No sub command is known yet: each one is an unknown one, shown as the
    // handler's debug line.
    return GameMessageReceivers::ReportUnknownSubCommand(
        eUnknownSub_DebugLine, u"Debug：GameClientBridge::ProcessActivityCommand() ERROR byCmdType=", byCmdType);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Activity, CActivityManager, ProcessActivityCommand);
