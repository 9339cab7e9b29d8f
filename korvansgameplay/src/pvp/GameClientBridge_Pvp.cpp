// The bridge's handlers of play versus play (61), country war, domestic
// affairs and foothold war.
//
// Country war, domestic affairs and foothold war are not built yet: their
// handlers drop their messages with a NOTICE line ("... not built yet ...")
// until their bodies are written here.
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

int GameClientBridge::ProcessCountryWarCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_CountryWar, GameClientBridge, ProcessCountryWarCommand);

int GameClientBridge::ProcessDomesticAffairsCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_DomesticAffairs, GameClientBridge, ProcessDomesticAffairsCommand);

int GameClientBridge::ProcessFootholdWarCommand(uint8_t byCmdType, CMessageReader& message) {
    return DropUnbuiltReceiver(byCmdType, message);
}
GAME_MESSAGE_HANDLER(eMainFuncType_FootholdWar, GameClientBridge, ProcessFootholdWarCommand);
