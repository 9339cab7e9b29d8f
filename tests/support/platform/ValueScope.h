#pragma once
// Sets a global or a field for the length of a test and puts back what was
// there when the scope ends, so no test saves and restores a value by hand:
//
//     ValueScope engine(g_pKEngine, &m_Engine);
//     ValueScope settings(GetGameWindowSettings(), SGameWindowSettings{});
//
// Named scopes for the values many tests change are built the same way
// (EngineScopes.h, game/GameScopes.h).
#include <utility>

template <class T>
class ValueScope {
public:
    ValueScope(T& slot, T value) : m_Slot(slot), m_Previous(std::move(slot)) { m_Slot = std::move(value); }
    ~ValueScope() { m_Slot = std::move(m_Previous); }
    ValueScope(const ValueScope&) = delete;
    ValueScope& operator=(const ValueScope&) = delete;

    // What the slot held when the scope began.
    const T& Previous() const { return m_Previous; }

private:
    T& m_Slot;
    T m_Previous;
};
