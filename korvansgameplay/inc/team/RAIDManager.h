#pragma once
// The manager of raids. So far only its handlers of server messages
// exist; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "MessageReader.h"

class CRAIDManager : public KSingleton<CRAIDManager> {
    friend class KSingleton<CRAIDManager>;

public:
    // Applies a raid message (main type 23): 0 when applied, -1 when dropped.
    int ProcRecvRaidCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CRAIDManager() = default;
};
