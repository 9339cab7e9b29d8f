// The player's equipment state is made with the player and lives as long as
// it (pawn/KPlayerAreaState.h).
#include "pawn/PlayerEquipState.h"

#include "pawn/KPlayerAreaState.h"

template <>
SPlayerEquipState* KPlayerAreaState<SPlayerEquipState>::New() {
    return new SPlayerEquipState;
}

template <>
void KPlayerAreaState<SPlayerEquipState>::Delete(SPlayerEquipState* pState) {
    delete pState;
}
