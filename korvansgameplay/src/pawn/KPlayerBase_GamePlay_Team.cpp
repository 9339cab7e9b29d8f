// The player's standing in its team and raid.
#include "pawn/KPlayerBase.h"

#include "core/KException.h"
#include "team/PlayerTeamState.h"
#include "team/RAIDManager.h"
#include "team/TeamManager.h"

// Team and raid: 1 when this is the main player and it leads its raid
// (in a raid) or its team, else 0.
int KPlayerBase::CheckPlayerIsLeader() const {
    K_GUARD_BEGIN
    if (this != s_pMainPlayer) return 0;
    if (CRAIDManager::Exists() && CRAIDManager::Instance()->IsInRaid())
        return CRAIDManager::Instance()->IsRaidLeader() ? 1 : 0;
    if (CTeamManager::Exists() && CTeamManager::Instance()->IsInTeam())
        return CTeamManager::Instance()->IsLeader() ? 1 : 0;
    return 0;
    K_GUARD_END(u"KPlayerBase::CheckPlayerIsLeader")
}

// The player's battleground state (team/PlayerTeamState.h).
uint16_t KPlayerBase::GetBattleGroundState() const { K_GUARD_BEGIN return TeamState().m_wBattleGroundState;  K_GUARD_END(u"KPlayerBase::GetBattleGroundState") }
