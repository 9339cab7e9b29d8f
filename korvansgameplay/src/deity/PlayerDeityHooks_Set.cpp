// The deity windows' answer to the player's area (base/PlayerDeityHooks.h),
// set when the program loads.
#include "base/PlayerDeityHooks.h"
#include "deity/KOrvanGuardKeyDlg.h"

namespace {

const bool g_bPlayerDeityHooksSet = (SPlayerDeityHooks::s_pfnRefreshGuardKeyPanel =
                                         [] {
                                             if (KOrvanGuardKeyDlg* panel = KOrvanGuardKeyDlg::Find())
                                                 panel->UpdateGuardKeyUI();
                                         },
                                     true);

}  // namespace
