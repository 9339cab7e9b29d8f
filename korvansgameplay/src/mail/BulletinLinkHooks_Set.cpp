// The bulletin manager answers the rich input and the bulletin ticker
// (base/BulletinLinkHooks.h), set when the program loads.
#include "base/BulletinLinkHooks.h"
#include "mail/BulletinManager.h"

namespace {

const bool g_bBulletinLinkHooksSet =
    (SBulletinLinkHooks::s_pfnHasManager = [] { return CBulletinManager::Exists(); },
     SBulletinLinkHooks::s_pfnHyperLinkIndex = [] { return CBulletinManager::Instance()->GetHyperLinkIndex(); },
     SBulletinLinkHooks::s_pfnSetHyperLinkIndex =
         [](int32_t index) { CBulletinManager::Instance()->SetHyperLinkIndex(index); },
     SBulletinLinkHooks::s_pfnLinkCellIndex = [] { return CBulletinManager::Instance()->GetLinkCellIndex(); },
     SBulletinLinkHooks::s_pfnSetLinkCellIndex =
         [](int32_t index) { CBulletinManager::Instance()->SetLinkCellIndex(index); },
     true);

}  // namespace
