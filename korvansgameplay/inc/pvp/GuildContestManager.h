#pragma once
// The manager of guild contests. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "MessageReader.h"

class CGuildContestManager : public KSingleton<CGuildContestManager> {
    friend class KSingleton<CGuildContestManager>;

public:
    // Applies a guild-contest message (main type 69): 0 when applied, -1 when dropped.
    int ProcessGuildContestCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CGuildContestManager() = default;
};
