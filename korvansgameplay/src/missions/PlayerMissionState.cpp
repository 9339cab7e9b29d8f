// The player's mission state is made and freed here, where its type is
// complete (pawn/KPlayerAreaState.h).
#include "missions/PlayerMissionState.h"

#include "pawn/KPlayerAreaState.h"
// The player's header declares the two specialisations; it comes before
// their definitions. GCC 12 emits no code for a specialisation defined
// before a declaration of it in the same unit, and a unity batch may
// include the player's header after this file.
#include "pawn/KPlayerBase.h"

template <>
SPlayerMissionState* KPlayerAreaState<SPlayerMissionState>::New() {
    return new SPlayerMissionState;
}

template <>
void KPlayerAreaState<SPlayerMissionState>::Delete(SPlayerMissionState* pState) {
    delete pState;
}
