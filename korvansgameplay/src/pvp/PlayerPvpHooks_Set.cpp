// The PvP area's answers to the player's area (base/PlayerPvpHooks.h), set
// when the program loads.
#include "base/PlayerPvpHooks.h"
#include "pvp/CountryWarManager.h"
#include "pvp/DomesticAffairsManager.h"
#include "pvp/FootholdWarManager.h"
#include "pvp/KOrvanCountdownTimeDlg.h"
#include "pvp/PVPManager.h"

namespace {

// Returns false, with activityId untouched, only when there is no countdown window. A window that
// is already hidden still reports its activity.
bool PlayerPvpHideShownCountdown(int32_t& activityId) {
    KOrvanCountdownTimeDlg* countdown = KOrvanCountdownTimeDlg::Find();
    if (!countdown) return false;
    if (!countdown->IsHidden()) countdown->ShowWindow(1, 0);
    activityId = countdown->m_nActivityID;
    return true;
}

// The result tells whether the map has a foothold, not whether someone holds it. The owner and
// ownerGuild outputs are written only when owned is true, so callers must check that first.
bool PlayerPvpFootholdOfMap(uint32_t mapId, bool& owned, KBasicString& owner, uint64_t& ownerGuild) {
    if (!CFootholdWarManager::Exists()) return false;
    const SFootholdData* foothold = CFootholdWarManager::Instance()->GetFootholdDataByMapID(mapId);
    if (!foothold) return false;
    owned = CFootholdWarManager::IsFootholdOwned(foothold) != 0;
    if (owned) {
        owner = foothold->OwnerName();
        ownerGuild = foothold->qwGuildUID;
    }
    return true;
}

// The comma expression assigns the hooks one by one and ends in true to initialise the constant.
// The managers are looked up when a hook is called, not while the program loads. The castle number
// is range-checked before it is narrowed, since 256 would otherwise become 0.
const bool g_bPlayerPvpHooksSet =
    (SPlayerPvpHooks::s_pfnSetPvpSwitch = [](int32_t on) { CPVPManager::Instance()->m_bPVPFlag = on; },
     SPlayerPvpHooks::s_pfnShowPvpBillboard = [] { CPVPManager::Instance()->ShowPVPBillBoard(); },
     SPlayerPvpHooks::s_pfnEnterCountryWarYes =
         [](uint8_t serialId) {
             if (CCountryWarManager::Exists()) CCountryWarManager::Instance()->C2CSRequestEnterScene(serialId);
         },
     SPlayerPvpHooks::s_pfnRequestCastleBuildPage =
         [](int32_t castle) {
             if (castle >= 0 && castle < CDomesticAffairsManager::kSelectors)
                 CDomesticAffairsManager::Instance()->C2CSRequestUpdateBuildPage(uint8_t(castle), 1);
         },
     SPlayerPvpHooks::s_pfnHideShownCountdown = &PlayerPvpHideShownCountdown,
     SPlayerPvpHooks::s_pfnFootholdOfMap = &PlayerPvpFootholdOfMap, true);

}  // namespace
