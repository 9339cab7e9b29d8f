#pragma once
// The player states of the player pawns' controllers.
//
// Built so far: the names of the state ids (the debug overlay prints the
// main player's state); the states themselves come with the controllers.
#include <cstdint>

#include "core/KBasicString.h"

class PlayerStateBase {
public:
    // The name of a state id ("EPS_Run" 0, "EPS_Atk" 1, "EPS_Stand" 2,
    // ...; "EPS_ForceState" 255) and 0; for an id without a name the UI
    // text 1251 and -1.
    static int FindPlayerStateString(int32_t id, KBasicString& out);
};
