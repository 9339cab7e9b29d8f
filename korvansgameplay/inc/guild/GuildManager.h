#pragma once
// The manager of guilds. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CGuildManager : public CManagerBase, public KSingleton<CGuildManager> {
    friend class KSingleton<CGuildManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    // Applies a guild message (main type 26): 0 when applied, -1 when dropped.
    int ProcRecvGuildCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CGuildManager() = default;
};
