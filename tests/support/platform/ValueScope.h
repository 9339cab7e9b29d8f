#pragma once
// Sets a global or a field for the length of a test and puts back what was
// there when the scope ends, so no test saves and restores a value by hand:
//
//     ValueScope<KEngine*> engine(g_pKEngine, &m_Engine);
//     ValueScope<int32_t> editor(g_bEditorMode, 1);
//     ValueScope<KMaterialProperity*> slot(CCommonResource::s_pSpriteMaterial);  // changed later
//
// Named scopes for the values many tests change are built the same way
// (EngineScopes.h, game/GameScopes.h).
#include <utility>

template <class T>
class ValueScope {
public:
    ValueScope(T& slot, T value) : m_Slot(slot), m_Previous(slot) { m_Slot = std::move(value); }
    // Leaves the slot as it is now; the test may change it later.
    explicit ValueScope(T& slot) : m_Slot(slot), m_Previous(slot) {}
    ~ValueScope() { m_Slot = std::move(m_Previous); }
    ValueScope(const ValueScope&) = delete;
    ValueScope& operator=(const ValueScope&) = delete;

    // What the slot held when the scope began.
    const T& Previous() const { return m_Previous; }

private:
    T& m_Slot;
    T m_Previous;
};
