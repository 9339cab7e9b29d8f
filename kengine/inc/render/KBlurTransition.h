#pragma once
// KBlurTransition: a blur of the whole frame, drawn by accumulating six
// shifted or scaled copies of the frame in a render texture and laying the
// result over the frame with an alpha that follows the remaining time.
//
// Modes: 0 zoom blur that grows as the time runs, 1 zoom blur that shrinks,
// 2 zoom blur around an offset point (m_fCenterX, m_fCenterY, m_fZoom), 3 blur
// along the camera's movement since the previous frame.
//
//     KBlurTransition* blur = static_cast<KBlurTransition*>(
//         CTransitionManager::Instance()->SpawnTransition(TRANSITION_BLUR, 0, 1));
//     blur->Setup(KBlurTransition::BLUR_ZOOM_GROW, 0.5f);
//
// Main thread only.
#include <cstdint>

#include "core/KMath.h"
#include "render/TransitionManager.h"

class KRenderTexture;

class KBlurTransition : public KTransition {
    DECLARE_KRUNTIME_CLASS(KBlurTransition)
public:
    enum EBlurMode : int32_t {
        BLUR_ZOOM_GROW = 0,
        BLUR_ZOOM_SHRINK = 1,
        BLUR_ZOOM_OFFSET = 2,
        BLUR_CAMERA_MOTION = 3,
    };

    KBlurTransition() = default;
    ~KBlurTransition() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    void Destroy() override;
    void Tick(double dt) override;
    // Draws the blur; always -1 (nothing is drawn in mode 3 while the camera
    // has not moved since the previous frame).
    int Render(KViewport* viewport) override;
    int GetTransitionKind() override { return TRANSITION_BLUR; }

    // Starts the blur: mode, duration in seconds. The mode's own parameters
    // keep their values (centre 0, 0 and zoom 1 until set); in mode 3 the
    // active camera's position becomes the starting point.
    void Setup(int32_t mode, float duration);

    // Neutral values until the creator sets them.
    int32_t m_nBlurMode = BLUR_ZOOM_GROW;
    float m_fDuration = 0.0f;
    float m_fRemainTime = 0.0f;
    KRenderTexture* m_pBlurTexture = nullptr;  // owned, viewport-sized
    float m_fCenterX = 0.0f;
    float m_fCenterY = 0.0f;
    float m_fZoom = 1.0f;
    KVector3 m_vLastCameraPos;

private:
    // Draws the passes of the mode into the accumulation texture; false in
    // mode 3 when the camera has not moved.
    bool AccumulatePasses(KViewport* viewport, KRenderTexture* frame);
};
