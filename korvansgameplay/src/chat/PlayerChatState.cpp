// The player's chat-ban state is made and freed here, where its type is
// complete (base/KPlayerAreaState.h).
#include "chat/PlayerChatState.h"

#include "base/KPlayerAreaState.h"

template <>
SPlayerChatState* KPlayerAreaState<SPlayerChatState>::New() {
    return new SPlayerChatState;
}

template <>
void KPlayerAreaState<SPlayerChatState>::Delete(SPlayerChatState* pState) {
    delete pState;
}
