/*
 * Shows one centred line of text that keeps blinking until it is replaced or emptied. Setting the
 * line fixes its position and restarts the blink period; each tick then moves a small state
 * machine between fading out and fading back in. Drawing turns that state and its timer into a
 * factor from 0 to 1 and scales the window's alpha by it. An empty line is the off state, in which
 * neither ticking nor drawing does anything with it.
 */
#include "tutorial/KOrvanTutorialCenterInfoDlg.h"

#include <algorithm>

#include "core/KException.h"
#include "render/KRenderInterface.h"

IMPLEMENT_KRUNTIME_CLASS(KOrvanTutorialCenterInfoDlg, KOrvanCenterInfoDlg, 0)

void KOrvanTutorialCenterInfoDlg::class_PropertiesSetup() {}

// Drops the lowest byte of the word, since alpha comes from the caller. The bytes above it follow
// in rising order: 0x11223300 gives 0x33, 0x22, 0x11 after the alpha.
KColor KOrvanTutorialCenterInfoDlg::ToColor(uint32_t word, uint8_t alpha) {
    K_GUARD_BEGIN
    return KColor{alpha, uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    K_GUARD_END(u"KOrvanTutorialCenterInfoDlg::ToColor")
}

void KOrvanTutorialCenterInfoDlg::ShowCenterKeepInfo(const KBasicString& text) {
    K_GUARD_BEGIN
    if (text.IsEmpty()) {
        // At once: the game window would fade the line out.
        m_strKeepInfo.Empty();
        return;
    }
    m_fBlinkTimer = kBlinkPeriod;
    KOrvanCenterInfoDlg::ShowCenterKeepInfo(text);
    int32_t sw = 0, sh = 0;
    GetScreenSize(sw, sh);
    const float width = g_KRenderInterface ? g_KRenderInterface->CalcTextWidth(m_strKeepInfo.c_str(), kTutorialFontSize, 0)
                                           : 0.0f;
    m_nKeepX = int32_t((float(sw) - width) / 2.0f);
    m_nKeepY = int32_t(double(sh) * 0.4);
    K_GUARD_END(u"KOrvanTutorialCenterInfoDlg::ShowCenterKeepInfo")
}

void KOrvanTutorialCenterInfoDlg::TickWindow(KViewport*, double elapsed) {
    K_GUARD_BEGIN
    if (m_strKeepInfo.IsEmpty()) return;
    const float dt = float(elapsed);
    m_fKeepTimer += dt;
    const float left = m_fBlinkTimer - dt;
    if (left > 0.0f) {
        m_fBlinkTimer = left;
        // Once the time left falls to kBackBefore, the fade-out turns into a fade-in. The state
        // test makes this happen once per period; otherwise the fade timer would be reset on every
        // tick.
        if (left <= kBackBefore && m_byKeepState == 2) {
            m_byKeepState = 0;
            m_fKeepTimer = 0.0f;
        }
        return;
    }
    m_byKeepState = 2;
    // Carries the overshoot into the next period so the blink keeps its pace: with 0.1 left and a
    // tick of 0.3, the new timer is kBlinkPeriod - 0.2.
    m_fBlinkTimer = m_fBlinkTimer + kBlinkPeriod - dt;
    m_fKeepTimer = 0.0f;
    K_GUARD_END(u"KOrvanTutorialCenterInfoDlg::TickWindow")
}

float KOrvanTutorialCenterInfoDlg::KeepFactor() const {
    K_GUARD_BEGIN
    if (m_strKeepInfo.IsEmpty()) return 0.0f;
    // State 0 climbs to 1 over kFadeIn and then holds, state 2 falls to 0 over kFadeOut and then
    // holds; the clamps keep the later alpha cast in range.
    switch (m_byKeepState) {
    case 0: return std::min(1.0f, m_fKeepTimer / kFadeIn);
    case 2: return std::max(0.0f, 1.0f - m_fKeepTimer / kFadeOut);
    default: return 1.0f;
    }
    K_GUARD_END(u"KOrvanTutorialCenterInfoDlg::KeepFactor")
}

void KOrvanTutorialCenterInfoDlg::RenderWindow(const KPoint&, int32_t) {
    K_GUARD_BEGIN
    m_bNeedCalculateAlpha = 1;
    if (m_bHidden || m_strKeepInfo.IsEmpty()) return;
    KRenderInterface* renderer = g_KRenderInterface;
    if (!renderer) return;
    // The fade multiplies the window's own alpha: a factor of 0.5 at level 255 gives 127.
    const uint8_t alpha = uint8_t(KeepFactor() * float(GetAlphaLevel(0)));
    const KColor colour = ToColor(m_dwTextColor, alpha);
    renderer->DrawText(m_nKeepX, m_nKeepY, m_strKeepInfo.c_str(), &colour, int32_t(0), 1, kTutorialFontSize);
    K_GUARD_END(u"KOrvanTutorialCenterInfoDlg::RenderWindow")
}
