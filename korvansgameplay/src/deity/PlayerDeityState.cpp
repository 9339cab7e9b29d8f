// The player's deity-key state is made and freed here, where its type is
// complete (base/KPlayerAreaState.h).
#include "deity/PlayerDeityState.h"

#include "base/KPlayerAreaState.h"

template <>
SPlayerDeityState* KPlayerAreaState<SPlayerDeityState>::New() {
    return new SPlayerDeityState;
}

template <>
void KPlayerAreaState<SPlayerDeityState>::Delete(SPlayerDeityState* pState) {
    delete pState;
}
