// The player's career and life-skill state is made with the player and lives
// as long as it (base/KPlayerAreaState.h).
#include "pawn/PlayerJobState.h"

#include "base/KPlayerAreaState.h"

template <>
SPlayerJobState* KPlayerAreaState<SPlayerJobState>::New() {
    return new SPlayerJobState;
}

template <>
void KPlayerAreaState<SPlayerJobState>::Delete(SPlayerJobState* pState) {
    delete pState;
}
