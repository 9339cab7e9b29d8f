// The PvP manager's answer to the windows below it
// (base/PrestigeTitleHooks.h), set when the program loads.
#include "base/PrestigeTitleHooks.h"
#include "pvp/PVPManager.h"

namespace {

KBasicString PrestigeStageTitle(int32_t prestige) {
    if (!CPVPManager::Exists()) return KBasicString();
    const CPVPManager* pvp = CPVPManager::Instance();
    return pvp->GetPVPStagePrestigeTitleString(pvp->GetPVPStagePrestige(prestige), prestige >= 0);
}

const bool g_bPrestigeTitleHooksSet = (SPrestigeTitleHooks::s_pfnStageTitle = &PrestigeStageTitle, true);

}  // namespace
