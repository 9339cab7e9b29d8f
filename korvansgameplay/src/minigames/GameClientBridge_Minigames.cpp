// The bridge's handlers of the monster book (33) and the little games.
//
// The little games' operations are the little-game manager's; they wait
// for its windows. The main type itself is not looked at.
#include "bridge/GameClientBridge.h"

#include "core/LogManager.h"
#include "pawn/KPlayerBase.h"

int GameClientBridge::ProcessMonsterCollectCommand(uint8_t byCmdType, CMessageReader& message) {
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
        return ReportUnknownSubCommand(eUnknownSub_FatalReport, u"Fatal error!!", byCmdType, false, 1, 0);
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_MonsterCollect, GameClientBridge, ProcessMonsterCollectCommand);

// One handler serves the five little-game main types; its sub command alone
// selects the game.
int GameClientBridge::ProcessActivityLittleGameCommand(uint8_t byCmdType, CMessageReader& message) {
    switch (byCmdType) {
    case 0: return PendingOperation(u"CActivityLittleGameManager::S2CLittleGameRequest", message);
    case 1: return PendingOperation(u"CActivityLittleGameManager::S2CLittleGameCountDownRequest", message);
    case 2: return PendingOperation(u"CActivityLittleGameManager::S2CJewelRoundQuestionColNum", message);
    case 3: return PendingOperation(u"CActivityLittleGameManager::S2CJewelRoundClearLevel", message);
    case 4: return PendingOperation(u"CActivityLittleGameManager::S2CJewelRoundUseItem", message);
    case 6: return PendingOperation(u"CActivityLittleGameManager::S2CJewelRoundRankReceive", message);
    case 9: return PendingOperation(u"CActivityLittleGameManager::CS2CJewelKingUseItem", message);
    case 10: return PendingOperation(u"CActivityLittleGameManager::CS2CJewelKingRankReceive", message);
    case 14: return PendingOperation(u"CActivityLittleGameManager::CS2CFindDifferentRankReceive", message);
    case 16: return PendingOperation(u"CActivityLittleGameManager::CS2CJewelSniperUseItem", message);
    case 17: return PendingOperation(u"CActivityLittleGameManager::CS2CJewelSniperRankReceive", message);
    case 21: return PendingOperation(u"CActivityLittleGameManager::CS2CQuickQARankReceive", message);
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine,
                                       u"Debug：GameClientBridge::ProcessActivityLittleGameCommand() ERROR byCmdType=", byCmdType);
    }
}
GAME_MESSAGE_HANDLERS((90, 92, 94, 95, 96), GameClientBridge, ProcessActivityLittleGameCommand);
