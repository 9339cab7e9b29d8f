// The player pawn's own state is made with the player and lives as long as
// it (base/KPlayerAreaState.h).
#include "pawn/PlayerPawnState.h"

#include "base/KPlayerAreaState.h"

template <>
SPlayerPawnState* KPlayerAreaState<SPlayerPawnState>::New() {
    return new SPlayerPawnState;
}

template <>
void KPlayerAreaState<SPlayerPawnState>::Delete(SPlayerPawnState* pState) {
    delete pState;
}
