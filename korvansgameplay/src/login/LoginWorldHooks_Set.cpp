// The login's answer to the areas below it (base/LoginWorldHooks.h).
#include "base/LoginWorldHooks.h"
#include "login/LoginManager.h"

namespace {
const bool g_bLoginWorldHooksSet = (SLoginWorldHooks::s_pfnWorldName =
                                        [] {
                                            return CLoginManager::Exists() ? CLoginManager::Instance()->m_strVWorldName
                                                                           : KBasicString();
                                        },
                                    true);
}  // namespace
