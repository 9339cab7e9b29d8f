#pragma once
// The controllers of player pawns: KPlayerController drives another player
// from the server's messages, KMainPlayerController the main player from the
// input manager (it is the input manager's controller while the game runs).
// The pawn owns its controller.
//
// Built so far: the pairing with the pawn; the commands and their queue come
// with the controllers' subsystem.
#include "input/KControllerBase.h"

class KPlayerBase;

class KPlayerController : public KControllerBase {
public:
    void SetPawn(KPlayerBase* pawn) { m_pPawn = pawn; }
    KPlayerBase* GetPawn() const { return m_pPawn; }
    int Init() override { return 0; }
    // The pawn's current player state (EPS_ ids, pawn/PlayerState.h); -1
    // without a pawn.
    int32_t GetCurrentStateID() const;
    // Makes the state current (the states' own entering and leaving come
    // with the player states). 1, or 0 without a pawn.
    int SetCurrentState(int32_t state, int32_t force, float delay);

protected:
    KPlayerBase* m_pPawn = nullptr;
};

class KMainPlayerController : public KPlayerController {};
