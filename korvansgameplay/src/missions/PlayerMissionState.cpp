// The player's mission state is made and freed here, where its type is
// complete (base/KPlayerAreaState.h).
#include "missions/PlayerMissionState.h"

#include "base/KPlayerAreaState.h"

template <>
SPlayerMissionState* KPlayerAreaState<SPlayerMissionState>::New() {
    return new SPlayerMissionState;
}

template <>
void KPlayerAreaState<SPlayerMissionState>::Delete(SPlayerMissionState* pState) {
    delete pState;
}
