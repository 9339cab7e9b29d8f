#include "activity/ActivityManager.h"

#include "bridge/GameMessage.h"

namespace {
const CGameMessageRegistrar s_ActivityManagerReceiver(eMainFuncType_Activity, u"CActivityManager::ProcessActivityCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CActivityManager::Instance()->ProcessActivityCommand(sub, message);
                                       });
}  // namespace

int CActivityManager::ProcessActivityCommand(uint8_t byCmdType, CMessageReader&) {
    // No sub command is known yet: each one is an unknown one, shown as the
    // handler's debug line.
    return GameMessageReceivers::ReportUnknownSubCommand(
        eUnknownSub_DebugLine, u"Debug：GameClientBridge::ProcessActivityCommand() ERROR byCmdType=", byCmdType);
}
