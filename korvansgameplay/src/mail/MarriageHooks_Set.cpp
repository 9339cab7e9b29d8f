// The marriage manager's answers to the areas below it (base/MarriageHooks.h),
// set when the program loads.
#include "base/MarriageHooks.h"
#include "mail/MarriageManager.h"

namespace {

const bool g_bMarriageHooksSet =
    (SMarriageHooks::s_pfnHasPartner = [] { return CMarriageManager::Exists() && !CMarriageManager::Instance()->IsSingle(); },
     SMarriageHooks::s_pfnMarried =
         [] { return CMarriageManager::Exists() && CMarriageManager::Instance()->m_nMarriageState == 3; },
     SMarriageHooks::s_pfnFamiliarity =
         [](uint16_t& out) {
             if (!CMarriageManager::Exists()) return false;
             out = CMarriageManager::Instance()->m_wFamiliarity;
             return true;
         },
     SMarriageHooks::s_pfnMarriageExp =
         []() -> int64_t { return CMarriageManager::Exists() ? CMarriageManager::Instance()->m_nMarriageExp : 0; },
     true);

}  // namespace
