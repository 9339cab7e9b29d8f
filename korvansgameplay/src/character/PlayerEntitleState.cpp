// The player's title state is made and freed here, where its type is
// complete (base/KPlayerAreaState.h).
#include "character/PlayerEntitleState.h"

#include "base/KPlayerAreaState.h"

template <>
SPlayerEntitleState* KPlayerAreaState<SPlayerEntitleState>::New() {
    return new SPlayerEntitleState;
}

template <>
void KPlayerAreaState<SPlayerEntitleState>::Delete(SPlayerEntitleState* pState) {
    delete pState;
}
