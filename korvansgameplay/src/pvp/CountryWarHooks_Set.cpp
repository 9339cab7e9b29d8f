// The country war's answers to the areas below it (base/CountryWarHooks.h).
#include "base/CountryWarHooks.h"
#include "pvp/CountryWarManager.h"

namespace {

// The hooks below fetch the manager through this on each call, so they can be set before it exists
// and give their fallback answer until then.
CCountryWarManager* CountryWar() { return CCountryWarManager::Exists() ? CCountryWarManager::Instance() : nullptr; }

const bool g_bCountryWarHooksSet =
    (SCountryWarHooks::s_pfnLeadingGuildIds = []() -> const uint64_t* {
         CCountryWarManager* war = CountryWar();
         // This is the manager's own array, not a copy, so later brief data shows through the same
         // pointer.
         return war ? war->m_aqwLeadingGuildIds : nullptr;
     },
     SCountryWarHooks::s_pfnCountryIndex = [] {
         CCountryWarManager* war = CountryWar();
         // The manager also stores -1 when no castle is named, so the two cases look alike to the
         // caller.
         return war ? war->m_nCountryIndex : -1;
     },
     SCountryWarHooks::s_pfnComment = [](int32_t key) -> const std::vector<KBasicString>* {
         CCountryWarManager* war = CountryWar();
         const std::vector<KBasicString>* lines = nullptr;
         // Null means an unknown key; a loaded war without any text gives an empty list instead.
         if (!war || war->GetCountryWarComment(key, lines) != 0) return nullptr;
         return lines;
     },
     SCountryWarHooks::s_pfnRequestSchedulePage =
         [](uint8_t page) {
             if (CCountryWarManager* war = CountryWar()) war->C2CSRequestUpdateActivityBoardDlg(page);
         },
     SCountryWarHooks::s_pfnWarNameId =
         [](int32_t serialId, uint32_t& nameId) {
             CCountryWarManager* manager = CountryWar();
             const SCountryWarListData* war = manager ? manager->GetCountryWarListDataBySerialID(serialId) : nullptr;
             // The caller's nameId keeps its old value when the war is not found.
             if (!war) return false;
             nameId = war->m_dwNameID;
             return true;
         },
     true);

}  // namespace
