// The bridge's handlers of NPC talk (54) and missions (56).
#include "base/MissionHooks.h"

#include "core/KException.h"
#include "bridge/GameClientBridge.h"

#include "bridge/ObjectMessages.h"
#include "character/ModifyManager.h"
#include "missions/MissionManager.h"
#include "missions/MissionMessages.h"
#include "pawn/KPlayerBase.h"

// Passes the talk step on to the main player and returns the player's own result. Without a main
// player the message is left unread and the result is -1.
int GameClientBridge::ProcessNPCTalkCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    switch (byCmdType) {
    case 0: return player->S2CNpcTalk_BeginMain(message);
    case 1: return player->S2CNpcTalk_BeginFunc(message);
    case 2: return player->S2CNpcTalk_EndFunc(message);
    case 3:
    // Types 3 and 4 both end the whole talk, while type 2 ends a single function inside it.
    case 4: return player->S2CNpcTalk_EndMain(message);
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessNPCTalkCommand() Undefine Type", byCmdType,
                                       false);
    }
    K_GUARD_END(u"GameClientBridge::ProcessNPCTalkCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_NPCTalk, GameClientBridge, ProcessNPCTalkCommand);

int GameClientBridge::ProcessMissionCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    // Sub commands 26 to 31 refresh every dialog of update type 43 after
    // their operation.
    auto refreshed = [&](int result) {
        // The argument of refreshed() is evaluated before this body runs, so the dialogs are told
        // after the player's data has changed. They are told after a failed operation too, and the
        // -1 is still returned.
        CModifyManager::Instance()->RecvAllUpdateMessage(player, 43, 0);
        return result;
    };
    switch (byCmdType) {
    case 2: return player->S2CSetMission(message);
    case 3: return player->S2CInitFixMissionState(message);
    case 4: return player->S2CInitUnfixMissionState(message);
    case 5: return player->S2CTalkResponse(message);
    case 6: return player->S2CSetDueDate(message);
    case 7: return player->S2CSetFlag(message);
    case 8: return player->S2CSetAllFlag(message);
    case 10: return player->S2CSetMonsterFlag(message);
    case 11: return player->S2CSetAllMonsterFlag(message);
    case 12: return player->S2CSetBonusCount(message);
    case 13: return player->S2CSetBonusQuestID(message);
    case 14: return player->S2CSetFailTimerMission(message);
    case 15: return player->S2CShowMissionMessage(message);
    case 16: return player->S2CSSetupGameCountDown(message);
    case 17: return player->S2CSetFailFollowMission(message);
    case 18: return player->S2CSetFollowMissionState(message);
    case 19:
        // Random keys belong to the mission manager, not to the player. While no manager exists,
        // the message stays unread and the result is -1.
        return CMissionManager::Exists() ? CMissionManager::Instance()->S2CUpdateMonsterMissionRandomKey(message) : -1;
    case 22: return player->S2CSetMissionTip(message);
    case 23: return player->S2CUpdateEvenMissionFlag(message);
    case 24: {
        // Sub command 23 gives the whole reader to the player, while 24 reads one record here and
        // calls the overload that takes a flag. A record that cannot be read changes nothing.
        SEvenMissionFlagRecord flag;
        if (!ReadRecord(message, flag)) return -1;
        return player->S2CUpdateEvenMissionFlag(flag);
    }
    case 25: {
        SByteRecord menu;
        if (!ReadRecord(message, menu)) return -1;
        player->SetNeedRefrshNPCMenuByServer(menu.byValue);
        return 0;
    }
    // Carries no data of its own: it only refreshes the dialogs and returns 0.
    case 26: return refreshed(0);
    case 27:
        // The refresh runs even when there is no mission manager and the result is -1.
        return refreshed(CMissionManager::Exists() ? CMissionManager::Instance()->S2CUpdateRandomMissionForGroup(message)
                                                   : -1);
    case 28: return refreshed(player->S2CUpdateMissionRankDataAll(message));
    case 29: return refreshed(player->S2CUpdateMissionRankDataGroup(message));
    case 30: return refreshed(player->S2CUpdateMissionBGData(message));
    case 31: return refreshed(player->S2CUpdateRepeatMissionData(message));
    // The hook's outcome is not reported, so this sub command returns 0 whatever happens in it.
    case 34: SMissionHooks::QuestLogRandomPage(message); return 0;
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessMissionCommand() Undefine Type", byCmdType,
                                       false);
    }
    K_GUARD_END(u"GameClientBridge::ProcessMissionCommand")
}
// Ties the handler to its main message type; the sub commands are told apart in the switch above.
GAME_MESSAGE_HANDLER(eMainFuncType_Mission, GameClientBridge, ProcessMissionCommand);
