// The NPC tables answer the transformation table (base/NpcModelHooks.h),
// set when the program loads.
#include "base/NpcModelHooks.h"
#include "world/NPCManager.h"

namespace {

// The flag exists only for its initialiser: the comma expression stores both function pointers
// while the program's globals are set up, then yields true.
const bool g_bNpcModelHooksSet =
    (SNpcModelHooks::s_pfnLinkParts =
         [](uint16_t npcId, std::vector<SNpcModelHooks::SLinkPart>& out) {
             // Asked before Instance, since the hooks are set long before the tables need to
             // exist.
             if (!CNPCManager::Exists()) return false;
             SNPCLinkData* link = nullptr;
             if (CNPCManager::Instance()->GetNPCLinkData(npcId, link) != 0 || !link) return false;
             for (const SNPCLinkPart* source : link->m_vecPart) {
                 SNpcModelHooks::SLinkPart part;
                 for (int i = 0; i < 3; ++i) {
                     part.strName[i] = source->m_strName[i];
                     part.fValue[i] = source->m_fValue[i];
                 }
                 // Parts are appended, so whatever the caller already had in out stays in front of
                 // them.
                 out.push_back(part);
             }
             return true;
         },
     SNpcModelHooks::s_pfnModel =
         [](uint16_t npcId, SNpcModelHooks::SNpcModel& out) {
             SNPCData* npc = nullptr;
             // Every failure returns before out is written, so on false the caller's model is
             // unchanged.
             if (!CNPCManager::Exists() || CNPCManager::Instance()->GetNPCData(npcId, npc) != 0 || !npc) return false;
             out.strMeshName = npc->m_strMeshName;
             out.strAnimName = npc->m_strAnimName;
             out.strMaterialName = npc->m_strMaterialName;
             out.fScale = npc->m_fScale;
             for (int i = 0; i < 4; ++i) out.wCollision[i] = npc->m_wCollision[i];
             return true;
         },
     true);

}  // namespace
