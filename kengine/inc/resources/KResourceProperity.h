#pragma once
// Resource references: how code holds a resource.
//
// Code that uses a resource never keeps a bare KResource pointer: it holds a
// resource reference, a property (core/KProperties.h) that stores the
// resource's name, asks the resource manager for it when needed, keeps
// exactly one reference while it has it and drops it when the name changes,
// when it is digested or destroyed. KResourceProperityBase does all of that
// for every kind. KResourceProperity<TResource, Kind> is the base of every
// reference class: it answers the kind and hands the resource out as its
// class. Each reference class derives from it beside its resource's class
// (KMaterialProperity, KSkelMeshProperity, KAudioProperity, ...) and holds
// only what is its own: the name its property lists give the editable copy
// of the name, and any access of its own. The mesh references are here.
//
// States: unnamed ("NONE.NONE": every query null, the manager is never
// asked), named without a reference (id -1), holding (resource and id set),
// failed (every query null until ReleaseResource, Digest or a new name).
//
// A held resource the reference's class calls stale (IsStaleResource: a
// texture or a static mesh whose device data went away) is unloaded, when
// nobody else holds it, and read again by GetResource and DirectGetResource.
//
// Main thread only.
#include <cstdint>

#include "core/KBasicString.h"
#include "core/KProperties.h"
#include "core/KVector.h"
#include "resources/KResource.h"

class KResourceProperityBase : public KProperityBase {
    DECLARE_KRUNTIME_CLASS(KResourceProperityBase)
public:
    KResourceProperityBase() = default;
    ~KResourceProperityBase() noexcept(false) override = default;

    void class_PropertiesSetup() override;
    // KProperityBase::Init; then the null name "NONE.NONE" (in the editable
    // copy too) and id -1.
    void Init() override;

    // The kind the property names (KResourceProperityBase: eResKind_None).
    virtual uint32_t GetResourceKind();
    // Drops the held reference; clears the failed flag and the id.
    void ReleaseResource() override;
    // Drops the held reference, then the name is set from m_strResourceProp
    // (how an edit through the property system takes effect).
    virtual void Digest();
    // The device-loss pass: a material reference drops a texture (it asks
    // for its material to know), a static-mesh reference its mesh.
    void ReleaseDeviceResource() override;

    // Drops the reference, then names the property "PACKAGE.OBJECT" and
    // copies the name into m_strResourceProp. Nothing is loaded.
    void SetFullPkgName(const KBasicString& fullName);
    void SetFullPkgName(const char16_t* fullName) { SetFullPkgName(KBasicString(fullName)); }
    // The change callback of the editable copy: digests the property.
    static void CallBackFunction(KObject* property);

    // Asynchronous access: the resource, or null while its load runs (the
    // request is queued once), for the null name and after a failure.
    KResource* GetResourceBase();
    // Synchronous access: the resource loaded at once, or null.
    KResource* DirectGetResourceBase();
    // The same two, with a stale resource dropped and read again at once.
    KResource* GetResource();
    KResource* DirectGetResource();
    // Whether a held resource can no longer be used and is to be read again
    // (KResourceProperityBase: never).
    virtual bool IsStaleResource(KResource* resource);

    KBasicString GetFullName() const { return m_ResName.m_strFullName; }
    KBasicString GetPkgName() const { return m_ResName.m_strPkgName; }
    KBasicString GetObjName() const { return m_ResName.m_strObjName; }
    KResource* GetHeldResource() const { return m_pResource; }
    bool IsFailed() const { return m_bFailed != 0; }

    SResourceName m_ResName;
    KResource* m_pResource = nullptr;  // held while a reference is taken
    int32_t m_bFailed = 0;
    // The editable copy of the full name; the class's property lists give
    // it a name of their own (RegisterNameProperty).
    KBasicString m_strResourceProp;

protected:
    // Registers m_strResourceProp with the class's property lists under
    // 'name' (label, member and inner member), of the type and group, with
    // CallBackFunction. From the class's own class_PropertiesSetup.
    void RegisterNameProperty(const char16_t* name, int32_t type, const char16_t* group);

private:
    // Drops the reference and unloads the resource (unforced: only when
    // nobody else holds it; the catalogue keeps its entry, so the next load
    // reads it anew from its package).
    void DropStaleResource();
};

// The base of a reference class: the kind it names and its resources as
// TResource. TBase is KResourceProperityBase or a reference class shared by
// several kinds (KMeshProperity).
template <class TResource, uint32_t Kind, class TBase = KResourceProperityBase>
class KResourceProperity : public TBase {
public:
    uint32_t GetResourceKind() override { return Kind; }
    // The resource, asynchronously (null while it loads) / synchronously;
    // null when the name does not resolve to a TResource.
    TResource* GetResource() { return dynamic_cast<TResource*>(TBase::GetResource()); }
    TResource* DirectGetResource() { return dynamic_cast<TResource*>(TBase::DirectGetResource()); }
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

// The mesh references: their editable name is "m_strMeshProp", and a stale
// static mesh (the hook) is read again.
class KMeshProperity : public KResourceProperityBase {
    DECLARE_KRUNTIME_CLASS(KMeshProperity)
public:
    void class_PropertiesSetup() override;
    bool IsStaleResource(KResource* mesh) override;
};

class KStaticMeshProperity : public KResourceProperity<KResource, eResKind_StaticMesh, KMeshProperity> {
    DECLARE_KRUNTIME_CLASS(KStaticMeshProperity)
public:
    void class_PropertiesSetup() override;
};

class KAnimMeshProperity : public KResourceProperity<KResource, eResKind_AnimMesh, KMeshProperity> {
    DECLARE_KRUNTIME_CLASS(KAnimMeshProperity)
public:
    void class_PropertiesSetup() override;
};
