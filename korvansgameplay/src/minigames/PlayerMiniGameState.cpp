// The player's mini-game state is made and freed here, where its type is
// complete (base/KPlayerAreaState.h), with the player's getter and setter
// the lower areas call (the monster book's activation, the busy flag the
// pawn's states clear).
#include "minigames/PlayerMiniGameState.h"

#include "core/KException.h"

#include "pawn/KPlayerBase.h"

template <>
SPlayerMiniGameState* KPlayerAreaState<SPlayerMiniGameState>::New() {
    return new SPlayerMiniGameState;
}

template <>
void KPlayerAreaState<SPlayerMiniGameState>::Delete(SPlayerMiniGameState* pState) {
    delete pState;
}

// The monster book's activation byte (MiniGameState().m_byMonsterBookActive).
uint8_t KPlayerBase::GetMonsterBookActive() const { K_GUARD_BEGIN return MiniGameState().m_byMonsterBookActive;  K_GUARD_END(u"KPlayerBase::GetMonsterBookActive") }

// Set by the mini-game windows: invitations are answered busy
// (MiniGameState().m_bLittleGameBusy).
void KPlayerBase::SetLittleGameBusy(int32_t busy) { K_GUARD_BEGIN MiniGameState().m_bLittleGameBusy = busy;  K_GUARD_END(u"KPlayerBase::SetLittleGameBusy") }
