// The bridge's handlers of the monster book (33) and the little games.
//
// The little games' messages go to the little-game manager; the main type
// itself is not looked at.
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

#include "core/LogManager.h"
#include "minigames/ActivityLittleGameManager.h"
#include "pawn/KPlayerBase.h"

namespace {
// The line the fatal report of an unknown monster-book sub command names.
constexpr int kMonsterCollectFatalLine = 3795;
}  // namespace

int GameClientBridge::ProcessMonsterCollectCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = AsPlayer(FindPayloadActor(message));
    if (!player) return -1;
    switch (byCmdType) {
    case 2: return player->S2CViewMonsterPage(message);
    case 4: return player->S2CViewMonsterData(message);
    case 6: return player->S2CUpdateMonsterKey(message);
    case 7: return player->S2CShowMobCollectMessage(message);
    case 8: return player->S2CActivateMonsterCollection(message);
    case 9: return player->S2CUpdateMCollectFlagAndKey(message);
    case 10: return player->S2COpenNewZone(message);
    case 11: return player->S2CUpdateMobCollectionBookLev(message);
    default:
        CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"ProcessMonsterCollectCommand() Unknown Command(=%d)\n",
                                            int32_t(byCmdType));
        return ReportUnknownSubCommand(eUnknownSub_FatalReport, u"Fatal error!!", byCmdType, false, 1,
                                       kMonsterCollectFatalLine);
    }
    K_GUARD_END(u"GameClientBridge::ProcessMonsterCollectCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_MonsterCollect, GameClientBridge, ProcessMonsterCollectCommand);

// One handler serves the five little-game main types; its sub command alone
// selects the handler (CActivityLittleGameManager::Dispatch).
int GameClientBridge::ProcessActivityLittleGameCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    return CActivityLittleGameManager::Instance()->Dispatch(byCmdType, message);
    K_GUARD_END(u"GameClientBridge::ProcessActivityLittleGameCommand")
}
GAME_MESSAGE_HANDLERS((90, 92, 94, 95, 96), GameClientBridge, ProcessActivityLittleGameCommand);
