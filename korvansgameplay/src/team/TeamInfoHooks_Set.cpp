// The team area answers the head plates, the pawns' states and the map
// marks (base/TeamInfoHooks.h), set when the program loads.
#include "base/TeamInfoHooks.h"

#include "actors/KActor.h"
#include "base/PawnHooks.h"
#include "team/BattleGroundManager.h"
#include "team/TeamManager.h"
#include "team/TeamSignManager.h"

namespace {

// The assignments are operands of one comma expression that ends in true, so initialising this
// constant is what installs the hooks, and nothing has to read it. The lambdas look their managers
// up at the time of the call, so no manager has to exist yet when the assignments run.
const bool g_bTeamInfoHooksSet =
    (STeamInfoHooks::s_pfnIsTeamMember =
         [](uint64_t id) { return CTeamManager::Exists() && CTeamManager::Instance()->IsTeamMember(id); },
     STeamInfoHooks::s_pfnBattleGroundType =
         []() -> int32_t {
             return CBattleGroundManager::Exists() ? int32_t(CBattleGroundManager::Instance()->m_byBattleGroundType) : 0;
         },
     STeamInfoHooks::s_pfnTeamSignShown =
         [](KPawnBase* pawn, int32_t sign) -> int32_t {
             // With a sign manager the answer is 1 or 0 and the sign argument plays no part.
             if (CTeamSignManager::Exists()) return CTeamSignManager::Instance()->CheckRegisteredTeamSign(SPawnHooks::ActorOf(pawn)) ? 1 : 0;
             // Without a manager the static slot table decides: 1 if this actor holds the slot,
             // else -1. The sign indexes the table directly, so it has to be a slot number.
             return CTeamSignManager::s_aTeamSignSlots[sign].m_qwActorId != uint64_t(SPawnHooks::ActorOf(pawn)->m_nObjectID)
                        ? -1
                        : 1;
         },
     STeamInfoHooks::s_pfnClearTeamSignMapMarks =
         [] {
             if (CTeamSignManager::Exists()) CTeamSignManager::Instance()->ClearMapRenderData();
         },
     STeamInfoHooks::s_pfnUpdateTeamSignMapMarks =
         [] {
             if (CTeamSignManager::Exists()) CTeamSignManager::Instance()->UpdateMapRenderData();
         },
     STeamInfoHooks::s_pfnExploitRankName =
         [](uint32_t rankId, KBasicString& out) {
             SExploitRankData* rank = nullptr;
             if (CBattleGroundManager::Exists()) CBattleGroundManager::Instance()->GetExploitRank(rankId, rank);
             // A null rank covers both a missing manager and a lookup that filled nothing in; out
             // then keeps its old text.
             if (!rank) return false;
             out = rank->strName;
             return true;
         },
     STeamInfoHooks::s_pfnBattleGroundState =
         [](int32_t& state) {
             if (!CBattleGroundManager::Exists()) return false;
             CBattleGroundManager* ground = CBattleGroundManager::Instance();
             if (!ground->m_bBattleGroundMap) return false;
             state = ground->GetBattleState();
             return true;
         },
     true);

}  // namespace
