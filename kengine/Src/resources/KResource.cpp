#include "resources/KResource.h"

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/LogManager.h"
#include "resources/ResourceManager.h"

namespace {
constexpr const char16_t* kResourceSourcePath = u"Src\\KResource";
}

IMPLEMENT_KRUNTIME_CLASS(KResource, KObject, 0)

void KResource::class_PropertiesSetup() {}

uint32_t KResource::ComputeResourceSize() { return 0; }

uint32_t KResource::GetResourceKind() { return eResKind_None; }

void KResource::AddRef() {
    K_GUARD_BEGIN
    // The manager may already be gone at shutdown; an accounted resource then
    // has no list to leave.
    if (m_byAccounted && m_nRefCount == 0 && CResourceManager::Exists())
        CResourceManager::Instance()->RemoveZeroRefCountResource(GetResourceKind(), this);
    ++m_nRefCount;
    m_byReferenced = 1;
    K_GUARD_END(u"KResource::AddRef")
}

void KResource::Release() {
    K_GUARD_BEGIN
    if (m_nRefCount <= 0) {
        // The count never goes below 0: refuse before touching anything.
        K_FATAL_ASSERT(kResourceSourcePath, 93, u"");
    }
    --m_nRefCount;
    if (m_byAccounted && m_nRefCount == 0 && CResourceManager::Exists())
        CResourceManager::Instance()->AddZeroRefCountResource(GetResourceKind(), this);
    K_GUARD_END(u"KResource::Release")
}

void KResource::Destroy() {
    K_GUARD_BEGIN
    if (m_nRefCount != 0) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory, u"Resource::Destroy fail...\n");
        K_FATAL_ASSERT(kResourceSourcePath, 57, u"Fatal error!!");
    }
    if (m_bDestroyed) K_FATAL_ASSERT(kResourceSourcePath, 61, u"Fatal error!!");
    if (m_byAccounted && CResourceManager::Exists()) {
        CResourceManager* manager = CResourceManager::Instance();
        const uint32_t kind = GetResourceKind();
        if (manager->SubtractResourceSize(kind, m_dwResourceSize) != 0)
            K_FATAL_ASSERT(kResourceSourcePath, 68, u"CResourceManager::Instance()->SubtractResourceSize Error!!");
        if (m_pPrev && manager->RemoveZeroRefCountResource(kind, this) != 0)
            K_FATAL_ASSERT(kResourceSourcePath, 73, u"CResourceManager::Instance()->RemoveZeroRefCountResource Error!!");
    }
    m_byAccounted = 0;
    KObject::Destroy();
    K_GUARD_END(u"KResource::Destroy")
}

KBasicString& KResource::GetFullName(KBasicString& out) const {
    out = m_strPkgName;
    out += u".";
    out += m_strObjName;
    return out;
}

KBasicString KResource::GetFullName() const {
    KBasicString out;
    GetFullName(out);
    return out;
}

void SResourceName::SetResName(const KBasicString& fullName) {
    K_GUARD_BEGIN
    // A part given as the name is copied first: the split writes the parts
    // before the full name is copied from it.
    if (&fullName == &m_strPkgName || &fullName == &m_strObjName) {
        const KBasicString name(fullName);
        SetResName(name);
        return;
    }
    // At the first dot (the object keeps any later one), over the parts' old
    // texts; without a dot the package is the whole name.
    SplitStringAtToken(m_strPkgName, m_strObjName, fullName, u".");
    m_strFullName = fullName;
    K_GUARD_END(u"SResourceName::SetResName")
}
