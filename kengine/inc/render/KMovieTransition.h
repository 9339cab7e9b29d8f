#pragma once
// KMovieTransition: the letterbox bars of cut scenes. A black bar slides in
// at the top and at the bottom of the screen while the windows fade out
// (MovieIn), and slides out again while they fade back in (MovieOut). Each
// slide ends with the end callback.
//
// Main thread only.
#include <cstdint>

#include "render/TransitionManager.h"

class KMovieTransition : public KTransition {
    DECLARE_KRUNTIME_CLASS(KMovieTransition)
public:
    enum EDirection : int32_t { MOVIE_IN = 0, MOVIE_OUT = 1 };
    // The top bar's full height, as a fraction of the viewport height.
    static constexpr float kTopBarMax = 0.1f;

    KMovieTransition() = default;
    ~KMovieTransition() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    void Tick(double dt) override;
    int Render(KViewport* viewport) override;
    int GetTransitionKind() override { return TRANSITION_MOVIE; }

    // The bars come in / go out over time seconds (a negative time is fatal).
    void MovieIn(float time, int32_t autoDestroy);
    void MovieOut(float time, int32_t autoDestroy);

    int32_t m_nDirection = MOVIE_IN;  // neutral until MovieIn or MovieOut sets it
    uint8_t m_byAlpha = 0;
    float m_fTopBar = 0.0f;           // heights as fractions of the viewport height
    float m_fBottomBar = 0.0f;
    float m_fBottomBarMax = 0.1f;
    int32_t m_bFadeWindows = 1;
    uint8_t m_byWindowFade = 255;
    float m_fDuration = 0.0f;
    float m_fRemainTime = 0.0f;

private:
    void Start(float time, int32_t autoDestroy, int32_t direction);
};
