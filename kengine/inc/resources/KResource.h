#pragma once
// Resource objects and resource names.
//
// KResource is the base of every object the resource manager loads and
// shares (materials and textures, meshes, skeletal meshes and animations,
// particle packages, sounds). It carries its package and object name, a
// reference count, the links of its kind's zero-reference list and the size
// the manager accounts for it. References (KResourceProperity.h) take and
// drop the counts; a resource is never freed by its last Release: it stays
// loaded until the manager digests or unloads it (ResourceManager.h).
//
// SResourceName is how owners hold a resource's name: "PACKAGE.OBJECT",
// split at the first dot, plus the id the manager gave for it.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KObject.h"

// Resource kinds, each described by its row in resources/KResourceKind.h.
// Every kind-indexed operation of the manager accepts 0 to
// kResourceKindCount - 1; eResKind_None comes after the last kind.
enum EResourceKind : uint32_t {
    eResKind_Material = 0,      // materials and textures (KMaterial family)
    eResKind_SkeletalMesh = 1,  // KSkeletalMesh
    eResKind_SkeletalAnim = 2,  // KSkeletalAnimation
    eResKind_StaticMesh = 3,    // KStaticMesh
    eResKind_AnimMesh = 4,      // KAnimMesh (vertex-animated)
    eResKind_Emitter = 5,       // KParticle (particle package)
    eResKind_Sound = 6,         // KAudio
    eResKind_None,              // no kind; also the number of kinds
};
constexpr uint32_t kResourceKindCount = eResKind_None;

// The invalid resource id (all bits set), held by names without an id yet.
constexpr uint32_t INVALID_RESOURCE_ID = 0xFFFFFFFFu;

// The null resource name: a reference that names it never asks the manager.
inline constexpr const char16_t* kNullResourceName = u"NONE.NONE";

class KResource : public KObject {
    DECLARE_KRUNTIME_CLASS(KResource)
public:
    KResource() = default;
    ~KResource() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // The way a resource ends (subclasses destroy their own parts first, then
    // call this). Destroying a referenced or an already destroyed resource is
    // fatal. An accounted resource gives its size back to its kind and leaves
    // the zero-reference list; then the object is marked destroyed and freed
    // by the routine sweep.
    void Destroy() override;

    // The resource's size figure (KResource: 0).
    virtual uint32_t ComputeResourceSize();
    // The resource kind (KResource: eResKind_None); every subclass answers its own.
    virtual uint32_t GetResourceKind();

    // Takes one reference; the first one of an accounted resource takes it off
    // its kind's zero-reference list. Sets the referenced flag for good.
    void AddRef();
    // Drops one reference; an accounted resource whose count reaches 0 goes
    // back on its kind's zero-reference list (newest first). Below 0 is fatal.
    void Release();

    // package + "." + object into out; returns out.
    KBasicString& GetFullName(KBasicString& out) const;
    KBasicString GetFullName() const;

    bool IsAccounted() const { return m_byAccounted != 0; }
    bool IsReferenced() const { return m_byReferenced != 0; }
    int16_t GetRefCount() const { return m_nRefCount; }
    uint32_t GetResourceSize() const { return m_dwResourceSize; }
    void SetResourceSize(uint32_t size) { m_dwResourceSize = size; }

    KBasicString m_strPkgName;           // package name (upper case in the packages)
    KBasicString m_strObjName;           // object name
    KResource* m_pPrev = nullptr;        // zero-reference list: towards the head (never null while listed)
    KResource* m_pNext = nullptr;        // zero-reference list: away from the head (null for the last)
    uint8_t m_byReferenced = 0;          // set by the first AddRef, never cleared
    uint8_t m_byAccounted = 0;           // set when the manager enters the object into its table
    int16_t m_nRefCount = 0;
    uint32_t m_dwResourceSize = 0;       // bytes accounted to the kind; set before the object is entered
};

// A resource name: "PACKAGE.OBJECT", its two parts and the owner's id.
struct SResourceName {
    SResourceName() = default;
    explicit SResourceName(const KBasicString& fullName) { SetResName(fullName); }

    // Copies the full name and splits it at the first "." (the object keeps
    // any later dots). Without a dot the package is the whole name and the
    // object is empty. The id is not touched.
    void SetResName(const KBasicString& fullName);
    void SetResName(const char16_t* fullName) { SetResName(KBasicString(fullName)); }

    KBasicString m_strFullName;
    KBasicString m_strPkgName;
    KBasicString m_strObjName;
    int32_t m_nResID = -1;
};
