#pragma once
// The manager of every-day activities. So far only its receiver of server messages
// exists; the messages themselves are applied once the feature is built.
#include <cstdint>

#include "core/KSingleton.h"
#include "core/ManagerBase.h"
#include "MessageReader.h"

class CEveryDayActivityManager : public CManagerBase, public KSingleton<CEveryDayActivityManager> {
    friend class KSingleton<CEveryDayActivityManager>;

public:
    // Registered in the game's start order; never ticked by the registry
    // until its feature needs it.
    void Tick(double, int32_t) override {}
    // Applies an every-day-activity message (main type 85): 0 when applied, -1 when dropped.
    int ProcessEveryDayActivityCommand(uint8_t byCmdType, CMessageReader& message);

private:
    CEveryDayActivityManager() = default;
};
