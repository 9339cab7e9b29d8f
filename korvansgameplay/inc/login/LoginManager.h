#pragma once
// The login manager: carries the player from the login screen into the game.
// A plain process-wide singleton without virtual operations.
#include "core/KSingleton.h"

class CLoginManager : public KSingleton<CLoginManager> {
public:
    CLoginManager();
};
