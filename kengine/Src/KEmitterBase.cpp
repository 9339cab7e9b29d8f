/*
 * Gives an emitter resource its own material property, made after the base class is initialised
 * and destroyed before the base class is torn down.
 */
#include "KEmitterBase.h"

#include "ClassPropertiesRiri.h"
#include "KException.h"
#include "KMaterial.h"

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
