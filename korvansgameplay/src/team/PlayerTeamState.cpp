// The player's battle and army state is made and freed here, where its type
// is complete (base/KPlayerAreaState.h).
#include "team/PlayerTeamState.h"

#include "base/KPlayerAreaState.h"

template <>
SPlayerTeamState* KPlayerAreaState<SPlayerTeamState>::New() {
    return new SPlayerTeamState;
}

template <>
void KPlayerAreaState<SPlayerTeamState>::Delete(SPlayerTeamState* pState) {
    delete pState;
}
