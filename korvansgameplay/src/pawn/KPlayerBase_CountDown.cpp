// KPlayerBase: the server's game count-down (56/16), shown in the state
// window's count-down boxes (docs/head-info.md).
#include "bridge/GameMessage.h"
#include "base/StateWindowHooks.h"
#include "core/KException.h"
#include "missions/MissionMessages.h"
#include "pawn/KPlayerBase.h"
#include "ui/KWindowManager.h"
#include "base/StringInfoManager.h"

int KPlayerBase::S2CSSetupGameCountDown(CMessageReader& message) {
    K_GUARD_BEGIN
    SGameCountDownRecord countDown;
    if (!countDown.Read(message))
        return GameMessageReceivers::DropShortPayload(u"KPlayerBase::S2CSSetupGameCountDown", 16,
                                                      int32_t(message.Size()), LeastRecordBytes<SGameCountDownRecord>());
    if (!SStateWindowHooks::StateWindow()) return 0;
    if (countDown.byShow == 0) {
        SStateWindowHooks::ClearCountDowns();
        return 0;
    }
    const uint16_t seconds = countDown.wSeconds;
    const uint32_t stringId = countDown.dwTitleTextID;
    // A title the string table lacks leaves the box without one (the table
    // logs the id).
    KBasicString title;
    if (!CStringInfoManager::Exists() || CStringInfoManager::Instance()->GetStringInfoData(stringId, title, 1) != 0)
        title = KBasicString();
    SStateWindowHooks::AddCountDown(float(seconds), float(seconds), &title);
    return 0;
    K_GUARD_END(u"KPlayerBase::S2CSSetupGameCountDown")
}
