#pragma once
// The manager of the team. So far only its handlers of server messages
// exist; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CTeamManager : public CManagerBase, public KSingleton<CTeamManager> {
    friend class KSingleton<CTeamManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // One login's data: the logout deletes the manager and registers a
    // new one.
    void Destroy() override { DeleteSelf(); }
    // Applies a team message (main type 22): 0 when applied, -1 when dropped.
    int ProcRecvTeamCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CTeamManager() = default;
};
