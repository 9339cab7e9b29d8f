// The PvP prestige tables answer the head plates and the state page
// (base/PvpPrestigeHooks.h), set when the program loads.
#include "base/PvpPrestigeHooks.h"
#include "pvp/PVPManager.h"

namespace {

KBasicString PrestigeStageTitle(int32_t prestige) {
    if (!CPVPManager::Exists()) return KBasicString();
    const CPVPManager* pvp = CPVPManager::Instance();
    // The stage has no sign, so the sign of the prestige picks the ladder. Stage 0 gives an empty
    // string.
    return pvp->GetPVPStagePrestigeTitleString(pvp->GetPVPStagePrestige(prestige), prestige >= 0);
}

const bool g_bPvpPrestigeHooksSet =
    (SPvpPrestigeHooks::s_pfnLook =
         [](int32_t prestige, SPvpPrestigeHooks::SPrestigeLook& out) {
             CPVPManager* pvp = CPVPManager::Instance();
             // One stage serves both the title and the totem, so the two come from the same row.
             // With PvP off it is 0 and both strings end up empty.
             out.nStage = pvp->GetPVPStagePrestige(prestige);
             const KBasicString* title = pvp->GetPVPStagePrestigeTitle(out.nStage, prestige > 0 ? 1 : 0);
             const KBasicString* totem = pvp->GetPVPStagePrestigeTotem(out.nStage, prestige > 0 ? 1 : 0);
             out.strTitle = title ? *title : KBasicString();
             out.strTotem = totem ? *totem : KBasicString();
             const KColor* colour = pvp->CalcNameColor(prestige);
             out.bHasColour = colour != nullptr;
             // Colour is written only when bHasColour is true; otherwise it keeps what the caller
             // had there.
             if (colour) out.Colour = *colour;
         },
     SPvpPrestigeHooks::s_pfnStageTitle = &PrestigeStageTitle, true);

}  // namespace
