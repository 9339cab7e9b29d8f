// The player's item state is made with the player and lives as long as it
// (base/KPlayerAreaState.h).
#include "items/PlayerItemState.h"

#include "items/ItemAreaMain.h"
#include "base/KPlayerAreaState.h"

template <>
SPlayerItemState* KPlayerAreaState<SPlayerItemState>::New() {
    return new SPlayerItemState;
}

template <>
void KPlayerAreaState<SPlayerItemState>::Delete(SPlayerItemState* pState) {
    delete pState;
}
