// The player's stall and trade state is made and freed here, where its type
// is complete (pawn/KPlayerAreaState.h).
#include "trade/PlayerTradeState.h"

#include "pawn/KPlayerAreaState.h"

template <>
SPlayerTradeState* KPlayerAreaState<SPlayerTradeState>::New() {
    return new SPlayerTradeState;
}

template <>
void KPlayerAreaState<SPlayerTradeState>::Delete(SPlayerTradeState* pState) {
    delete pState;
}
