// The pawn area answers what the team area asks of the pawns
// (base/TeamPawnHooks.h), set when the program loads.
#include "base/TeamPawnHooks.h"

#include "pawn/KPawnBase.h"

namespace {

const bool g_bTeamPawnHooksSet =
    (STeamPawnHooks::s_pfnHeadInfoOf = [](KPawnBase* pawn) -> CHeadInfo* { return pawn ? pawn->GetHeadInfo() : nullptr; },
     STeamPawnHooks::s_pfnSetPartyMember =
         [](KPawnBase* pawn, int32_t on) {
             if (pawn) pawn->m_bPartyMember = on;
         },
     true);

}  // namespace
