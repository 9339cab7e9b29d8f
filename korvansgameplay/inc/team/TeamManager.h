#pragma once
// The manager of the team. So far only its handlers of server messages
// exist; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "MessageReader.h"

class CTeamManager : public KSingleton<CTeamManager> {
    friend class KSingleton<CTeamManager>;

public:
    // Applies a team message (main type 22): 0 when applied, -1 when dropped.
    int ProcRecvTeamCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CTeamManager() = default;
};
