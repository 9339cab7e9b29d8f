#pragma once
// Deletes, when it ends, every singleton (KSingleton<T>) created while it was
// alive, newest first; instances that existed before it are left alone.
//
//     KSingletonScope singletons;
//     CGuildManager* guild = singletons.Fresh<CGuildManager>();  // a new instance
//     ...                                                         // deleted at the end
//
// Deletion runs each class's destructor only (DestroyInstance), not a
// manager's lifecycle Destroy: a test that ran Init on a manager whose
// Destroy releases more calls that Destroy itself.
#include <cstdint>

#include "core/KSingleton.h"

class KSingletonScope {
public:
    KSingletonScope() : m_qwMark(KSingletonRegistry::NextMark()) {}
    ~KSingletonScope() { KSingletonRegistry::DestroySince(m_qwMark); }
    KSingletonScope(const KSingletonScope&) = delete;
    KSingletonScope& operator=(const KSingletonScope&) = delete;

    // Deletes T's instance if one exists (an earlier test may have left it)
    // and makes a new one, which this scope deletes at its end.
    template <class T>
    T* Fresh() {
        T::DestroyInstance();
        return T::Instance();
    }

private:
    uint64_t m_qwMark;
};
