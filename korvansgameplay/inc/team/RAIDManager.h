#pragma once
// The manager of raids. So far only its handlers of server messages
// exist; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CRAIDManager : public CManagerBase, public KSingleton<CRAIDManager> {
    friend class KSingleton<CRAIDManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    // Applies a raid message (main type 23): 0 when applied, -1 when dropped.
    int ProcRecvRaidCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CRAIDManager() = default;
};
