#include "actors/KSkeletalMeshSection.h"

#include "resources/KMaterial.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "actors/KSkeletalMesh.h"

IMPLEMENT_KRUNTIME_CLASS(KSkelMeshProperity, KProperityBase, 1)
IMPLEMENT_KRUNTIME_CLASS(KSkeletalMeshSection, KObject, 0)

// ---- KSkelMeshProperity ----------------------------------------------------------------

void KSkelMeshProperity::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KSkelMeshProperity");
    K_PROPERTY_REF(KSkelMeshProperity, m_strSkelMeshProp, CLASSVAR_SKELMESHREF, u"SkelMesh",
                   &KSkelMeshProperity::CallBackFunction);
    K_GUARD_END(u"KSkelMeshProperity::class_PropertiesSetup")
}

void KSkelMeshProperity::Init() {
    K_GUARD_BEGIN
    KProperityBase::Init();
    m_strSkelMeshProp = kNullResourceName;
    K_GUARD_END(u"KSkelMeshProperity::Init")
}

void KSkelMeshProperity::Destroy() {
    K_GUARD_BEGIN
    KProperityBase::Destroy();
    K_GUARD_END(u"KSkelMeshProperity::Destroy")
}

void KSkelMeshProperity::Digest() {
    K_GUARD_BEGIN
    KProperityBase::Digest();
    m_ResName.SetResName(m_strSkelMeshProp);
    K_GUARD_END(u"KSkelMeshProperity::Digest")
}

void KSkelMeshProperity::SetFullPkgName(const KBasicString& fullName) {
    K_GUARD_BEGIN
    KProperityBase::SetFullPkgName(fullName);
    m_strSkelMeshProp = m_ResName.m_strFullName;
    K_GUARD_END(u"KSkelMeshProperity::SetFullPkgName")
}

void KSkelMeshProperity::CallBackFunction(KObject* property) {
    K_GUARD_BEGIN
    if (property && property->IsKindOf(KRUNTIME_CLASS(KProperityBase))) static_cast<KProperityBase*>(property)->Digest();
    K_GUARD_END(u"KSkelMeshProperity::CallBackFunction")
}

KSkeletalMesh* KSkelMeshProperity::GetResource() {
    K_GUARD_BEGIN
    return dynamic_cast<KSkeletalMesh*>(GetResourceBase());
    K_GUARD_END(u"KSkelMeshProperity::GetResource")
}

KSkeletalMesh* KSkelMeshProperity::DirectGetResource() {
    K_GUARD_BEGIN
    return dynamic_cast<KSkeletalMesh*>(DirectGetResourceBase());
    K_GUARD_END(u"KSkelMeshProperity::DirectGetResource")
}

// ---- KSkeletalMeshSection ----------------------------------------------------------------

void KSkeletalMeshSection::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KSkeletalMeshSection");
    K_PROPERTY_REF(KSkeletalMeshSection, m_strSkelMeshResname, CLASSVAR_SKELMESHREF, u"SkeletalMesh", nullptr);
    K_GUARD_END(u"KSkeletalMeshSection::class_PropertiesSetup")
}

void KSkeletalMeshSection::Init() {
    K_GUARD_BEGIN
    KObject::Init();
    m_pSkelMeshProp = static_cast<KSkelMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMeshProperity)));
    K_GUARD_END(u"KSkeletalMeshSection::Init")
}

void KSkeletalMeshSection::Destroy() {
    K_GUARD_BEGIN
    if (m_pSkelMeshProp && !m_pSkelMeshProp->IsDestroyed()) m_pSkelMeshProp->Destroy();
    m_pSkelMeshProp = nullptr;
    m_vecBoneMap.Resize(0);
    for (KMaterialProperity*& p : m_vecpMaterial) DestroyMaterialProperity(p);
    m_vecpMaterial.Resize(0);
    KObject::Destroy();
    K_GUARD_END(u"KSkeletalMeshSection::Destroy")
}
