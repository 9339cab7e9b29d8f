#include "actors/KActor.h"

#include <utility>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KActor, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KTriggerActorData, KObject, 0)

void KTriggerActorData::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KTriggerActorData");
    K_GUARD_END(u"KTriggerActorData::class_PropertiesSetup")
}

void KActor::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KActor");
    K_GUARD_END(u"KActor::class_PropertiesSetup")
}

void KActor::Destroy() {
    K_GUARD_BEGIN
    for (KTriggerActorData* data : m_vecpTriggerActorData)
        if (data && !data->IsDestroyed()) data->Destroy();
    m_vecpTriggerActorData.Resize(0);
    KObject::Destroy();
    K_GUARD_END(u"KActor::Destroy")
}

void KActor::SetPosition(const KVector3& position) {
    m_Pos = position;
    UpdateBounds();
}

void KActor::SetupCollectionData(float radius, float height) {
    const float rx = radius * m_vScaleSize.x, ry = radius * m_vScaleSize.y, h = height * m_vScaleSize.z;
    m_CollisionBox.half = KVector3{rx, ry, h * 0.5f};
    m_vBoxOffset = KVector3{0.0f, 0.0f, h * 0.5f};
    m_fBoundRadius = KVector3{rx, ry, h * 0.5f}.Length();
    UpdateBounds();
}

void KActor::UpdateBounds() {
    m_CollisionBox.centre = m_Pos + m_vBoxOffset;
    m_vWorldCentre = m_CollisionBox.centre;
    m_aRect2D[0] = m_CollisionBox.centre.x;
    m_aRect2D[1] = m_CollisionBox.centre.y;
    m_aRect2D[2] = m_CollisionBox.half.x;
    m_aRect2D[3] = m_CollisionBox.half.y;
}

void KActor::SetBlendColorInTime(uint32_t color, float seconds, int32_t force) {
    // The timed blend comes with actor rendering; the colour is taken at once.
    (void)seconds;
    (void)force;
    m_BlendColor = color;
}

int KActor::CheckIntersect(const KVector3& origin, const KVector3& direction, float& outDistance, KVector3& outPoint,
                           float maxDistance, int32_t, KVector3& outNormal) {
    // Slabs of the axis-aligned box (the base box is never rotated).
    const KVector3& c = m_CollisionBox.centre;
    const KVector3& h = m_CollisionBox.half;
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {c.x - h.x, c.y - h.y, c.z - h.z}, hi[3] = {c.x + h.x, c.y + h.y, c.z + h.z};
    float tNear = 0.0f, tFar = maxDistance;
    for (int k = 0; k < 3; ++k) {
        if (d[k] == 0.0f) {
            if (o[k] < lo[k] || o[k] > hi[k]) return 0;
            continue;
        }
        float t0 = (lo[k] - o[k]) / d[k], t1 = (hi[k] - o[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tNear) tNear = t0;
        if (t1 < tFar) tFar = t1;
        if (tNear > tFar) return 0;
    }
    outDistance = tNear;
    outPoint = origin + direction * tNear;
    outNormal = KVector3{0.0f, 0.0f, 1.0f};
    return 1;
}
