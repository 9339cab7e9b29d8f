#pragma once
// What the map manager's pawn marks (world/MapManager.h) ask of the pawns
// without including the pawn area: an NPC pawn's record, monster flag, NPC
// id and camp when its mark is queued, a pawn's nickname when its mark is
// placed, and the main player's backpack after a map change. The pawn area
// sets the hooks when the program loads (pawn/PawnMarkHooks_Set.cpp);
// without them no actor is an NPC pawn or a pawn (no NPC mark is queued,
// and a mark is placed as an actor's).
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
        // The NPC stands on the main player's side by camp: the two camp
        // masks are equal, neither pawn is in fight-id mode and the NPC has
        // no owner (the id KPawnBase::IsHostile tests for team membership).
        bool bOwnCamp = false;
    };
    // The actor as an NPC pawn (KNPCBase): false (out untouched) when it is
    // none.
    static bool NpcOf(KActor* actor, SNpcMark& out) { return s_pfnNpcOf && s_pfnNpcOf(actor, out); }
    // The actor's nickname as a pawn (KPawnBase::m_strNickName), null when
    // it is no pawn.
    static const KBasicString* NickNameOf(KActor* actor) { return s_pfnNickNameOf ? s_pfnNickNameOf(actor) : nullptr; }

    // Every item of the main player's backpack needs its extension data
    // again (CCompItemData::SetNeedExtension(1)); nothing without a main
    // player.
    static void NeedBackpackExtension() {
        if (s_pfnNeedBackpackExtension) s_pfnNeedBackpackExtension();
    }

    static inline bool (*s_pfnNpcOf)(KActor* actor, SNpcMark& out) = nullptr;
    static inline void (*s_pfnNeedBackpackExtension)() = nullptr;
    static inline const KBasicString* (*s_pfnNickNameOf)(KActor* actor) = nullptr;
};
