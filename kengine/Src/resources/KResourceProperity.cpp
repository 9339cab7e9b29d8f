/*
 * Ties a resource name held as an editable text to a counted reference on the loaded resource.
 * Setting or editing the name drops the old reference and splits the text into package and object;
 * the resource itself is looked up on the first get. GetResourceBase asks the manager and may
 * return null for now, while DirectGetResourceBase expects the answer in the same call. A failure
 * is remembered in m_bFailed until ReleaseResource clears it. GetResource and DirectGetResource
 * add a check for stale resources, which the mesh classes answer through replaceable hooks.
 */
#include "resources/KResourceProperity.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "resources/KMaterial.h"
#include "resources/ResourceManager.h"

namespace {
constexpr const char16_t* kResourceProperitySourcePath = u"Src\\KResourceProperity";
}  // namespace

// One shared set of hooks, built on first use, so code that runs during static initialisation can
// already fill it.
SMeshResourceHooks& GetMeshResourceHooks() {
    static SMeshResourceHooks hooks;
    return hooks;
}

// --- KResourceProperityBase -----------------------------------------------------------

IMPLEMENT_KRUNTIME_CLASS(KResourceProperityBase, KProperityBase, 0)

void KResourceProperityBase::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KResourceProperityBase");
    K_GUARD_END(u"KResourceProperityBase::class_PropertiesSetup")
}

// Registers m_strResourceProp under the name a derived class chooses, with CallBackFunction as its
// change callback. GetRuntimeClass makes the entry belong to the object's actual class.
void KResourceProperityBase::RegisterNameProperty(const char16_t* name, int32_t type, const char16_t* group) {
    // The offset is measured from the KObject base, the type in which the callback receives the
    // property, and not from this class's own start.
    const int32_t offset = int32_t(reinterpret_cast<const char*>(&m_strResourceProp) -
                                   reinterpret_cast<const char*>(static_cast<KObject*>(this)));
    CClassPropertiesRiri::Instance()->AddClassVarforUsing(GetRuntimeClass()->m_pszClassName, name, type, name, offset,
                                                          name, offset, group, 0,
                                                          &KResourceProperityBase::CallBackFunction);
}

void KResourceProperityBase::Init() {
    K_GUARD_BEGIN
    KProperityBase::Init();
    // The null name makes both base getters return null without asking the manager.
    m_ResName.SetResName(kNullResourceName);
    m_ResName.m_nResID = -1;
    m_strResourceProp = m_ResName.m_strFullName;
    K_GUARD_END(u"KResourceProperityBase::Init")
}

uint32_t KResourceProperityBase::GetResourceKind() { return eResKind_None; }

void KResourceProperityBase::ReleaseResource() {
    K_GUARD_BEGIN
    if (m_pResource) {
        // The member is cleared before Release, so the reference is already gone from the property
        // if Release throws.
        KResource* resource = m_pResource;
        m_pResource = nullptr;
        // A destroyed resource was unloaded with its counts dropped (the
        // manager's release of everything at shutdown): the reference only
        // lets go of it, as there is no count left to give back.
        if (!resource->IsDestroyed()) resource->Release();
    }
    // Clearing the failure mark lets the next get try the name again.
    m_bFailed = 0;
    m_ResName.m_nResID = -1;
    K_GUARD_END(u"KResourceProperityBase::ReleaseResource")
}

// Takes over a text already written into m_strResourceProp, as after an edit. SetFullPkgName works
// the other way round and writes that text itself.
void KResourceProperityBase::Digest() {
    K_GUARD_BEGIN
    ReleaseResource();
    m_ResName.SetResName(m_strResourceProp);
    K_GUARD_END(u"KResourceProperityBase::Digest")
}

// Lets go of plain textures and static meshes only. Other materials keep their reference, and the
// remaining kinds are left alone.
void KResourceProperityBase::ReleaseDeviceResource() {
    K_GUARD_BEGIN
    const uint32_t kind = GetResourceKind();
    if (kind == eResKind_Material) {
        KResource* resource = GetResourceBase();
        // The class is known only from the object, so it is fetched first. A null result falls
        // through to ReleaseResource, which also clears a remembered failure.
        if (resource && resource->GetClassKind() != eClassKind_Texture) return;
        ReleaseResource();
    } else if (kind == eResKind_StaticMesh) {
        ReleaseResource();
    }
    K_GUARD_END(u"KResourceProperityBase::ReleaseDeviceResource")
}

// With "Pack.Wall.Big" the package becomes "Pack" and the object "Wall.Big". The reference to the
// old resource is given back before the name changes, and the new one is not looked up here.
void KResourceProperityBase::SetFullPkgName(const KBasicString& fullName) {
    K_GUARD_BEGIN
    ReleaseResource();
    m_ResName.m_nResID = -1;
    // The record's parts take the name in place; the property's own text
    // given as the name is copied first, as the record may not read it.
    if (&fullName == &m_strResourceProp) {
        const KBasicString name(fullName);
        m_ResName.SetResName(name);
    } else {
        m_ResName.SetResName(fullName);
    }
    m_strResourceProp = m_ResName.m_strFullName;
    K_GUARD_END(u"KResourceProperityBase::SetFullPkgName")
}

void KResourceProperityBase::CallBackFunction(KObject* property) {
    K_GUARD_BEGIN
    if (property && property->IsKindOf(KRUNTIME_CLASS(KResourceProperityBase)))
        static_cast<KResourceProperityBase*>(property)->Digest();
    K_GUARD_END(u"KResourceProperityBase::CallBackFunction")
}

// Returns the held resource or asks the manager for it. Null can mean a null name, a remembered
// failure, or a resource not available yet; in the last case m_bFailed stays 0 and a later call
// asks again.
KResource* KResourceProperityBase::GetResourceBase() {
    K_GUARD_BEGIN
    if (m_bFailed || m_ResName.m_strFullName == kNullResourceName) return nullptr;
    if (m_pResource) return m_pResource;
    CResourceManager* manager = CResourceManager::Instance();
    const uint32_t kind = GetResourceKind();
    uint32_t id = INVALID_RESOURCE_ID;
    // From here on every get returns null at once, so a missing resource is not requested again on
    // each call.
    if (manager->RequestResource(m_ResName.m_strPkgName, m_ResName.m_strObjName, kind, id) == -1) {
        m_bFailed = 1;
        return nullptr;
    }
    if (m_ResName.m_nResID != -1 && uint32_t(m_ResName.m_nResID) != id)
        K_FATAL_ASSERT(kResourceProperitySourcePath, 143, u"Fatal Error!!");
    KResource* resource = nullptr;
    // With m_nResID at -1 the cast gives 0xFFFFFFFF, which differs from an id such as 5, so the
    // reference is counted once and the id stored. Later calls return m_pResource before reaching
    // this point.
    if (manager->QueryResourceObject(id, kind, resource) == RESOURCE_FOUND && resource &&
        uint32_t(m_ResName.m_nResID) != id) {
        resource->AddRef();
        m_pResource = resource;
        m_ResName.m_nResID = int32_t(id);
    }
    return m_pResource;
    K_GUARD_END(u"KResourceProperityBase::GetResourceBase")
}

// A result other than 0 is final here: it sets m_bFailed, so the log line appears once and not on
// every call.
KResource* KResourceProperityBase::DirectGetResourceBase() {
    K_GUARD_BEGIN
    if (m_bFailed || m_ResName.m_strFullName == kNullResourceName) return nullptr;
    if (m_pResource) return m_pResource;
    uint32_t id = INVALID_RESOURCE_ID;
    KResource* resource = nullptr;
    if (CResourceManager::Instance()->DirectGetResource(m_ResName.m_strPkgName, m_ResName.m_strObjName,
                                                        GetResourceKind(), id, resource) == 0) {
        m_ResName.m_nResID = int32_t(id);
        if (resource) {
            resource->AddRef();
            m_pResource = resource;
        }
        return m_pResource;
    }
    m_bFailed = 1;
    // The name and kind asked for: the manager's own line tells only a name
    // the tree lacks, not one whose block did not load.
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory,
                                        u"KProperityBase::DirectGetResourceBase(), Error!! %s [%d]\n",
                                        m_ResName.m_strFullName, int32_t(GetResourceKind()));
    return nullptr;
    K_GUARD_END(u"KResourceProperityBase::DirectGetResourceBase")
}

// Resources of the base class do not go stale; KMeshProperity replaces this answer.
bool KResourceProperityBase::IsStaleResource(KResource*) { return false; }

void KResourceProperityBase::DropStaleResource() {
    const KBasicString package = m_ResName.m_strPkgName;
    const KBasicString object = m_ResName.m_strObjName;
    // The own reference must go before the unload, because KResource::Destroy refuses an object
    // whose count is not 0.
    ReleaseResource();
    if (CResourceManager::Exists())
        CResourceManager::Instance()->UnloadResource(package, object, GetResourceKind(), 0);
}

KResource* KResourceProperityBase::GetResource() {
    K_GUARD_BEGIN
    KResource* resource = GetResourceBase();
    if (!resource || !IsStaleResource(resource)) return resource;
    // Its device data are gone: read it anew unless someone else still holds it.
    DropStaleResource();
    // DirectGetResource checks once more, as the manager can return the same object if another
    // holder kept it loaded.
    return DirectGetResource();
    K_GUARD_END(u"KResourceProperityBase::GetResource")
}

KResource* KResourceProperityBase::DirectGetResource() {
    K_GUARD_BEGIN
    KResource* resource = DirectGetResourceBase();
    if (!resource || !IsStaleResource(resource)) return resource;
    DropStaleResource();
    // This result is returned without another check, which ends the retries. A mesh still held
    // elsewhere can therefore come back stale.
    return DirectGetResourceBase();
    K_GUARD_END(u"KResourceProperityBase::DirectGetResource")
}

// --- mesh references ----------------------------------------------------------------------

IMPLEMENT_KRUNTIME_CLASS(KMeshProperity, KResourceProperityBase, 1)
IMPLEMENT_KRUNTIME_CLASS(KStaticMeshProperity, KMeshProperity, 1)
IMPLEMENT_KRUNTIME_CLASS(KAnimMeshProperity, KMeshProperity, 1)

void KMeshProperity::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KMeshProperity");
    RegisterNameProperty(u"m_strMeshProp", CLASSVAR_STATICMESHREF, u"Mesh");
    K_GUARD_END(u"KMeshProperity::class_PropertiesSetup")
}

// Without a pfnIsStale hook no mesh counts as stale, and the getters behave like the base ones.
bool KMeshProperity::IsStaleResource(KResource* mesh) {
    SMeshResourceHooks& hooks = GetMeshResourceHooks();
    return mesh && hooks.pfnIsStale && hooks.pfnIsStale(mesh);
}

void KStaticMeshProperity::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KStaticMeshProperity");
    K_GUARD_END(u"KStaticMeshProperity::class_PropertiesSetup")
}

void KAnimMeshProperity::class_PropertiesSetup() {
    K_GUARD_BEGIN
    CClassPropertiesRiri::Instance()->AddClassName(u"KAnimMeshProperity");
    K_GUARD_END(u"KAnimMeshProperity::class_PropertiesSetup")
}
