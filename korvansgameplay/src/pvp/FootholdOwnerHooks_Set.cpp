// The foothold war manager's answer to the maps (base/FootholdOwnerHooks.h),
// set when the program loads.
#include "base/FootholdOwnerHooks.h"
#include "pvp/FootholdWarManager.h"

namespace {

bool FootholdOwnerName(uint32_t mapId, KBasicString& out) {
    if (!CFootholdWarManager::Exists()) return false;
    const SFootholdData* foothold = CFootholdWarManager::Instance()->GetFootholdDataByMapID(mapId);
    if (!CFootholdWarManager::IsFootholdOwned(foothold)) return false;
    out = foothold->OwnerName();
    return true;
}

const bool g_bFootholdOwnerHooksSet = (SFootholdOwnerHooks::s_pfnOwnerName = &FootholdOwnerName, true);

}  // namespace
