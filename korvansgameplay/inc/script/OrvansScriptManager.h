#pragma once
// KOrvansScriptManager: the game's script commands. Init registers the
// prototypes of the commands that the per-map scripts name (camera, moves,
// ghost NPCs, movie actors) with the script manager; the engine's start-up
// runs it after the last data manager.
//
// Built so far: the registration step of the start-up; the commands come
// with the scripts subsystem, so none is registered yet.
#include <cstdint>

class KOrvansScriptManager {
public:
    // Registers the script command prototypes: 0 on success.
    static int Init();
    // How many prototypes the last Init registered.
    static int32_t RegisteredCount();
};
