#include "core/KProperties.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "resources/ResourceManager.h"

namespace {
constexpr const char16_t* kPropertiesSourcePath = u"Src\\KProperties";
// Class kind of KTexture: the only material kind the device-loss pass releases.
constexpr int kTextureClassKind = 13;
}  // namespace

SMeshResourceHooks& GetMeshResourceHooks() {
    static SMeshResourceHooks hooks;
    return hooks;
}

// --- KProperityBase -------------------------------------------------------------------

IMPLEMENT_KRUNTIME_CLASS(KProperityBase, KObject, 0)

void KProperityBase::class_PropertiesSetup() {}

void KProperityBase::Init() {
    K_GUARD_BEGIN
    KObject::Init();
    m_ResName.SetResName(kNullResourceName);
    m_ResName.m_nResID = -1;
    CPropertyManager::Instance()->RegProperty(this);
    K_GUARD_END(u"KProperityBase::Init")
}

void KProperityBase::Destroy() {
    K_GUARD_BEGIN
    if (CPropertyManager::Exists()) CPropertyManager::Instance()->UnRegProperty(this);
    ReleaseResource();
    KObject::Destroy();
    K_GUARD_END(u"KProperityBase::Destroy")
}

uint32_t KProperityBase::GetResourceKind() { return eResKind_None; }

void KProperityBase::ReleaseResource() {
    K_GUARD_BEGIN
    if (m_pResource) {
        KResource* resource = m_pResource;
        m_pResource = nullptr;
        resource->Release();
    }
    m_bFailed = 0;
    m_ResName.m_nResID = -1;
    K_GUARD_END(u"KProperityBase::ReleaseResource")
}

void KProperityBase::Digest() {
    K_GUARD_BEGIN
    ReleaseResource();
    K_GUARD_END(u"KProperityBase::Digest")
}

void KProperityBase::SetFullPkgName(const KBasicString& fullName) {
    K_GUARD_BEGIN
    KBasicString name(fullName);  // the argument may be this property's own string
    ReleaseResource();
    m_ResName.m_nResID = -1;
    m_ResName.SetResName(name);
    K_GUARD_END(u"KProperityBase::SetFullPkgName")
}

KResource* KProperityBase::GetResourceBase() {
    K_GUARD_BEGIN
    if (m_bFailed || m_ResName.m_strFullName == kNullResourceName) return nullptr;
    if (m_pResource) return m_pResource;
    CResourceManager* manager = CResourceManager::Instance();
    const uint32_t kind = GetResourceKind();
    uint32_t id = INVALID_RESOURCE_ID;
    if (manager->RequestResource(m_ResName.m_strPkgName, m_ResName.m_strObjName, kind, id) == -1) {
        m_bFailed = 1;
        return nullptr;
    }
    if (m_ResName.m_nResID != -1 && uint32_t(m_ResName.m_nResID) != id) K_FATAL_ASSERT(kPropertiesSourcePath, 143, u"Fatal Error!!");
    KResource* resource = nullptr;
    if (manager->QueryResourceObject(id, kind, resource) == RESOURCE_FOUND && resource &&
        uint32_t(m_ResName.m_nResID) != id) {
        resource->AddRef();
        m_pResource = resource;
        m_ResName.m_nResID = int32_t(id);
    }
    return m_pResource;
    K_GUARD_END(u"KProperityBase::GetResourceBase")
}

KResource* KProperityBase::DirectGetResourceBase() {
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
    CLogManager::Instance()->LogMessage(LOG_DEBUG, kLogCategory, u"KProperityBase::DirectGetResourceBase(), Error!!\n");
    return nullptr;
    K_GUARD_END(u"KProperityBase::DirectGetResourceBase")
}

// --- mesh references ----------------------------------------------------------------------

IMPLEMENT_KRUNTIME_CLASS(KMeshProperity, KProperityBase, 1)
IMPLEMENT_KRUNTIME_CLASS(KStaticMeshProperity, KMeshProperity, 1)
IMPLEMENT_KRUNTIME_CLASS(KAnimMeshProperity, KMeshProperity, 1)

void KMeshProperity::class_PropertiesSetup() {
    K_GUARD_BEGIN
    K_PROPERTY_REF(KMeshProperity, m_strMeshProp, CLASSVAR_STATICMESHREF, u"Mesh", &KMeshProperity::CallBackFunction);
    K_GUARD_END(u"KMeshProperity::class_PropertiesSetup")
}

void KMeshProperity::Init() {
    K_GUARD_BEGIN
    KProperityBase::Init();
    m_strMeshProp = kNullResourceName;
    K_GUARD_END(u"KMeshProperity::Init")
}

void KMeshProperity::Destroy() {
    K_GUARD_BEGIN
    KProperityBase::Destroy();
    K_GUARD_END(u"KMeshProperity::Destroy")
}

void KMeshProperity::Digest() {
    K_GUARD_BEGIN
    KProperityBase::Digest();
    m_ResName.SetResName(m_strMeshProp);
    K_GUARD_END(u"KMeshProperity::Digest")
}

void KMeshProperity::SetFullPkgName(const KBasicString& fullName) {
    K_GUARD_BEGIN
    KProperityBase::SetFullPkgName(fullName);
    m_strMeshProp = m_ResName.m_strFullName;
    K_GUARD_END(u"KMeshProperity::SetFullPkgName")
}

void KMeshProperity::CallBackFunction(KObject* property) {
    K_GUARD_BEGIN
    if (property && property->IsKindOf(KRUNTIME_CLASS(KProperityBase))) static_cast<KProperityBase*>(property)->Digest();
    K_GUARD_END(u"KMeshProperity::CallBackFunction")
}

namespace {
bool IsStalePropertyMesh(KResource* mesh) {
    SMeshResourceHooks& hooks = GetMeshResourceHooks();
    return mesh && hooks.pfnIsStale && hooks.pfnIsStale(mesh);
}
}  // namespace

KResource* KMeshProperity::GetResource() {
    K_GUARD_BEGIN
    KResource* mesh = GetResourceBase();
    if (!IsStalePropertyMesh(mesh)) return mesh;
    // Its device data are gone: read it anew unless someone else still holds it.
    const KBasicString packageName = mesh->m_strPkgName;
    const KBasicString objectName = mesh->m_strObjName;
    ReleaseResource();
    CResourceManager::Instance()->UnloadResource(packageName, objectName, eResKind_StaticMesh, 0);
    return DirectGetResource();
    K_GUARD_END(u"KMeshProperity::GetResource")
}

KResource* KMeshProperity::DirectGetResource() {
    K_GUARD_BEGIN
    KResource* mesh = DirectGetResourceBase();
    if (!IsStalePropertyMesh(mesh)) return mesh;
    const KBasicString packageName = mesh->m_strPkgName;
    const KBasicString objectName = mesh->m_strObjName;
    ReleaseResource();
    CResourceManager::Instance()->UnloadResource(packageName, objectName, eResKind_StaticMesh, 0);
    return DirectGetResourceBase();
    K_GUARD_END(u"KMeshProperity::DirectGetResource")
}

void KStaticMeshProperity::class_PropertiesSetup() {}

void KAnimMeshProperity::class_PropertiesSetup() {}

// --- CPropertyManager ------------------------------------------------------------------------

void CPropertyManager::Destroy() {
    K_GUARD_BEGIN
    DeleteSelf();
    K_GUARD_END(u"CPropertyManager::Destroy")
}

bool CPropertyManager::IsRegistered(const KProperityBase* property) {
    if (!property || property->m_qwRegKey == 0) return false;
    KProperityBase** found = m_Registry.FindValue(property->m_qwRegKey);
    return found && *found == property;
}

void CPropertyManager::RegProperty(KProperityBase* property) {
    K_GUARD_BEGIN
    if (!property) return;
    if (property->m_qwRegKey != 0 && m_Registry.Contains(property->m_qwRegKey)) return;
    property->m_qwRegKey = ++m_qwKeyCounter;
    if (!m_Registry.InsertUniqueResize(property->m_qwRegKey, property).inserted) property->m_qwRegKey = 0;
    K_GUARD_END(u"CPropertyManager::RegProperty")
}

void CPropertyManager::UnRegProperty(KProperityBase* property) {
    K_GUARD_BEGIN
    if (!property) return;
    if (!m_bRegistering) {
        m_vecPendingKeys.PushBack(property->m_qwRegKey);
        return;
    }
    UnRegProperty(property->m_qwRegKey);
    K_GUARD_END(u"CPropertyManager::UnRegProperty")
}

void CPropertyManager::UnRegProperty(uint64_t key) {
    K_GUARD_BEGIN
    if (!m_bRegistering) return;
    m_Registry.Erase(key);
    K_GUARD_END(u"CPropertyManager::UnRegProperty")
}

void CPropertyManager::UnRegProperty() {
    K_GUARD_BEGIN
    m_bRegistering = 0;
    m_vecPendingKeys.Resize(0);
    // Walk a snapshot in table order: the queries below may register or
    // destroy properties, which must not disturb the walk.
    KVector<KProperityBase*> properties;
    for (auto it = m_Registry.Begin(); !it.IsEnd(); it.Next()) properties.PushBack(it.Value());
    for (int32_t i = 0; i < properties.Count(); ++i) {
        KProperityBase* property = properties[i];
        // A property destroyed earlier in this pass is only waiting for its removal.
        if (!property || property->IsDestroyed()) continue;
        const uint32_t kind = property->GetResourceKind();
        if (kind == eResKind_Material) {
            KResource* resource = property->GetResourceBase();
            if (resource && resource->GetClassKind() != kTextureClassKind) continue;
            property->ReleaseResource();
        } else if (kind == eResKind_StaticMesh) {
            property->ReleaseResource();
        }
    }
    m_bRegistering = 1;
    for (int32_t i = 0; i < m_vecPendingKeys.Count(); ++i) UnRegProperty(m_vecPendingKeys[i]);
    m_vecPendingKeys.Resize(0);
    K_GUARD_END(u"CPropertyManager::UnRegProperty")
}
