#pragma once
// What the map manager's pawn marks (world/MapManager.h) ask of the pawns
// without including the pawn area: an NPC pawn's record, monster flag and
// NPC id when its mark is queued, and a pawn's nickname when its mark is
// placed. The pawn area sets the hooks when the program loads
// (pawn/PawnMarkHooks_Set.cpp); without them no actor is an NPC pawn or a
// pawn (no NPC mark is queued, and a mark is placed as an actor's).
//
// Main thread only.
#include <cstdint>

class KActor;
class KBasicString;
struct SNPCData;

struct SPawnMarkHooks {
    struct SNpcMark {
        SNPCData* pNPCData = nullptr;  // KNPCBase::m_pNPCData
        bool bMonster = false;         // KNPCBase::IsMonster()
        int32_t nNPCID = 0;            // KNPCBase::m_nNPCID
    };
    // The actor as an NPC pawn (KNPCBase): false (out untouched) when it is
    // none.
    static bool NpcOf(KActor* actor, SNpcMark& out) { return s_pfnNpcOf && s_pfnNpcOf(actor, out); }
    // The actor's nickname as a pawn (KPawnBase::m_strNickName), null when
    // it is no pawn.
    static const KBasicString* NickNameOf(KActor* actor) { return s_pfnNickNameOf ? s_pfnNickNameOf(actor) : nullptr; }

    static inline bool (*s_pfnNpcOf)(KActor* actor, SNpcMark& out) = nullptr;
    static inline const KBasicString* (*s_pfnNickNameOf)(KActor* actor) = nullptr;
};
