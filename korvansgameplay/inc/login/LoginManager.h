#pragma once
// The login manager: carries the player from the login screen into the game.
// A plain process-wide singleton without virtual operations.

class CLoginManager {
public:
    // Creates the manager on first use.
    static CLoginManager* Instance();

    CLoginManager();

private:
    static CLoginManager* s_pInstance;
};
