// The PvP area's answers to the areas below it (base/PvpHooks.h).
#include "base/PvpHooks.h"
#include "pvp/PVPManager.h"

namespace {
const bool g_bPvpHooksSet =
    (SPvpHooks::s_pfnPvpSwitchOn = [] { return CPVPManager::Exists() && CPVPManager::Instance()->m_bPVPFlag != 0; },
     SPvpHooks::s_pfnInPvpZone = [] { return CPVPManager::Exists() && CPVPManager::Instance()->m_bPVPZone != 0; },
     SPvpHooks::s_pfnEvilTitle = &CPVPManager::GetEvilTitle, true);
}  // namespace
