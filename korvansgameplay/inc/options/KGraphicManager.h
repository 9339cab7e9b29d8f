#pragma once
// KGraphicManager: the player's graphic settings: the display mode (windowed
// or full screen, width, height, 16- or 32-bit colour), the brightness and
// the rendering-quality switches, with the full-screen modes the renderer
// offers. It reads section "GRAPHICOPTIONSAVE" of the user option file
// ("../Game/Option.ini"; the graphic options window writes it), checks the
// display mode against the renderer and hands the quality switches to the
// engine and the renderer.
//
// The game window (engine/GameWindow.h) builds the window in the mode and
// with the brightness held here; the program entry calls ApplySettings once
// the window and the renderer exist. The first manager of the game's start
// order; the logout deletes it (Destroy) and registers a new one.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "render/KRenderInterface.h"

class KGraphicManager : public CManagerBase, public KSingleton<KGraphicManager> {
    friend class KSingleton<KGraphicManager>;

public:
    static constexpr const char16_t* kSection = u"GRAPHICOPTIONSAVE";
    static constexpr uint8_t kDefaultBrightness = 140;
    // The default mode, and the sizes RESOLUTION may name (each side).
    static constexpr int32_t kDefaultWidth = 1024;
    static constexpr int32_t kDefaultHeight = 768;
    static constexpr int32_t kMinScreenWidth = 640;
    static constexpr int32_t kMinScreenHeight = 480;
    static constexpr int32_t kMaxScreenSide = 16384;

    // Reads RESOLUTION ("w,h"; 1024 x 768 when missing, and with a WARNING
    // when a side lies outside kMinScreenWidth/Height to kMaxScreenSide),
    // WINDOWMODE (missing:
    // windowed, full screen in region 4), COLORFORMAT (32: 32-bit; any other
    // number 16-bit; missing: 32-bit; copied into the engine) and GAMMA (the
    // brightness, its low 8 bits; 140 when missing), then runs
    // CheckSupportInfo (before the renderer exists it changes nothing). 0.
    int Init() override;
    // Deletes the manager: the next Instance() builds one with the
    // constructor's values.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Refills the supported-mode list from the renderer. Windowed: nothing
    // more. Full screen: the mode index of the stored size, or, when the
    // renderer does not offer it, the first listed mode taken whole (its
    // size and its windowed switch 0, index 0). 0; -1 without a renderer or
    // when it lists no mode.
    int CheckSupportInfo();
    // The same for a colour format (selector 0: 32-bit modes, 1: 16-bit),
    // windowed or not, then refreshes the graphic options window's list
    // when it exists. 0; -1 when the renderer lists no mode.
    int RetainSupportDisplayMode(int32_t colorSelector);
    // Reads the quality switches (a missing key keeps the engine's or the
    // renderer's value; SHADER defaults to whether the renderer runs "Glow";
    // the visible ranges are clamped to 0..1; DYNAMICLIBSIBSUPPORT is 1 or
    // 0; GAMMA again into the brightness) and hands them to the engine and
    // the renderer: the current effect is "Glow" while SHADER is non-zero,
    // else the engine's "NONE", and the engine's m_bEffect is whether it was
    // set. The display mode and the brightness wait for the next window
    // build. 0.
    int ApplySettings();

    // The window's darkening overlay alpha for a brightness in per cent:
    // (100 - brightness) x 2.55, kept within 0..255 (a brightness above 100
    // gives no overlay rather than a wrapped alpha).
    static uint8_t OverlayAlpha(int32_t brightness);
    // The game window's brightness overlay, spawned when there is none yet
    // (ObtainBrightnessOverlay of engine/GameWindow.h, which the window's
    // source sets when the program loads), or null.
    static KBoardTransition* ObtainBrightnessOverlay() {
        return s_pfnObtainBrightnessOverlay ? s_pfnObtainBrightnessOverlay() : nullptr;
    }
    static inline KBoardTransition* (*s_pfnObtainBrightnessOverlay)() = nullptr;

    // ---- members, in order ----
    uint8_t m_byGraphicQuality = 3;
    uint8_t m_byModeIndex = 0;
    uint8_t m_bColor16 = 0;
    uint8_t m_byTextureFilter = 0;
    uint8_t m_bDynamicLight = 1;
    uint8_t m_byShadowType = 1;
    int32_t m_bShader = 0;
    int32_t m_bSpecularLight = 0;
    int32_t m_bEnvironmentObj = 1;
    int32_t m_bOcclusion = 0;
    int32_t m_bWaterEffect = 0;
    int32_t m_bDynamicLibSibSupport = 0;
    int32_t m_bWalkOptimization = 1;
    uint8_t m_byBrightness = kDefaultBrightness;
    int32_t m_bWindowed = 0;
    int32_t m_nWidth = kDefaultWidth;
    int32_t m_nHeight = kDefaultHeight;
    // The renderer's current effect, saved by ReleaseWindow and restored by
    // ConstructWindow.
    KBasicString m_strEffectName;
    KVector<SDisplayMode> m_vecSupportMode;
    // The developer switch that lets the graphic options go below the
    // brightness minimum of 30 (0 at start).
    int32_t m_bLiftGammaLimit = 0;

private:
    KGraphicManager() = default;
    ~KGraphicManager() override = default;
    int TakeListedMode();
};
