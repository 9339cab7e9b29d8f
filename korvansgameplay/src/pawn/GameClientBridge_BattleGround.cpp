// The bridge's handler of battlegrounds (main type 29).
//
// Sub commands 100-107 (the centre server's team phase) carry no object id
// and go to the main player. Every other message names a world object in
// its first 8 payload bytes: an unknown object drops it silently (0); a
// player pawn takes the player's sub commands; another actor takes the
// grab point's count (4) and, as an NPC or pet, the battleground effect
// (73). Anything else with a found actor is logged and -1.
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

#include "core/LogManager.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPlayerBase.h"
#include "pawn/PlayerBattle.h"

int GameClientBridge::ProcessBattleGroundCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    if (byCmdType >= 100 && byCmdType <= 107) {
        KPlayerBase* main = KPlayerBase::s_pMainPlayer;
        if (!main) return -1;
        switch (byCmdType) {
        case 100: return main->S2CBattleCentralServerResult(message);
        case 101: return main->S2CBattleJoinTeamRes_MainPlayer(message);
        case 102: return main->S2CBattleJoinTeamRes_OtherPlayer(message);
        case 103: return main->S2CBattleLeaveTeam(message);
        case 104: return main->S2CBattleeReadyToGo(message);
        case 105: return main->S2CBattleeUpdateLobbyInfo(message);
        case 106: return main->S2CBattleReadyToFight(message);
        default: return main->S2CBattleUpdateTeamInfo(message);
        }
    }
    KActor* actor = FindPayloadActor(message);
    if (!actor) return 0;
    if (KPlayerBase* player = AsPlayer(actor)) {
        switch (byCmdType) {
        case 4: return player->S2CBattleGrabResource(message);
        case 5: return player->S2CUseBombBoss(message);
        case 6: return player->S2CTeamMapNotify(message);
        case 7: return player->S2CBattleInfoRes(message);
        case 8: return player->S2CBattleGroundResult(message);
        case 23: return S2CBattleClock(message);
        case 42: return player->S2CBattleFlagInfo(message);
        case 52: return player->S2CBattleScore(message);
        case 68: return player->S2CBattleGroundMessageNotify(message);
        case 70: return player->S2CBattleSetVision(message);
        case 71: return player->S2CSetBonus(message);
        case 72: return player->S2CSetBattleScore(message);
        case 74: return player->S2CSetBattleGroundState(message);
        case 80: return player->S2CShowBattleInfo(message);
        default: break;
        }
    } else if (auto* npc = dynamic_cast<KNPCBase*>(actor)) {
        if (byCmdType == 4) return npc->S2CBattleGrabResource(message);
        if (byCmdType == 73 && (actor->GetActorKind() & 0x11100000u) == 0x11100000u) return npc->S2CSpawnBGEffect(message);
    }
    CLogManager::Instance()->LogMessage(LOG_ERROR, 13, u"byBattleGroundType = %d\n", int32_t(byCmdType));
    return -1;
    K_GUARD_END(u"GameClientBridge::ProcessBattleGroundCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_BattleGround, GameClientBridge, ProcessBattleGroundCommand);
