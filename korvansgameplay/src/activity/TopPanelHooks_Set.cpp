// The top panel's answers to the player (base/TopPanelHooks.h).
#include "base/TopPanelHooks.h"
#include "activity/KOrvanTopPanel.h"

namespace {
const bool g_bTopPanelHooksSet =
    (STopPanelHooks::s_pfnSetConcourseButton =
         [](int32_t state) {
             if (KOrvanTopPanel* panel = KOrvanTopPanel::Find()) panel->SetConcourseBtnState(state);
         },
     STopPanelHooks::s_pfnSetBulletinShowTime =
         [](double seconds) {
             if (KOrvanTopPanel* panel = KOrvanTopPanel::Find()) panel->SetBulletinShowTime(seconds);
         },
     STopPanelHooks::s_pfnRefreshResetButton = &KOrvanTopPanel::RefreshResetButton, true);
}  // namespace
