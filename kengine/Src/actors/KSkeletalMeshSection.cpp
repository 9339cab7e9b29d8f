/*
 * Ties a skeletal mesh resource to an object that uses it, and registers the properties through
 * which its mesh, materials and particles are set. A change of the mesh name runs a static
 * callback, which hands the name to the mesh property and then copies the mesh's particle entries
 * into the section's own list. Init has to run first, because it creates that mesh property;
 * without one the callback and the copying do nothing. Destroy gives up the materials, the mesh
 * property and the particle copies before the base class is destroyed.
 */
#include "actors/KSkeletalMeshSection.h"

#include "resources/KMaterial.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "actors/KSkeletalAnimation.h"
#include "actors/KSkeletalMesh.h"
#include "resources/CommonResource.h"

IMPLEMENT_KRUNTIME_CLASS(KSkelMaterialProperity, KResourceProperityBase, 1)
IMPLEMENT_KRUNTIME_CLASS(KSkelMeshProperity, KResourceProperityBase, 1)
IMPLEMENT_KRUNTIME_CLASS(KSkelAnimProperity, KResourceProperityBase, 1)
IMPLEMENT_KRUNTIME_CLASS(KSkeletalMeshSection, KObject, 0)

namespace {

// Destroys the items that are neither null nor destroyed already, clears each slot and empties the
// list, so calling it again on the same list does nothing.
template <class T>
void SkelSectionDestroyAll(KVector<T*>& list) {
    for (T*& item : list) {
        if (item && !item->IsDestroyed()) item->Destroy();
        item = nullptr;
    }
    list.Resize(0);
}

}  // namespace

// ---- KSkelMaterialProperity, KSkelMeshProperity, KSkelAnimProperity --------------------

void KSkelMaterialProperity::class_PropertiesSetup() {
    K_GUARD_BEGIN
    RegisterNameProperty(u"m_strMaterialProp", CLASSVAR_MATERIALREF, u"Material");
    K_GUARD_END(u"KSkelMaterialProperity::class_PropertiesSetup")
}

// The cast gives null both for a missing resource and for one that is not a material, so both take
// the fallback. Callers must be ready for null.
KMaterial* KSkelMaterialProperity::DirectGetResource() {
    K_GUARD_BEGIN
    KMaterial* material = dynamic_cast<KMaterial*>(DirectGetResourceBase());
    if (!material) {
        // The common fallback, asynchronously: null until it has arrived.
        return CCommonResource::FallbackPicture(m_ResName.m_strFullName, u"KSkeletalMeshSection");
    }
    // Texture animations, cube maps, combiners, texture maps, elasticity,
    // colour maps and rhythms load the materials they name.
    material->DirectLoadSubMaterials(1);
    return material;
    K_GUARD_END(u"KSkelMaterialProperity::DirectGetResource")
}

void KSkelMeshProperity::class_PropertiesSetup() {
    K_GUARD_BEGIN
    RegisterNameProperty(u"m_strSkelMeshProp", CLASSVAR_SKELMESHREF, u"SkelMesh");
    K_GUARD_END(u"KSkelMeshProperity::class_PropertiesSetup")
}

void KSkelAnimProperity::class_PropertiesSetup() {
    K_GUARD_BEGIN
    RegisterNameProperty(u"m_strSkelAnimProp", CLASSVAR_SKELANIMREF, u"SkelAnim");
    K_GUARD_END(u"KSkelAnimProperity::class_PropertiesSetup")
}

// ---- KSkeletalMeshSection ----------------------------------------------------------------

void KSkeletalMeshSection::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_REF(KSkeletalMeshSection, m_strSkelMeshResname, CLASSVAR_SKELMESHREF, u"SkeletalMesh",
                   &KSkeletalMeshSection::CallBackFunction);
    // The registry names the material base class; the elements are
    // KSkelMaterialProperity.
    K_PROPERTY_VECTOR(KSkeletalMeshSection, m_vecpSectionMaterialProp, u"KMaterialProperity", u"SectionMaterials",
                      u"SectionMaterials");
    // Registered by a direct call, which also passes the callback for changes to the particle
    // list.
    CClassPropertiesRiri::Instance()->AddVectorVar(
        u"KSkeletalMeshSection", u"m_vecpParticleAttachment", u"KParticleInfo", u"Particles", u"Particles",
        KCLASS_VAR_OFFSET(m_vecpParticleAttachment), 0, &KSkeletalMeshSection::ParticleCallBackFunction);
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
    SkelSectionDestroyAll(m_vecpSectionMaterialProp);
    SkelSectionDestroyAll(m_vecpStateMaterialProp);
    if (m_pSkelMeshProp && !m_pSkelMeshProp->IsDestroyed()) m_pSkelMeshProp->Destroy();
    m_pSkelMeshProp = nullptr;
    SkelSectionDestroyAll(m_vecpParticleAttachment);
    m_vecBoneMap.Resize(0);
    KObject::Destroy();
    K_GUARD_END(u"KSkeletalMeshSection::Destroy")
}

// Rebuilds the particle list from the mesh. When no mesh can be had it returns before the list is
// cleared, so the earlier attachments stay.
void KSkeletalMeshSection::GetSkeletalMeshResource() {
    K_GUARD_BEGIN
    KSkeletalMesh* mesh = m_pSkelMeshProp ? m_pSkelMeshProp->DirectGetResource() : nullptr;
    if (!mesh) return;
    SkelSectionDestroyAll(m_vecpParticleAttachment);
    for (KParticleInfo* entry : mesh->m_vecpParticleInfo) {
        if (!entry) continue;
        auto* copy = static_cast<KParticleInfo*>(KObject::CreateObject(KRUNTIME_CLASS(KParticleInfo)));
        if (!copy) continue;
        // The copy belongs to the section's list, which destroys it on the next rebuild or in
        // Destroy; the mesh keeps its own entry.
        m_vecpParticleAttachment.PushBack(copy);
        copy->m_bUnLinkBone = entry->m_bUnLinkBone;
        copy->m_nBoneIndex = entry->m_nBoneIndex;
        copy->m_strEmitterPkgName = entry->m_strEmitterPkgName;
        copy->m_vOffset = entry->m_vOffset;
        copy->m_fScale = entry->m_fScale;
        // The link runs both ways, but an entry remembers one copy only. If it is copied twice,
        // both copies point to the entry and the entry points to the second.
        copy->m_pRefData = entry;
        entry->m_pRefData = copy;  // the latest copy made
    }
    K_GUARD_END(u"KSkeletalMeshSection::GetSkeletalMeshResource")
}

// Static, so the section arrives as the argument; an object of another class is ignored. The name
// must be set before the resource is fetched, or the particles would come from the mesh named
// before.
void KSkeletalMeshSection::CallBackFunction(KObject* object) {
    K_GUARD_BEGIN
    auto* section = dynamic_cast<KSkeletalMeshSection*>(object);
    if (!section || !section->m_pSkelMeshProp) return;
    section->m_pSkelMeshProp->SetFullPkgName(section->m_strSkelMeshResname);
    section->GetSkeletalMeshResource();
    K_GUARD_END(u"KSkeletalMeshSection::CallBackFunction")
}
void KSkeletalMeshSection::ParticleCallBackFunction(KObject*) {}
