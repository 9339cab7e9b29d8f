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
#include <tuple>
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

// Sets several pointers (a face's hook slots, say) to null for the length of
// a test and puts each back when the scope ends:
//
//     NullScopes unset(SFaceHooks::s_pfnFirst, SFaceHooks::s_pfnSecond);
template <class... T>
class NullScopes {
public:
    explicit NullScopes(T&... slots) : m_Slots(slots...), m_Previous(slots...) { ((slots = nullptr), ...); }
    ~NullScopes() { Restore(std::index_sequence_for<T...>{}); }
    NullScopes(const NullScopes&) = delete;
    NullScopes& operator=(const NullScopes&) = delete;

private:
    template <size_t... I>
    void Restore(std::index_sequence<I...>) {
        ((std::get<I>(m_Slots) = std::get<I>(m_Previous)), ...);
    }

    std::tuple<T&...> m_Slots;
    std::tuple<T...> m_Previous;
};
