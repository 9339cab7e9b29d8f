// The marriage answers the skill tree (base/MarriageStandingHooks.h), set
// when the program loads.
#include "base/MarriageStandingHooks.h"
#include "mail/MarriageManager.h"

namespace {

const bool g_bMarriageStandingHooksSet =
    (SMarriageStandingHooks::s_pfnFamiliarity =
         [](uint16_t& out) {
             if (!CMarriageManager::Exists()) return false;
             out = CMarriageManager::Instance()->m_wFamiliarity;
             return true;
         },
     SMarriageStandingHooks::s_pfnMarried =
         [] { return CMarriageManager::Exists() && CMarriageManager::Instance()->m_nMarriageState == 3; },
     true);

}  // namespace
