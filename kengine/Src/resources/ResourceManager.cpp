// The resource manager: kinds, ids, tables, size accounting, zero-reference
// lists, registration of program-built resources, unloading and digestion.
// Loading, despatch and package catalogues are in ResourceManagerIO.cpp.
#include "resources/ResourceManager.h"

#include "core/KException.h"
#include "resources/KResourceProperity.h"
#include "core/LogManager.h"

namespace {
constexpr const char16_t* kResourceManagerSource = u"Src\\ResourceManager";

// toupper in the "C" locale: only a to z change.
void UpperCaseAscii(KBasicString& text) {
    // Edits the characters in place, so the caller's string itself changes; its length stays the
    // same.
    char16_t* p = text.GetBuffer();
    if (!p) return;
    for (int32_t i = 0; i < text.Length(); ++i)
        if (p[i] >= u'a' && p[i] <= u'z') p[i] = char16_t(p[i] - u'a' + u'A');
}
}  // namespace

// --- CResourceKindInfo ---------------------------------------------------------------

CResourceKindInfo::CResourceKindInfo(int32_t kind, const SRecordReader& reader)
    : m_nKind(kind), m_pZeroRefHead(new KResource()), m_Reader(reader) {}

// Deletes just the list's sentinel. The resources linked behind it are not owned here, so they
// must be detached before this runs, as CResourceManager::Destroy does.
CResourceKindInfo::~CResourceKindInfo() { delete m_pZeroRefHead; }

// Inserts at the front, directly behind the sentinel: with A listed, adding B gives sentinel, B,
// A. Even the first entry has the sentinel as its m_pPrev, so a non-null m_pPrev means the
// resource is listed. m_pNext cannot tell this, being null for the last entry.
int CResourceKindInfo::AddZeroRefCountResource(KResource* resource) {
    K_GUARD_BEGIN
    if (!resource || resource->m_pPrev || resource->m_pNext) K_FATAL_ASSERT(kResourceManagerSource, 112, u"");
    KResource* first = m_pZeroRefHead->m_pNext;
    resource->m_pNext = first;
    if (first) first->m_pPrev = resource;
    resource->m_pPrev = m_pZeroRefHead;
    m_pZeroRefHead->m_pNext = resource;
    return 0;
    K_GUARD_END(u"CResourceKindInfo::AddZeroRefCountResource")
}

int CResourceKindInfo::RemoveZeroRefCountResource(KResource* resource) {
    K_GUARD_BEGIN
    if (!resource || !resource->m_pPrev) K_FATAL_ASSERT(kResourceManagerSource, 131, u"");
    // The sentinel guarantees a predecessor, so removing the first entry needs no special case;
    // just the last one has no successor to relink.
    resource->m_pPrev->m_pNext = resource->m_pNext;
    if (resource->m_pNext) resource->m_pNext->m_pPrev = resource->m_pPrev;
    // Cleared links mark the resource as unlisted. Without this the next AddZeroRefCountResource
    // would assert.
    resource->m_pPrev = nullptr;
    resource->m_pNext = nullptr;
    return 0;
    K_GUARD_END(u"CResourceKindInfo::RemoveZeroRefCountResource")
}

// --- CResourceHashTable ----------------------------------------------------------------

int CResourceHashTable::QueryResourceObject(uint32_t id, KResource*& outResource) {
    KResource** found = m_ObjectTable.FindValue(id);
    if (!found) return RESOURCE_NOT_FOUND;
    outResource = *found;
    return RESOURCE_FOUND;
}

// Names and objects are kept in separate tables because a name gets its id when it is requested,
// before the object exists. A name that is found while its id has no object is therefore still
// loading or has failed. On a miss outId is not written.
int CResourceHashTable::QueryResourceIDBy(const KBasicString& fullName, uint32_t& outId) {
    uint32_t* found = m_NameTable.FindValue(fullName);
    if (!found) return RESOURCE_NOT_FOUND;
    outId = *found;
    return RESOURCE_FOUND;
}

// An existing name would be given the new id and its old object could no longer be reached by
// name, so look the name up before calling this.
void CResourceHashTable::AddReousrceName(const KBasicString& fullName, uint32_t id) {
    K_GUARD_BEGIN
    m_NameTable.Rehash(m_NameTable.Count() + 1);
    m_NameTable[fullName].value = id;
    K_GUARD_END(u"CResourceHashTable::AddReousrceName")
}

// Pass an id that has no object yet: an existing entry is simply replaced, and the earlier object
// is not destroyed here. For accounted kinds the size is booked first, as that is the step that
// can refuse.
int CResourceHashTable::AddResourceObject(uint32_t id, KResource* resource) {
    K_GUARD_BEGIN
    if (!resource) return -1;
    CResourceManager* manager = CResourceManager::Instance();
    const uint32_t kind = uint32_t(m_nKind);
    if (CResourceManager::IsSizeAccountedKind(kind)) {
        // Refused resources are left as they came: not accounted, not listed.
        if (manager->AddResourceSize(kind, resource->m_dwResourceSize) != 0) return -1;
        // Records that this object's size is part of the kind's total; ReleaseAllResources reads
        // it to decide whether the object belongs in the zero-reference list.
        resource->m_byAccounted = 1;
        // A fresh object has no references yet.
        if (resource->m_nRefCount == 0) manager->AddZeroRefCountResource(kind, resource);
    }
    m_ObjectTable.Rehash(m_ObjectTable.Count() + 1);
    m_ObjectTable[id].value = resource;
    return 0;
    K_GUARD_END(u"CResourceHashTable::AddResourceObject")
}

// Drops the table entries without destroying the object or changing the accounting.
int CResourceHashTable::DelResourceObjectBy(const KBasicString& fullName) {
    K_GUARD_BEGIN
    uint32_t id = 0;
    if (QueryResourceIDBy(fullName, id) != RESOURCE_FOUND) return -1;
    // A name without an object leaves here, before its name is erased. DigestResult relies on
    // this: the name stays registered and can then be marked as failed.
    if (m_ObjectTable.Erase(id) != 1) return -1;
    m_NameTable.Erase(fullName);
    return 0;
    K_GUARD_END(u"CResourceHashTable::DelResourceObjectBy")
}

int CResourceHashTable::UnloadResourceBy(const KBasicString& fullName, int force) {
    K_GUARD_BEGIN
    uint32_t id = 0;
    KResource* resource = nullptr;
    if (QueryResourceIDBy(fullName, id) != RESOURCE_FOUND) return -1;
    if (QueryResourceObject(id, resource) != RESOURCE_FOUND) return -1;
    // Without force, a resource that still has references is left fully registered.
    if (!force && resource->m_nRefCount != 0) return -1;
    // The name goes before Destroy and the id after it, so while Destroy runs the object can be
    // found by id but no longer by name.
    m_NameTable.Erase(fullName);
    // A leftover failure mark would make RequestResource refuse the name once it is registered
    // again.
    m_FailedNames.Erase(fullName);
    if (!resource->IsDestroyed()) resource->Destroy();
    m_ObjectTable.Erase(id);
    return 0;
    K_GUARD_END(u"CResourceHashTable::UnloadResourceBy")
}

// Counterpart of UnloadResourceBy for names that have no object. Once the name is gone,
// DigestResult drops a result that arrives for it, unless the name has been registered again by
// then.
int CResourceHashTable::ForgetUnloadedName(const KBasicString& fullName) {
    K_GUARD_BEGIN
    uint32_t id = 0;
    KResource* resource = nullptr;
    if (QueryResourceIDBy(fullName, id) != RESOURCE_FOUND) return -1;
    // A loaded object must not lose its name this way, or it would stay in the object table with
    // no name leading to it.
    if (QueryResourceObject(id, resource) == RESOURCE_FOUND) return -1;
    m_NameTable.Erase(fullName);
    m_FailedNames.Erase(fullName);
    return 0;
    K_GUARD_END(u"CResourceHashTable::ForgetUnloadedName")
}

// Unloads objects that were referenced at some time and no longer are. With A at count 0 and used
// before, B at count 0 but never used, and C at count 2, only A goes; B is kept for its first
// user.
void CResourceHashTable::DigestResource() {
    K_GUARD_BEGIN
    struct SPair {
        uint32_t id;
        KBasicString name;
    };
    // The tables change during the pass: work from a copy.
    KVector<SPair> pairs;
    for (auto it = m_NameTable.Begin(); !it.IsEnd(); it.Next()) pairs.PushBack(SPair{it.Value(), it.Key()});
    for (int32_t i = 0; i < pairs.Count(); ++i) {
        const SPair& pair = pairs[i];
        uint32_t id = 0;
        KResource* resource = nullptr;
        // Destroying an earlier object may have removed this one too, so both lookups are repeated
        // against the live tables.
        if (QueryResourceIDBy(pair.name, id) != RESOURCE_FOUND) continue;
        if (QueryResourceObject(pair.id, resource) != RESOURCE_FOUND) continue;
        if (resource->m_nRefCount != 0 || !resource->m_byReferenced) continue;
        // Both entries are erased before Destroy, so a lookup made while the object is being torn
        // down does not find it.
        m_NameTable.Erase(pair.name);
        m_ObjectTable.Erase(pair.id);
        if (!resource->IsDestroyed()) resource->Destroy();
    }
    K_GUARD_END(u"CResourceHashTable::DigestResource")
}

// Lists names whose object is loaded, whatever its reference count. Results are appended, so the
// caller clears outList if it wants just these.
void CResourceHashTable::GetUsingResourceNameList(KVector<KBasicString>& outList) {
    K_GUARD_BEGIN
    for (auto it = m_NameTable.Begin(); !it.IsEnd(); it.Next()) {
        KResource** found = m_ObjectTable.FindValue(it.Value());
        // Skips names still loading or failed, which have an id but no object.
        if (!found || !*found) continue;
        KBasicString name;
        outList.PushBack((*found)->GetFullName(name));
    }
    K_GUARD_END(u"CResourceHashTable::GetUsingResourceNameList")
}

// --- CResourceManager: life cycle ----------------------------------------------------------

int CResourceManager::Init() {
    K_GUARD_BEGIN
    // The locks are members and exist with the object; the decompression
    // lock is the archive layer's process-wide one.
    if (m_vecResourceKindInfo.Count() != 0) return 0;  // already initialised
    // Each row is appended, while GetResourceKindInfo uses the kind as the index. The descriptor
    // table must therefore list the kinds in order from 0 without gaps.
    for (const SResourceKindDescriptor& row : g_aResourceKinds) AddResourceKindInfo(row.m_nKind, row.m_Reader);
    for (uint32_t kind = 0; kind < kResourceKindCount; ++kind) {
        m_apPackageCatalog[kind] = new CPackageCatalog();
        m_apDefaultResName[kind] = new SDefaultResName();
        m_apResourceHashTable[kind] = new CResourceHashTable();
        m_apResourceHashTable[kind]->Init(int32_t(kind));
    }
    // Used for synchronous loads; each loader thread gets an archive of its own in StartLoaders.
    m_pArchive = new CKArchive();
    m_pResultQueue = new CResultResourceQueue();
    m_pRequestQueue = new CRequestResourceQueue();
    // Comes last because the threads use the kind rows and the result queue made above.
    StartLoaders();
    return 0;
    K_GUARD_END(u"CResourceManager::Init")
}

int CResourceManager::AddResourceKindInfo(uint32_t kind, const SRecordReader& reader) {
    K_GUARD_BEGIN
    m_vecResourceKindInfo.PushBack(new CResourceKindInfo(int32_t(kind), reader));
    return 0;
    K_GUARD_END(u"CResourceManager::AddResourceKindInfo")
}

// Returns the former reader so that the caller can put it back later; an unknown kind gives an
// empty one. Loader threads read this row in PrepareBlock without a lock, so change it only while
// they are not running.
SRecordReader CResourceManager::SetRecordReader(uint32_t kind, const SRecordReader& reader) {
    CResourceKindInfo* info = GetResourceKindInfo(kind);
    if (!info) return SRecordReader();
    const SRecordReader previous = info->m_Reader;
    info->m_Reader = reader;
    return previous;
}

void CResourceManager::Destroy() {
    K_GUARD_BEGIN
    if (!IsInstance()) return;
    // Loader threads use the queues and archives freed below.
    PreDestroy();

    // Resources still accounted are an error of the caller; find them before
    // anything is torn down, then detach every object still in a table so
    // that none keeps a link into the freed lists or asks a freed manager.
    bool leftOver = false;
    // A resource without references counts as left over too, because it sits in the zero-reference
    // list. The finding is kept in a local and reported at the very end, when the teardown is
    // complete.
    for (int32_t i = 0; i < m_vecResourceKindInfo.Count(); ++i) {
        CResourceKindInfo* info = m_vecResourceKindInfo[i];
        if (info && (info->m_dwUsedSize != 0 || !info->IsZeroRefListEmpty())) leftOver = true;
    }
    for (uint32_t kind = 0; kind < kResourceKindCount; ++kind) {
        if (CResourceHashTable* table = m_apResourceHashTable[kind]) {
            for (auto it = table->m_ObjectTable.Begin(); !it.IsEnd(); it.Next()) {
                KResource* resource = it.Value();
                if (!resource) continue;
                resource->m_byAccounted = 0;
                resource->m_pPrev = nullptr;
                resource->m_pNext = nullptr;
            }
        }
        delete m_apPackageCatalog[kind];
        m_apPackageCatalog[kind] = nullptr;
        delete m_apDefaultResName[kind];
        m_apDefaultResName[kind] = nullptr;
        delete m_apResourceHashTable[kind];
        m_apResourceHashTable[kind] = nullptr;
    }
    for (int32_t i = 0; i < m_vecResourceKindInfo.Count(); ++i) {
        CResourceKindInfo* info = m_vecResourceKindInfo[i];
        if (!info) continue;
        // Listed resources not in any table (never possible through the
        // manager's own operations) must not point at the freed sentinel.
        for (KResource* r = info->GetFirstZeroRefResource(); r;) {
            // Read before the links are cleared, otherwise the walk would end after one entry.
            KResource* next = r->m_pNext;
            r->m_pPrev = r->m_pNext = nullptr;
            r->m_byAccounted = 0;
            r = next;
        }
        delete info;
    }
    m_vecResourceKindInfo.Resize(0);
    delete m_pArchive;
    m_pArchive = nullptr;
    delete m_pResultQueue;
    m_pResultQueue = nullptr;
    delete m_pRequestQueue;
    m_pRequestQueue = nullptr;
    DeleteSelf();
    // Uses a local and constants, no member, since the manager has already deleted itself.
    if (leftOver) K_FATAL_ASSERT(kResourceManagerSource, 254, u"After destroying, resource is not equal to zero");
    K_GUARD_END(u"CResourceManager::Destroy")
}

// --- accounting ---------------------------------------------------------------------------

CResourceKindInfo* CResourceManager::GetResourceKindInfo(uint32_t kind) {
    // The second bound covers the time before Init and after Destroy, when the kind is valid but
    // no rows exist.
    if (kind >= kResourceKindCount || int32_t(kind) >= m_vecResourceKindInfo.Count()) return nullptr;
    return m_vecResourceKindInfo[int32_t(kind)];
}

uint32_t CResourceManager::GetUsedSize(uint32_t kind) {
    Platform::ScopedLock lock(m_SizeLock);
    CResourceKindInfo* info = GetResourceKindInfo(kind);
    return info ? info->m_dwUsedSize : 0;
}

// The limit test and the addition happen under one lock, so two callers cannot both pass the test
// for the same remaining room.
int CResourceManager::AddResourceSize(uint32_t kind, uint32_t size) {
    K_GUARD_BEGIN
    if (!IsSizeAccountedKind(kind)) return -1;
    Platform::ScopedLock lock(m_SizeLock);
    CResourceKindInfo* info = GetResourceKindInfo(kind);
    if (!info) return -1;
    // Sizes come from package data: a resource or a kind over its limit is
    // refused rather than ending the program.
    if (size > kMaxResourceSize) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"Memory usage overflowed: resource of %u bytes (kind %u) refused\n", size,
                                            kind);
        return -1;
    }
    // The sum is made in 64 bits because it can pass the 32-bit range: 4,000,000,000 + 500,000,000
    // would wrap to 205,032,704 and look small. Reaching the limit exactly is allowed.
    if (uint64_t(info->m_dwUsedSize) + size > kMaxResourceKindSize) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"Memory usage overflowed: kind %u holds %u bytes, %u more refused\n", kind,
                                            info->m_dwUsedSize, size);
        return -1;
    }
    info->m_dwUsedSize += size;
    return 0;
    K_GUARD_END(u"CResourceManager::AddResourceSize")
}

// Runs op with m_SizeLock held, which protects the zero-reference lists too, as CResourceKindInfo
// takes no lock itself. An invalid kind answers -1.
template <class Op>
int CResourceManager::WithAccountedKind(uint32_t kind, Op op) {
    if (kind >= kResourceKindCount) return -1;
    // Answers success without running op, so callers can release or list a resource without first
    // asking whether its kind is accounted. AddResourceSize differs: it answers -1 for such a
    // kind.
    if (!IsSizeAccountedKind(kind)) return 0;
    Platform::ScopedLock lock(m_SizeLock);
    CResourceKindInfo* info = GetResourceKindInfo(kind);
    if (!info) return -1;
    return op(*info);
}

int CResourceManager::SubtractResourceSize(uint32_t kind, uint32_t size) {
    K_GUARD_BEGIN
    return WithAccountedKind(kind, [size](CResourceKindInfo& info) {
        // The total is unsigned: taking 150 from 100 would wrap to 4,294,967,246, and later
        // additions would then be refused as over the limit.
        if (info.m_dwUsedSize < size)
            K_FATAL_ASSERT(kResourceManagerSource, 301,
                           u"Fatal Error!! Current used size is less than the size that want to delete.");
        info.m_dwUsedSize -= size;
        return 0;
    });
    K_GUARD_END(u"CResourceManager::SubtractResourceSize")
}

int CResourceManager::AddZeroRefCountResource(uint32_t kind, KResource* resource) {
    K_GUARD_BEGIN
    return WithAccountedKind(kind,
                             [resource](CResourceKindInfo& info) { return info.AddZeroRefCountResource(resource); });
    K_GUARD_END(u"CResourceManager::AddZeroRefCountResource")
}

int CResourceManager::RemoveZeroRefCountResource(uint32_t kind, KResource* resource) {
    K_GUARD_BEGIN
    return WithAccountedKind(kind,
                             [resource](CResourceKindInfo& info) { return info.RemoveZeroRefCountResource(resource); });
    K_GUARD_END(u"CResourceManager::RemoveZeroRefCountResource")
}

// --- tables ---------------------------------------------------------------------------------

CResourceHashTable* CResourceManager::GetResourceHashTable(uint32_t kind) {
    // Null for an invalid kind, and also before Init and after Destroy, so callers test the
    // result.
    return kind < kResourceKindCount ? m_apResourceHashTable[kind] : nullptr;
}

int CResourceManager::QueryResourceObject(uint32_t id, uint32_t kind, KResource*& outResource) {
    K_GUARD_BEGIN
    CResourceHashTable* table = GetResourceHashTable(kind);
    if (!table) return RESOURCE_NOT_FOUND;
    return table->QueryResourceObject(id, outResource);
    K_GUARD_END(u"CResourceManager::QueryResourceObject")
}

// Registers an object built by the program under a name, as if it had come from a package. Both
// name arguments are changed to upper case in the caller's strings. outId is written on success
// only.
int CResourceManager::AddResourceObject(KBasicString& packageName, KBasicString& objectName, uint32_t kind,
                                        KResource* resource, uint32_t& outId) {
    K_GUARD_BEGIN
    CResourceHashTable* table = GetResourceHashTable(kind);
    if (!table || !resource) return -1;
    UpperCaseAscii(packageName);
    UpperCaseAscii(objectName);
    const KBasicString fullName = MakeResourceFullName(packageName, objectName);
    uint32_t existing = 0;
    // A name that is still loading or has failed counts as taken as well, since it already has an
    // id.
    if (table->QueryResourceIDBy(fullName, existing) == RESOURCE_FOUND) return -1;
    // Refuse before anything is registered, so a refused resource leaves no trace.
    if (IsSizeAccountedKind(kind) && resource->m_dwResourceSize > kMaxResourceSize) {
        CLogManager::Instance()->LogMessage(LOG_ERROR, kLogCategory,
                                            u"Memory usage overflowed: resource %s of %u bytes refused\n", fullName,
                                            resource->m_dwResourceSize);
        return -1;
    }
    CPackageCatalog* catalogs = m_apPackageCatalog[kind];
    CObjectCatalog* catalog = catalogs->FindObjectCatalog(packageName);
    if (!catalog) {
        // The new catalogue lets name checks find the object without an archive. GetObjectInfo
        // asks a known catalogue before it opens a file, so once this exists the package's archive
        // is not read for other objects.
        catalog = new CObjectCatalog(0);
        catalogs->AddNewObjectCatalog(packageName, catalog);
    }
    bool entryAdded = false;
    if (!catalog->FindResourceObjectInfo(objectName)) {
        auto* info = new SResourceObjectInfo();
        info->m_strObjName = objectName;
        // Remembers whether this call made the entry, so that the undo below does not delete one
        // that was there before.
        entryAdded = catalog->AddNewResourceInfo(info);
    }
    const uint32_t id = NextResourceID();
    table->AddReousrceName(fullName, id);
    if (table->AddResourceObject(id, resource) != 0) {
        // The kind's total is full: forget the name (and the entry made for it) again.
        table->m_NameTable.Erase(fullName);
        // The catalogue itself stays even if this leaves it empty.
        if (entryAdded) catalog->DelObjectInfo(objectName);
        return -1;
    }
    outId = id;
    return 0;
    K_GUARD_END(u"CResourceManager::AddResourceObject")
}

// For an id whose name is already registered: neither the name table nor the catalogue is touched.
int CResourceManager::AddResourceObject(uint32_t id, uint32_t kind, KResource* resource) {
    K_GUARD_BEGIN
    CResourceHashTable* table = GetResourceHashTable(kind);
    if (!table) return -1;
    return table->AddResourceObject(id, resource);
    K_GUARD_END(u"CResourceManager::AddResourceObject")
}

// Does not change the case of the names itself, unlike AddResourceObject, so pass them as they
// were registered.
int CResourceManager::UnloadResource(const KBasicString& packageName, const KBasicString& objectName, uint32_t kind,
                                     int force) {
    K_GUARD_BEGIN
    CResourceHashTable* table = GetResourceHashTable(kind);
    if (!table) return -1;
    const KBasicString fullName = MakeResourceFullName(packageName, objectName);
    if (table->UnloadResourceBy(fullName, force) == 0) {
        // The unforced form answers -1 even when it unloaded; callers rely on
        // the loaded state, not on this answer.
        if (!force) return -1;
        // A forced unload removes the object's catalogue entry too, so later requests do not find
        // it while that catalogue is in place. If the entry was already missing the answer is -1,
        // although the object is gone.
        return m_apPackageCatalog[kind]->DelObjectCatalogInfo(packageName, objectName) == 0 ? 0 : -1;
    }
    // A forced unload also resets a name that has no object (its load is on
    // the way or failed), so the next request reads it again. The package's
    // catalogue entry is real and stays.
    if (force && table->ForgetUnloadedName(fullName) == 0) return 0;
    return -1;
    K_GUARD_END(u"CResourceManager::UnloadResource")
}

void CResourceManager::DigestResource(uint32_t kind) {
    K_GUARD_BEGIN
    if (CResourceHashTable* table = GetResourceHashTable(kind)) table->DigestResource();
    K_GUARD_END(u"CResourceManager::DigestResource")
}

void CResourceManager::GetUsingResourceNameList(uint32_t kind, KVector<KBasicString>& outList) {
    K_GUARD_BEGIN
    if (CResourceHashTable* table = GetResourceHashTable(kind)) table->GetUsingResourceNameList(outList);
    K_GUARD_END(u"CResourceManager::GetUsingResourceNameList")
}

// Works from the outside in: pending loads are finished first so that they do not refill the
// tables, then properties give up their references, and then the tables are emptied. Returns how
// many resources stayed loaded. With counts 0, 2 and 0 that is 1 normally, and 0 with
// dropHeldCounts.
int CResourceManager::ReleaseAllResources(bool dropHeldCounts, int64_t flushTimeoutMs) {
    K_GUARD_BEGIN
    FlushPendingLoads(flushTimeoutMs);
    if (CPropertyManager::Exists()) {
        CPropertyManager* properties = CPropertyManager::Instance();
        for (auto it = properties->m_Registry.Begin(); !it.IsEnd(); it.Next())
            if (it.Value() && !it.Value()->IsDestroyed()) it.Value()->ReleaseResource();
    }
    int kept = 0;
    for (uint32_t kind = 0; kind < kResourceKindCount; ++kind) {
        CResourceHashTable* table = GetResourceHashTable(kind);
        if (!table) continue;
        // Unloading changes the table: work from a copy of the names.
        KVector<KBasicString> names;
        for (auto it = table->m_NameTable.Begin(); !it.IsEnd(); it.Next()) names.PushBack(it.Key());
        for (int32_t i = 0; i < names.Count(); ++i) {
            uint32_t id = 0;
            KResource* resource = nullptr;
            // Names without an object skip this block; UnloadResourceBy then answers -1 and leaves
            // them registered.
            if (table->QueryResourceIDBy(names[i], id) == RESOURCE_FOUND &&
                table->QueryResourceObject(id, resource) == RESOURCE_FOUND && resource && resource->m_nRefCount != 0) {
                if (!dropHeldCounts) {
                    CLogManager::Instance()->LogMessage(LOG_WARNING, kLogCategory,
                                                        u"CResourceManager::ReleaseAllResources %s still referenced\n",
                                                        names[i]);
                    ++kept;
                    continue;
                }
                // Puts the object into the state of one released normally before it is destroyed:
                // no references and, if accounted, in the zero-reference list. The m_pPrev test
                // avoids listing it twice, which would assert.
                resource->m_nRefCount = 0;
                if (resource->m_byAccounted && !resource->m_pPrev) AddZeroRefCountResource(kind, resource);
            }
            table->UnloadResourceBy(names[i], 1);
        }
    }
    return kept;
    K_GUARD_END(u"CResourceManager::ReleaseAllResources")
}

void CResourceManager::RefreshMeshForTangentData() {
    K_GUARD_BEGIN
    CResourceHashTable* table = GetResourceHashTable(eResKind_StaticMesh);
    SMeshResourceHooks& hooks = GetMeshResourceHooks();
    if (!table || !hooks.pfnBuildMesh) return;
    // Walks the live table, so the hook must not load or unload static meshes.
    for (auto it = table->m_ObjectTable.Begin(); !it.IsEnd(); it.Next())
        if (it.Value()) hooks.pfnBuildMesh(it.Value());
    K_GUARD_END(u"CResourceManager::RefreshMeshForTangentData")
}

void CResourceManager::SetDefaultResName(const KBasicString& packageName, const KBasicString& objectName,
                                         uint32_t kind) {
    // Before Init there is no slot to write to, and the call is silently ignored.
    if (kind >= kResourceKindCount || !m_apDefaultResName[kind]) return;
    m_apDefaultResName[kind]->m_strPkgName = packageName;
    m_apDefaultResName[kind]->m_strObjName = objectName;
}

// The outputs keep their previous contents when the kind has no slot, so callers should set them
// beforehand.
void CResourceManager::GetDefaultResName(KBasicString& outPackage, KBasicString& outObject, uint32_t kind) {
    if (kind >= kResourceKindCount || !m_apDefaultResName[kind]) return;
    outPackage = m_apDefaultResName[kind]->m_strPkgName;
    outObject = m_apDefaultResName[kind]->m_strObjName;
}
