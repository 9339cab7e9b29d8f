// The pawns answer the map manager's marks (base/PawnMarkHooks.h), set when
// the program loads.
#include "base/PawnMarkHooks.h"

#include "pawn/KNPCBase.h"
#include "pawn/KPawnBase.h"

namespace {

const bool g_bPawnMarkHooksSet =
    (SPawnMarkHooks::s_pfnNpcOf =
         [](KActor* actor, SPawnMarkHooks::SNpcMark& out) {
             auto* npc = dynamic_cast<KNPCBase*>(actor);
             if (!npc) return false;
             out.pNPCData = npc->m_pNPCData;
             out.bMonster = npc->IsMonster();
             out.nNPCID = npc->m_nNPCID;
             return true;
         },
     SPawnMarkHooks::s_pfnNickNameOf =
         [](KActor* actor) -> const KBasicString* {
             auto* pawn = dynamic_cast<KPawnBase*>(actor);
             return pawn ? &pawn->m_strNickName : nullptr;
         },
     true);

}  // namespace
