// The player's deity-key state is made and freed here, where its type is
// complete (pawn/KPlayerAreaState.h).
#include "deity/PlayerDeityState.h"

#include "pawn/KPlayerAreaState.h"

template <>
SPlayerDeityState* KPlayerAreaState<SPlayerDeityState>::New() {
    return new SPlayerDeityState;
}

template <>
void KPlayerAreaState<SPlayerDeityState>::Delete(SPlayerDeityState* pState) {
    delete pState;
}
