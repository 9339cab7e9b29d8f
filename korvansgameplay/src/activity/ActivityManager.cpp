#include "activity/ActivityManager.h"

#include "bridge/GameClientBridge.h"

int CActivityManager::ProcessActivityCommand(uint8_t byCmdType, CMessageBlock* pMessage, int32_t nLength) {
    // No sub command is known yet: each one is an unknown one, shown as the
    // handler's debug line.
    return GameClientBridge::ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：GameClientBridge::ProcessActivityCommand() ERROR byCmdType=",
                                                     byCmdType);
}
