// The bridge's handlers of NPC talk (54) and missions (56).
#include "bridge/GameClientBridge.h"

#include "pawn/KPlayerBase.h"

int GameClientBridge::ProcessNPCTalkCommand(uint8_t byCmdType, CMessageReader& message) {
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    const uint8_t* p = message.Data();
    const int32_t n = int32_t(message.Size());
    switch (byCmdType) {
    case 0: return player->S2CNpcTalk_BeginMain(p, n);
    case 1: return player->S2CNpcTalk_BeginFunc(p, n);
    case 2: return player->S2CNpcTalk_EndFunc(p, n);
    case 3:
    case 4: return player->S2CNpcTalk_EndMain(p, n);
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessNPCTalkCommand() Undefine Type", byCmdType,
                                       false);
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_NPCTalk, GameClientBridge, ProcessNPCTalkCommand);

int GameClientBridge::ProcessMissionCommand(uint8_t byCmdType, CMessageReader& message) {
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    const uint8_t* p = message.Data();
    const int32_t n = int32_t(message.Size());
    // Sub commands 26 to 31 refresh every dialog of update type 43 after
    // their operation.
    auto refreshed = [&](int result) {
        PendingOperation(u"CModifyManager::RecvAllUpdateMessage", n);
        return result;
    };
    switch (byCmdType) {
    case 2: return player->S2CSetMission(p, n);
    case 3: return player->S2CInitFixMissionState(p, n);
    case 4: return player->S2CInitUnfixMissionState(p, n);
    case 5: return player->S2CTalkResponse(p, n);
    case 6: return player->S2CSetDueDate(p, n);
    case 7: return player->S2CSetFlag(p, n);
    case 8: return player->S2CSetAllFlag(p, n);
    case 10: return player->S2CSetMonsterFlag(p, n);
    case 11: return player->S2CSetAllMonsterFlag(p, n);
    case 12: return player->S2CSetBonusCount(p, n);
    case 13: return player->S2CSetBonusQuestID(p, n);
    case 14: return player->S2CSetFailTimerMission(p, n);
    case 15: return player->S2CShowMissionMessage(p, n);
    case 16: return player->S2CSSetupGameCountDown(p, n);
    case 17: return player->S2CSetFailFollowMission(p, n);
    case 18: return player->S2CSetFollowMissionState(p, n);
    case 19: return PendingOperation(u"CMissionManager::S2CUpdateMonsterMissionRandomKey", n);
    case 22: return player->S2CSetMissionTip(p, n);
    case 23:
    case 24: return player->S2CUpdateEvenMissionFlag(p, n);
    case 25:
        if (!PayloadHolds(message, 1)) return -1;
        player->SetNeedRefrshNPCMenuByServer(p[0]);
        return 0;
    case 26: return refreshed(0);
    case 27: return refreshed(PendingOperation(u"CMissionManager::S2CUpdateRandomMissionForGroup", n));
    case 28: return refreshed(player->S2CUpdateMissionRankDataAll(p, n));
    case 29: return refreshed(player->S2CUpdateMissionRankDataGroup(p, n));
    case 30: return refreshed(player->S2CUpdateMissionBGData(p, n));
    case 31: return refreshed(player->S2CUpdateRepeatMissionData(p, n));
    case 34: return PendingOperation(u"KOrvanRecordDlg::UpdateRandomMissionPage", n);
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessMissionCommand() Undefine Type", byCmdType,
                                       false);
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_Mission, GameClientBridge, ProcessMissionCommand);
