#pragma once
// What the areas below the pawns ask of any pawn they hold without including
// the pawn area: the pawn actor kinds and their tests, an actor as a pawn,
// a pawn as the actor it is, and its height. An area's own questions of a
// pawn stand in its own face (base/CharacterPawnHooks.h,
// base/TeamPawnHooks.h, ...). The pawn area sets the hooks when the program
// loads (pawn/PawnHooks_Set.cpp); without them no actor is a pawn, a pawn
// is no actor and its height is 0.
//
// Main thread only.
#include <cstdint>

class KActor;
class KPawnBase;

struct SPawnHooks {
    // The pawn actor kinds (KPawnBase::kPawnActorKind, kNPCActorKind,
    // kPetActorKind, kPlayerActorKind: the pawn's values, checked where the
    // hooks are set) and their tests (KPawnBase::IsPawnKind, IsNPCKind).
    static constexpr uint32_t kPawnActorKind = 0x11000000u;
    static constexpr uint32_t kNPCActorKind = 0x11100000u;
    static constexpr uint32_t kPetActorKind = 0x11100001u;
    static constexpr uint32_t kPlayerActorKind = 0x11200000u;
    static bool IsPawnKind(uint32_t kind) { return (kind & kPawnActorKind) == kPawnActorKind; }
    static bool IsNPCKind(uint32_t kind) { return (kind & kNPCActorKind) == kNPCActorKind; }

    // The actor as a pawn (a KPawnBase by its dynamic type), null when it is
    // none or null.
    static KPawnBase* PawnOf(KActor* actor) { return actor && s_pfnPawnOf ? s_pfnPawnOf(actor) : nullptr; }
    // The pawn as the actor it is (KPawnBase derives from KActor), null for
    // null.
    static KActor* ActorOf(KPawnBase* pawn) { return pawn && s_pfnActorOf ? s_pfnActorOf(pawn) : nullptr; }
    // The pawn's height (KPawnBase::GetPawnHeight), 0 for null.
    static float PawnHeight(KPawnBase* pawn) { return pawn && s_pfnPawnHeight ? s_pfnPawnHeight(pawn) : 0.0f; }

    static inline KPawnBase* (*s_pfnPawnOf)(KActor* actor) = nullptr;
    static inline KActor* (*s_pfnActorOf)(KPawnBase* pawn) = nullptr;
    static inline float (*s_pfnPawnHeight)(KPawnBase* pawn) = nullptr;
};
