// The pawn area answers what the team area asks of the pawns
// (base/TeamPawnHooks.h), set when the program loads.
#include "base/TeamPawnHooks.h"

#include "pawn/KPawnBase.h"

static_assert(STeamPawnHooks::kPawnActorKind == KPawnBase::kPawnActorKind);
static_assert(STeamPawnHooks::kNPCActorKind == KPawnBase::kNPCActorKind);
static_assert(STeamPawnHooks::kPlayerActorKind == KPawnBase::kPlayerActorKind);

namespace {

const bool g_bTeamPawnHooksSet =
    (STeamPawnHooks::s_pfnPawnOf = [](KActor* actor) -> KPawnBase* { return dynamic_cast<KPawnBase*>(actor); },
     STeamPawnHooks::s_pfnActorOf = [](KPawnBase* pawn) -> KActor* { return pawn; },
     STeamPawnHooks::s_pfnHeadInfoOf = [](KPawnBase* pawn) -> CHeadInfo* { return pawn ? pawn->GetHeadInfo() : nullptr; },
     STeamPawnHooks::s_pfnSetPartyMember =
         [](KPawnBase* pawn, int32_t on) {
             if (pawn) pawn->m_bPartyMember = on;
         },
     true);

}  // namespace
