// The furniture actors' answers to the main player's controller
// (base/PlayerFurnitureHooks.h), set when the program loads.
#include "base/PlayerFurnitureHooks.h"
#include "furniture/KFurnitureActor.h"

// Fills the function pointers of SPlayerFurnitureHooks with lambdas over KFurnitureActor, so that
// code knowing only the hooks can work with furniture. The kinds must agree because
// s_pfnFurnitureOfKind casts without a runtime check.
static_assert(SPlayerFurnitureHooks::kActorKind == KFurnitureActor::kFurnitureActorKind,
              "the face names the furniture actors' kind");

namespace {

// The comma expression runs the assignments in order while static objects are initialized, so
// initializers in other files cannot count on the hooks being set.
const bool g_bPlayerFurnitureHooksSet =
    (SPlayerFurnitureHooks::s_pfnCastFurniture = [](KActor* actor) { return dynamic_cast<KFurnitureActor*>(actor); },
     SPlayerFurnitureHooks::s_pfnFurnitureOfKind = [](KActor* actor) { return static_cast<KFurnitureActor*>(actor); },
     SPlayerFurnitureHooks::s_pfnActorOf = [](KFurnitureActor* furniture) -> KActor* { return furniture; },
     SPlayerFurnitureHooks::s_pfnPlacement = [](KFurnitureActor* furniture) -> SFurnitureInfo* {
         // A null furniture gives a null placement here, whereas the hooks from s_pfnMoveTo on
         // dereference their argument and need a real actor.
         return furniture ? furniture->m_pFurnitureInfo : nullptr;
     },
     SPlayerFurnitureHooks::s_pfnMoveTo =
         [](KFurnitureActor* furniture, const KVector3& point) { furniture->MoveFurniture(point); },
     SPlayerFurnitureHooks::s_pfnIsSkeletal =
         [](KFurnitureActor* furniture) { return furniture->IsSkeletalFurniture(); },
     SPlayerFurnitureHooks::s_pfnIsUsable = [](KFurnitureActor* furniture) { return furniture->IsUsableFurniture(); },
     SPlayerFurnitureHooks::s_pfnIsShowHeadInfo =
         [](KFurnitureActor* furniture) { return furniture->IsShowHeadInfo(); },
     SPlayerFurnitureHooks::s_pfnSetShowHeadInfo =
         [](KFurnitureActor* furniture, int flag) { furniture->SetShowHeadInfo(flag); },
     true);

}  // namespace
