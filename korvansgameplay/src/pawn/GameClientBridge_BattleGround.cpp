// The bridge's handler of battlegrounds: the player's battleground values go
// to the player; the rest of the feature is not built yet and drops its
// messages with a NOTICE line ("... not built yet ...").
#include "bridge/GameClientBridge.h"

#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "base/FunctionBarHooks.h"

int GameClientBridge::ProcessBattleGroundCommand(uint8_t byCmdType, CMessageReader& message) {
    // The player's battleground values: notice (68), bonus (71), score (72).
    if (byCmdType == 68 || byCmdType == 71 || byCmdType == 72) {
        KPlayerBase* player = AsPlayer(FindPayloadActor(message));
        if (!player) return -1;
        if (byCmdType == 68) return player->S2CBattleGroundMessageNotify(message);
        return byCmdType == 71 ? player->S2CSetBonus(message) : player->S2CSetBattleScore(message);
    }
    // The battleground time: remaining seconds (u16 at payload offset 10)
    // and total seconds (u16 at 12) start the status window's clock.
    if (byCmdType == 23) {
        constexpr int32_t kNeeded = 14;
        if (message.Remaining() < size_t(kNeeded))
            return GameMessageReceivers::DropShortPayload(u"GameClientBridge::ProcessBattleGroundCommand", byCmdType,
                                                          int32_t(message.Remaining()), kNeeded);
        const uint8_t* p = message.Current();
        const uint32_t remaining = uint32_t(p[10] | (p[11] << 8));
        const uint32_t total = uint32_t(p[12] | (p[13] << 8));
        SFunctionBarHooks::SetBattleTime(total, remaining);
        return 0;
    }
    // The team map sign (6) and the flag marks (42).
    if (byCmdType == 6 || byCmdType == 42) {
        KPlayerBase* player = AsPlayer(FindPayloadActor(message));
        if (!player) return -1;
        return byCmdType == 6 ? player->S2CTeamMapNotify(message) : player->S2CBattleFlagInfo(message);
    }
    // The score answer (7) into the score window.
    if (byCmdType == 7) {
        KPlayerBase* player = AsPlayer(FindPayloadActor(message));
        if (!player) return -1;
        return player->S2CBattleInfoRes(message);
    }
    // The centre server's result (100): on the main player, no object id.
    if (byCmdType == 100) {
        KPlayerBase* main = KPlayerBase::s_pMainPlayer;
        if (!main) return -1;
        return main->S2CBattleCentralServerResult(message);
    }
    // The battleground result (8): the survival count-down.
    if (byCmdType == 8) {
        KPlayerBase* player = AsPlayer(FindPayloadActor(message));
        if (!player) return -1;
        return player->S2CBattleGroundResult(message);
    }
    // A grab point's count (4) to an NPC: its head number. The players'
    // grabs come with their feature.
    if (byCmdType == 4) {
        KActor* actor = FindPayloadActor(message);
        if (auto* npc = dynamic_cast<KNPCBase*>(actor); npc && !AsPlayer(actor)) return npc->S2CBattleGrabResource(message);
        if (!actor) return -1;
    }
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_BattleGround, GameClientBridge, ProcessBattleGroundCommand);
