// The top panel's answers to the player and the bulletins (base/TopPanelHooks.h).
#include "base/TopPanelHooks.h"
#include "activity/KOrvanTopPanel.h"

namespace {
// The comma expression assigns the five pointers while static objects are initialised, and its
// closing true is only there to give the constant a value. Code that runs in an earlier static
// initialiser does not see these assignments yet.
const bool g_bTopPanelHooksSet =
    (STopPanelHooks::s_pfnSetConcourseButton =
         [](int32_t state) {
             // The panel is looked up on each call, so nothing dangles when it goes; a state sent
             // while there is none is dropped.
             if (KOrvanTopPanel* panel = KOrvanTopPanel::Find()) panel->SetConcourseBtnState(state);
         },
     STopPanelHooks::s_pfnSetBulletinShowTime =
         [](double seconds) {
             if (KOrvanTopPanel* panel = KOrvanTopPanel::Find()) panel->SetBulletinShowTime(seconds);
         },
     STopPanelHooks::s_pfnRefreshResetButton = &KOrvanTopPanel::RefreshResetButton,
     STopPanelHooks::s_pfnSetBulletinNum =
         [](uint32_t value) {
             if (KOrvanTopPanel* panel = KOrvanTopPanel::Find()) panel->SetCurrBulletinNum(value);
         },
     STopPanelHooks::s_pfnSetBulletinData =
         [](const uint8_t* record, size_t size, int32_t repack) {
             if (KOrvanTopPanel* panel = KOrvanTopPanel::Find()) panel->SetCurrBulletinData(record, size, repack);
         },
     true);
}  // namespace
