// The state window's answers to the team and raid managers
// (base/TeamPanelHooks.h), set when the program loads.
#include "base/TeamPanelHooks.h"
#include "hud/KOrvanStateDlg.h"
#include "ui/KWindowManager.h"

namespace {

// Looks the window up afresh on each call, so no pointer is kept here that could outlive the
// window. The result is null while there is no window manager or no such dialog, and each hook
// below then does nothing.
KOrvanStateDlg* TeamPanelStateWindow() {
    if (!KWindowManager::Exists()) return nullptr;
    return KWindowManager::Instance()->FindDialog<KOrvanStateDlg>(KOrvanStateDlg::kKind);
}

// One expression joined by comma operators: the assignments run left to right while this constant
// is initialised, and the closing true becomes its value. The constant exists only to trigger that
// run at load time. The lambdas capture nothing, which a plain function pointer requires.
const bool g_bTeamPanelHooksSet = (STeamPanelHooks::s_pfnRefreshStateMenu =
                                       [] {
                                           if (KOrvanStateDlg* state = TeamPanelStateWindow()) state->UpdateMenuData(1);
                                       },
                                   STeamPanelHooks::s_pfnSetStatePickupType =
                                       [](int32_t type) {
                                           if (KOrvanStateDlg* state = TeamPanelStateWindow()) state->SetPickupType(type);
                                       },
                                   STeamPanelHooks::s_pfnSetStateAllocateType =
                                       [](int32_t type) {
                                           if (KOrvanStateDlg* state = TeamPanelStateWindow()) state->SetAllocateType(type);
                                       },
                                   STeamPanelHooks::s_pfnRefreshGuideButton =
                                       [] {
                                           if (KOrvanStateDlg* state = TeamPanelStateWindow())
                                               state->RefreshGuideBtnState();
                                       },
                                   true);

}  // namespace
