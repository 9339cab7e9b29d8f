#include "particles/KParticle.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"

IMPLEMENT_KRUNTIME_CLASS(KEmitter, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KSpriteEmitter, KEmitter, 1)
IMPLEMENT_KRUNTIME_CLASS(KMeshEmitter, KEmitter, 1)
IMPLEMENT_KRUNTIME_CLASS(KSparkEmitter, KEmitter, 1)
IMPLEMENT_KRUNTIME_CLASS(KBeamEmitter, KEmitter, 1)
IMPLEMENT_KRUNTIME_CLASS(KTrackEmitter, KEmitter, 1)
IMPLEMENT_KRUNTIME_CLASS(KParticle, KResource, 0)
IMPLEMENT_KRUNTIME_CLASS(KParticleColorScale, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KParticleRevolutionScale, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KParticleRotationScale, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KTimeScale, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KSubdivisionScale, KObject, 0)
IMPLEMENT_KRUNTIME_CLASS(KParticleVelocityScale, KObject, 0)

namespace {

template <class T>
void DestroyKeys(KVector<T*>& list) {
    for (T*& key : list) {
        if (key && !key->IsDestroyed()) key->Destroy();
        key = nullptr;
    }
    list.Resize(0);
}

}  // namespace

void KParticleColorScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KParticleColorScale");
    K_PROPERTY(KParticleColorScale, m_fRelativeTime, u"時間 [0~1]", CLASSVAR_FLOAT, u"Clolor");
    K_PROPERTY(KParticleColorScale, m_Color, u"顏色", CLASSVAR_COLOR, u"Clolor");
    K_GUARD_END(u"KParticleColorScale::class_PropertiesSetup")
}

void KParticleRevolutionScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KParticleRevolutionScale");
    K_PROPERTY(KParticleRevolutionScale, m_fRelativeTime, u"時間 [0~1]", CLASSVAR_FLOAT, u"Revolution");
    K_PROPERTY(KParticleRevolutionScale, m_vRelativeRevolution, u"公轉", CLASSVAR_VECTOR3, u"Revolution");
    K_GUARD_END(u"KParticleRevolutionScale::class_PropertiesSetup")
}

void KParticleRotationScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KParticleRotationScale");
    K_PROPERTY(KParticleRotationScale, m_fRelativeTime, u"時間 [0~1]", CLASSVAR_FLOAT, u"Rotation");
    K_PROPERTY(KParticleRotationScale, m_vRelativeSpins, u"每秒旋轉範圍 (0 ~ 1(360 度))", CLASSVAR_VECTORRANGE, u"Rotation");
    K_GUARD_END(u"KParticleRotationScale::class_PropertiesSetup")
}

void KTimeScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KTimeScale");
    K_PROPERTY(KTimeScale, m_fRelativeTime, u"時間 [0~1]", CLASSVAR_FLOAT, u"Size");
    K_PROPERTY(KTimeScale, m_vRelativeSize, u"尺寸", CLASSVAR_VECTOR3, u"Size");
    K_GUARD_END(u"KTimeScale::class_PropertiesSetup")
}

void KSubdivisionScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KSubdivisionScale");
    K_PROPERTY(KSubdivisionScale, m_fSubdivision, u"分割紋理座標", CLASSVAR_FLOAT, u"Texture");
    K_GUARD_END(u"KSubdivisionScale::class_PropertiesSetup")
}

void KParticleVelocityScale::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KParticleVelocityScale");
    K_PROPERTY(KParticleVelocityScale, m_fRelativeTime, u"時間 [0~1]", CLASSVAR_FLOAT, u"Velocity");
    K_PROPERTY(KParticleVelocityScale, m_vRelativeVelocity, u"速度", CLASSVAR_VECTOR3, u"Velocity");
    K_GUARD_END(u"KParticleVelocityScale::class_PropertiesSetup")
}

void KEmitter::Destroy() {
    K_GUARD_BEGIN
    DestroyKeys(m_vecpColorScale);
    DestroyKeys(m_vecpRevolutionScale);
    DestroyKeys(m_vecpRotationScale);
    DestroyKeys(m_vecpSizeScale);
    DestroyKeys(m_vecpVectorScale);
    DestroyKeys(m_vecpSubdivisionScale);
    DestroyKeys(m_vecpVelocityScale);
    KObject::Destroy();
    K_GUARD_END(u"KEmitter::Destroy")
}

void KEmitter::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KEmitter");
    K_GUARD_END(u"KEmitter::class_PropertiesSetup")
}

void KSpriteEmitter::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KSpriteEmitter");
    K_GUARD_END(u"KSpriteEmitter::class_PropertiesSetup")
}

void KMeshEmitter::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KMeshEmitter");
    K_GUARD_END(u"KMeshEmitter::class_PropertiesSetup")
}

void KSparkEmitter::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KSparkEmitter");
    K_GUARD_END(u"KSparkEmitter::class_PropertiesSetup")
}

void KBeamEmitter::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KBeamEmitter");
    K_GUARD_END(u"KBeamEmitter::class_PropertiesSetup")
}

void KTrackEmitter::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KTrackEmitter");
    K_GUARD_END(u"KTrackEmitter::class_PropertiesSetup")
}

void KParticle::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KParticle");
    K_GUARD_END(u"KParticle::class_PropertiesSetup")
}

void KParticle::Destroy() {
    K_GUARD_BEGIN
    for (int32_t i = 0; i < m_vecpParticleEmitters.Count(); ++i) {
        KEmitter* emitter = m_vecpParticleEmitters[i];
        if (emitter && !emitter->IsDestroyed()) emitter->Destroy();
        m_vecpParticleEmitters[i] = nullptr;
    }
    m_vecpParticleEmitters.Resize(0);
    KResource::Destroy();
    K_GUARD_END(u"KParticle::Destroy")
}
