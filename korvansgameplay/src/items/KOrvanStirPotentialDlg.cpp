/*
 * Sends one game message of main type 50 whose body holds the stone's item id, the kind again, the
 * element and two zero bytes; a failed send returns -1, otherwise 0.
 */
#include "items/KOrvanStirPotentialDlg.h"

#include "bridge/GameMessage.h"
#include "core/KException.h"

int KOrvanStirPotentialDlg::C2SStirPotential(uint8_t kind, uint32_t stoneItemId, uint8_t element) {
    K_GUARD_BEGIN
    constexpr uint8_t kItemFunctionMainType = 50;
    CMessageWriter message;
    WriteProtoHeader(message, eDestServerType_Game, kItemFunctionMainType, kind);
    message.WriteU32(stoneItemId);
    message.WriteU8(kind);
    message.WriteU8(element);
    message.WriteU16(0);
    return SendGameMessage(message, false) < 0 ? -1 : 0;
    K_GUARD_END(u"KOrvanStirPotentialDlg::C2SStirPotential")
}
