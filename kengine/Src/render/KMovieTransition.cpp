/*
 * Draws two bars, at the top and bottom of a viewport, that grow or shrink over a given time while
 * their alpha follows. MovieIn and MovieOut set the countdown through Start, Tick turns the time
 * left into one alpha and two heights, and Render draws what Tick last stored. The heights are
 * fractions of the viewport's height.
 */
#include "render/KMovieTransition.h"

#include "core/ClassPropertiesRiri.h"
#include "resources/CommonResource.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "render/KRenderInterface.h"
#include "render/ScreenFace.h"
#include "scene/KViewport.h"

namespace {
constexpr const char16_t* kKMovieTransitionSource = u"Src\\KMovieTransition";
// An alpha reference above 255 takes alpha test, reference and blend mode
// from the picture.
constexpr uint32_t kAlphaRefFromTexture = 0xFFFFFFFFu;
}  // namespace

IMPLEMENT_KRUNTIME_CLASS(KMovieTransition, KTransition, 0)

void KMovieTransition::class_PropertiesSetup() {}

void KMovieTransition::Start(float time, int32_t autoDestroy, int32_t direction) {
    m_fRemainTime = time;
    m_fDuration = time;
    m_bAutoDestroy = autoDestroy;
    m_nDirection = direction;
    m_bActive = 1;
}

void KMovieTransition::MovieIn(float time, int32_t autoDestroy) {
    K_GUARD_BEGIN
    if (time < 0.0f) K_FATAL_ASSERT(kKMovieTransitionSource, 100, u"KMovieTransition::ShowIn error!");
    if (m_bFadeWindows) ScreenFadeWindows(false, time, m_byWindowFade);
    Start(time, autoDestroy, MOVIE_IN);
    K_GUARD_END(u"KMovieTransition::MovieIn")
}

void KMovieTransition::MovieOut(float time, int32_t autoDestroy) {
    K_GUARD_BEGIN
    if (time < 0.0f) K_FATAL_ASSERT(kKMovieTransitionSource, 117, u"KMovieTransition::ShowOut error!");
    if (m_bFadeWindows) ScreenFadeWindows(true, time, m_byWindowFade);
    Start(time, autoDestroy, MOVIE_OUT);
    K_GUARD_END(u"KMovieTransition::MovieOut")
}

// The end is reported one tick late: the tick that reaches zero still stores the final values, and
// the next one clears m_bActive and calls EndCallBack. The flag is cleared first, so a transition
// started from the callback stays active.
void KMovieTransition::Tick(double dt) {
    K_GUARD_BEGIN
    if (m_fRemainTime == 0.0f && m_bActive) {
        m_bActive = 0;
        EndCallBack();
    }
    if (!(m_fRemainTime > 0.0f)) return;
    m_fRemainTime = float(m_fRemainTime - dt);
    if (m_fRemainTime < 0.0f) m_fRemainTime = 0.0f;
    float t = m_fDuration > 0.0f ? m_fRemainTime / m_fDuration : 0.0f;
    if (m_nDirection == MOVIE_IN)
        t = 1.0f - t;
    else if (m_nDirection != MOVIE_OUT)
        return;
    // Moving in with duration 2 and 1.5 left, t is 1 - 0.75 = 0.25: alpha 63 and bars at a quarter
    // of their maximum.
    m_byAlpha = uint8_t(int32_t(t * 255.0f));
    m_fTopBar = t * kTopBarMax;
    m_fBottomBar = t * m_fBottomBarMax;
    K_GUARD_END(u"KMovieTransition::Tick")
}

int KMovieTransition::Render(KViewport* viewport) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface || !viewport || !CCommonResource::s_pTransitionMaterial) return -1;
    const KBasicString picture = CCommonResource::s_pTransitionMaterial->GetFullName();
    const float width = float(viewport->GetWidth());
    const float height = float(viewport->GetHeight());
    const KColor color(m_byAlpha, 255, 255, 255);
    // The source is a single texel, so the scales are the bar's size in pixels.
    g_KRenderInterface->DrawTile(picture, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, width, m_fTopBar * height, 0, &color, 1,
                                 kAlphaRefFromTexture, 0);
    g_KRenderInterface->DrawTile(picture, 0.0f, 0.0f, 0.0f, height * (1.0f - m_fBottomBar), 1.0f, 1.0f, width,
                                 m_fBottomBar * height, 0, &color, 1, kAlphaRefFromTexture, 0);
    return -1;
    K_GUARD_END(u"KMovieTransition::Render")
}
