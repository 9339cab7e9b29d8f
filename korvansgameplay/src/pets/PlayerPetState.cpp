// The player's pet state is made with the player and lives as long as it
// (pawn/KPlayerAreaState.h).
#include "pets/PlayerPetState.h"

#include "pawn/KPlayerAreaState.h"
// The player's header declares the two specialisations; it comes before
// their definitions. GCC 12 emits no code for a specialisation defined
// before a declaration of it in the same unit, and a unity batch may
// include the player's header after this file.
#include "pawn/KPlayerBase.h"

template <>
SPlayerPetState* KPlayerAreaState<SPlayerPetState>::New() {
    return new SPlayerPetState;
}

template <>
void KPlayerAreaState<SPlayerPetState>::Delete(SPlayerPetState* pState) {
    delete pState;
}
