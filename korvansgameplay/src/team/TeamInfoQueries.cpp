// The team area's answers to the head plates, the pawns' states and the
// map marks.
#include "team/TeamInfoQueries.h"

#include "pawn/KPawnBase.h"
#include "team/BattleGroundManager.h"
#include "team/TeamManager.h"
#include "team/TeamSignManager.h"

bool STeamInfoQueries::IsTeamMember(uint64_t id) {
    return CTeamManager::Exists() && CTeamManager::Instance()->IsTeamMember(id);
}

int32_t STeamInfoQueries::TeamSignShown(KPawnBase* pawn, int32_t sign) {
    // The manager's answer is 1 or 0 and ignores sign; -1 can only come from the slot table below,
    // which is indexed by sign directly.
    if (CTeamSignManager::Exists()) return CTeamSignManager::Instance()->CheckRegisteredTeamSign(pawn) ? 1 : 0;
    return CTeamSignManager::s_aTeamSignSlots[sign].m_qwActorId != pawn->GetObjectID() ? -1 : 1;
}

void STeamInfoQueries::ClearTeamSignMapMarks() {
    if (CTeamSignManager::Exists()) CTeamSignManager::Instance()->ClearMapRenderData();
}

void STeamInfoQueries::UpdateTeamSignMapMarks() {
    if (CTeamSignManager::Exists()) CTeamSignManager::Instance()->UpdateMapRenderData();
}

bool STeamInfoQueries::ExploitRankName(uint32_t rankId, KBasicString& out) {
    SExploitRankData* rank = nullptr;
    if (CBattleGroundManager::Exists()) CBattleGroundManager::Instance()->GetExploitRank(rankId, rank);
    // The pointer starts as null, so a missing manager and a rank that was not found end the same
    // way, with out unchanged.
    if (!rank) return false;
    out = rank->strName;
    return true;
}

bool STeamInfoQueries::BattleGroundState(int32_t& state) {
    if (!CBattleGroundManager::Exists()) return false;
    CBattleGroundManager* ground = CBattleGroundManager::Instance();
    // Outside a battleground map the answer is false and state is not written, so a caller must
    // test the result before reading it.
    if (!ground->m_bBattleGroundMap) return false;
    state = ground->GetBattleState();
    return true;
}
