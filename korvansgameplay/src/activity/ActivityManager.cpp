#include "activity/ActivityManager.h"

#include "bridge/GameMessage.h"

CActivityManager* CActivityManager::s_pInstance = nullptr;

namespace {
const CGameMessageRegistrar s_Receiver(eMainFuncType_Activity, u"CActivityManager::ProcessActivityCommand",
                                       [](uint8_t sub, CMessageReader& message) {
                                           return CActivityManager::Instance()->ProcessActivityCommand(sub, message);
                                       });
}  // namespace

CActivityManager* CActivityManager::Instance() {
    if (!s_pInstance) s_pInstance = new CActivityManager();
    return s_pInstance;
}

int CActivityManager::ProcessActivityCommand(uint8_t byCmdType, CMessageReader&) {
    // No sub command is known yet: each one is an unknown one, shown as the
    // handler's debug line.
    return GameMessageReceivers::ReportUnknownSubCommand(
        eUnknownSub_DebugLine, u"Debug：GameClientBridge::ProcessActivityCommand() ERROR byCmdType=", byCmdType);
}
