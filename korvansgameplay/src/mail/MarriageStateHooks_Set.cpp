// The marriage manager's answer to the windows below it
// (base/MarriageStateHooks.h), set when the program loads.
#include "base/MarriageStateHooks.h"
#include "mail/MarriageManager.h"

namespace {

const bool g_bMarriageStateHooksSet = (SMarriageStateHooks::s_pfnHasPartner =
                                           [] { return CMarriageManager::Exists() && !CMarriageManager::Instance()->IsSingle(); },
                                       true);

}  // namespace
