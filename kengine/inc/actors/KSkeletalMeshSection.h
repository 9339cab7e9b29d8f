#pragma once
// Skeletal resource references and mesh sections.
//
// KSkelMaterialProperity, KSkelMeshProperity and KSkelAnimProperity name a
// material (resource kind 0), a skeletal mesh (1) and a skeletal animation
// (2) the way every resource property names its resource (KProperities.h):
// by PACKAGE.OBJECT, resolved asynchronously (GetResource) or at once
// (DirectGetResource). The material's synchronous access also loads the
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
#include "core/KProperties.h"
#include "core/KVector.h"

class KMaterial;
class KParticleInfo;
class KSkeletalAnimation;
class KSkeletalMesh;

class KSkelMaterialProperity : public KProperityBase {
    DECLARE_KRUNTIME_CLASS(KSkelMaterialProperity)
public:
    KSkelMaterialProperity() = default;
    ~KSkelMaterialProperity() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // The base's set-up; the name copy holds the null name.
    void Init() override;
    void Destroy() override;
    uint32_t GetResourceKind() override { return eResKind_Material; }
    // The base's digest, then the name is taken from m_strMaterialProp.
    void Digest() override;
    void SetFullPkgName(const KBasicString& fullName);
    void SetFullPkgName(const char16_t* fullName) { SetFullPkgName(KBasicString(fullName)); }
    // The change hook of m_strMaterialProp: digests the property.
    static void CallBackFunction(KObject* property);

    // The material, asynchronously (null while it loads).
    KMaterial* GetResource();
    // The material loaded at once with its sub-materials; for a name that
    // does not load, the "SYS.005" fallback (null until delivered).
    KMaterial* DirectGetResource();

    KBasicString m_strMaterialProp;  // the editable copy of the full name
};

class KSkelMeshProperity : public KProperityBase {
    DECLARE_KRUNTIME_CLASS(KSkelMeshProperity)
public:
    KSkelMeshProperity() = default;
    ~KSkelMeshProperity() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // The base's set-up; the name copy holds the null name.
    void Init() override;
    void Destroy() override;
    uint32_t GetResourceKind() override { return eResKind_SkeletalMesh; }
    // The base's digest, then the name is taken from m_strSkelMeshProp.
    void Digest() override;
    void SetFullPkgName(const KBasicString& fullName);
    void SetFullPkgName(const char16_t* fullName) { SetFullPkgName(KBasicString(fullName)); }
    // The change hook of m_strSkelMeshProp: digests the property.
    static void CallBackFunction(KObject* property);

    // The mesh, asynchronously (null while it loads) / synchronously; null
    // when the name does not resolve to a skeletal mesh.
    KSkeletalMesh* GetResource();
    KSkeletalMesh* DirectGetResource();

    KBasicString m_strSkelMeshProp;  // the editable copy of the full name
};

// Names a skeletal animation (resource kind 2).
class KSkelAnimProperity : public KProperityBase {
    DECLARE_KRUNTIME_CLASS(KSkelAnimProperity)
public:
    KSkelAnimProperity() = default;
    ~KSkelAnimProperity() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // The base's set-up; the name copy holds the null name.
    void Init() override;
    void Destroy() override;
    uint32_t GetResourceKind() override { return eResKind_SkeletalAnim; }
    // The base's digest, then the name is taken from m_strSkelAnimProp.
    void Digest() override;
    void SetFullPkgName(const KBasicString& fullName);
    void SetFullPkgName(const char16_t* fullName) { SetFullPkgName(KBasicString(fullName)); }
    // The change hook of m_strSkelAnimProp: digests the property.
    static void CallBackFunction(KObject* property);

    // The animation, asynchronously (null while it loads) / synchronously.
    KSkeletalAnimation* GetResource();
    KSkeletalAnimation* DirectGetResource();

    KBasicString m_strSkelAnimProp;  // the editable copy of the full name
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
    // The change hooks of the reflected members. They rebuild an edited
    // actor, which this client never has: both do nothing.
    static void CallBackFunction(KObject* section);
    static void ParticleCallBackFunction(KObject* section);

    KBasicString m_strSkelMeshResname;
    KSkelMeshProperity* m_pSkelMeshProp = nullptr;                // owned
    KVector<int32_t> m_vecBoneMap;                                // mesh bone -> animation bone, -1 for none
    KVector<KSkelMaterialProperity*> m_vecpSectionMaterialProp;   // owned; one per material slot of the mesh
    KVector<KParticleInfo*> m_vecpParticleAttachment;             // owned copies of the mesh's entries
    KVector<KSkelMaterialProperity*> m_vecpStateMaterialProp;     // owned; used instead in the special state
};
