/*
 * Blurs the scene by stacking shifted or scaled translucent copies of it and drawing the result
 * over the viewport. Setup chooses the mode and starts the clock, Tick runs it down and clears
 * m_bActive at zero, and Render turns the remaining time into spread and opacity. Render copies
 * the scene into a temporary texture, AccumulatePasses builds the blur from it in m_pBlurTexture,
 * and that texture is then drawn back. The camera mode also carries the last camera position from
 * frame to frame.
 */
#include "render/KBlurTransition.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "render/KRenderInterface.h"
#include "resources/KTexture.h"
#include "scene/KViewport.h"

namespace {
constexpr const char16_t* kKBlurTransitionSource = u"Src\\KBlurTransition";
constexpr uint32_t kAlphaRefFromTexture = 0xFFFFFFFFu;
constexpr int kPassCount = 6;

const KViewport* ActiveCamera(const KViewport* viewport) { return g_pActiveViewport ? g_pActiveViewport : viewport; }

// The comparison is exact, so the smallest camera movement counts as motion.
bool SamePosition(const KVector3& a, const KVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

IMPLEMENT_KRUNTIME_CLASS(KBlurTransition, KTransition, 0)

void KBlurTransition::class_PropertiesSetup() {}

void KBlurTransition::Destroy() {
    K_GUARD_BEGIN
    if (m_pBlurTexture && !m_pBlurTexture->IsDestroyed()) m_pBlurTexture->Destroy();
    m_pBlurTexture = nullptr;
    KTransition::Destroy();
    K_GUARD_END(u"KBlurTransition::Destroy")
}

void KBlurTransition::Setup(int32_t mode, float duration) {
    m_nBlurMode = mode;
    // A negative duration becomes zero, and the first Tick then ends the transition.
    m_fDuration = duration > 0.0f ? duration : 0.0f;
    m_fRemainTime = m_fDuration;
    // The first rendered frame measures its motion from this position.
    if (mode == BLUR_CAMERA_MOTION && g_pActiveViewport) m_vLastCameraPos = g_pActiveViewport->m_Pos;
    m_bActive = 1;
}

void KBlurTransition::Tick(double dt) {
    K_GUARD_BEGIN
    if (m_fRemainTime > 0.0f) {
        m_fRemainTime = float(m_fRemainTime - dt);
        // Clamping to exactly zero lets the equality test below work. With 0.01 left and a step of
        // 0.016 the transition ends in this same call.
        if (m_fRemainTime < 0.0f) m_fRemainTime = 0.0f;
    }
    if (m_fRemainTime == 0.0f) m_bActive = 0;
    K_GUARD_END(u"KBlurTransition::Tick")
}

// Returns false when the camera has not moved, and Render then draws no blur for that frame. That
// exit comes before the render target is switched, so there is nothing to restore.
bool KBlurTransition::AccumulatePasses(KViewport* viewport, KRenderTexture* frame) {
    KRenderInterface* renderer = g_KRenderInterface;
    const float W = float(viewport->GetWidth());
    const float H = float(viewport->GetHeight());
    // ratio falls from 1 to 0 over the transition while k rises from 0 to 1. A zero duration gives
    // 0 instead of a division by zero.
    const float ratio = m_fDuration > 0.0f ? m_fRemainTime / m_fDuration : 0.0f;
    const float k = 1.0f - ratio;

    KVector3 motion;
    if (m_nBlurMode == BLUR_CAMERA_MOTION) {
        const KViewport* camera = ActiveCamera(viewport);
        if (SamePosition(m_vLastCameraPos, camera->m_Pos)) return false;
        // Seen from the current view, the old position lies opposite to the travel, so negating it
        // gives the direction of movement. An unmoved camera would give a zero vector with no
        // direction to normalise, hence the test above.
        camera->m_matView.TransformPoint(m_vLastCameraPos, motion);
        motion.x = -motion.x;
        motion.y = -motion.y;
        motion.z = -motion.z;
        motion.Normalize();
        m_vLastCameraPos = camera->m_Pos;
    }

    const KColor black(255, 0, 0, 0);
    const KColor white(255, 255, 255, 255);
    const KColor pass(64, 255, 255, 255);
    m_pBlurTexture->SetRenderTarget(0, 0);
    renderer->Clear(viewport->GetWindowRecord(), 0, 1, 0, &black, 1.0f);
    renderer->DrawTile(static_cast<KTexture*>(frame), 0.0f, 0.0f, 0.0f, 0.0f, W, H, 1.0f, 1.0f, 0, &white, 1, 0, 0);
    // An opaque copy lies underneath, and six copies at alpha 64 follow. Offsets are multiples of
    // n, so the copy with n = 0 is undisplaced and comes last, on top.
    for (int n = kPassCount - 1; n >= 0; --n) {
        float x = 0.0f, y = 0.0f, sw = W, sh = H, sx = 1.0f, sy = 1.0f;
        switch (m_nBlurMode) {
        case BLUR_ZOOM_GROW: {
            // The spread grows with time. Halfway, with W = 800 and n = 5, d is 60, the copy
            // starts at -60 and is scaled by 920 / 800 = 1.15, which keeps it centred.
            const float d = float(n) * 24.0f * k;
            x = y = -d;
            sx = (W + 2.0f * d) / W;
            sy = (H + 2.0f * d) / H;
            break;
        }
        case BLUR_ZOOM_SHRINK: {
            // The spread is widest at the start, 40 pixels for n = 5, and closes to nothing at the
            // end.
            const float d = float(n) * 8.0f * ratio;
            x = y = -d;
            sx = (W + 2.0f * d) / W;
            sy = (H + 2.0f * d) / H;
            break;
        }
        case BLUR_ZOOM_OFFSET: {
            // With a centre of 0 and m_fZoom of 1 this is a centred growth; halfway, n = 5 gives s
            // = 40 and x = -40. The centre values push the copies to one side.
            const float s = float(n) * 16.0f * k;
            const float z = m_fZoom * 2.0f * s;
            x = float(n) * (-24.0f * m_fCenterX - 16.0f) * k;
            y = float(n) * (-24.0f * m_fCenterY - 16.0f) * k;
            sw = W + 2.0f * s;
            sh = H + 2.0f * s;
            sx = (W + z) / W;
            sy = (H + z) / H;
            break;
        }
        default: {
            // The y part of the motion changes the size, while x and z shift the copy. Pure x
            // motion of 1 moves the copy for n = 5 by -20 pixels.
            const float g = float(n) * 8.0f * motion.y;
            x = -4.0f * float(n) * motion.x;
            y = 4.0f * float(n) * motion.z;
            sw = W - g;
            sh = H - g;
            sx = 1.0f - g / W;
            sy = 1.0f - g / H;
            break;
        }
        }
        renderer->DrawTile(static_cast<KTexture*>(frame), 0.0f, 0.0f, x, y, sw, sh, sx, sy, 0, &pass, 0, 0, 1);
    }
    // Must pair with SetRenderTarget above, or later drawing would still go into the blur texture.
    m_pBlurTexture->RestoreRenderTarget(0, 0);
    return true;
}

int KBlurTransition::Render(KViewport* viewport) {
    K_GUARD_BEGIN
    if (!g_KRenderInterface || !viewport || viewport->GetWidth() <= 0 || viewport->GetHeight() <= 0) return -1;
    KRenderInterface* renderer = g_KRenderInterface;
    const int32_t W = viewport->GetWidth();
    const int32_t H = viewport->GetHeight();

    // The texture is kept between frames and rebuilt when the viewport size changes.
    if (!m_pBlurTexture || m_pBlurTexture->m_nWidth != W || m_pBlurTexture->m_nHeight != H) {
        if (m_pBlurTexture && !m_pBlurTexture->IsDestroyed()) m_pBlurTexture->Destroy();
        m_pBlurTexture = static_cast<KRenderTexture*>(KObject::CreateObject(KRUNTIME_CLASS(KRenderTexture)));
        if (!m_pBlurTexture) return -1;
        m_pBlurTexture->Initial(W, H);
        m_pBlurTexture->m_nAlphaRef = 0;
        m_pBlurTexture->m_nBlendingType = KTexture::STATE_OP_ALPHABLENDING;
        if (m_nBlurMode == BLUR_CAMERA_MOTION) renderer->CopySceneToRenderTexture(m_pBlurTexture);
    }

    KRenderTexture* frame = renderer->GetTmpRenderTexture(0);
    if (!frame) K_FATAL_ASSERT(kKBlurTransitionSource, 85, u"KBlurTransition::Render error!");
    // The copy must be taken before the passes, which read it as their source.
    renderer->CopySceneToRenderTexture(frame);

    const float ratio = m_fDuration > 0.0f ? m_fRemainTime / m_fDuration : 0.0f;
    int32_t alpha = 192;
    if (m_nBlurMode >= BLUR_ZOOM_GROW && m_nBlurMode <= BLUR_CAMERA_MOTION) {
        if (!AccumulatePasses(viewport, frame)) return -1;
        // The blur fades out with the remaining time: half of it gives alpha 96. Modes outside the
        // range keep 192.
        alpha = int32_t(ratio * 192.0f);
    }
    const KColor color(uint8_t(alpha), 255, 255, 255);
    renderer->DrawTile(static_cast<KTexture*>(m_pBlurTexture), 0.0f, 0.0f, 0.0f, 0.0f, float(W), float(H), 1.0f, 1.0f,
                       0, &color, 1, kAlphaRefFromTexture, 0);
    return -1;
    K_GUARD_END(u"KBlurTransition::Render")
}
