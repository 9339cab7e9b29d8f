// The guide window's answer to the team manager (base/TeamPanelHooks.h),
// set when the program loads.
#include "base/TeamPanelHooks.h"
#include "mail/KOrvanGuideWindows.h"

namespace {

const bool g_bGuideRelationHooksSet = (STeamPanelHooks::s_pfnSetGuideRelationFlag =
                                           [](int32_t flag) {
                                               if (KOrvanGuideSystemDlg* guide = KOrvanGuideSystemDlg::Find())
                                                   guide->SetRelationFlag(flag);
                                           },
                                       true);

}  // namespace
