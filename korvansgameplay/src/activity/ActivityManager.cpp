#include "activity/ActivityManager.h"

#include "bridge/GameMessage.h"
#include "core/LogManager.h"

REGISTER_KSINGLETON(CActivityManager);

int CActivityManager::ProcessActivityCommand(uint8_t byCmdType, CMessageReader&) {
    // No sub command is known yet: each one is an unknown one, shown as the
    // handler's debug line.
    return GameMessageReceivers::ReportUnknownSubCommand(
        eUnknownSub_DebugLine, u"Debug：GameClientBridge::ProcessActivityCommand() ERROR byCmdType=", byCmdType);
}
GAME_MESSAGE_HANDLER(eMainFuncType_Activity, CActivityManager, ProcessActivityCommand);

int CActivityManager::SetActivityData(const SActivityData& data) {
    if (data.m_wActivityID >= kMaxActivities) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CActivityManager::SetActivityData() id %d past %d\n",
                                            int32_t(data.m_wActivityID), kMaxActivities - 1);
        return -1;
    }
    m_apActivity[data.m_wActivityID] = std::make_unique<SActivityData>(data);
    return 0;
}

int CActivityManager::GetActivityDataByID(uint32_t id, SActivityData*& out) {
    out = nullptr;
    if (id >= uint32_t(kMaxActivities)) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"CActivityManager::GetActivityDataByID() id %d past %d\n",
                                            int32_t(id), kMaxActivities - 1);
        return -1;
    }
    out = m_apActivity[id].get();
    return out ? 0 : -1;
}
