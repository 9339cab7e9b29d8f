#pragma once
// A player state that counts how often the pawn asks it to play its motion
// again (PlayMotionByState), for the tests of what a weapon change or a
// transformation replays. Set it as the controller's current state:
//
//     ReplayCountingPlayerState state;
//     ValueScope<PlayerStateBase*> current(controller->m_pCurPlayerState, &state);
#include <cstdint>

#include "pawn/PlayerState.h"

class ReplayCountingPlayerState : public PlayerStateBase {
public:
    void PlayMotionByState() override { ++m_nPlayed; }
    int32_t m_nPlayed = 0;
};
