// The player's mini-game state is made and freed here, where its type is
// complete (base/KPlayerAreaState.h), and the pawn's states and trades ask
// whether a mini-game holds the player here.
#include "minigames/PlayerMiniGameState.h"

#include "pawn/KPlayerBase.h"

template <>
SPlayerMiniGameState* KPlayerAreaState<SPlayerMiniGameState>::New() {
    return new SPlayerMiniGameState;
}

template <>
void KPlayerAreaState<SPlayerMiniGameState>::Delete(SPlayerMiniGameState* pState) {
    delete pState;
}

int32_t KPlayerBase::IsLittleGameBusy() const { return MiniGameState().m_bLittleGameBusy; }
uint8_t KPlayerBase::GetMonsterBookActive() const { return MiniGameState().m_byMonsterBookActive; }

void KPlayerBase::SetLittleGameBusy(int32_t busy) { MiniGameState().m_bLittleGameBusy = busy; }
