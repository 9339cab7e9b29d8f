// The bridge's handlers of crafting: equipment repair (49).
#include "bridge/GameClientBridge.h"

#include "core/KException.h"

#include "pawn/KPlayerBase.h"

// Hands equipment repair messages to the main player: sub commands 0 to 6 share one method, 7 and
// 9 have their own, and 8, anything above 9 or a missing player gives -1.
int GameClientBridge::ProcessRepairEquipCommand(uint8_t byCmdType, CMessageReader& message) {
    K_GUARD_BEGIN
    KPlayerBase* player = MainPlayer();
    if (!player) return -1;
    if (byCmdType <= 6) return player->S2CRepairEquip(message);
    if (byCmdType == 7) return player->S2CManualRepairEquip(message);
    if (byCmdType == 9) return player->S2CIdentifyUndoEquip(message);
    return -1;
    K_GUARD_END(u"GameClientBridge::ProcessRepairEquipCommand")
}
GAME_MESSAGE_HANDLER(eMainFuncType_RepairEquip, GameClientBridge, ProcessRepairEquipCommand);
