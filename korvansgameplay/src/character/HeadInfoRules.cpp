#include "character/HeadInfoRules.h"

#include "base/KPlayerFace.h"
#include "pawn/KNPCBase.h"
#include "skills/PlayerSkillState.h"

namespace HeadInfoRules {

int32_t PawnLevel(KPawnBase* pawn) {
    if (!pawn) return 0;
    if (const KPlayerFace player = KPlayerFace::Of(pawn)) return player.GetLev();
    if (pawn->IsKindOf(KRUNTIME_CLASS(KNPCBase))) return static_cast<KNPCBase*>(pawn)->RecordLevel();
    return 0;
}

bool IsHostile(KPawnBase* pawn, KPawnBase* other) {
    if (!pawn || !other || pawn == other) return false;
    if (!pawn->m_bFightMode && !other->m_bFightMode)
        return pawn->m_nCampMask != 0 && other->m_nCampMask != 0 && pawn->m_nCampMask != other->m_nCampMask;
    return pawn->m_nFightID != other->m_nFightID;
}

bool IsMonster(KPawnBase* pawn) {
    if (!pawn || !pawn->IsKindOf(KRUNTIME_CLASS(KNPCBase))) return false;
    return !static_cast<KNPCBase*>(pawn)->IsFunctionNPC();
}

// The pawn's team mark, which the team and raid managers keep on the main
// player and their members' pawns and the spawn gives a player who
// appears later.
bool IsInMainPlayersTeam(KPawnBase* pawn) { return pawn && pawn->m_bPartyMember != 0; }

int32_t SkillStateCount(KPawnBase* pawn) {
    const KPlayerFace player = KPlayerFace::Of(pawn);
    if (!player) return 0;
    return player.SkillAreaState()->m_vecSkillState.Count();
}

}  // namespace HeadInfoRules
