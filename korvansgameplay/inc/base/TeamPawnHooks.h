#pragma once
// What the team area (its managers and windows) asks of the pawns without
// including the pawn area: an actor as a pawn, a pawn as the actor it is,
// a pawn's head info and its party-member mark, and the pawn actor kinds.
// The pawn area sets the hooks when the program loads
// (pawn/TeamPawnHooks_Set.cpp); without them no actor is a pawn (no pawn is
// marked, no head info is found).
//
// Main thread only.
#include <cstdint>

class CHeadInfo;
class KActor;
class KPawnBase;

struct STeamPawnHooks {
    // The pawn actor kinds (KPawnBase::kPawnActorKind, kNPCActorKind,
    // kPlayerActorKind; pawn/TeamPawnHooks_Set.cpp checks they are the same)
    // and their tests (KPawnBase::IsPawnKind, IsNPCKind).
    static constexpr uint32_t kPawnActorKind = 0x11000000u;
    static constexpr uint32_t kNPCActorKind = 0x11100000u;
    static constexpr uint32_t kPlayerActorKind = 0x11200000u;
    static bool IsPawnKind(uint32_t kind) { return (kind & kPawnActorKind) == kPawnActorKind; }
    static bool IsNPCKind(uint32_t kind) { return (kind & kNPCActorKind) == kNPCActorKind; }

    // The actor as a pawn (a KPawnBase by its dynamic type), null when it is
    // none or null.
    static KPawnBase* PawnOf(KActor* actor) { return s_pfnPawnOf ? s_pfnPawnOf(actor) : nullptr; }
    // The pawn as the actor it is (its KActor base), null for null.
    static KActor* ActorOf(KPawnBase* pawn) { return s_pfnActorOf ? s_pfnActorOf(pawn) : nullptr; }
    // The pawn's head info (KPawnBase::GetHeadInfo), null for a null pawn.
    static CHeadInfo* HeadInfoOf(KPawnBase* pawn) { return s_pfnHeadInfoOf ? s_pfnHeadInfoOf(pawn) : nullptr; }
    // The pawn's party-member mark (KPawnBase::m_bPartyMember) set to on;
    // nothing for a null pawn.
    static void SetPartyMember(KPawnBase* pawn, int32_t on) {
        if (s_pfnSetPartyMember) s_pfnSetPartyMember(pawn, on);
    }

    static inline KPawnBase* (*s_pfnPawnOf)(KActor* actor) = nullptr;
    static inline KActor* (*s_pfnActorOf)(KPawnBase* pawn) = nullptr;
    static inline CHeadInfo* (*s_pfnHeadInfoOf)(KPawnBase* pawn) = nullptr;
    static inline void (*s_pfnSetPartyMember)(KPawnBase* pawn, int32_t on) = nullptr;
};
