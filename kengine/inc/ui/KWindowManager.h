#pragma once
// KWindowManager: the owner of the UI toolkit's windows, layers and tips,
// and CTipManager, the manager of the tip texts.
//
// What exists so far is what the engine and the screen transitions use of
// them: the 20 layer slots with each layer's last render time (read by the
// debug overlay), the two tip dialogs' shown state (hidden before every
// screen change), the UI fade state (set by the movie transition) and the
// shutdown. Layout loading, input routing and drawing come with the toolkit.
//
// Main thread only.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"

class KWindowBase;

class KWindowManager : public KSingleton<KWindowManager> {
    friend class KSingleton<KWindowManager>;

public:
    static constexpr int kLayerCount = 20;
    static constexpr int kTipKindCount = 2;

    // UI fade modes.
    enum EUIFade : int32_t {
        UIFADE_NONE = 0,
        UIFADE_IN = 1,    // the windows fade in
        UIFADE_OUT = 2,   // the windows fade out
        UIFADE_DONE = 3,  // faded out
    };

    // Destroys the windows and layers; the object stays (the engine's
    // shutdown calls it once).
    void Destroy();
    // Hides both tip dialogs (kinds 0 and 1) when they are shown.
    void HideTip();
    // Stores a fade: mode (EUIFade), duration in seconds and a flag byte.
    // The window manager's tick moves the UI alpha toward the target.
    void StartUIFade(int32_t mode, float duration, uint8_t flag);

    // Layer slots: a window or null, and the layer's last render time (s).
    KWindowBase* m_apLayer[kLayerCount] = {};
    double m_adLayerRenderTime[kLayerCount] = {};

    // The tip dialogs' shown state, by tip kind.
    int32_t m_abTipShown[kTipKindCount] = {};

    // Fade state.
    int32_t m_nUIFadeMode = UIFADE_NONE;
    float m_fUIFadeRemain = 0.0f;
    float m_fUIFadeTotal = 0.0f;
    uint8_t m_byUIFadeFlag = 0;
    uint8_t m_byUIAlpha = 255;

private:
    KWindowManager() = default;
    ~KWindowManager() = default;
    KWindowManager(const KWindowManager&) = delete;
    KWindowManager& operator=(const KWindowManager&) = delete;
};

// The tip manager: registered by the engine's start-up without a tick.
class CTipManager : public CManagerBase, public KSingleton<CTipManager> {
    friend class KSingleton<CTipManager>;

public:
    void Tick(double, int32_t) override {}

private:
    CTipManager() = default;
    ~CTipManager() override = default;
};
