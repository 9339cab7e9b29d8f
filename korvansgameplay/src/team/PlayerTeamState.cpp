// The player's battle and army state is made and freed here, where its type
// is complete (pawn/KPlayerAreaState.h).
#include "team/PlayerTeamState.h"

#include "pawn/KPlayerAreaState.h"
// The player's header declares the two specialisations; it comes before
// their definitions. GCC 12 emits no code for a specialisation defined
// before a declaration of it in the same unit, and a unity batch may
// include the player's header after this file.
#include "pawn/KPlayerBase.h"

template <>
SPlayerTeamState* KPlayerAreaState<SPlayerTeamState>::New() {
    return new SPlayerTeamState;
}

template <>
void KPlayerAreaState<SPlayerTeamState>::Delete(SPlayerTeamState* pState) {
    delete pState;
}

uint8_t KPlayerBase::GetArmyRank() const { return TeamState().m_byArmyRank; }
