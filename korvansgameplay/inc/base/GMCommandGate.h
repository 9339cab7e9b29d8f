#pragma once
// Whether the local GM command table may run: a main player with a GM level,
// or a start without the servers. The engine's command line and the mini
// games' test keys ask the same rule.
#include <cstdint>

struct SGMCommandGate {
    static bool IsLocalGMCommandAllowed(int32_t gmLevel, int32_t offlineStart) {
        return gmLevel != 0 || offlineStart != 0;
    }
};
