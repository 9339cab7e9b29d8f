#include "items/KOrvanStirPotentialDlg.h"

#include "bridge/GameMessage.h"

int KOrvanStirPotentialDlg::C2SStirPotential(uint8_t kind, uint32_t stoneItemId, uint8_t element) {
    constexpr uint8_t kItemFunctionMainType = 50;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kItemFunctionMainType, kind);
    message.WriteU32(stoneItemId);
    message.WriteU8(kind);
    message.WriteU8(element);
    message.WriteU16(0);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
}
