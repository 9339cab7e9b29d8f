#pragma once
// KOrvansScriptManager: the game's script commands. Init registers their
// prototypes with the script manager, in the keyword table's order; the
// engine's start-up runs it once, after the script manager's own Init has
// registered the engine's five (docs/scripts.md). Commands that come with
// later work (the movie, ghost and guide-tip keywords) join the list in
// their places.
#include <cstdint>

class KOrvansScriptManager {
public:
    // Registers the script command prototypes: 0.
    static int Init();
    // How many prototypes the last Init registered.
    static int32_t RegisteredCount();
};
