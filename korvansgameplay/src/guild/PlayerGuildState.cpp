// The player's guild state is made and freed here, where its type is
// complete (base/KPlayerAreaState.h).
#include "guild/PlayerGuildState.h"

#include "base/KPlayerAreaState.h"

template <>
SPlayerGuildState* KPlayerAreaState<SPlayerGuildState>::New() {
    return new SPlayerGuildState;
}

template <>
void KPlayerAreaState<SPlayerGuildState>::Delete(SPlayerGuildState* pState) {
    delete pState;
}
