// The input mapper's doll camera answers the role page and the fitting
// room (base/DollCameraHooks.h), set when the program loads.
#include "base/DollCameraHooks.h"
#include "options/KOrvansInputMapper.h"

namespace {

const bool g_bDollCameraHooksSet =
    (SDollCameraHooks::s_pfnCameraAdjustMode = [] { return KOrvansInputMapper::s_bCSCameraMode != 0; },
     SDollCameraHooks::s_pfnDollCameraYaw = [] { return KOrvansInputMapper::s_fDollCameraYaw; },
     SDollCameraHooks::s_pfnDollCameraPitch = [] { return KOrvansInputMapper::s_fDollCameraPitch; }, true);

}  // namespace
