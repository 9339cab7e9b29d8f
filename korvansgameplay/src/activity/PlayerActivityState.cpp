// The player's sign-in state is made and freed here, where its type is
// complete (base/KPlayerAreaState.h).
#include "activity/PlayerActivityState.h"

#include "base/KPlayerAreaState.h"

template <>
SPlayerActivityState* KPlayerAreaState<SPlayerActivityState>::New() {
    return new SPlayerActivityState;
}

template <>
void KPlayerAreaState<SPlayerActivityState>::Delete(SPlayerActivityState* pState) {
    delete pState;
}
