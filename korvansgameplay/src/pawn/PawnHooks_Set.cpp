// The pawn area answers what the areas below it ask of any pawn
// (base/PawnHooks.h), set when the program loads.
#include "base/PawnHooks.h"

#include "pawn/KPawnBase.h"

static_assert(SPawnHooks::kPawnActorKind == KPawnBase::kPawnActorKind);
static_assert(SPawnHooks::kNPCActorKind == KPawnBase::kNPCActorKind);
static_assert(SPawnHooks::kPetActorKind == KPawnBase::kPetActorKind);
static_assert(SPawnHooks::kPlayerActorKind == KPawnBase::kPlayerActorKind);

namespace {

const bool g_bPawnHooksSet =
    (SPawnHooks::s_pfnPawnOf = [](KActor* actor) -> KPawnBase* { return dynamic_cast<KPawnBase*>(actor); },
     SPawnHooks::s_pfnActorOf = [](KPawnBase* pawn) -> KActor* { return pawn; },
     SPawnHooks::s_pfnPawnHeight = [](KPawnBase* pawn) { return pawn->GetPawnHeight(); }, true);

}  // namespace
