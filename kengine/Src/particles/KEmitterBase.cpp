#include "particles/KEmitterBase.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "resources/KMaterial.h"
#include "particles/KParticle.h"

IMPLEMENT_KRUNTIME_CLASS(KEmitterBase, KResource, 0)

void KEmitterBase::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KEmitterBase");
    K_GUARD_END(u"KEmitterBase::class_PropertiesSetup")
}

void KEmitterBase::Init() {
    K_GUARD_BEGIN
    KResource::Init();
    m_pMaterialProp = CreateMaterialProperity();
    K_GUARD_END(u"KEmitterBase::Init")
}

void KEmitterBase::Destroy() {
    K_GUARD_BEGIN
    DestroyMaterialProperity(m_pMaterialProp);
    KResource::Destroy();
    K_GUARD_END(u"KEmitterBase::Destroy")
}

int KEmitterBase::FillVertexBuffer(void*, void*) { return 0; }
int KEmitterBase::FillIndexBuffer(void*, void*) { return 0; }

// ---- the drawing procedures -----------------------------------------------------------

IMPLEMENT_KRUNTIME_CLASS(KSpriteEmitterProc, KEmitterBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KSparkEmitterProc, KEmitterBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KBeamEmitterProc, KEmitterBase, 0)
IMPLEMENT_KRUNTIME_CLASS(KTrackEmitterProc, KEmitterBase, 0)

void KSpriteEmitterProc::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KSpriteEmitterProc");
    K_GUARD_END(u"KSpriteEmitterProc::class_PropertiesSetup")
}

int32_t KSpriteEmitterProc::GetQuadsPerParticle() const {
    if (m_pSpriteEmitter && m_pSpriteEmitter->m_bShowAssignUVBlock) return m_strUBlock.Length();
    return 1;
}

void KSparkEmitterProc::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KSparkEmitterProc");
    K_GUARD_END(u"KSparkEmitterProc::class_PropertiesSetup")
}

void KBeamEmitterProc::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KBeamEmitterProc");
    K_GUARD_END(u"KBeamEmitterProc::class_PropertiesSetup")
}

void KTrackEmitterProc::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KTrackEmitterProc");
    K_GUARD_END(u"KTrackEmitterProc::class_PropertiesSetup")
}
