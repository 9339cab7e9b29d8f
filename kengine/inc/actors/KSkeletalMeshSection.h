#pragma once
// Skeletal resource references and mesh sections.
//
// KSkelMaterialProperity, KSkelMeshProperity and KSkelAnimProperity name a
// material (resource kind 0), a skeletal mesh (1) and a skeletal animation
// (2) the way every resource reference names its resource
// (resources/KResourceProperity.h): by PACKAGE.OBJECT, resolved
// asynchronously (GetResource) or at once (DirectGetResource). The material's synchronous access also loads the
// material's sub-materials and, for a material that does not load, answers
// the common fallback material "SYS.005" (CCommonResource; null until it has
// been delivered).
//
// KSkeletalMeshSection is one mesh of a skeletal actor: its mesh property,
// one material per material slot of the mesh, the materials used instead
// while the actor is in its special state, copies of the mesh's particle
// attachments (rebuilt by GetSkeletalMeshResource) and the map from the
// mesh's bones to the animation's bones.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KVector.h"
#include "resources/KResourceProperity.h"

class KMaterial;
class KParticleInfo;
class KSkeletalAnimation;
class KSkeletalMesh;

// Names a material (resource kind 0); its editable name is
// "m_strMaterialProp" in the property lists.
class KSkelMaterialProperity : public KResourceProperity<KMaterial, eResKind_Material> {
    DECLARE_KRUNTIME_CLASS(KSkelMaterialProperity)
public:
    void class_PropertiesSetup() override;
    // The material loaded at once with its sub-materials; for a name that
    // does not load, the "SYS.005" fallback (null until delivered).
    KMaterial* DirectGetResource();
};

// Names a skeletal mesh (resource kind 1); its editable name is
// "m_strSkelMeshProp" in the property lists.
class KSkelMeshProperity : public KResourceProperity<KSkeletalMesh, eResKind_SkeletalMesh> {
    DECLARE_KRUNTIME_CLASS(KSkelMeshProperity)
public:
    void class_PropertiesSetup() override;
};

// Names a skeletal animation (resource kind 2); its editable name is
// "m_strSkelAnimProp" in the property lists.
class KSkelAnimProperity : public KResourceProperity<KSkeletalAnimation, eResKind_SkeletalAnim> {
    DECLARE_KRUNTIME_CLASS(KSkelAnimProperity)
public:
    void class_PropertiesSetup() override;
};

class KSkeletalMeshSection : public KObject {
    DECLARE_KRUNTIME_CLASS(KSkeletalMeshSection)
public:
    KSkeletalMeshSection() = default;
    ~KSkeletalMeshSection() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Creates the mesh property.
    void Init() override;
    // Destroys the materials (both lists), the mesh property and the
    // particle copies, then KObject::Destroy.
    void Destroy() override;

    // Loads the mesh at once and rebuilds the particle copies from the
    // mesh's entries (each copy and its entry point at each other). Without
    // a loadable mesh the copies stay as they are.
    void GetSkeletalMeshResource();
    // The change hooks of the reflected members (nothing in the client calls
    // them). The mesh name's hook rebuilds the section: the mesh property
    // takes m_strSkelMeshResname and the particle copies are made again. The
    // edited actor both hooks would refresh is never set in the client, so
    // the particle list's hook does nothing.
    static void CallBackFunction(KObject* section);
    static void ParticleCallBackFunction(KObject* section);

    KBasicString m_strSkelMeshResname;
    KSkelMeshProperity* m_pSkelMeshProp = nullptr;                // owned
    KVector<int32_t> m_vecBoneMap;                                // mesh bone -> animation bone, -1 for none
    KVector<KSkelMaterialProperity*> m_vecpSectionMaterialProp;   // owned; one per material slot of the mesh
    KVector<KParticleInfo*> m_vecpParticleAttachment;             // owned copies of the mesh's entries
    KVector<KSkelMaterialProperity*> m_vecpStateMaterialProp;     // owned; used instead in the special state
};
