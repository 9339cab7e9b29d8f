// The bridge's handler of battlegrounds: the player's battleground values go
// to the player; the rest of the feature is not built yet and drops its
// messages with a NOTICE line ("... not built yet ...").
#include "bridge/GameClientBridge.h"

#include "pawn/KPlayerBase.h"

int GameClientBridge::ProcessBattleGroundCommand(uint8_t byCmdType, CMessageReader& message) {
    // The player's battleground values: notice (68), bonus (71), score (72).
    if (byCmdType == 68 || byCmdType == 71 || byCmdType == 72) {
        KPlayerBase* player = AsPlayer(FindPayloadActor(message));
        if (!player) return -1;
        if (byCmdType == 68) return player->S2CBattleGroundMessageNotify(message);
        return byCmdType == 71 ? player->S2CSetBonus(message) : player->S2CSetBattleScore(message);
    }
    // The team map sign (6) and the flag marks (42).
    if (byCmdType == 6 || byCmdType == 42) {
        KPlayerBase* player = AsPlayer(FindPayloadActor(message));
        if (!player) return -1;
        return byCmdType == 6 ? player->S2CTeamMapNotify(message) : player->S2CBattleFlagInfo(message);
    }
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_BattleGround, GameClientBridge, ProcessBattleGroundCommand);
