// The pawns answer what the character area reads of them
// (base/CharacterPawnHooks.h), set when the program loads.
#include "base/CharacterPawnHooks.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPawnBase.h"

namespace {

KNPCBase* NpcOf(KPawnBase* pawn) {
    return pawn->IsKindOf(KRUNTIME_CLASS(KNPCBase)) ? static_cast<KNPCBase*>(pawn) : nullptr;
}

const bool g_bCharacterPawnHooksSet =
    (SCharacterPawnHooks::s_pfnCampMask = [](KPawnBase* pawn) { return pawn->m_nCampMask; },
     SCharacterPawnHooks::s_pfnMainPlayer = [](KPawnBase* pawn) { return pawn->m_bMainPlayer; },
     SCharacterPawnHooks::s_pfnFightMode = [](KPawnBase* pawn) { return pawn->m_bFightMode; },
     SCharacterPawnHooks::s_pfnFightID = [](KPawnBase* pawn) { return pawn->m_nFightID; },
     SCharacterPawnHooks::s_pfnPartyMember = [](KPawnBase* pawn) { return pawn->m_bPartyMember; },
     SCharacterPawnHooks::s_pfnIsNPC = [](KPawnBase* pawn) { return NpcOf(pawn) != nullptr; },
     SCharacterPawnHooks::s_pfnRecordLevel =
         [](KPawnBase* pawn) {
             const KNPCBase* npc = NpcOf(pawn);
             return npc ? npc->RecordLevel() : 0;
         },
     SCharacterPawnHooks::s_pfnIsFunctionNPC =
         [](KPawnBase* pawn) {
             const KNPCBase* npc = NpcOf(pawn);
             return npc && npc->IsFunctionNPC();
         },
     true);

}  // namespace
