// The player's chat-ban state is made and freed here, where its type is
// complete (pawn/KPlayerAreaState.h).
#include "chat/PlayerChatState.h"

#include "pawn/KPlayerAreaState.h"

template <>
SPlayerChatState* KPlayerAreaState<SPlayerChatState>::New() {
    return new SPlayerChatState;
}

template <>
void KPlayerAreaState<SPlayerChatState>::Delete(SPlayerChatState* pState) {
    delete pState;
}
