// The bridge's handler of play versus play (61): another player's PvP stage,
// which it hands to that player and its name plate; the main player's stage
// and the billboard pages go to the PvP manager.
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

#include "base/KPlayerFace.h"
#include "bridge/ObjectMessages.h"
#include "character/PlayerHeadInfo.h"
#include "pvp/PVPManager.h"

int GameClientBridge::ProcessPVPCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    const int32_t n = int32_t(message.Size());
    switch (byCmdType) {
    case 0: {
        const KPlayerFace player(AsPlayer(FindPayloadActor(message)));
        if (!player) return -1;
        // The main player's record (after the id) goes to the PvP manager.
        if (player.IsMainPlayer()) {
            if (n < 8) return -1;
            CMessageReader record(message.Data() + 8, size_t(n - 8));
            return CPVPManager::Instance()->ProcRecvPVPCommand_PVPInfo(record);
        }
        SObjectWordRecord stage;
        if (!ReadRecord(message, stage)) return -1;
        player.SetPVPInfo(int16_t(stage.wValue));
        // The name plate shows the new stage at once.
        if (CPlayerHeadInfo* plate = player.GetPlayerHeadInfo()) plate->UpdateHeadInfoData();
        return 0;
    }
    case 1: return CPVPManager::Instance()->ProcRecvPVPCommand_PVPInfo(message);
    case 2: return CPVPManager::Instance()->ProcRecvPVPCommand_Billboard(message);
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine, u"Debug：ProcessPVPCommand() ERROR byCmdType=", byCmdType);
    }
    K_GUARD_END(u"GameClientBridge::ProcessPVPCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_PVP, GameClientBridge, ProcessPVPCommand);
