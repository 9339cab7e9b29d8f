// Creation by class name and set-up of the mesh and skeletal actors that
// the common UI resources make: naming their mesh, sections and materials
// and loading everything at once.
#include "actors/KMeshActor.h"
#include "actors/KSkeletalMeshActor.h"
#include "actors/KSkeletalMeshSection.h"
#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KProperties.h"
#include "resources/KMaterial.h"

// Makes the mesh property only when none is held, so repeated calls keep the present one together
// with the name already set on it.
void KStaticMeshActor::SetupProperties() {
    K_GUARD_BEGIN
    if (!m_pMeshProp)
        m_pMeshProp = static_cast<KStaticMeshProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KStaticMeshProperity)));
    K_GUARD_END(u"KStaticMeshActor::SetupProperties")
}

// Creates the property on demand, so it may be called before any other set-up. If creation gives
// null, the name is dropped without an error.
void KStaticMeshActor::SetMeshName(const KBasicString& fullName) {
    SetupProperties();
    if (m_pMeshProp) m_pMeshProp->SetFullPkgName(fullName);
}

// Fills the list with nulls up to the index: section 2 on an empty list makes three slots, and
// only the last gets a material property. A negative section is ignored.
void KStaticMeshActor::SetSectionMaterial(int32_t section, const KBasicString& fullName) {
    K_GUARD_BEGIN
    if (section < 0) return;
    while (m_vecpMaterial.Count() <= section) m_vecpMaterial.PushBack(nullptr);
    if (!m_vecpMaterial[section]) m_vecpMaterial[section] = CreateMaterialProperity();
    if (m_vecpMaterial[section]) m_vecpMaterial[section]->SetFullPkgName(fullName);
    K_GUARD_END(u"KStaticMeshActor::SetSectionMaterial")
}

int KStaticMeshActor::DirectQueryResource() {
    K_GUARD_BEGIN
    if (m_pMeshProp) m_pMeshProp->DirectGetResource();
    for (KMaterialProperity* material : m_vecpMaterial)
        if (material) material->DirectGetResource();
    return 0;
    K_GUARD_END(u"KStaticMeshActor::DirectQueryResource")
}

void KSkeletalMeshActor::SetupProperties() {
    K_GUARD_BEGIN
    if (!m_pAnimResName)
        m_pAnimResName = static_cast<KSkelAnimProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelAnimProperity)));
    K_GUARD_END(u"KSkeletalMeshActor::SetupProperties")
}

// Appends on each call, so the same names given twice make two sections. Null is returned only
// when the section itself cannot be created; if its material property cannot be made, the section
// is still added, without a material.
KSkeletalMeshSection* KSkeletalMeshActor::AddSection(const KBasicString& meshName,
                                                     const KBasicString& materialName) {
    K_GUARD_BEGIN
    auto* section = static_cast<KSkeletalMeshSection*>(KObject::CreateObject(KRUNTIME_CLASS(KSkeletalMeshSection)));
    if (!section) return nullptr;
    section->m_strSkelMeshResname = meshName;
    // The section keeps the name as plain text as well, so it is recorded even when there is no
    // mesh property to take it.
    if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->SetFullPkgName(meshName);
    if (auto* material =
            static_cast<KSkelMaterialProperity*>(KObject::CreateObject(KRUNTIME_CLASS(KSkelMaterialProperity)))) {
        material->SetFullPkgName(materialName);
        section->m_vecpSectionMaterialProp.PushBack(material);
    }
    m_vecpMeshSection.PushBack(section);
    return section;
    K_GUARD_END(u"KSkeletalMeshActor::AddSection")
}

// Null sections and properties are skipped, and the result is 0 whatever the single requests
// return.
int KSkeletalMeshActor::DirectQueryResource() {
    K_GUARD_BEGIN
    if (m_pAnimResName) m_pAnimResName->DirectGetResourceBase();
    for (KSkeletalMeshSection* section : m_vecpMeshSection) {
        if (!section) continue;
        if (section->m_pSkelMeshProp) section->m_pSkelMeshProp->DirectGetResource();
        for (KSkelMaterialProperity* material : section->m_vecpSectionMaterialProp)
            if (material) material->DirectGetResource();
    }
    return 0;
    K_GUARD_END(u"KSkeletalMeshActor::DirectQueryResource")
}
