#pragma once
// The player's state of one area (its pets, its deity keys, its missions...),
// held by KPlayerBase through a type that only that area's header completes.
// KPlayerBase.h names the type and declares its two specialisations
// (DECLARE_PLAYER_AREA_STATE); the area's own source defines them
// (docs/architecture.md, "The player's state in its areas"):
//
//   // KPlayerBase.h
//   DECLARE_PLAYER_AREA_STATE(SPlayerPetState);
//   ...
//   KPlayerAreaState<SPlayerPetState> m_PetState;
//   SPlayerPetState& PetState() { return *m_PetState; }
//
//   // src/pets/PlayerPetState.cpp
//   template <> SPlayerPetState* KPlayerAreaState<SPlayerPetState>::New() { return new SPlayerPetState; }
//   template <> void KPlayerAreaState<SPlayerPetState>::Delete(SPlayerPetState* p) { delete p; }
//
// So an edit of the area's state recompiles that area and the files that ask
// for it (they include the area's header), not every file that knows the
// player. The state is made with the player and lives as long as it.
template <class TState>
class KPlayerAreaState {
public:
    KPlayerAreaState() : m_pState(New()) {}
    ~KPlayerAreaState() { Delete(m_pState); }
    KPlayerAreaState(const KPlayerAreaState&) = delete;
    KPlayerAreaState& operator=(const KPlayerAreaState&) = delete;

    TState& operator*() { return *m_pState; }
    const TState& operator*() const { return *m_pState; }
    TState* operator->() { return m_pState; }
    const TState* operator->() const { return m_pState; }

private:
    static TState* New();
    static void Delete(TState* pState);

    TState* m_pState;
};

// Names an area's state type and declares the two specialisations its area
// defines, before the player's class holds the state.
#define DECLARE_PLAYER_AREA_STATE(TState)              \
    struct TState;                                     \
    template <>                                        \
    TState* KPlayerAreaState<TState>::New();           \
    template <>                                        \
    void KPlayerAreaState<TState>::Delete(TState* pState)
