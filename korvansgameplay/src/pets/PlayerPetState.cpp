// The player's pet state is made with the player and lives as long as it
// (base/KPlayerAreaState.h).
#include "pets/PlayerPetState.h"

#include "base/KPlayerAreaState.h"

template <>
SPlayerPetState* KPlayerAreaState<SPlayerPetState>::New() {
    return new SPlayerPetState;
}

template <>
void KPlayerAreaState<SPlayerPetState>::Delete(SPlayerPetState* pState) {
    delete pState;
}
