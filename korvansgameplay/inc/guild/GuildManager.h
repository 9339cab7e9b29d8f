#pragma once
// The manager of guilds. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "MessageBlock.h"

class CGuildManager : public KSingleton<CGuildManager> {
    friend class KSingleton<CGuildManager>;

public:
    // Applies a guild message (main type 26): 0 when applied, -1 when dropped.
    int ProcRecvGuildCommand(uint8_t byCmdType, CMessageBlock* pMessage, int32_t nLength);

private:
    CGuildManager() = default;
};
