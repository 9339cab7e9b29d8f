#pragma once
// The player-state ids that the code outside the controllers tests by
// number (a player pawn's GetCurrentState()). Their own header, so that a
// reader that asks whether a player sits, trades or is dead does not
// include the player (docs/architecture.md, "The player's reader face").
#include <cstdint>

// The player states of the controller that the player's code tests by number.
enum EPLAYERSTATE : uint8_t {
    EPS_Run = 0,
    EPS_Atk = 1,
    EPS_Stand = 2,
    EPS_Die = 3,
    EPS_IBService = 4,  // an item-mall service's window is open (the portable trade window)
    EPS_Trade = 5,
    EPS_Talk = 7,
    EPS_SitDown = 8,
    EPS_Pause = 9,
    EPS_Gather = 10,
    EPS_Stall = 11,
    EPS_Logout = 12,
    EPS_Freeze = 14,
    EPS_PreStall = 16,
    EPS_StallBuy = 17,
    EPS_Cast = 36,
    EPS_Launch = 37,
    // Only in the server's change-state message: it ends a state the server
    // forced (KPlayerController::SetCurrentType); no state object has it.
    EPS_ForceState = 255,
};
