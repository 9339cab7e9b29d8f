// The main player's battleground requests that the minimap's buttons make:
// 29/7 asks for the score information, 29/75 enters or leaves the lobby
// (route 3, the game server).
#include "bridge/GameMessage.h"
#include "pawn/KPlayerBase.h"

int KPlayerBase::C2SBattleInfoReq() {
    CMessageWriter message;
    WriteProtoHeader(message, 3, 29, 7);
    return SendGameMessage(message, false);
}

int KPlayerBase::C2SLobbyLoginOut(uint8_t enter) {
    CMessageWriter message;
    WriteProtoHeader(message, 3, 29, 75);
    message.WriteU8(enter);
    message.WriteZeros(3);
    return SendGameMessage(message, false);
}
