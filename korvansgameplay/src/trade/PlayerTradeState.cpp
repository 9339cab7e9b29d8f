// The player's stall and trade state is made and freed here, where its type
// is complete (base/KPlayerAreaState.h).
#include "trade/PlayerTradeState.h"

#include "base/KPlayerAreaState.h"

template <>
SPlayerTradeState* KPlayerAreaState<SPlayerTradeState>::New() {
    return new SPlayerTradeState;
}

template <>
void KPlayerAreaState<SPlayerTradeState>::Delete(SPlayerTradeState* pState) {
    delete pState;
}
