#pragma once
// KSingleton<T>: the one form of a process-wide manager or window manager.
//
//     class CGuildManager : public KSingleton<CGuildManager> {
//         friend class KSingleton<CGuildManager>;   // when the constructor is private
//     public:
//         ...
//     private:
//         CGuildManager() = default;
//     };
//
//     CGuildManager::Instance()->...;   // created on first use
//     CGuildManager::Exists();          // without creating it
//     CGuildManager::DestroyInstance(); // deletes it; a later Instance() makes a new one
//
// The class keeps its own name as its public face: Instance(), Exists() and
// DestroyInstance() are reached through the class. The instance teardown is
// called DestroyInstance() and not Destroy() because managers derived from
// CManagerBase already have a virtual Destroy() that releases what Init
// built; a class whose own teardown has another name (KSystemConfig::Destroy,
// CFrameTimer::Release) keeps that name and calls DestroyInstance().
//
// DestroyInstance() runs only the class's destructor. A manager whose
// lifecycle Destroy() deletes the object calls DeleteSelf(), which clears the
// instance first (Exists() is false while the destructor runs), as
// DestroyInstance() does. Deleting the instance any other way also clears it.
//
// Every instance is filed, in order of creation, in KSingletonRegistry, so a
// test can delete what it created (tests/support/KSingletonScope.h) instead
// of reaching into a class's fields. Creation and deletion are meant for the
// main thread; the registry itself is locked so that a stray creation on
// another thread cannot corrupt it.
//
// A class also files itself, instance or not, with one line in its own
// source file:
//
//     REGISTER_KSINGLETON(CGuildManager);
//
// so that a test can reach every manager class that exists
// (KSingletonRegistry::Classes) without a list of its own.
#include <cstdint>
#include <vector>

class KSingletonRegistry {
public:
    using DestroyFn = void (*)();

    // Deletes every live instance, newest first.
    static void DestroyAll();
    // Deletes every instance created at or after `mark` (a value of
    // NextMark()), newest first; older ones are left alone.
    static void DestroySince(uint64_t mark);
    // The creation number the next instance will get.
    static uint64_t NextMark();
    // Number of live instances.
    static int32_t LiveCount();

    // Used by KSingleton only: files and unfiles one class's instance. `key`
    // identifies the class (the address of its instance slot).
    static void Add(const void* key, DestroyFn destroy);
    static void Remove(const void* key);

    // A singleton class filed with REGISTER_KSINGLETON: its name and its
    // class's Instance (as an untyped pointer), Exists and DestroyInstance.
    struct SClass {
        const char* name;
        const void* (*instance)();
        bool (*exists)();
        DestroyFn destroyInstance;
    };
    // Every filed class, in the order the program's start-up filed them.
    static std::vector<SClass> Classes();
    // Used by REGISTER_KSINGLETON; returns true.
    static bool AddClass(const SClass& singletonClass);
};

// Files a singleton class for KSingletonRegistry::Classes; written once, at
// file scope, in the class's own source file, and ended with a ';' like the
// declaration it is: REGISTER_KSINGLETON(CGuildManager);
#define REGISTER_KSINGLETON(Class)                                                           \
    [[maybe_unused]] static const bool s_KSingletonClass_##Class = KSingletonRegistry::AddClass( \
        {#Class, [] { return static_cast<const void*>(Class::Instance()); }, &Class::Exists,  \
         &Class::DestroyInstance})

template <class T>
class KSingleton {
public:
    // The instance, created on first use.
    static T* Instance() {
        if (!s_pInstance) {
            T* p = new T();
            s_pInstance = p;
            s_pSelf = p;
            KSingletonRegistry::Add(&s_pInstance, &KSingleton::DestroyInstance);
        }
        return s_pInstance;
    }
    // Whether the instance exists (without creating it).
    static bool Exists() { return s_pInstance != nullptr; }
    // Deletes the instance (its destructor only, not a lifecycle Destroy);
    // nothing when there is none.
    static void DestroyInstance() {
        T* p = s_pInstance;
        if (!p) return;
        Detach();
        delete p;
    }

    KSingleton(const KSingleton&) = delete;
    KSingleton& operator=(const KSingleton&) = delete;

protected:
    KSingleton() = default;
    ~KSingleton() {
        if (this == s_pSelf) Detach();
    }

    // Whether this object is the instance (an object made directly, as tests
    // do, is not).
    bool IsInstance() const { return this == s_pSelf; }
    // Deletes this object, clearing the instance first when it is the one.
    void DeleteSelf() {
        if (IsInstance()) Detach();
        delete static_cast<T*>(this);
    }

private:
    static void Detach() {
        s_pInstance = nullptr;
        s_pSelf = nullptr;
        KSingletonRegistry::Remove(&s_pInstance);
    }

    static inline T* s_pInstance = nullptr;
    // The instance seen as this base, taken while it is alive: the base's
    // destructor compares against it without converting a dying T.
    static inline KSingleton* s_pSelf = nullptr;
};
