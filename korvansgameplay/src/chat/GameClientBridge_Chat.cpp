// The bridge's handlers of guides (teachers and pupils, 75).
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

#include "core/LogManager.h"
#include "base/SysFunctionManager.h"
#include "pawn/KPlayerBase.h"

// Routes a guide message by its sub-command to one of three handlers of the main player and
// returns that handler's result.
int GameClientBridge::ProcessGuideCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    // The switch first: with guides off nothing is looked at.
    if (!CSysFunctionManager::IsSwitchOn(FO_ENABLEGUIDE)) return 0;
    // Without a main player the result is -1, whereas the switched-off case gives 0.
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    // The reader is passed on untouched, so the chosen handler does all the reading of the body.
    switch (byCmdType) {
    case 0: return player->S2CGuideCommonRes(message);
    case 1: return player->S2CGuideCommonRes2(message);
    case 2: return player->S2CTeacherInfoBDL(message);
    // Sub-commands from 3 up are logged and then reported; the report's result becomes the return
    // value.
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"ProcessGuideCommand() byCmdType (=%d) OUT OF RANGE\n",
                                            int32_t(byCmdType));
        return ReportUnknownSubCommand(eUnknownSub_FatalReport, u"GameClientBridge::ProcessGuideCommand unknown guide message",
                                       byCmdType, false, 1, 0);
    }
    K_GUARD_END(u"GameClientBridge::ProcessGuideCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_Guide, GameClientBridge, ProcessGuideCommand);
