#pragma once
// Runtime classes and the lifetime of engine objects.
//
// Windows, actors, levels, script commands, resources and many other engine
// objects derive from KObject and are described by one static class record
// (KRuntimeClass): name, size, base class and two factories. Objects are
// created by record or by class name; creation files them in the process-wide
// live-object table. Destroy only marks an object; the registry deletes marked
// objects in batches every ten seconds of frame time (KObject::RoutineWork),
// so code may keep using an object in the frame it was destroyed in.
//
// A runtime class is declared with two macros:
//
//     class KFoo : public KObject {
//         DECLARE_KRUNTIME_CLASS(KFoo)
//     public:
//         void class_PropertiesSetup() override;   // its members only
//     };
//     // KFoo.cpp
//     IMPLEMENT_KRUNTIME_CLASS(KFoo, KObject, 0)
//
// The class's name is written once, in the macros: the record carries it,
// and the reflected properties register every recorded class under it before
// its class_PropertiesSetup runs. Every class declares its own setup (a
// compile error names the class that does not), so a base's setup never
// runs twice.
//
// The record is constant-initialised and links itself into the registration
// list from a static registrar, so registration does not depend on the order
// in which translation units are initialised. The libraries are object
// libraries, so no registrar is ever dropped by the linker.
#include <cstdint>
#include <new>
#include <type_traits>

#include "core/KBasicString.h"

class KObject;
struct SClassStruct;

using KObjectFactory = KObject* (*)();

// The static record of one runtime class. The first six words are static
// data; the registration list, the spawn counter and the property structure
// are filled in at run time.
struct KRuntimeClass {
    const char16_t* m_pszClassName;      // "KObject", "KLevel", ...
    int32_t m_nObjectSize;               // what the factories allocate; shown by the class dump
    uint32_t m_unFlags;                  // 0xFFFF for KObject; bit 0: the user may create the class
    KObjectFactory m_pfnCreateObject;    // allocate, construct, file as live, Init
    KObjectFactory m_pfnNew;             // allocate and construct only
    KRuntimeClass* m_pBaseClass;         // null for KObject
    KRuntimeClass* m_pNextClass;         // registration list, newest first
    uint32_t m_unSpawnCount;             // levels name new actors "%s%d" with it and keep it in map files
    SClassStruct* m_pClassData;          // the class's reflected properties; first word is the class index

    constexpr KRuntimeClass(const char16_t* className, int32_t objectSize, uint32_t flags,
                            KObjectFactory pfnCreateObject, KObjectFactory pfnNew, KRuntimeClass* pBaseClass)
        : m_pszClassName(className),
          m_nObjectSize(objectSize),
          m_unFlags(flags),
          m_pfnCreateObject(pfnCreateObject),
          m_pfnNew(pfnNew),
          m_pBaseClass(pBaseClass),
          m_pNextClass(nullptr),
          m_unSpawnCount(0),
          m_pClassData(nullptr) {}
    KRuntimeClass(const KRuntimeClass&) = delete;
    KRuntimeClass& operator=(const KRuntimeClass&) = delete;

    // ISA results.
    static constexpr int kIsA = 200;
    static constexpr int kIsNotA = 201;

    // The record of that class name, or null (also before SystemStaticInit).
    static KRuntimeClass* FindKRuntimeClass(const char16_t* className);
    static KRuntimeClass* FindKRuntimeClass(const KBasicString& className);
    // 200 when the class or one of its ancestors has the base name, 201 when
    // none has, -1 when the class name is unknown.
    static int ISA(const char16_t* className, const char16_t* baseClassName);

    // A live, initialised object (destroyed flag 0), or null when the record
    // has no factory or the factory gave nothing.
    KObject* CreateObject();
    // An unregistered, uninitialised object (destroyed flag 1) for throw-away
    // use; null when the record has no CreateObject factory.
    KObject* NewObject();
    // Points m_pClassData at the class's entry of the reflected properties.
    void SetClassDataAndMappingTab();

    // Links a record at the head of the registration list. Runs from the
    // static registrars before the program entry; idempotent. KObject's
    // record is always linked first, so a walk from the head meets it last.
    static void RegisterClass(KRuntimeClass* pClass);
    // Head of the registration list (the record registered last).
    static KRuntimeClass* GetFirstClass();
};

// The static registrar behind IMPLEMENT_KRUNTIME_CLASS.
struct KClassInit {
    explicit KClassInit(KRuntimeClass* pClass) { KRuntimeClass::RegisterClass(pClass); }
};

// Base of every runtime-class object.
class KObject {
public:
    static KRuntimeClass classKObject;

    KObject() = default;
    KObject(const KObject&) = delete;
    KObject& operator=(const KObject&) = delete;

    // Virtual operations, in the engine's slot order.
    virtual KRuntimeClass* GetRuntimeClass() const;
    // Registers the class's reflected members (its name is registered for
    // it); KObject has none.
    virtual void class_PropertiesSetup();
    // Deleting a live object while the system is up is a fatal error: objects
    // are destroyed first and deleted by the registry.
    virtual ~KObject() noexcept(false);
    // 24 for KObject; subclasses answer their own class kind code.
    virtual int GetClassKind();
    virtual void ObjectHook1(int32_t value);
    virtual void ObjectHook2(int32_t value);
    // Marks the object destroyed (every override calls it); nothing is freed.
    // A second Destroy is a fatal error.
    virtual void Destroy();
    // Runs right after creation through the class record.
    virtual void Init();

    // 1 when the object's class or one of its ancestors is the record.
    int IsKindOf(const KRuntimeClass* pClass) const;
    bool IsDestroyed() const { return m_bDestroyed != 0; }
    // While kept, a destroyed object survives the routine sweep.
    void SetKeep(int32_t keep) { m_bKeep = keep; }
    int32_t GetKeep() const { return m_bKeep; }

    // Object creation by class: null for a null or unknown class.
    static KObject* CreateObject(KRuntimeClass* pClass);
    static KObject* CreateObject(const char16_t* className);
    // KObject's own factories: KObject itself is never instantiated.
    static KObject* CreateObject();
    static KObject* New();

    // The registry's start-up and shutdown (engine start-up and program exit).
    static void SystemStaticInit();
    static void SystemStaticDestroy();
    // Adds the frame time; past 10 s of accumulated time deletes the
    // destroyed, unkept objects. A map load passes 60 so the next frames sweep.
    static void RoutineWork(double seconds);
    // Logs the live objects per class; returns the number of classes listed.
    static int DumpObjectClassInfo();
    // Objects in the current live-object table ("Total Object Count").
    static int32_t GetObjectCount();
    // Seconds accumulated towards the next sweep.
    static double GetRoutineWorkClock();
    // Sweeps that ran so far: an object seen alive is still allocated for as
    // long as this number has not changed.
    static uint32_t GetSweepCount();
    // 1 when the object is in the live-object table (pointer comparison
    // only, so a pointer to a deleted object may be asked about).
    static int IsObjectFiled(const KObject* pObject);

    // Set once the reflected properties are built; arms the destructor check.
    static void SetSystemUp(bool up);
    static bool IsSystemUp();

    // The engine's part of the sweep (each level drops the pointers of deleted
    // actors); the engine installs it. Runs under the registry lock.
    using RoutineWorkHook = void (*)();
    static void SetEngineRoutineWork(RoutineWorkHook hook);

    // Body of every class's CreateObject: files a freshly constructed object
    // in the current live-object table and runs its Init, both under the
    // registry lock. Returns the object; null stays null.
    static KObject* RegisterNewObject(KObject* pObject);

    int32_t m_nObjectWord = 0;  // for subclasses
    int32_t m_bKeep = 0;        // keep flag
    int32_t m_bDestroyed = 1;   // 1 until created through the class record, 1 again after Destroy
};

// 1 when the string and the zero-terminated text have the same length and
// characters, else 0 (the full text, not cut at a length limit).
int IsSameString(const KBasicString& str, const char16_t* text);

// The record of a class.
#define KRUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Inside the class body (leaves the access at public).
#define DECLARE_KRUNTIME_CLASS(class_name)                 \
public:                                                    \
    static KRuntimeClass class##class_name;                \
    static KObject* CreateObject();                        \
    static KObject* New();                                 \
    using KObject::CreateObject;                           \
    KRuntimeClass* GetRuntimeClass() const override;

// In the class's source file, at namespace scope.
#define IMPLEMENT_KRUNTIME_CLASS(class_name, base_class_name, flags)                                      \
    static_assert(std::is_same_v<decltype(&class_name::class_PropertiesSetup), void (class_name::*)()>,    \
                  #class_name " declares no class_PropertiesSetup of its own");                            \
    constinit KRuntimeClass class_name::class##class_name{u"" #class_name, int32_t(sizeof(class_name)),   \
                                                          uint32_t(flags), &class_name::CreateObject,     \
                                                          &class_name::New, KRUNTIME_CLASS(base_class_name)}; \
    KObject* class_name::CreateObject() { return KObject::RegisterNewObject(new (std::nothrow) class_name); } \
    KObject* class_name::New() { return new (std::nothrow) class_name; }                                   \
    KRuntimeClass* class_name::GetRuntimeClass() const { return KRUNTIME_CLASS(class_name); }              \
    static KClassInit s_kClassInit_##class_name(KRUNTIME_CLASS(class_name));
