#include "core/KObject.h"

#include <new>
#include <vector>

#include "core/ClassPropertiesRiri.h"
#include "core/KException.h"
#include "core/KHashMap.h"
#include "core/KProperties.h"
#include "core/LogManager.h"
#include "PlatformThread.h"

namespace {

constexpr const char16_t* kObjectSourcePath = u"Src\\KObject";
// Accumulated frame time after which the sweep runs.
constexpr double kRoutineWorkPeriod = 10.0;
// Room each live-object table keeps from start-up on.
constexpr int32_t kObjectTableReserve = 2000;

// A live-object table: emptied without giving its storage back, so the
// sweep never reallocates in steady state.
class KObjectTable : public KVector<KObject*> {
public:
    // Grows the storage to at least n entries, keeping the contents; a
    // failed allocation keeps the old storage.
    void Reserve(int32_t n) {
        if (n <= mArraySize) return;
        const int32_t count = mCount;
        try {
            Resize(n);
        } catch (const std::bad_alloc&) {
            return;
        }
        mCount = count;
    }
    void Empty() { mCount = 0; }
    // Appends, doubling the storage when it is full: the table holds every
    // live object, and growing it 16 entries at a time would copy it once
    // per 16 new objects (a layout of 50,000 pictures took 5 s so).
    void Append(KObject* object) {
        if (mCount == mArraySize) {
            const int64_t doubled = mArraySize < 1024 ? 1024 : int64_t(mArraySize) * 2;
            Reserve(int32_t(doubled < INT32_MAX - 16 ? doubled : INT32_MAX - 16));
        }
        PushBack(object);
    }
};

// The object registry. Built on first use, so registration and lookups
// work whatever order the translation units are initialised in.
struct SObjectRegistry {
    KHashMap<KBasicString, KRuntimeClass*> m_ClassMap;  // class name -> record
    KObjectTable m_Tables[2];
    int32_t m_nCurrentTable = 0;
    // Taken by every creation (with the new object's Init) and by the sweep.
    // It exists from the first use on, so a creation before SystemStaticInit
    // is still safe.
    Platform::CriticalSection m_Lock;
    double m_dRoutineClock = 0.0;
    uint32_t m_nSweepCount = 0;
    bool m_bSystemUp = false;
    KObject::RoutineWorkHook m_pfnEngineRoutineWork = nullptr;

    KObjectTable& Current() { return m_Tables[m_nCurrentTable]; }
};

SObjectRegistry& Registry() {
    static SObjectRegistry registry;
    return registry;
}

// Head of the registration list. Constant-initialised: valid before any
// static registrar runs.
constinit KRuntimeClass* s_pFirstClass = nullptr;

}  // namespace

// ------------------------------------------------------------ KRuntimeClass

void KRuntimeClass::RegisterClass(KRuntimeClass* pClass) {
    if (!pClass) return;
    // KObject's record goes in first, whichever registrar happens to run
    // first, so every walk of the list ends with it.
    if (!s_pFirstClass && pClass != &KObject::classKObject) RegisterClass(&KObject::classKObject);
    const bool linked = pClass == s_pFirstClass || pClass->m_pNextClass != nullptr ||
                        (pClass == &KObject::classKObject && s_pFirstClass != nullptr);
    if (linked) return;
    pClass->m_pNextClass = s_pFirstClass;
    s_pFirstClass = pClass;
}

KRuntimeClass* KRuntimeClass::GetFirstClass() { return s_pFirstClass; }

KRuntimeClass* KRuntimeClass::FindKRuntimeClass(const char16_t* className) {
    K_GUARD_BEGIN
    if (!className) return nullptr;
    KRuntimeClass** found = Registry().m_ClassMap.FindValue(KBasicString(className));
    return found ? *found : nullptr;
    K_GUARD_END(u"KRuntimeClass::FindKRuntimeClass")
}

KRuntimeClass* KRuntimeClass::FindKRuntimeClass(const KBasicString& className) {
    K_GUARD_BEGIN
    KRuntimeClass** found = Registry().m_ClassMap.FindValue(className);
    return found ? *found : nullptr;
    K_GUARD_END(u"KRuntimeClass::FindKRuntimeClass")
}

int KRuntimeClass::ISA(const char16_t* className, const char16_t* baseClassName) {
    K_GUARD_BEGIN
    const KRuntimeClass* pClass = FindKRuntimeClass(className);
    if (!pClass) return -1;
    const KBasicString baseName(baseClassName ? baseClassName : u"");
    for (; pClass; pClass = pClass->m_pBaseClass)
        if (IsSameString(baseName, pClass->m_pszClassName)) return kIsA;
    return kIsNotA;
    K_GUARD_END(u"KRuntimeClass::ISA")
}

KObject* KRuntimeClass::CreateObject() {
    K_GUARD_BEGIN
    if (!m_pfnCreateObject) return nullptr;
    // The factory files the object and the flag is cleared under one hold of
    // the (recursive) registry lock, so no sweep can see the new object
    // still marked destroyed.
    Platform::ScopedLock lock(Registry().m_Lock);
    KObject* pObject = m_pfnCreateObject();
    if (pObject) pObject->m_bDestroyed = 0;
    return pObject;
    K_GUARD_END(u"KRuntimeClass::CreateObject")
}

KObject* KRuntimeClass::NewObject() {
    K_GUARD_BEGIN
    if (!m_pfnCreateObject || !m_pfnNew) return nullptr;
    return m_pfnNew();
    K_GUARD_END(u"KRuntimeClass::NewObject")
}

void KRuntimeClass::SetClassDataAndMappingTab() {
    K_GUARD_BEGIN
    m_pClassData = CClassPropertiesRiri::Instance()->GetClassStructByName(m_pszClassName);
    K_GUARD_END(u"KRuntimeClass::SetClassDataAndMappingTab")
}

// ------------------------------------------------------------ KObject

constinit KRuntimeClass KObject::classKObject{u"KObject",
                                              int32_t(sizeof(KObject)),
                                              0xFFFF,
                                              static_cast<KObjectFactory>(&KObject::CreateObject),
                                              &KObject::New,
                                              nullptr};

namespace {
// The registry's tables and map come first, then KObject's record.
struct SObjectSystemStaticInit {
    SObjectSystemStaticInit() {
        Registry();
        KRuntimeClass::RegisterClass(&KObject::classKObject);
    }
} s_ObjectSystemStaticInit;
}  // namespace

KRuntimeClass* KObject::GetRuntimeClass() const { return &classKObject; }

void KObject::class_PropertiesSetup() {}

KObject::~KObject() noexcept(false) {
    if (Registry().m_bSystemUp && m_bDestroyed == 0) K_FATAL_ASSERT(kObjectSourcePath, 27, u"");
}

int KObject::GetClassKind() { return 24; }

void KObject::ObjectHook1(int32_t) {}

void KObject::ObjectHook2(int32_t) {}

void KObject::Destroy() {
    K_GUARD_BEGIN
    if (m_bDestroyed) K_FATAL_ASSERT(kObjectSourcePath, 37, u"");
    m_bDestroyed = 1;
    K_GUARD_END(u"KObject::Destroy")
}

void KObject::Init() {}

int KObject::IsKindOf(const KRuntimeClass* pClass) const {
    K_GUARD_BEGIN
    for (const KRuntimeClass* p = GetRuntimeClass(); p; p = p->m_pBaseClass)
        if (p == pClass) return 1;
    return 0;
    K_GUARD_END(u"KObject::IsKindOf")
}

KObject* KObject::CreateObject(KRuntimeClass* pClass) {
    K_GUARD_BEGIN
    if (!pClass) return nullptr;
    return pClass->CreateObject();
    K_GUARD_END(u"KObject::CreateObject")
}

KObject* KObject::CreateObject(const char16_t* className) {
    K_GUARD_BEGIN
    return CreateObject(KRuntimeClass::FindKRuntimeClass(className));
    K_GUARD_END(u"KObject::CreateObject")
}

KObject* KObject::CreateObject() { return nullptr; }

KObject* KObject::New() { return nullptr; }

KObject* KObject::RegisterNewObject(KObject* pObject) {
    if (!pObject) return nullptr;
    SObjectRegistry& registry = Registry();
    Platform::ScopedLock lock(registry.m_Lock);
    registry.Current().Append(pObject);
    pObject->Init();
    // Alive from here on, also for callers that use a class's own factory
    // instead of its record.
    pObject->m_bDestroyed = 0;
    return pObject;
}

void KObject::SystemStaticInit() {
    K_GUARD_BEGIN
    SObjectRegistry& registry = Registry();
    registry.m_Tables[0].Reserve(kObjectTableReserve);
    registry.m_Tables[1].Reserve(kObjectTableReserve);
    registry.m_dRoutineClock = 0.0;
    for (KRuntimeClass* pClass = s_pFirstClass; pClass; pClass = pClass->m_pNextClass)
        registry.m_ClassMap.InsertUnique(KBasicString(pClass->m_pszClassName), pClass);
    K_GUARD_END(u"KObject::SystemStaticInit")
}

void KObject::SystemStaticDestroy() {
    K_GUARD_BEGIN
    SObjectRegistry& registry = Registry();
    KObjectTable& table = registry.Current();
    const int32_t count = table.Count();
    // Resource references (KProperityBase) release their resources first, so
    // that no resource is destroyed while a reference still counts on it.
    for (int32_t i = 0; i < count; ++i) {
        KObject* pObject = table[i];
        if (pObject && !pObject->m_bDestroyed && pObject->IsKindOf(KRUNTIME_CLASS(KProperityBase)))
            static_cast<KProperityBase*>(pObject)->ReleaseResource();
    }
    for (int32_t i = 0; i < count; ++i) {
        KObject* pObject = table[i];
        if (pObject && !pObject->m_bDestroyed) pObject->Destroy();
    }
    for (int32_t i = 0; i < count; ++i) {
        KObject* pObject = table[i];
        if (pObject && pObject->m_bDestroyed) {
            table[i] = nullptr;
            delete pObject;
        }
    }
    for (int32_t i = 0; i < count; ++i)
        if (table[i]) K_FATAL_ASSERT(kObjectSourcePath, 121, u"");
    registry.m_Tables[0].Resize(0);
    registry.m_Tables[1].Resize(0);
    registry.m_nCurrentTable = 0;
    ++registry.m_nSweepCount;
    registry.m_ClassMap.Clear();
    K_GUARD_END(u"KObject::SystemStaticDestroy")
}

void KObject::RoutineWork(double seconds) {
    K_GUARD_BEGIN
    SObjectRegistry& registry = Registry();
    registry.m_dRoutineClock += seconds;
    if (registry.m_dRoutineClock <= kRoutineWorkPeriod) return;

    Platform::ScopedLock lock(registry.m_Lock);
    registry.m_dRoutineClock -= kRoutineWorkPeriod;
    KObjectTable& current = registry.Current();
    const int32_t next = 1 - registry.m_nCurrentTable;
    KObjectTable& survivors = registry.m_Tables[next];
    survivors.Empty();
    // The count is read afresh each step: a destructor that creates an
    // object appends it to this table, and it survives like any live one.
    // A deleted object's entry is cleared first, so a destructor that throws
    // leaves no dangling entry for the next sweep.
    for (int32_t i = 0; i < current.Count(); ++i) {
        KObject* pObject = current[i];
        if (!pObject) continue;
        if (!pObject->m_bDestroyed || pObject->m_bKeep) {
            survivors.Append(pObject);
        } else {
            current[i] = nullptr;
            delete pObject;
        }
    }
    current.Empty();
    registry.m_nCurrentTable = next;
    ++registry.m_nSweepCount;
    if (registry.m_pfnEngineRoutineWork) registry.m_pfnEngineRoutineWork();
    K_GUARD_END(u"KObject::RoutineWork")
}

uint32_t KObject::GetSweepCount() { return Registry().m_nSweepCount; }

int KObject::IsObjectFiled(const KObject* pObject) {
    if (!pObject) return 0;
    SObjectRegistry& registry = Registry();
    Platform::ScopedLock lock(registry.m_Lock);
    const KObjectTable& current = registry.Current();
    for (int32_t i = 0; i < current.Count(); ++i)
        if (current[i] == pObject) return 1;
    return 0;
}

int KObject::DumpObjectClassInfo() {
    K_GUARD_BEGIN
    struct SClassCount {
        int32_t count = 0;
        int32_t objectSize = 0;
        const char16_t* className = nullptr;
    };
    const int32_t classCount = CClassPropertiesRiri::Exists() ? CClassPropertiesRiri::Instance()->GetClassCount() : 0;
    std::vector<SClassCount> counts(size_t(classCount > 0 ? classCount : 0));

    SObjectRegistry& registry = Registry();
    {
        Platform::ScopedLock lock(registry.m_Lock);
        KObjectTable& table = registry.Current();
        for (int32_t i = 0; i < table.Count(); ++i) {
            KObject* pObject = table[i];
            if (!pObject || pObject->m_bDestroyed) continue;
            const KRuntimeClass* pClass = pObject->GetRuntimeClass();
            // A class without a description (reflected properties not built)
            // has no index to count it under.
            if (!pClass || !pClass->m_pClassData) continue;
            const int32_t index = pClass->m_pClassData->m_nClassIndex;
            if (index < 0 || index >= classCount) continue;
            SClassCount& entry = counts[size_t(index)];
            ++entry.count;
            entry.objectSize = pClass->m_nObjectSize;
            entry.className = pClass->m_pszClassName;
        }
    }

    CLogManager* log = CLogManager::Instance();
    int lines = 0;
    int64_t totalBytes = 0;
    for (int32_t index = 0; index < classCount; ++index) {
        const SClassCount& entry = counts[size_t(index)];
        if (entry.count == 0) continue;
        const int64_t bytes = int64_t(entry.count) * entry.objectSize;
        totalBytes += bytes;
        log->LogMessage(LOG_ERROR, kLogCategory,
                        u"[%4d] classCount = %4d, SpawnCount = %4d, ObjectSize = %5d Byte, MemorySize = %4d KB, "
                        u"Class = %s\n",
                        index, entry.count, entry.count, entry.objectSize, int32_t(bytes / 1024), entry.className);
        ++lines;
    }
    log->LogMessage(LOG_ERROR, kLogCategory, u"MemSize = %d KB\n", int32_t(totalBytes / 1024));
    return lines;
    K_GUARD_END(u"KObject::DumpObjectClassInfo")
}

int32_t KObject::GetObjectCount() { return Registry().Current().Count(); }

double KObject::GetRoutineWorkClock() { return Registry().m_dRoutineClock; }

void KObject::SetSystemUp(bool up) { Registry().m_bSystemUp = up; }

bool KObject::IsSystemUp() { return Registry().m_bSystemUp; }

void KObject::SetEngineRoutineWork(RoutineWorkHook hook) { Registry().m_pfnEngineRoutineWork = hook; }

int IsSameString(const KBasicString& str, const char16_t* text) {
    if (!text) text = u"";
    const int32_t length = str.Length();
    const char16_t* units = str.c_str();
    for (int32_t i = 0; i < length; ++i)
        if (text[i] != units[i]) return 0;  // also stops at a shorter text's terminator
    return text[length] == 0 ? 1 : 0;
}
