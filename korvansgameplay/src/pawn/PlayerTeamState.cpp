// The player's battle and army state is made and freed here, where its type
// is complete (pawn/KPlayerAreaState.h), and the player's two readings of it
// are defined with it: the pawn holds the state, the team area fills it.
#include "team/PlayerTeamState.h"

#include "pawn/KPlayerAreaState.h"
#include "pawn/KPlayerBase.h"

template <>
SPlayerTeamState* KPlayerAreaState<SPlayerTeamState>::New() {
    return new SPlayerTeamState;
}

template <>
void KPlayerAreaState<SPlayerTeamState>::Delete(SPlayerTeamState* pState) {
    delete pState;
}

// The player's battleground state and army rank (team/PlayerTeamState.h).
uint16_t KPlayerBase::GetBattleGroundState() const { return TeamState().m_wBattleGroundState; }
uint8_t KPlayerBase::GetArmyRank() const { return TeamState().m_byArmyRank; }
