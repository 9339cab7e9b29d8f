// The pawns answer the map manager's marks (base/PawnMarkHooks.h), set when
// the program loads.
#include "base/PawnMarkHooks.h"

#include "items/CompItemData.h"
#include "items/ItemArea.h"
#include "items/ItemAreaMain.h"
#include "pawn/KNPCBase.h"
#include "pawn/KPawnBase.h"
#include "pawn/KPlayerBase.h"

namespace {

// The comma operators carry out the three assignments while this constant is initialised, and the
// final true is merely its value. The hooks are therefore set by initialisation alone, with no
// call from elsewhere.
const bool g_bPawnMarkHooksSet =
    (SPawnMarkHooks::s_pfnNpcOf =
         [](KActor* actor, SPawnMarkHooks::SNpcMark& out) {
             auto* npc = dynamic_cast<KNPCBase*>(actor);
             // For anything but an NPC the mark is left untouched, so callers must look at the
             // result before reading it.
             if (!npc) return false;
             out.pNPCData = npc->m_pNPCData;
             out.bMonster = npc->IsMonster();
             out.nNPCID = npc->m_nNPCID;
             const KPlayerBase* me = KPlayerBase::s_pMainPlayer;
             // An NPC with an owner is never marked as own camp, even with an equal camp mask and
             // both sides out of fight mode.
             out.bOwnCamp = me && !me->m_bFightMode && !npc->m_bFightMode && me->m_nCampMask == npc->m_nCampMask &&
                            npc->GetOwnerID() == 0;
             return true;
         },
     SPawnMarkHooks::s_pfnNeedBackpackExtension =
         [] {
             KPlayerBase* me = KPlayerBase::s_pMainPlayer;
             CItemAreaMain* backpack = me ? me->GetItemAreaMain() : nullptr;
             for (int32_t page = 0; backpack && page < backpack->GetPageCount(); ++page) {
                 CItemArea* area = backpack->GetPage(page);
                 // Missing pages and empty slots are passed over; without a main player nothing is
                 // marked.
                 for (int32_t slot = 0; area && slot < area->GetCapacity(); ++slot)
                     if (SITEMSTATUS* status = area->Slot(slot); status && status->pItem) status->pItem->SetNeedExtension(1);
             }
         },
     SPawnMarkHooks::s_pfnNickNameOf =
         [](KActor* actor) -> const KBasicString* {
             auto* pawn = dynamic_cast<KPawnBase*>(actor);
             // The pointer leads into the pawn itself, so it is good only while the pawn lives.
             return pawn ? &pawn->m_strNickName : nullptr;
         },
     true);

}  // namespace
