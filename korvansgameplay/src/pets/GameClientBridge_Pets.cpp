// The bridge's handlers of mob control (65) and pets.
//
// The pets are not built yet but for the revive offer (82/4): the other sub
// commands are dropped with a NOTICE line ("... not built yet ...").
#include "bridge/GameClientBridge.h"

#include "bridge/ObjectMessages.h"
#include "pawn/KPlayerBase.h"

int GameClientBridge::ProcessMobControlCommand(uint8_t byCmdType, CMessageReader& message) {
    KPlayerBase* player = AsMainPlayer(FindPayloadActor(message));
    if (!player) return -1;
    switch (byCmdType) {
    case 0:
    case 9: return player->S2CMobControlSetMoveType(message);  // 9: the pet bot's form
    case 1:
    case 10: return player->S2CMobControlSetAtkType(message);
    case 2: return player->S2CMobControlSetUIInfo(message);
    case 3:
    case 11: return player->S2CMobControlAtkTarget(message);
    case 4:
    case 12: return player->S2CMobControlUseSkill(message);
    case 5:
    case 6: return player->S2CMobControlSummonMob(message);
    case 8: return player->S2CMobControlPetSetUIInfo(message);
    default:
        return ReportUnknownSubCommand(eUnknownSub_DebugLine,
                                       u"Debug：GameClientBridge::ProcessMobControlCommand() ERROR byCmdType=", byCmdType);
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_MobControl, GameClientBridge, ProcessMobControlCommand);

int GameClientBridge::ProcessPetCommand(uint8_t byCmdType, CMessageReader& message) {
    switch (byCmdType) {
    case 4:
        // The pet revive offer is the main player's.
        if (!KPlayerBase::s_pMainPlayer) return -1;
        return KPlayerBase::s_pMainPlayer->S2CSetRevivePet(message);
    default: return DropUnbuiltReceiver(byCmdType, message);
    }
}
GAME_MESSAGE_HANDLER(eMainFuncType_Pet, GameClientBridge, ProcessPetCommand);
