// The zone map's show switches (base/ZoneMapHooks.h): the interface option
// window's SetMapShow and whether that window exists, set when the program
// loads.
#include "base/ZoneMapHooks.h"

#include "options/KOrvanUIOptionDlg.h"
#include "ui/KWindowManager.h"

namespace {

const bool g_bZoneMapOptionHooksSet =
    (SZoneMapHooks::s_pfnOptionDialog = []() -> int { return KOrvanUIOptionDlg::Find() ? 1 : 0; },
     SZoneMapHooks::s_pfnSetMapShow =
         [](int32_t kind, int32_t on) {
             if (KOrvanUIOptionDlg* options = KOrvanUIOptionDlg::Find()) options->SetMapShow(kind, on);
         },
     true);

}  // namespace
