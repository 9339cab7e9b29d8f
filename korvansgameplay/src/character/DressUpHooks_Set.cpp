// The dress-up window answers the pictures and menus below it
// (base/DressUpHooks.h), set when the program loads.
#include "base/DressUpHooks.h"
#include "character/KOrvanDressUpDlg.h"
#include "ui/KWindowManager.h"

namespace {

// The comma expression stores the function and then yields true, so initialising this constant is
// what installs the hook.
const bool g_bDressUpHooksSet = (SDressUpHooks::s_pfnTryOn =
                                     [](uint32_t itemId, KWindowBase* source, uint16_t mergeId) {
                                         // Without a window manager or a dress-up dialog in it,
                                         // nothing is tried on and the caller gets false; with the
                                         // dialog, true says the request was passed on.
                                         auto* dressUp = KWindowManager::Exists()
                                                             ? KWindowManager::Instance()->FindDialog<KOrvanDressUpDlg>(
                                                                   KOrvanDressUpDlg::kKind)
                                                             : nullptr;
                                         if (dressUp) dressUp->DressUp(itemId, source, mergeId, nullptr);
                                         return dressUp != nullptr;
                                     },
                                 true);

}  // namespace
