/*
 * Shakes the camera for a short time, either by a fixed table of vertical offsets or along a given
 * direction that rises and fades. A PlayShake call records the start time and the kind, replacing
 * a shake in progress, and ShakeViewport, called each frame, works out the offset from the time
 * passed. InitShakeViewport must have supplied the viewport first.
 */
#include "scene/KShakeViewport.h"

#include <cmath>

#include "core/ClassPropertiesRiri.h"
#include "core/FrameTimer.h"
#include "core/KException.h"
#include "scene/KViewport.h"

IMPLEMENT_KRUNTIME_CLASS(KShakeViewport, KObject, 0)

namespace {
struct SShakeTable {
    float step;
    float offsets[7];
};
// Heavy, medium, light.
constexpr SShakeTable kShakeViewportTables[KShakeViewport::kShakeTypeCount] = {
    {0.05f, {-7.0f, 4.0f, -3.5f, 2.0f, -0.5f, 0.25f, -0.0f}},
    {0.035f, {0.0f, 3.4f, -2.6f, 2.2f, -1.4f, 0.8f, 0.0f}},
    {0.02f, {0.0f, 1.7f, -1.3f, 1.1f, -0.7f, 0.4f, 0.0f}},
};
}  // namespace

// The table entries were made with new in InitShakeViewport and belong to this object.
KShakeViewport::~KShakeViewport() noexcept(false) {
    for (SShakeType* type : m_vecpShakeType) delete type;
    m_vecpShakeType.Resize(0);
}

void KShakeViewport::class_PropertiesSetup() {}

void KShakeViewport::Init() {
    m_vSavedLookAt = KVector3{};
    m_vSavedEye = KVector3{};
}

// Copies the constant tables into m_vecpShakeType. It appends, so call it once per object.
void KShakeViewport::InitShakeViewport(KViewport* viewport) {
    K_GUARD_BEGIN
    m_pViewport = viewport;
    for (const SShakeTable& table : kShakeViewportTables) {
        SShakeType* type = new SShakeType;
        type->m_fStepTime = table.step;
        for (float offset : table.offsets) type->m_vecOffset.PushBack(offset);
        m_vecpShakeType.PushBack(type);
    }
    K_GUARD_END(u"KShakeViewport::InitShakeViewport")
}

void KShakeViewport::PlayShake(int32_t type) {
    m_nShakeType = type;
    m_dStartTime = CFrameTimer::Instance()->m_dTotalTime;
    m_bPlaying = 1;
    m_bDirectional = 0;
}

void KShakeViewport::PlayShake(float dx, float dy, float dz, float amplitude, float rise, float fall) {
    m_vDirection = KVector3{dx, dy, dz};
    m_vDirection.Normalize();
    m_fAmplitude = amplitude;
    m_fRiseTime = rise;
    m_fFallTime = fall;
    m_dStartTime = CFrameTimer::Instance()->m_dTotalTime;
    m_bPlaying = 1;
    m_bDirectional = 1;
}

void KShakeViewport::ShakeViewport() {
    K_GUARD_BEGIN
    const double now = CFrameTimer::Instance()->m_dTotalTime;
    if (!m_pViewport) return;
    m_vSavedLookAt = m_pViewport->m_vLookAt;
    m_vSavedEye = m_pViewport->m_Pos;
    if (!m_bPlaying) return;
    double t = now - m_dStartTime;
    if (m_bDirectional) {
        float k;
        if (t <= double(m_fRiseTime)) {
            k = m_fRiseTime > 0.0f ? float(t / double(m_fRiseTime)) : 1.0f;
        } else {
            // At the end the time is set to exactly rise plus fall, so k becomes 0 and the last
            // call takes the offset back to nothing. With rise 0.2 and fall 0.4, a time of 0.4
            // gives k = 0.5.
            if (t >= double(m_fRiseTime) + double(m_fFallTime)) {
                m_bPlaying = 0;
                t = double(m_fRiseTime) + double(m_fFallTime);
            }
            k = m_fFallTime > 0.0f ? 1.0f - float((t - double(m_fRiseTime)) / double(m_fFallTime)) : 0.0f;
        }
        // Game code shakes only the current viewport's camera this way.
        if (KViewport* current = g_pActiveViewport ? g_pActiveViewport : m_pViewport)
            current->SetShakeOffset(m_vDirection * (m_fAmplitude * k));
        return;
    }
    if (m_nShakeType < 0 || m_nShakeType >= m_vecpShakeType.Count()) {
        m_bPlaying = 0;
        return;
    }
    const SShakeType& type = *m_vecpShakeType[m_nShakeType];
    // Picks the table entry by time. For the heavy shake, 0.12 / 0.05 is cut to 2, giving -3.5,
    // and the shake ends after seven steps, at 0.35.
    const double steps = type.m_fStepTime > 0.0f ? std::trunc(t / double(type.m_fStepTime)) : 0.0;
    if (steps >= 0.0 && steps < double(type.m_vecOffset.Count())) {
        const float offset = type.m_vecOffset[int32_t(steps)];
        KVector3 d = m_pViewport->m_vLookAt - m_pViewport->m_Pos;
        d.Normalize();
        // Eye and target get the same offset, so the view shifts without tilting. The viewport's
        // position is not changed, so nothing needs undoing.
        KVector3 look = m_vSavedEye + d * 3.0f;
        look.z += offset;
        KVector3 eye = m_vSavedEye;
        eye.z += offset;
        m_pViewport->m_matView = KLookAtLHMatrix(eye, look, m_pViewport->m_vUp);
        m_pViewport->UpdateViewMatrix();
        return;
    }
    m_bPlaying = 0;
    K_GUARD_END(u"KShakeViewport::ShakeViewport")
}
