#pragma once
// What the team area (its managers and windows) asks of the pawns without
// including the pawn area, beside what every lower area asks
// (base/PawnHooks.h): a pawn's head info and its party-member mark. The pawn
// area sets the hooks when the program loads (pawn/TeamPawnHooks_Set.cpp);
// without them no pawn is marked and no head info is found.
//
// Main thread only.
#include <cstdint>

class CHeadInfo;
class KPawnBase;

struct STeamPawnHooks {
    // The pawn's head info (KPawnBase::GetHeadInfo), null for a null pawn.
    static CHeadInfo* HeadInfoOf(KPawnBase* pawn) { return s_pfnHeadInfoOf ? s_pfnHeadInfoOf(pawn) : nullptr; }
    // The pawn's party-member mark (KPawnBase::m_bPartyMember) set to on;
    // nothing for a null pawn.
    static void SetPartyMember(KPawnBase* pawn, int32_t on) {
        if (s_pfnSetPartyMember) s_pfnSetPartyMember(pawn, on);
    }

    static inline CHeadInfo* (*s_pfnHeadInfoOf)(KPawnBase* pawn) = nullptr;
    static inline void (*s_pfnSetPartyMember)(KPawnBase* pawn, int32_t on) = nullptr;
};
