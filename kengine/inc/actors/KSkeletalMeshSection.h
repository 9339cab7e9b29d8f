#pragma once
// Skeletal resource references and mesh sections.
//
// KSkelMeshProperity names a skeletal mesh (resource kind 1) the way every
// resource property names its resource (KProperities.h): by PACKAGE.OBJECT,
// resolved asynchronously (GetResource) or at once (DirectGetResource).
// KSkeletalMeshSection is one mesh of a skeletal actor: its mesh property and
// the map from the mesh's bones to the animation's bones.
//
// Built so far: what the renderer's skinning and depth pass read (the
// section's mesh, the mesh property's access and the material of each draw
// batch of the mesh). The particle copies come with the skeletal actors.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KProperties.h"
#include "core/KVector.h"

class KSkeletalMesh;
class KMaterialProperity;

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
    void class_PropertiesSetup() override;
    uint32_t GetResourceKind() override { return eResKind_SkeletalAnim; }
};

class KSkeletalMeshSection : public KObject {
    DECLARE_KRUNTIME_CLASS(KSkeletalMeshSection)
public:
    KSkeletalMeshSection() = default;
    ~KSkeletalMeshSection() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Creates the mesh property.
    void Init() override;
    // Destroys the mesh property, then KObject::Destroy.
    void Destroy() override;

    KBasicString m_strSkelMeshResname;
    KSkelMeshProperity* m_pSkelMeshProp = nullptr;  // owned
    KVector<int32_t> m_vecBoneMap;                  // mesh bone -> animation bone, -1 for none
    KVector<KMaterialProperity*> m_vecpMaterial;    // owned; one per draw batch of the mesh's levels
};
