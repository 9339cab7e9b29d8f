#pragma once
// What the character area (the name plates, their colour rules, the title
// messages, the refresh steps) reads of a pawn it holds without including
// the pawn, beside what every lower area asks (base/PawnHooks.h: the pawn as
// its actor, its height, the pawn kinds): its camp, fight and team marks,
// whether it is the main player, and an NPC's table level and function flag. The pawn area sets the hooks when the
// program loads (pawn/CharacterPawnHooks_Set.cpp); without them, or for no
// pawn, a pawn reads as nothing (no camp, no marks, not the main player, no
// NPC).
//
// Main thread only.
#include <cstdint>

class KPawnBase;

struct SCharacterPawnHooks {
    // KPawnBase::m_nCampMask, m_bMainPlayer, m_bFightMode, m_nFightID,
    // m_bPartyMember.
    static uint32_t CampMask(KPawnBase* pawn) { return pawn && s_pfnCampMask ? s_pfnCampMask(pawn) : 0; }
    static uint8_t MainPlayer(KPawnBase* pawn) { return pawn && s_pfnMainPlayer ? s_pfnMainPlayer(pawn) : 0; }
    static int32_t FightMode(KPawnBase* pawn) { return pawn && s_pfnFightMode ? s_pfnFightMode(pawn) : 0; }
    static int32_t FightID(KPawnBase* pawn) { return pawn && s_pfnFightID ? s_pfnFightID(pawn) : 0; }
    static int32_t PartyMember(KPawnBase* pawn) { return pawn && s_pfnPartyMember ? s_pfnPartyMember(pawn) : 0; }
    // Whether the pawn is an NPC (its runtime class is KNPCBase or derives
    // from it), and an NPC's KNPCBase::RecordLevel and IsFunctionNPC (0 and
    // false for a pawn that is no NPC).
    static bool IsNPC(KPawnBase* pawn) { return pawn && s_pfnIsNPC && s_pfnIsNPC(pawn); }
    static int32_t RecordLevel(KPawnBase* pawn) { return pawn && s_pfnRecordLevel ? s_pfnRecordLevel(pawn) : 0; }
    static bool IsFunctionNPC(KPawnBase* pawn) { return pawn && s_pfnIsFunctionNPC && s_pfnIsFunctionNPC(pawn); }

    static inline uint32_t (*s_pfnCampMask)(KPawnBase* pawn) = nullptr;
    static inline uint8_t (*s_pfnMainPlayer)(KPawnBase* pawn) = nullptr;
    static inline int32_t (*s_pfnFightMode)(KPawnBase* pawn) = nullptr;
    static inline int32_t (*s_pfnFightID)(KPawnBase* pawn) = nullptr;
    static inline int32_t (*s_pfnPartyMember)(KPawnBase* pawn) = nullptr;
    static inline bool (*s_pfnIsNPC)(KPawnBase* pawn) = nullptr;
    static inline int32_t (*s_pfnRecordLevel)(KPawnBase* pawn) = nullptr;
    static inline bool (*s_pfnIsFunctionNPC)(KPawnBase* pawn) = nullptr;
};
