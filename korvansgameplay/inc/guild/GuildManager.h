#pragma once
// The manager of guilds. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "MessageReader.h"

class CGuildManager : public KSingleton<CGuildManager> {
    friend class KSingleton<CGuildManager>;

public:
    // Applies a guild message (main type 26): 0 when applied, -1 when dropped.
    int ProcRecvGuildCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CGuildManager() = default;
};
