// The login answers the notice window (base/LoginNoticeHooks.h), set when
// the program loads.
#include "base/LoginNoticeHooks.h"
#include "login/LoginManager.h"

namespace {

const bool g_bLoginNoticeHooksSet =
    (SLoginNoticeHooks::s_pfnHasLogin = [] { return CLoginManager::Exists(); },
     SLoginNoticeHooks::s_pfnAccountId =
         [] { return CLoginManager::Exists() ? CLoginManager::Instance()->GetAccountID() : KBasicString(); },
     SLoginNoticeHooks::s_pfnLauncherLogin =
         [] { return CLoginManager::Exists() ? CLoginManager::Instance()->m_bLauncherLogin : 0; },
     SLoginNoticeHooks::s_pfnBackToVWorld =
         [] {
             if (CLoginManager::Exists()) CLoginManager::Instance()->BackToVWorld();
         },
     SLoginNoticeHooks::s_pfnDestroyLoginModel =
         [] {
             if (CLoginManager::Exists()) CLoginManager::Instance()->DestroyLoginModel();
         },
     true);

}  // namespace
