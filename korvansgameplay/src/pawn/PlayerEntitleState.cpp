// The player's title state is made and freed here, where its type is
// complete (pawn/KPlayerAreaState.h), beside the player that holds it.
#include "character/PlayerEntitleState.h"

#include "pawn/KPlayerAreaState.h"

template <>
SPlayerEntitleState* KPlayerAreaState<SPlayerEntitleState>::New() {
    return new SPlayerEntitleState;
}

template <>
void KPlayerAreaState<SPlayerEntitleState>::Delete(SPlayerEntitleState* pState) {
    delete pState;
}
