#pragma once
// Resource references ("properties") and their registry.
//
// Code that uses a resource never keeps a bare KResource pointer: it holds a
// property, a small runtime-class object that stores the resource's name,
// asks the resource manager for it when needed, keeps exactly one reference
// while it has it and drops it when the name changes, when it is digested or
// destroyed. KProperityBase is the base of all of them; the mesh references
// are here, the material reference (KMaterialProperity) lives with the
// materials, and the skeletal, particle and sound references with their
// resources; all follow the same pattern with their own kind.
//
// States: unnamed ("NONE.NONE": every query null, the manager is never
// asked), named without a reference (id -1), holding (resource and id set),
// failed (every query null until ReleaseResource, Digest or a new name).
//
// CPropertyManager lists every live property; the renderer's release of all
// device objects (device loss) makes every texture and static-mesh property
// drop its resource through it.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KHashMap.h"
#include "core/KObject.h"
#include "core/KSingleton.h"
#include "core/KVector.h"
#include "core/ManagerBase.h"
#include "resources/KResource.h"

class KProperityBase : public KObject {
    DECLARE_KRUNTIME_CLASS(KProperityBase)
public:
    KProperityBase() = default;
    ~KProperityBase() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // Unregisters, drops the reference, then KObject::Destroy.
    void Destroy() override;
    // Null name "NONE.NONE", id -1, registered with CPropertyManager.
    void Init() override;

    // The kind the property names (KProperityBase: eResKind_None).
    virtual uint32_t GetResourceKind();
    // Drops the held reference; clears the failed flag and the id.
    virtual void ReleaseResource();
    // Applies a changed name (base: ReleaseResource).
    virtual void Digest();

    // Drops the reference, then names the property "PACKAGE.OBJECT".
    void SetFullPkgName(const KBasicString& fullName);
    void SetFullPkgName(const char16_t* fullName) { SetFullPkgName(KBasicString(fullName)); }

    // Asynchronous access: the resource, or null while its load runs (the
    // request is queued once), for the null name and after a failure.
    KResource* GetResourceBase();
    // Synchronous access: the resource loaded at once, or null.
    KResource* DirectGetResourceBase();

    KBasicString GetFullName() const { return m_ResName.m_strFullName; }
    KBasicString GetPkgName() const { return m_ResName.m_strPkgName; }
    KBasicString GetObjName() const { return m_ResName.m_strObjName; }
    KResource* GetHeldResource() const { return m_pResource; }
    bool IsFailed() const { return m_bFailed != 0; }
    uint64_t GetRegistrationKey() const { return m_qwRegKey; }

    SResourceName m_ResName;
    KResource* m_pResource = nullptr;  // held while a reference is taken
    int32_t m_bFailed = 0;
    uint64_t m_qwRegKey = 0;           // CPropertyManager key; 0 while not registered
};

// What mesh references and the manager need of mesh resources. The mesh
// classes fill these in when they register (the mesh layer sits above this
// one); while a hook is null the answer is "not stale" / nothing.
struct SMeshResourceHooks {
    // Static mesh whose device data were released and that cannot draw
    // (vertex-layout flag 0 or 1, no device index buffer, no built indices).
    bool (*pfnIsStale)(KResource* mesh) = nullptr;
    // KMesh::BuildMesh (after a change of vertex format).
    void (*pfnBuildMesh)(KResource* mesh) = nullptr;
    // Appends the non-empty material names of the mesh's material list, in order.
    void (*pfnGetMaterialNames)(KResource* mesh, KVector<KBasicString>& outNames) = nullptr;
};
SMeshResourceHooks& GetMeshResourceHooks();

class KMeshProperity : public KProperityBase {
    DECLARE_KRUNTIME_CLASS(KMeshProperity)
public:
    KMeshProperity() = default;
    ~KMeshProperity() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    void Init() override;
    void Destroy() override;
    // KProperityBase::Digest, then the name is set from m_strMeshProp (how an
    // edit through the property system takes effect).
    void Digest() override;

    void SetFullPkgName(const KBasicString& fullName);
    void SetFullPkgName(const char16_t* fullName) { SetFullPkgName(KBasicString(fullName)); }
    // The change callback of m_strMeshProp: digests the property.
    static void CallBackFunction(KObject* property);

    // The mesh, asynchronously / synchronously. A stale static mesh that only
    // this property holds is unloaded and read again from its package.
    KResource* GetResource();
    KResource* DirectGetResource();

    KBasicString m_strMeshProp;  // the editable copy of the full name
};

class KStaticMeshProperity : public KMeshProperity {
    DECLARE_KRUNTIME_CLASS(KStaticMeshProperity)
public:
    void class_PropertiesSetup() override;
    uint32_t GetResourceKind() override { return eResKind_StaticMesh; }
};

class KAnimMeshProperity : public KMeshProperity {
    DECLARE_KRUNTIME_CLASS(KAnimMeshProperity)
public:
    void class_PropertiesSetup() override;
    uint32_t GetResourceKind() override { return eResKind_AnimMesh; }
};

// The registry of live properties. It does not own them.
class CPropertyManager : public CManagerBase, public KSingleton<CPropertyManager> {
    friend class KSingleton<CPropertyManager>;

public:
    // Deletes the singleton and clears its pointer.
    void Destroy() override;
    void Tick(double, int32_t) override {}

    // Lists a property under a new key (nothing when its key is listed
    // already; null is ignored).
    void RegProperty(KProperityBase* property);
    // Removes a property (null is ignored). During a device-loss pass the
    // key is remembered and removed when the pass ends.
    void UnRegProperty(KProperityBase* property);
    // Removes a key's entry; nothing during a device-loss pass.
    void UnRegProperty(uint64_t key);
    // The device-loss pass: every texture and static-mesh property drops its
    // resource.
    void UnRegProperty();

    uint32_t GetPropertyCount() const { return m_Registry.Count(); }
    bool IsRegistered(const KProperityBase* property);

    uint64_t m_qwKeyCounter = 0;
    KVector<uint64_t> m_vecPendingKeys;
    int32_t m_bRegistering = 1;
    KHashMap<uint64_t, KProperityBase*> m_Registry;

private:
    CPropertyManager() = default;
    ~CPropertyManager() override = default;
    CPropertyManager(const CPropertyManager&) = delete;
    CPropertyManager& operator=(const CPropertyManager&) = delete;
};
