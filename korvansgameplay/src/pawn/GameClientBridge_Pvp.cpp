// The bridge's handler of play versus play (61): the player's PvP stage,
// which it hands to the player and the player's name plate.
#include "bridge/GameClientBridge.h"

#include "bridge/ObjectMessages.h"
#include "character/PlayerHeadInfo.h"
#include "pawn/KPlayerBase.h"

int GameClientBridge::ProcessPVPCommand(uint8_t byCmdType, CMessageReader& message) {
    const int32_t n = int32_t(message.Size());
    switch (byCmdType) {
    case 0: {
        KPlayerBase* player = AsPlayer(FindPayloadActor(message));
        if (!player) return -1;
        // The main player's record (after the id) goes to the PvP manager.
        if (player->m_bMainPlayer) return PendingOperation(u"CPVPManager::ProcRecvPVPCommand_PVPInfo", n - 8);
        SObjectWordRecord stage;
        if (!ReadRecord(message, stage)) return -1;
        player->SetPVPInfo(int16_t(stage.wValue));
        // The name plate shows the new stage at once.
        if (CPlayerHeadInfo* plate = player->GetPlayerHeadInfo()) plate->UpdateHeadInfoData();
        return 0;
    }
    case 1: return PendingOperation(u"CPVPManager::ProcRecvPVPCommand_PVPInfo", n);
    case 2: return PendingOperation(u"CPVPManager::ProcRecvPVPCommand_Billboard", n);
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessPVPCommand() ERROR byCmdType=", byCmdType);
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_PVP, GameClientBridge, ProcessPVPCommand);
