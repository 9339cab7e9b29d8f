// The player's equipment state is made with the player and lives as long as
// it (base/KPlayerAreaState.h).
#include "pawn/PlayerEquipState.h"

#include "base/KPlayerAreaState.h"

template <>
SPlayerEquipState* KPlayerAreaState<SPlayerEquipState>::New() {
    return new SPlayerEquipState;
}

template <>
void KPlayerAreaState<SPlayerEquipState>::Delete(SPlayerEquipState* pState) {
    delete pState;
}
