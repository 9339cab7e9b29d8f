// The marriage's answer to the skill tips (base/MarriageExpHooks.h).
#include "base/MarriageExpHooks.h"
#include "mail/MarriageManager.h"

namespace {
// Lets the skill tips read the marriage experience without knowing the manager. The comma
// expression sets the hook while this constant is initialised; the hook looks the manager up on
// each call.
const bool g_bMarriageExpHooksSet = (SMarriageExpHooks::s_pfnMarriageExp =
                                         []() -> int64_t {
                                             return CMarriageManager::Exists()
                                                        ? CMarriageManager::Instance()->m_nMarriageExp
                                                        : 0;
                                         },
                                     true);
}  // namespace
