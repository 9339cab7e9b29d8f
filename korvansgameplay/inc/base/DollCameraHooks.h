#pragma once
// What the dolls of the role page and the fitting room ask of the input
// mapper's doll camera without including the options area: whether the
// debug camera adjusting mode ("!SetCSCameraPos") is on, and the doll
// camera's yaw and pitch it set. The options area sets the hooks when the
// program loads (options/DollCameraHooks_Set.cpp); without them the mode is
// off.
//
// Main thread only.

struct SDollCameraHooks {
    // KOrvansInputMapper::s_bCSCameraMode is set.
    static bool CameraAdjustMode() { return s_pfnCameraAdjustMode && s_pfnCameraAdjustMode(); }
    // KOrvansInputMapper::s_fDollCameraYaw and s_fDollCameraPitch; 0
    // without the hooks.
    static float DollCameraYaw() { return s_pfnDollCameraYaw ? s_pfnDollCameraYaw() : 0.0f; }
    static float DollCameraPitch() { return s_pfnDollCameraPitch ? s_pfnDollCameraPitch() : 0.0f; }

    static inline bool (*s_pfnCameraAdjustMode)() = nullptr;
    static inline float (*s_pfnDollCameraYaw)() = nullptr;
    static inline float (*s_pfnDollCameraPitch)() = nullptr;
};
