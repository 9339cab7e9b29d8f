#pragma once
// KShakeViewport: shakes a viewport's camera for a moment: a vertical bob
// of the view along one of three offset tables, or a push of the chase
// target along a direction that rises and falls linearly. Time comes from
// the frame timer.
//
// Main thread only.
#include <cstdint>

#include "core/KMath.h"
#include "core/KObject.h"
#include "core/KVector.h"

class KViewport;

struct SShakeType {
    float m_fStepTime = 0.0f;    // seconds per offset
    KVector<float> m_vecOffset;  // vertical displacement per step
};

class KShakeViewport : public KObject {
    DECLARE_KRUNTIME_CLASS(KShakeViewport)
public:
    static constexpr int kShakeTypeCount = 3;

    KShakeViewport() = default;
    ~KShakeViewport() noexcept(false) override;

    void class_PropertiesSetup() override;
    // Zeroes the saved look-at point and eye.
    void Init() override;

    // Stores the viewport and builds the three shake tables (heavy, medium, light).
    void InitShakeViewport(KViewport* viewport);
    // A table shake (0, 1 or 2; other values play nothing).
    void PlayShake(int32_t type);
    // A directional shake: the offset rises to amplitude over `rise` seconds
    // and falls back to zero over `fall`.
    void PlayShake(float dx, float dy, float dz, float amplitude, float rise, float fall);
    // The per-frame step, run first in the frame's 3-D pass.
    void ShakeViewport();

    int32_t m_bPlaying = 0;
    double m_dStartTime = 0.0;
    KVector3 m_vSavedLookAt;
    KVector3 m_vSavedEye;
    KViewport* m_pViewport = nullptr;  // not owned
    int32_t m_nShakeType = 0;
    KVector<SShakeType*> m_vecpShakeType;
    int32_t m_bDirectional = 0;
    KVector3 m_vDirection;
    float m_fAmplitude = 0.0f;
    float m_fRiseTime = 0.0f;
    float m_fFallTime = 0.0f;
};
