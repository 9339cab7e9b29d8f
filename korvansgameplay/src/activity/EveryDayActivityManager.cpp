#include "activity/EveryDayActivityManager.h"

#include "bridge/GameMessage.h"

namespace {
const CGameMessageRegistrar s_EveryDayActivityManagerReceiver(
    eMainFuncType_EveryDayActivity, u"CEveryDayActivityManager::ProcessEveryDayActivityCommand",
    [](uint8_t sub, CMessageReader& message) {
        return CEveryDayActivityManager::Instance()->ProcessEveryDayActivityCommand(sub, message);
    });
}  // namespace

int CEveryDayActivityManager::ProcessEveryDayActivityCommand(uint8_t byCmdType, CMessageReader& message) {
    return GameMessageReceivers::DropUnbuiltReceiver(u"CEveryDayActivityManager::ProcessEveryDayActivityCommand", 85, byCmdType,
                                                     int32_t(message.Remaining()));
}
